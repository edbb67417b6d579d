#include "BrelvoMac/Inspector/TextInspectorSections.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "BrelvoMac/Inspector/CanvasFrameOriginBounds.h"
#include "BrelvoMac/Inspector/FontFamilyPicker.h"
#include "BrelvoMac/Inspector/InspectorControlPalette.h"
#include "BrelvoMac/Inspector/InspectorDisclosureGroup.h"
#include "BrelvoMac/Inspector/InspectorFormatters.h"
#include "BrelvoMac/Inspector/InspectorMultiSelection.h"
#include "BrelvoMac/Inspector/InspectorRowSection.h"
#include "BrelvoMac/Inspector/RichTextBlockFormattingPanel.h"
#include "BrelvoMac/Inspector/RichTextFormattingRules.h"
#include "BrelvoMac/Inspector/RichTextTypographyEdits.h"
#include "BrelvoMac/Inspector/RichTextTypographyValues.h"
#include "BrelvoMac/Inspector/TextBlockSelection.h"
#include "BrelvoMac/Inspector/TypingLineEdit.h"
#include "BrelvoMac/SymbolIcons.h"
#include "BrelvoMac/WorkspaceWindowState.h"

namespace {

QString wholeNumber(double value)
{
    return QString::number(inspectorRoundedInteger(value));
}

// A multi-line field that writes every change and is refreshed only where the user is not
// typing, so a refresh after each keystroke never moves the caret.
class CommittingTextEdit : public QPlainTextEdit
{
public:
    explicit CommittingTextEdit(std::function<void(const QString&)> write, QWidget* parent)
        : QPlainTextEdit(parent)
        , m_write(std::move(write))
    {
        setTabChangesFocus(true);
        connect(this, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_refreshing)
                m_write(toPlainText());
        });
    }

    // The height the field asks for when its layout has room; none keeps the widget's own.
    void setIdealHeight(int height) { m_idealHeight = height; }
    QSize sizeHint() const override
    {
        const QSize hint = QPlainTextEdit::sizeHint();
        return m_idealHeight > 0 ? QSize(hint.width(), m_idealHeight) : hint;
    }

    // `editor` joined to the burst of typing while a typing key writes.
    ProjectDocumentEditor typingEditor(const ProjectDocumentEditor& editor, const QString& target)
    {
        if (const auto typed = m_keystroke.edit(target, textCursor().position()))
            return editor.typing(*typed);
        return editor;
    }

    // A new owner (another block) always shows its own text.
    void present(const QString& ownerId, const QString& text)
    {
        if (ownerId == m_ownerId && (hasFocus() || toPlainText() == text))
            return;
        m_ownerId = ownerId;
        m_refreshing = true;
        setPlainText(text);
        m_refreshing = false;
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const QTextCursor cursor = textCursor();
        m_keystroke.begin(event, cursor.position(), cursor.hasSelection());
        QPlainTextEdit::keyPressEvent(event);
        m_keystroke.end();
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        m_keystroke.endSession();
        QPlainTextEdit::focusOutEvent(event);
    }

private:
    std::function<void(const QString&)> m_write;
    QString m_ownerId;
    bool m_refreshing = false;
    int m_idealHeight = 0;
    TypingUndoKeystroke m_keystroke;
};

// The text block's editor: borderless, 96 to 180 points high (132 where there is room), in a
// rounded well filled with the text background and outlined in the separator colour.
class TextBoxWell final : public QWidget
{
public:
    static constexpr int kMinimumHeight = 96;
    static constexpr int kIdealHeight = 132;
    static constexpr int kMaximumHeight = 180;
    static constexpr int kInset = 6;

    TextBoxWell(CommittingTextEdit* editor, QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("textBlockTextBox"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(kInset, kInset, kInset, kInset);
        editor->setParent(this);
        editor->setFrameShape(QFrame::NoFrame);
        editor->setMinimumHeight(kMinimumHeight);
        editor->setMaximumHeight(kMaximumHeight);
        editor->setIdealHeight(kIdealHeight);
        editor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // The well draws the background, so its corners stay round.
        QPalette clear = editor->palette();
        clear.setColor(QPalette::Base, Qt::transparent);
        editor->setPalette(clear);
        editor->viewport()->setAutoFillBackground(false);
        layout->addWidget(editor);
    }

    // The inspector's scroll column lays its cards out at their minimum heights, so the box
    // asks for its ideal height there.
    QSize minimumSizeHint() const override
    {
        return {QWidget::minimumSizeHint().width(), kIdealHeight + 2 * kInset};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath well;
        well.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        painter.fillPath(well, palette().color(QPalette::Base));
        QColor outline = palette().color(QPalette::Mid);
        outline.setAlphaF(0.7f);
        painter.setPen(QPen(outline, 1));
        painter.drawPath(well);
    }
};

void showText(QLineEdit* field, const QString& text)
{
    if (!field->hasFocus() && field->text() != text)
        field->setText(text);
}

// -- Slide Copy ---------------------------------------------------------------------------------

class SlideCopySection final : public InspectorRowSection
{
public:
    explicit SlideCopySection(QWidget* parent)
        : InspectorRowSection(tr("Slide Copy"), parent)
    {
        m_title = new TypingLineEdit();
        m_title->setAccessibleName(tr("Slide Title"));
        labelled(tr("Slide Title"), m_title);
        connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) {
            m_title->typingEditor(editor(), QStringLiteral("slideTitle/") + slideId())
                .setSlideTitle(text, slideId());
        });
        m_titleFont = fontPicker(tr("Title Font"), [this](const std::optional<QString>& name) {
            editor().setSlideTitleFontName(name, slideId());
        });
        m_titleSize = slider(tr("Title Size"), 70, 160, 1, 100, [this](double value) {
            editor().setSlideTitleSize(value, slideId());
        });
        m_titleColor = colorField(tr("Title Color"), [this](const QString& hex) {
            editor().setSlideTitleColor(hex, slideId());
        });
        auto* label = new QLabel(tr("Subtext"), m_card);
        content()->addWidget(label);
        m_caption = new CommittingTextEdit(
            [this](const QString& text) {
                m_caption->typingEditor(editor(), QStringLiteral("slideCaption/") + slideId())
                    .setSlideCaption(text, slideId());
            },
            m_card);
        m_caption->setAccessibleName(tr("Subtext"));
        const int line = m_caption->fontMetrics().lineSpacing();
        m_caption->setMinimumHeight(line * 2 + 12);
        m_caption->setMaximumHeight(line * 5 + 12);
        content()->addWidget(m_caption);
        m_captionFont = fontPicker(tr("Subtext Font"), [this](const std::optional<QString>& name) {
            editor().setSlideCaptionFontName(name, slideId());
        });
        m_captionSize = slider(tr("Subtext Size"), 70, 160, 1, 100, [this](double value) {
            editor().setSlideCaptionSize(value, slideId());
        });
        m_captionColor = colorField(tr("Subtext Color"), [this](const QString& hex) {
            editor().setSlideCaptionColor(hex, slideId());
        });
    }

private:
    QString slideId() const { return m_context.slide ? m_context.slide->id : QString(); }

    FontFamilyPicker* fontPicker(const QString& title,
                                 std::function<void(const std::optional<QString>&)> write)
    {
        auto* picker = new FontFamilyPicker(title, m_card);
        connect(picker, &FontFamilyPicker::fontNameEdited, this, std::move(write));
        content()->addWidget(picker);
        return picker;
    }

    void update(const InspectorContext& context) override
    {
        if (!context.slide)
            return;
        const Slide& slide = *context.slide;
        showText(m_title, slide.title);
        m_titleFont->setFontName(slide.titleFontName);
        m_titleSize->setValue(slide.titleSize, wholeNumber(slide.titleSize) + u'%');
        m_titleColor->setColorHex(slide.titleColor, QStringLiteral("#FFFFFF"));
        m_caption->present(slide.id, slide.caption.value_or(QString()));
        m_captionFont->setFontName(slide.captionFontName);
        m_captionSize->setValue(slide.captionSize, wholeNumber(slide.captionSize) + u'%');
        m_captionColor->setColorHex(slide.captionColor, QStringLiteral("#FFFFFF"));
    }

    TypingLineEdit* m_title = nullptr;
    FontFamilyPicker* m_titleFont = nullptr;
    InspectorSlider* m_titleSize = nullptr;
    LegacyTextColorField* m_titleColor = nullptr;
    CommittingTextEdit* m_caption = nullptr;
    FontFamilyPicker* m_captionFont = nullptr;
    InspectorSlider* m_captionSize = nullptr;
    LegacyTextColorField* m_captionColor = nullptr;
};

// -- Text Blocks --------------------------------------------------------------------------------

QList<std::pair<QString, TextAlignment>> alignmentRows()
{
    return {{QObject::tr("Left"), TextAlignment::leading},
            {QObject::tr("Center"), TextAlignment::center},
            {QObject::tr("Right"), TextAlignment::trailing},
            {QObject::tr("Justify"), TextAlignment::justified}};
}

QList<std::pair<QString, TextEffect>> effectRows()
{
    QList<std::pair<QString, TextEffect>> rows;
    for (TextEffect effect : allTextEffects())
        rows.append({displayName(effect), effect});
    return rows;
}

// The controls of one kind of block. Plain and rich-text blocks share the layout of the rows;
// the owner shows one group at a time.
class TextBlocksSection final : public InspectorRowSection
{
public:
    explicit TextBlocksSection(QWidget* parent)
        : InspectorRowSection(tr("Text Blocks"), parent)
    {
        auto* addRow = new QWidget(m_card);
        auto* addLayout = new QHBoxLayout(addRow);
        addLayout->setContentsMargins(0, 0, 0, 0);
        auto* addText =
            new QPushButton(symbolIcon(QStringLiteral("text.badge.plus")), tr("Add Text"), addRow);
        auto* addRich =
            new QPushButton(symbolIcon(QStringLiteral("textformat")), tr("Add Rich Text"), addRow);
        addLayout->addWidget(addText);
        addLayout->addWidget(addRich);
        addLayout->addStretch();
        content()->addWidget(addRow);
        connect(addText, &QPushButton::clicked, this, [this] { addTextBlock(); });
        connect(addRich, &QPushButton::clicked, this, [this] { addRichTextBlock(); });
        m_empty = caption(tr("No text blocks"));
        buildPlainControls();
        buildRichControls();
    }

private:
    // -- state ---------------------------------------------------------------------------------

    QString slideId() const { return m_context.slide ? m_context.slide->id : QString(); }
    std::optional<QString> selectedTextId() const
    {
        return m_context.state ? m_context.state->canvasSelection().textBlockId(slideId())
                               : std::nullopt;
    }
    std::optional<QString> selectedRichId() const
    {
        return m_context.state ? m_context.state->canvasSelection().richTextBlockId(slideId())
                               : std::nullopt;
    }
    bool isEditingOnCanvas(const QString& id) const
    {
        return m_context.state && m_context.state->editingRichTextBlockId == id;
    }
    void select(std::optional<QString> textId, std::optional<QString> richId)
    {
        if (!m_context.editSelection)
            return;
        m_context.editSelection([textId, richId](WorkspaceWindowState& state) {
            // One kind at a time: the other id is cleared first.
            if (textId) {
                state.setSelectedRichTextBlockId(std::nullopt);
                state.setSelectedTextBlockId(textId);
            } else {
                state.setSelectedTextBlockId(std::nullopt);
                state.setSelectedRichTextBlockId(richId);
            }
        });
    }

    // -- commands ------------------------------------------------------------------------------

    void addTextBlock()
    {
        const std::optional<QString> id = editor().appendTextBlock(slideId());
        select(id, std::nullopt);
    }
    void addRichTextBlock()
    {
        const std::optional<QString> id = editor().appendRichTextBlock(slideId());
        select(std::nullopt, id);
    }

    void buildArrangeRow(std::function<void(MediaOverlayLayerMove)> move,
                         QList<QToolButton*>& buttons)
    {
        auto* row = new QWidget(m_card);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        const QList<std::tuple<QString, QString, MediaOverlayLayerMove>> moves = {
            {tr("Send to Back"), "square.3.layers.3d.down.left", MediaOverlayLayerMove::back},
            {tr("Send Backward"), "square.2.layers.3d.bottom.filled",
             MediaOverlayLayerMove::backward},
            {tr("Bring Forward"), "square.2.layers.3d.top.filled", MediaOverlayLayerMove::forward},
            {tr("Bring to Front"), "square.3.layers.3d.top.filled", MediaOverlayLayerMove::front},
        };
        for (const auto& [title, symbol, layerMove] : moves) {
            auto* button = new QToolButton(row);
            button->setIcon(symbolIcon(symbol));
            button->setToolTip(title);
            button->setAccessibleName(title);
            button->setAutoRaise(true);
            connect(button, &QToolButton::clicked, this,
                    [move, layerMove = layerMove] { move(layerMove); });
            layout->addWidget(button);
            buttons.append(button);
        }
        layout->addStretch();
        content()->addWidget(row);
        m_currentGroup->append(row);
    }

    template <typename Widget> Widget* grouped(Widget* widget)
    {
        m_currentGroup->append(widget);
        return widget;
    }
    QWidget* groupedRow(QWidget* row)
    {
        m_currentGroup->append(row);
        return row;
    }

    // -- plain text blocks ---------------------------------------------------------------------

    // `typedIn`: the field whose typing key made the change.
    void storeText(const std::function<void(TextBlock&)>& change, bool clampsOrigin = false,
                   CommittingTextEdit* typedIn = nullptr)
    {
        if (!m_text || !m_context.slide)
            return;
        TextBlock block = *m_text;
        change(block);
        if (clampsOrigin)
            block.frame = CanvasFrameOrigin::textOriginBounds(block, project(), *m_context.slide)
                              .clamping(block.frame);
        (typedIn ? typedIn->typingEditor(editor(), QStringLiteral("textBlock/") + m_text->id)
                 : editor())
            .setTextBlock(block, m_text->id, slideId());
    }

    void buildPlainControls()
    {
        m_currentGroup = &m_plainGroup;
        auto* pickerRow = new QWidget(m_card);
        auto* pickerLayout = new QHBoxLayout(pickerRow);
        pickerLayout->setContentsMargins(0, 0, 0, 0);
        m_textPicker = new QComboBox(pickerRow);
        m_textPicker->setAccessibleName(tr("Text Block"));
        m_textPicker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        m_textPicker->setMinimumContentsLength(12);
        auto* duplicate = new QToolButton(pickerRow);
        duplicate->setIcon(symbolIcon(QStringLiteral("plus.square.on.square")));
        duplicate->setToolTip(tr("Duplicate Text"));
        duplicate->setAccessibleName(tr("Duplicate Text"));
        pickerLayout->addWidget(new QLabel(tr("Text Block"), pickerRow));
        pickerLayout->addWidget(m_textPicker, 1);
        pickerLayout->addWidget(duplicate);
        content()->addWidget(groupedRow(pickerRow));
        connect(m_textPicker, &QComboBox::activated, this, [this](int index) {
            select(m_textPicker->itemData(index).toString(), std::nullopt);
        });
        connect(duplicate, &QToolButton::clicked, this, [this] {
            if (m_text)
                select(editor().duplicateTextBlock(m_text->id, slideId()), std::nullopt);
        });

        auto* textLabel = grouped(new QLabel(tr("Text"), m_card));
        textLabel->setFont(InspectorControlPalette::captionFont(textLabel->font()));
        textLabel->setForegroundRole(QPalette::PlaceholderText);
        content()->addWidget(textLabel);
        m_textEditor = new CommittingTextEdit(
            [this](const QString& text) {
                storeText([text](TextBlock& b) { b.text = text; }, false, m_textEditor);
            },
            m_card);
        m_textEditor->setAccessibleName(tr("Text"));
        content()->addWidget(grouped(new TextBoxWell(m_textEditor, m_card)));

        auto* convert = grouped(new QPushButton(symbolIcon(QStringLiteral("textformat")),
                                                tr("Convert to Rich Text"), m_card));
        content()->addWidget(convert);
        connect(convert, &QPushButton::clicked, this, [this] {
            if (!m_text)
                return;
            const QString id = m_text->id;
            select(std::nullopt, std::nullopt);
            select(std::nullopt, editor().convertTextBlockToRichTextBlock(id, slideId()));
        });
        m_textVisible = grouped(toggle(tr("Visible"), [this](bool on) {
            if (m_context.slide)
                m_fields.setVisible(on, *m_context.slide, editor());
        }));
        m_textLocked = grouped(toggle(tr("Locked"), [this](bool on) {
            if (m_context.slide)
                m_fields.setLocked(on, *m_context.slide, editor());
        }));
        buildArrangeRow(
            [this](MediaOverlayLayerMove move) {
                if (m_text)
                    editor().moveCanvasObject({CanvasObjectReferenceKind::textBlock, m_text->id},
                                              slideId(), move);
            },
            m_textArrange);
        QWidget* row = nullptr;
        m_textAlignment = picker(
            tr("Alignment"),
            [this](int index) {
                const TextAlignment alignment = chosenValue<TextAlignment>(m_textAlignment, index);
                storeText([alignment](TextBlock& b) { b.style.alignment = alignment; });
            },
            &row);
        groupedRow(row);
        fillOnce(m_textAlignment, alignmentRows());
        m_textEffect = picker(
            tr("Effect"),
            [this](int index) {
                const TextEffect effect = chosenValue<TextEffect>(m_textEffect, index);
                storeText([effect](TextBlock& b) { b.effect = effect; });
            },
            &row);
        groupedRow(row);
        fillOnce(m_textEffect, effectRows());
        m_textColor = grouped(colorField(tr("Color"), [this](const QString& hex) {
            storeText([hex](TextBlock& b) { b.style.colorHex = hex; });
        }));
        m_textFont = grouped(new FontFamilyPicker(tr("Font"), m_card));
        content()->addWidget(m_textFont);
        connect(m_textFont, &FontFamilyPicker::fontNameEdited, this,
                [this](const std::optional<QString>& name) {
                    storeText([name](TextBlock& b) { b.style.fontName = name; });
                });
        m_textX = grouped(slider(tr("X"), 0, 1, 0.01, 0, [this](double v) {
            storeText([v](TextBlock& b) { b.frame.x = v; }, true);
        }));
        m_textY = grouped(slider(tr("Y"), 0, 1, 0.01, 0, [this](double v) {
            storeText([v](TextBlock& b) { b.frame.y = v; }, true);
        }));
        m_textSize = grouped(slider(tr("Size"), 12, 320, 1, 64, [this](double v) {
            storeText([v](TextBlock& b) { b.style.fontSize = v; });
        }));
        m_textWidth = grouped(slider(
            tr("Text Box Width"), 0.05, 1, 0.01, TextBlock::defaultFrame().width,
            [this](double v) { storeText([v](TextBlock& b) { b.frame.width = v; }, true); }));
        m_textWeight = grouped(slider(tr("Font Weight"), 100, 900, 100, 700, [this](double v) {
            storeText([v](TextBlock& b) { b.style.fontWeight = v; });
        }));
        m_textLineHeight = grouped(slider(tr("Line Height"), 0.6, 2.4, 0.05, 1.1, [this](double v) {
            storeText([v](TextBlock& b) { b.style.lineHeight = v; });
        }));
        m_textSpacing = grouped(slider(tr("Letter Spacing"), -20, 80, 1, 0, [this](double v) {
            storeText([v](TextBlock& b) { b.style.letterSpacing = v; });
        }));
        m_textOpacity = grouped(slider(tr("Opacity"), 0, 1, 0.01, 1, [this](double v) {
            if (m_context.slide)
                m_fields.setOpacity(v, *m_context.slide, editor());
        }));
        m_textRotation = grouped(slider(tr("Rotation"), -180, 180, 1, 0, [this](double v) {
            if (m_context.slide)
                m_fields.setRotation(v, *m_context.slide, editor());
        }));
        auto* remove = grouped(
            new QPushButton(symbolIcon(QStringLiteral("trash")), tr("Delete Text"), m_card));
        content()->addWidget(remove);
        connect(remove, &QPushButton::clicked, this, [this] {
            if (!m_text || !m_context.slide)
                return;
            const QString id = m_text->id;
            const QList<TextBlock> before = m_context.slide->textBlocks;
            editor().deleteTextBlock(id, slideId());
            select(TextBlockSelection::neighbourAfterDelete(before, id), std::nullopt);
        });
    }

    void refreshPlain(const TextBlock& block)
    {
        const Slide& slide = *m_context.slide;
        showPickerRows(m_textPicker, m_textPickerRows,
                       pickerRows(TextBlockSelection::textBlockTitles(slide), slide.textBlocks),
                       block.id);
        m_textEditor->present(block.id, block.text);
        m_textVisible->setChecked(m_fields.isVisible());
        m_textLocked->setChecked(m_fields.isLocked());
        const TextBlockSelection::ArrangeAvailability arrange =
            TextBlockSelection::arrangeAvailability(
                {CanvasObjectReferenceKind::textBlock, block.id}, slide);
        setArrange(m_textArrange, arrange);
        selectValue(m_textAlignment, block.style.alignment);
        selectValue(m_textEffect, block.effect);
        m_textColor->setColorHex(block.style.colorHex, QStringLiteral("#FFFFFF"));
        m_textFont->setFontName(block.style.fontName);
        const CanvasFrameOriginBounds bounds =
            CanvasFrameOrigin::textOriginBounds(block, project(), slide);
        m_textX->setRange(bounds.minX, bounds.maxX);
        m_textX->setValue(block.frame.x, inspectorPercent(block.frame.x));
        m_textY->setRange(bounds.minY, bounds.maxY);
        m_textY->setValue(block.frame.y, inspectorPercent(block.frame.y));
        m_textSize->setValue(block.style.fontSize, wholeNumber(block.style.fontSize));
        m_textWidth->setValue(block.frame.width, inspectorPercent(block.frame.width));
        m_textWeight->setValue(block.style.fontWeight, wholeNumber(block.style.fontWeight));
        m_textLineHeight->setValue(block.style.lineHeight,
                                   QString::asprintf("%.1f", block.style.lineHeight));
        m_textSpacing->setValue(block.style.letterSpacing, wholeNumber(block.style.letterSpacing));
        showOpacityAndRotation(m_textOpacity, m_textRotation);
    }

    // Opacity and Rotation show the multi-selection's value while it edits them.
    void showOpacityAndRotation(InspectorSlider* opacitySlider,
                                InspectorSlider* rotationSlider) const
    {
        const double opacity = m_fields.opacity();
        opacitySlider->setValue(opacity, inspectorPercent(opacity));
        const double rotation = m_fields.rotation();
        rotationSlider->setValue(rotation, inspectorSignedInteger(rotation));
    }

    // The picker's rows (title, id), rebuilt only when they change, as a keystroke seldom
    // changes a block's title.
    using PickerRows = QList<std::pair<QString, QString>>;
    template <typename Block>
    static PickerRows pickerRows(const QStringList& titles, const QList<Block>& blocks)
    {
        PickerRows rows;
        rows.reserve(blocks.size());
        for (qsizetype i = 0; i < blocks.size(); ++i)
            rows.append({titles.value(i), blocks[i].id});
        return rows;
    }
    static void showPickerRows(QComboBox* picker, PickerRows& shown, PickerRows rows,
                               const QString& currentId)
    {
        if (rows != shown || picker->count() != rows.size()) {
            picker->clear();
            for (const auto& [title, id] : rows)
                picker->addItem(title, id);
            shown = std::move(rows);
        }
        const int current = picker->findData(currentId);
        if (picker->currentIndex() != current)
            picker->setCurrentIndex(current);
    }

    static void setArrange(const QList<QToolButton*>& buttons,
                           const TextBlockSelection::ArrangeAvailability& arrange)
    {
        buttons[0]->setEnabled(arrange.toBack);
        buttons[1]->setEnabled(arrange.backward);
        buttons[2]->setEnabled(arrange.forward);
        buttons[3]->setEnabled(arrange.toFront);
    }

    // -- rich-text blocks ----------------------------------------------------------------------

    void storeRich(const std::function<void(RichTextBlock&)> change, bool clampsOrigin = false)
    {
        if (!m_rich || !m_context.slide)
            return;
        RichTextBlock block = *m_rich;
        change(block);
        if (clampsOrigin)
            block.frame =
                CanvasFrameOrigin::richTextOriginBounds(block, project(), *m_context.slide)
                    .clamping(block.frame);
        block.runs = RichTextBlock::normalizedRuns(block.text, block.runs);
        editor().setRichTextBlock(block, m_rich->id, slideId());
    }

    void typography(const RichTextInlineStyleCommand& command)
    {
        if (!m_rich)
            return;
        const std::optional<RichTextTypographyEdits::Write> write =
            RichTextTypographyEdits::write(*m_rich, command, isEditingOnCanvas(m_rich->id));
        if (!write)
            return;
        editor().setRichTextBlock(write->block, m_rich->id, slideId());
        if (write->clearsInlineSelection && m_context.editSelection)
            m_context.editSelection(
                [](WorkspaceWindowState& state) { state.richTextInlineSelection.reset(); });
    }

    void buildRichControls()
    {
        m_currentGroup = &m_richGroup;
        auto* pickerRow = new QWidget(m_card);
        auto* pickerLayout = new QHBoxLayout(pickerRow);
        pickerLayout->setContentsMargins(0, 0, 0, 0);
        m_richPicker = new QComboBox(pickerRow);
        m_richPicker->setAccessibleName(tr("Rich Text Block"));
        m_richPicker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        m_richPicker->setMinimumContentsLength(12);
        auto* duplicate = new QToolButton(pickerRow);
        duplicate->setIcon(symbolIcon(QStringLiteral("plus.square.on.square")));
        duplicate->setToolTip(tr("Duplicate Rich Text"));
        duplicate->setAccessibleName(tr("Duplicate Rich Text"));
        auto* remove = new QToolButton(pickerRow);
        remove->setIcon(symbolIcon(QStringLiteral("trash")));
        remove->setToolTip(tr("Delete Rich Text"));
        remove->setAccessibleName(tr("Delete Rich Text"));
        pickerLayout->addWidget(new QLabel(tr("Rich Text"), pickerRow));
        pickerLayout->addWidget(m_richPicker, 1);
        pickerLayout->addWidget(duplicate);
        pickerLayout->addWidget(remove);
        content()->addWidget(groupedRow(pickerRow));
        connect(m_richPicker, &QComboBox::activated, this, [this](int index) {
            select(std::nullopt, m_richPicker->itemData(index).toString());
        });
        connect(duplicate, &QToolButton::clicked, this, [this] {
            if (m_rich)
                select(std::nullopt, editor().duplicateRichTextBlock(m_rich->id, slideId()));
        });
        connect(remove, &QToolButton::clicked, this, [this] { deleteRich(); });
        m_richVisible = grouped(toggle(tr("Visible"), [this](bool on) {
            if (m_context.slide)
                m_fields.setVisible(on, *m_context.slide, editor());
        }));
        m_richLocked = grouped(toggle(tr("Locked"), [this](bool on) {
            if (m_context.slide)
                m_fields.setLocked(on, *m_context.slide, editor());
        }));
        buildArrangeRow(
            [this](MediaOverlayLayerMove move) {
                if (m_rich)
                    editor().moveCanvasObject(
                        {CanvasObjectReferenceKind::richTextBlock, m_rich->id}, slideId(), move);
            },
            m_richArrange);

        m_richPanel = grouped(new RichTextBlockFormattingPanel(m_card));
        content()->addWidget(m_richPanel);
        connect(m_richPanel, &RichTextBlockFormattingPanel::startCanvasEditing, this,
                [this] { startCanvasEditing(); });
        connect(m_richPanel, &RichTextBlockFormattingPanel::fontNameEdited, this,
                [this](const std::optional<QString>& name) {
                    typography(RichTextInlineStyleCommand::fontName(name));
                });
        connect(m_richPanel, &RichTextBlockFormattingPanel::fontSizeEdited, this,
                [this](double v) { typography(RichTextInlineStyleCommand::fontSize(v)); });
        connect(m_richPanel, &RichTextBlockFormattingPanel::fontWeightEdited, this,
                [this](double v) { typography(RichTextInlineStyleCommand::fontWeight(v)); });
        connect(m_richPanel, &RichTextBlockFormattingPanel::letterSpacingEdited, this,
                [this](double v) { typography(RichTextInlineStyleCommand::letterSpacing(v)); });
        connect(
            m_richPanel, &RichTextBlockFormattingPanel::colorHexEdited, this,
            [this](const QString& hex) { typography(RichTextInlineStyleCommand::colorHex(hex)); });
        connect(
            m_richPanel, &RichTextBlockFormattingPanel::lineHeightEdited, this,
            [this](double v) { storeRich([v](RichTextBlock& b) { b.baseStyle.lineHeight = v; }); });
        connect(m_richPanel, &RichTextBlockFormattingPanel::alignmentEdited, this,
                [this](TextAlignment alignment) {
                    storeRich([alignment](RichTextBlock& b) { b.baseStyle.alignment = alignment; });
                });
        connect(m_richPanel, &RichTextBlockFormattingPanel::effectEdited, this,
                [this](TextEffect effect) {
                    storeRich([effect](RichTextBlock& b) { b.effect = effect; });
                });
        m_richNote = grouped(caption());

        m_richTransform = grouped(new InspectorDisclosureGroup(tr("Transform"), true, m_card));
        content()->addWidget(m_richTransform);
        m_richX = transformSlider(slider(tr("X"), 0, 1, 0.01, 0, [this](double v) {
            storeRich([v](RichTextBlock& b) { b.frame.x = v; }, true);
        }));
        m_richY = transformSlider(slider(tr("Y"), 0, 1, 0.01, 0, [this](double v) {
            storeRich([v](RichTextBlock& b) { b.frame.y = v; }, true);
        }));
        m_richWidth = transformSlider(slider(
            tr("Text Box Width"), 0.05, 1, 0.01, RichTextBlock::defaultFrame().width,
            [this](double v) { storeRich([v](RichTextBlock& b) { b.frame.width = v; }, true); }));
        m_richOpacity = transformSlider(slider(tr("Opacity"), 0, 1, 0.01, 1, [this](double v) {
            if (m_context.slide)
                m_fields.setOpacity(v, *m_context.slide, editor());
        }));
        m_richRotation = transformSlider(slider(tr("Rotation"), -180, 180, 1, 0, [this](double v) {
            if (m_context.slide)
                m_fields.setRotation(v, *m_context.slide, editor());
        }));
    }

    // Moves a row made by `slider` from the card's column into the Transform group.
    InspectorSlider* transformSlider(InspectorSlider* row)
    {
        content()->removeWidget(row);
        m_richTransform->contentLayout()->addWidget(row);
        return row;
    }

    void deleteRich()
    {
        if (!m_rich || !m_context.slide)
            return;
        const QString id = m_rich->id;
        const QList<RichTextBlock> before = m_context.slide->richTextBlocks;
        editor().deleteRichTextBlock(id, slideId());
        const std::optional<QString> next = TextBlockSelection::neighbourAfterDelete(before, id);
        if (m_context.editSelection)
            // The window itself ends editing of a block that is gone.
            m_context.editSelection([next](WorkspaceWindowState& state) {
                state.setSelectedTextBlockId(std::nullopt);
                state.setSelectedRichTextBlockId(next);
            });
    }

    void startCanvasEditing()
    {
        if (!m_rich || !m_context.editSelection)
            return;
        const QString id = m_rich->id;
        m_context.editSelection([id](WorkspaceWindowState& state) {
            state.setSelectedTextBlockId(std::nullopt);
            state.setSelectedRichTextBlockId(id);
            state.editingRichTextBlockId = id;
        });
    }

    void refreshRich(const RichTextBlock& block)
    {
        const Slide& slide = *m_context.slide;
        showPickerRows(
            m_richPicker, m_richPickerRows,
            pickerRows(TextBlockSelection::richTextBlockTitles(slide), slide.richTextBlocks),
            block.id);
        m_richVisible->setChecked(m_fields.isVisible());
        m_richLocked->setChecked(m_fields.isLocked());
        setArrange(m_richArrange, TextBlockSelection::arrangeAvailability(
                                      {CanvasObjectReferenceKind::richTextBlock, block.id}, slide));
        RichTextBlockFormattingPanel::Inputs inputs;
        inputs.richTextBlock = block;
        inputs.isEditingOnCanvas = isEditingOnCanvas(block.id);
        // A keystroke changes the characters only, so the typography is read again only when
        // the styles that cover the text change.
        const RichTextTypographyEdits::Shown& typography = m_richTypography.of(block);
        inputs.mixedTypography = typography.mixed;
        inputs.canEditOnCanvas = RichTextFormattingRules::canEditOnCanvas(block);
        inputs.fontName = typography.fontName;
        inputs.fontSize = typography.fontSize;
        inputs.fontWeight = typography.fontWeight;
        inputs.lineHeight = block.baseStyle.lineHeight;
        inputs.letterSpacing = typography.letterSpacing;
        inputs.colorHex = typography.colorHex;
        inputs.alignment = block.baseStyle.alignment;
        inputs.effect = block.effect;
        m_richPanel->setUndoManager(m_context.undoManager);
        m_richPanel->setInputs(inputs);
        m_richPanel->setEnabled(!block.isLocked);
        const std::optional<QString> note = RichTextFormattingRules::unavailableNote(block);
        m_richNote->setText(note.value_or(QString()));
        m_richNote->setVisible(note.has_value());

        const CanvasFrameOriginBounds bounds =
            CanvasFrameOrigin::richTextOriginBounds(block, project(), slide);
        m_richX->setRange(bounds.minX, bounds.maxX);
        m_richX->setValue(block.frame.x, inspectorPercent(block.frame.x));
        m_richY->setRange(bounds.minY, bounds.maxY);
        m_richY->setValue(block.frame.y, inspectorPercent(block.frame.y));
        m_richWidth->setValue(block.frame.width, inspectorPercent(block.frame.width));
        showOpacityAndRotation(m_richOpacity, m_richRotation);
    }

    void update(const InspectorContext& context) override
    {
        m_text.reset();
        m_rich.reset();
        if (context.slide) {
            m_text = TextBlockSelection::shownTextBlock(*context.slide, selectedTextId(),
                                                        selectedRichId());
            if (!m_text)
                m_rich = TextBlockSelection::shownRichTextBlock(*context.slide, selectedTextId(),
                                                                selectedRichId());
        }
        std::optional<CanvasObjectReference> shown;
        if (m_text)
            shown = CanvasObjectReference{CanvasObjectReferenceKind::textBlock, m_text->id};
        else if (m_rich)
            shown = CanvasObjectReference{CanvasObjectReferenceKind::richTextBlock, m_rich->id};
        m_fields = InspectorObjectFields(
            context.slide ? &*context.slide : nullptr,
            context.state ? CanvasObjectSelectionSet{context.state->activeObjectSelectionSet()}
                          : CanvasObjectSelectionSet{},
            shown);
        const bool none = !context.slide || (context.slide->textBlocks.isEmpty() &&
                                             context.slide->richTextBlocks.isEmpty());
        m_empty->setVisible(none);
        for (QWidget* widget : m_plainGroup)
            widget->setVisible(m_text.has_value());
        for (QWidget* widget : m_richGroup) {
            // The note shows only for some blocks; refreshRich sets it, so it never flickers.
            if (widget != m_richNote || !m_rich)
                widget->setVisible(m_rich.has_value());
        }
        if (m_text)
            refreshPlain(*m_text);
        if (m_rich)
            refreshRich(*m_rich);
    }

    QLabel* m_empty = nullptr;
    InspectorObjectFields m_fields;
    std::optional<TextBlock> m_text;
    std::optional<RichTextBlock> m_rich;
    QList<QWidget*> m_plainGroup;
    QList<QWidget*> m_richGroup;
    QList<QWidget*>* m_currentGroup = nullptr;

    QComboBox* m_textPicker = nullptr;
    PickerRows m_textPickerRows;
    CommittingTextEdit* m_textEditor = nullptr;
    QCheckBox* m_textVisible = nullptr;
    QCheckBox* m_textLocked = nullptr;
    QList<QToolButton*> m_textArrange;
    QComboBox* m_textAlignment = nullptr;
    QComboBox* m_textEffect = nullptr;
    LegacyTextColorField* m_textColor = nullptr;
    FontFamilyPicker* m_textFont = nullptr;
    InspectorSlider* m_textX = nullptr;
    InspectorSlider* m_textY = nullptr;
    InspectorSlider* m_textSize = nullptr;
    InspectorSlider* m_textWidth = nullptr;
    InspectorSlider* m_textWeight = nullptr;
    InspectorSlider* m_textLineHeight = nullptr;
    InspectorSlider* m_textSpacing = nullptr;
    InspectorSlider* m_textOpacity = nullptr;
    InspectorSlider* m_textRotation = nullptr;

    QComboBox* m_richPicker = nullptr;
    PickerRows m_richPickerRows;
    RichTextTypographyEdits::ShownCache m_richTypography;
    QCheckBox* m_richVisible = nullptr;
    QCheckBox* m_richLocked = nullptr;
    QList<QToolButton*> m_richArrange;
    RichTextBlockFormattingPanel* m_richPanel = nullptr;
    QLabel* m_richNote = nullptr;
    InspectorDisclosureGroup* m_richTransform = nullptr;
    InspectorSlider* m_richX = nullptr;
    InspectorSlider* m_richY = nullptr;
    InspectorSlider* m_richWidth = nullptr;
    InspectorSlider* m_richOpacity = nullptr;
    InspectorSlider* m_richRotation = nullptr;
};

} // namespace

InspectorSectionWidget* makeTextInspectorSection(InspectorSectionKind kind, QWidget* parent)
{
    switch (kind) {
    case InspectorSectionKind::slideCopy:
        return new SlideCopySection(parent);
    case InspectorSectionKind::textBlocks:
        return new TextBlocksSection(parent);
    default:
        return nullptr;
    }
}
