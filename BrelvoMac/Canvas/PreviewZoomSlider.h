#pragma once

#include <QWidget>

#include "BrelvoMac/AccessibleSlider.h"

// The hand-drawn zoom slider of the storyboard header: a thin track, the filled part and a
// round thumb; a press jumps to the pointer and a drag follows it; arrows step, Page Up and
// Page Down step ten times, Home and End go to the ends. The value lives with the owner; the
// slider reports each position as a stepped value within its range.
class PreviewZoomSlider : public QWidget, public AccessibleSliderControl
{
    Q_OBJECT

public:
    explicit PreviewZoomSlider(QWidget* parent = nullptr);

    void setRange(double lower, double upper, double step);
    void setValue(double value);
    double value() const { return m_value; }

    QSize sizeHint() const override;

    double accessibleValue() const override { return m_value; }
    double accessibleMinimum() const override { return m_lower; }
    double accessibleMaximum() const override { return m_upper; }
    double accessibleStep() const override { return m_step; }
    QString accessibleValueText() const override;
    void setAccessibleValue(double value) override;

signals:
    // Sent on every press and move, even when the value stays the same.
    void valueChosen(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void choose(double locationX);
    double bounded(double value) const;

    double m_lower = 1;
    double m_upper = 4;
    double m_step = 0.1;
    double m_value = 1;
};
