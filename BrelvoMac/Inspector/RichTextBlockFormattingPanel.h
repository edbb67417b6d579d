#pragma once

#include <QAbstractSpinBox>
#include <QColorDialog>
#include <QLabel>
#include <QWidget>

#include <optional>

#include "BrelvoMac/Inspector/RichTextFormattingRules.h"
#include "model/RichTextBlock.h"
#include "model/TextBlock.h"

class ColorWellSession;
class FontFamilyPicker;
class InspectorDisclosureGroup;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class UndoManager;

// A caption-sized, secondary title of the panel's rows.
class RichTextInspectorLabel : public QLabel
{
    Q_OBJECT

public:
    explicit RichTextInspectorLabel(const QString& title, QWidget* parent = nullptr);
};

// The field and stepper of a numeric row, one spin box: typed text is committed on Return or
// when the field is left, each stepper click writes at once, and every write is clamped.
class RichTextNumericField : public QAbstractSpinBox
{
    Q_OBJECT
    // What Qt's spin box interface reads and sets for screen readers: the shown value and its
    // range. A reader's value is written as an edit.
    Q_PROPERTY(double value READ value WRITE edit)
    Q_PROPERTY(double minimum READ minimum CONSTANT)
    Q_PROPERTY(double maximum READ maximum CONSTANT)
    Q_PROPERTY(double singleStep READ singleStep CONSTANT)

public:
    RichTextNumericField(RichTextNumericRules::Range range, double step,
                         RichTextNumericRules::FormatterKind kind, QWidget* parent = nullptr);

    // Refresh; writes nothing and keeps text the user is typing.
    void setValue(double value);
    double value() const { return m_value; }
    double minimum() const { return m_range.lo; }
    double maximum() const { return m_range.hi; }
    double singleStep() const { return m_step; }
    // As if typed: the value clamped to the range, reported when it differs.
    void edit(double value);
    QLineEdit* textField() const { return lineEdit(); }

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

signals:
    void valueEdited(double value);

protected:
    StepEnabled stepEnabled() const override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void commitText();
    void showValue();

    RichTextNumericRules::Range m_range;
    double m_step;
    RichTextNumericRules::FormatterKind m_kind;
    double m_value = 0;
    bool m_typing = false;
};

// "Title  [ value ][±]": a numeric row of the panel.
class RichTextNumericControl : public QWidget
{
    Q_OBJECT

public:
    RichTextNumericControl(const QString& title, RichTextNumericRules::Range range, double step,
                           RichTextNumericRules::FormatterKind kind, QWidget* parent = nullptr);

    void setValue(double value) { m_field->setValue(value); }
    RichTextNumericField* field() const { return m_field; }

signals:
    void valueEdited(double value);

private:
    RichTextNumericField* m_field = nullptr;
};

// A colour as "#RRGGBB": the well opens the colour dialog and writes every colour picked in
// it, the hex field writes what normalises to six digits. A dialog session, from opening to
// closing, is one undo step when an undo manager is set; Cancel restores the session's start.
class RichTextColorControl : public QWidget
{
    Q_OBJECT

public:
    explicit RichTextColorControl(const QString& title, QWidget* parent = nullptr);
    ~RichTextColorControl() override;

    // Refresh with the stored colour text.
    void setColorHex(const QString& colorHex);
    void setUndoManager(UndoManager* undoManager) { m_undoManager = undoManager; }

    const RichTextColorControlState& state() const { return m_state; }
    QLineEdit* hexField() const { return m_field; }
    QToolButton* well() const { return m_well; }
    QColorDialog* colorDialog() const;
    void openColorDialog();
    // As if the user picked the colour in the well's dialog.
    void chooseColor(const QColor& color);

signals:
    void colorHexEdited(const QString& colorHex);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void store(const std::optional<QString>& hex);
    void showState();

    RichTextColorControlState m_state;
    QString m_colorHex;
    bool m_hasAppeared = false;
    QToolButton* m_well = nullptr;
    QLineEdit* m_field = nullptr;
    ColorWellSession* m_session = nullptr;
    UndoManager* m_undoManager = nullptr;
};

// "Alignment" over four segments: Left, Center, Right, Justify.
class RichTextAlignmentControl : public QWidget
{
    Q_OBJECT

public:
    explicit RichTextAlignmentControl(QWidget* parent = nullptr);

    void setAlignment(TextAlignment alignment);
    std::optional<TextAlignment> alignment() const;
    QToolButton* segment(TextAlignment alignment) const;

signals:
    void alignmentEdited(TextAlignment alignment);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateSegmentPalettes();

    QButtonGroup* m_group = nullptr;
    bool m_fitting = false;
    QWidget* m_segments = nullptr;
};

// The block-level typography of a rich-text block: the button that starts editing on the
// canvas, then font, size, colour, alignment and, in a group that starts closed, weight, line
// height, tracking and effect. It knows nothing of the document: the host refreshes it with
// `Inputs` and turns each signal into one edit.
class RichTextBlockFormattingPanel : public QWidget
{
    Q_OBJECT

public:
    struct Inputs
    {
        RichTextBlock richTextBlock;
        bool isEditingOnCanvas = false;
        RichTextTypographyMixedState mixedTypography;
        bool canEditOnCanvas = false;
        // What the bindings read for the block.
        std::optional<QString> fontName;
        double fontSize = 0;
        double fontWeight = 0;
        double lineHeight = 0;
        double letterSpacing = 0;
        QString colorHex;
        TextAlignment alignment = TextAlignment::leading;
        TextEffect effect = TextEffect::none;
    };

    explicit RichTextBlockFormattingPanel(QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    void setUndoManager(UndoManager* undoManager);

    QPushButton* editButton() const { return m_editButton; }
    QLabel* editingBadge() const { return m_badge; }
    QLabel* pauseNote() const { return m_pauseNote; }
    QLabel* mixedNote() const { return m_mixedNote; }
    QWidget* typography() const { return m_typography; }
    FontFamilyPicker* fontPicker() const { return m_font; }
    RichTextNumericControl* sizeControl() const { return m_size; }
    RichTextNumericControl* weightControl() const { return m_weight; }
    RichTextNumericControl* lineHeightControl() const { return m_lineHeight; }
    RichTextNumericControl* trackingControl() const { return m_tracking; }
    RichTextColorControl* colorControl() const { return m_color; }
    RichTextAlignmentControl* alignmentControl() const { return m_alignment; }
    QComboBox* effectPicker() const { return m_effect; }
    InspectorDisclosureGroup* advancedTypography() const { return m_advanced; }

signals:
    void startCanvasEditing();
    void fontNameEdited(const std::optional<QString>& fontName);
    void fontSizeEdited(double fontSize);
    void fontWeightEdited(double fontWeight);
    void lineHeightEdited(double lineHeight);
    void letterSpacingEdited(double letterSpacing);
    void colorHexEdited(const QString& colorHex);
    void alignmentEdited(TextAlignment alignment);
    void effectEdited(TextEffect effect);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyProminentStyle();

    QPushButton* m_editButton = nullptr;
    QLabel* m_badge = nullptr;
    QWidget* m_typography = nullptr;
    QLabel* m_pauseNote = nullptr;
    QLabel* m_mixedNote = nullptr;
    FontFamilyPicker* m_font = nullptr;
    RichTextNumericControl* m_size = nullptr;
    RichTextColorControl* m_color = nullptr;
    RichTextAlignmentControl* m_alignment = nullptr;
    InspectorDisclosureGroup* m_advanced = nullptr;
    RichTextNumericControl* m_weight = nullptr;
    RichTextNumericControl* m_lineHeight = nullptr;
    RichTextNumericControl* m_tracking = nullptr;
    QComboBox* m_effect = nullptr;
};
