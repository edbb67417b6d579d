#pragma once

#include <QTimer>
#include <QWidget>

#include "BrelvoMac/AccessibleSlider.h"

class QLabel;
class UndoManager;

// The drawn track of an inspector slider: a 22-point control changed by pointer and by keys.
// Each change writes one quantised, clamped value; a press..release is one gesture, and so is a
// burst of key presses (until focus leaves, a pointer press or a second without a key), each
// held in one undo group when an undo manager is set. Arrows move one step, Page Up and Page
// Down ten, Home and End go to the ends.
class InspectorSliderTrack : public QWidget, public AccessibleSliderControl
{
    Q_OBJECT

public:
    explicit InspectorSliderTrack(QWidget* parent = nullptr);

    // Shown values; setting them writes nothing.
    void setValue(double value);
    double value() const { return m_value; }
    void setRange(double lo, double hi);
    double lo() const { return m_lo; }
    double hi() const { return m_hi; }
    void setStep(double step) { m_step = step; }
    double step() const { return m_step; }
    void setUndoManager(UndoManager* undoManager);
    void setAccessibleTexts(const QString& label, const QString& value);

    // Writes the value under `x` for a track `width` wide.
    void setValueFor(double x, double width);
    bool isDragging() const { return m_dragging; }
    bool isInKeyBurst() const { return m_keyGrouping; }
    static constexpr int kKeyBurstMilliseconds = 1000;

    double accessibleValue() const override { return m_value; }
    double accessibleMinimum() const override { return m_lo; }
    double accessibleMaximum() const override { return m_hi; }
    double accessibleStep() const override { return m_step; }
    QString accessibleValueText() const override { return m_valueText; }
    void setAccessibleValue(double value) override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void valueEdited(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void endDrag();
    void endKeyBurst();
    void write(double value);

    double m_value = 0;
    double m_lo = 0;
    double m_hi = 1;
    double m_step = 0;
    bool m_dragging = false;
    bool m_grouping = false;
    bool m_keyGrouping = false;
    QTimer m_keyBurstEnd;
    QString m_valueText;
    UndoManager* m_undoManager = nullptr;
};

// A labelled slider row: the title (double-click resets), the owner's value text, the track.
// The owner refreshes value and text on every redraw and turns each `valueEdited` into an edit.
class InspectorSlider : public QWidget
{
    Q_OBJECT

public:
    InspectorSlider(const QString& title, double lo, double hi, double step, double resetValue,
                    QWidget* parent = nullptr);

    // Refresh; writes nothing.
    void setValue(double value, const QString& displayValue);
    void setRange(double lo, double hi);
    void setStep(double step);
    void setResetValue(double resetValue) { m_resetValue = resetValue; }
    void setTitle(const QString& title);
    // The window's undo manager: a drag from press to release becomes one undo step.
    void setUndoManager(UndoManager* undoManager);

    QString title() const;
    QString displayValue() const;
    double value() const;
    double resetValue() const { return m_resetValue; }
    InspectorSliderTrack* track() const { return m_track; }
    // As a double-click on the title.
    void reset();

signals:
    void valueEdited(double value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateAccessibility();

    QLabel* m_title = nullptr;
    QLabel* m_value = nullptr;
    InspectorSliderTrack* m_track = nullptr;
    double m_resetValue = 0;
};
