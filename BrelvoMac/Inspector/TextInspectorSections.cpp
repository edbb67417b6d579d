/*
 * Builds the inspector's two text sections, one for a slide's title and caption and one for its
 * plain and rich-text blocks. Control widgets are made once in the constructors; after that
 * update() takes a context, copies the block to show and refreshes the controls from that copy. An
 * edit goes the other way: a handler copies the shown block, changes the copy and hands it to
 * editor() together with the slide id. Selection changes take a separate path through the
 * context's editSelection callback. Handlers read the current context when they run, so the same
 * widgets serve one slide after another.
 */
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
#include "BrelvoMac/Inspector/TextBoxWell.h"
#include "BrelvoMac/Inspector/TypingLineEdit.h"
#include "BrelvoMac/SymbolIcons.h"
#include "BrelvoMac/WorkspaceWindowState.h"
#include "rendering/TextDirection.h"
#include "rendering/TextScriptCoverage.h"

namespace {

QString wholeNumber(double value)
{
    return QString::number(inspectorRoundedInteger(value));
}

// The value already counts in percent, so 100 reads "100%". Sliders that run from 0 to 1 are given
// inspectorPercent instead.
QString wholePercent(double value)
{
    return wholeNumber(value) + u'%';
}

// A script of the text that no installed font draws shows as boxes: the line names it.
void showFontNotice(QLabel* label, const QString& text)
{
    // Without a notice the label is emptied and hidden, so it takes no room in the column.
    const std::optional<QString> notice = TextScriptCoverage::missingFontNotice(text);
    label->setText(notice.value_or(QString()));
    label->setVisible(notice.has_value());
}

// Leaves a focused field alone, since QLineEdit::setText moves the cursor to the end and clears
// the field's undo history. The comparison spares an unfocused field the same reset when nothing
// changed.
void showText(QLineEdit* field, const QString& text)
{
    if (!field->hasFocus() && field->text() != text)
        field->setText(text);
}

// -- Slide Copy ---------------------------------------------------------------------------------

class SlideCopySection final : public InspectorRowSection
{
public:
    // Rows appear in the order they are created here: the title with its font, size and colour,
    // then the same set for the caption.
    explicit SlideCopySection(QWidget* parent)
        : InspectorRowSection(tr("Slide Copy"), parent)
    {
        m_title = new TypingLineEdit();
        m_title->setAccessibleName(tr("Slide Title"));
        labelled(tr("Slide Title"), m_title);
        // textEdited is emitted for the user's edits and not for setText, so the refresh in
        // update() does not write the title back to the project.
        connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) {
            // The target string joins the field's name and the slide id, so typing in the title
            // and in the caption of one slide is reported under two different targets.
            m_title->typingEditor(editor(), QStringLiteral("slideTitle/") + slideId())
                .setSlideTitle(text, slideId());
        });
        // Each row below reads its value through a member pointer on the shown slide and writes it
        // through its own lambda. The lambdas call slideId() when they run, so a write goes to the
        // slide of the current context and not to one remembered from construction.
        const auto slide = record<Slide>([this] { return shownSlide(); });
        slide.fontPicker(tr("Title Font"),
                         {&Slide::titleFontName, [this](const std::optional<QString>& name) {
                              editor().setSlideTitleFontName(name, slideId());
                          }});
        slide.slider(tr("Title Size"), {70, 160, 1, 100}, wholePercent,
                     {&Slide::titleSize,
                      [this](double value) { editor().setSlideTitleSize(value, slideId()); }});
        slide.colorField(tr("Title Color"), QStringLiteral("#FFFFFF"),
                         {&Slide::titleColor, [this](const QString& hex) {
                              editor().setSlideTitleColor(hex, slideId());
                          }});
        auto* label = new QLabel(tr("Subtext"), m_card);
        content()->addWidget(label);
        // The callback captures `this` and looks up m_caption when it runs, which is why it can
        // name the field that is still being constructed here.
        m_caption = new CommittingTextEdit(
            [this](const QString& text) {
                m_caption->typingEditor(editor(), QStringLiteral("slideCaption/") + slideId())
                    .setSlideCaption(text, slideId());
            },
            m_card);
        m_caption->setAccessibleName(tr("Subtext"));
        // The limits follow the font: two lines at least and five at most, plus 12 for the space
        // around the text. With a line spacing of 16 the field is between 44 and 92 high.
        const int line = m_caption->fontMetrics().lineSpacing();
        m_caption->setMinimumHeight(line * 2 + 12);
        m_caption->setMaximumHeight(line * 5 + 12);
        content()->addWidget(m_caption);
        slide.fontPicker(tr("Subtext Font"),
                         {&Slide::captionFontName, [this](const std::optional<QString>& name) {
                              editor().setSlideCaptionFontName(name, slideId());
                          }});
        slide.slider(tr("Subtext Size"), {70, 160, 1, 100}, wholePercent,
                     {&Slide::captionSize,
                      [this](double value) { editor().setSlideCaptionSize(value, slideId()); }});
        slide.colorField(tr("Subtext Color"), QStringLiteral("#FFFFFF"),
                         {&Slide::captionColor, [this](const QString& hex) {
                              editor().setSlideCaptionColor(hex, slideId());
                          }});
    }

private:
    // Read from the context at each call, so handlers connected once in the constructor follow a
    // change of slide.
    QString slideId() const { return m_context.slide ? m_context.slide->id : QString(); }

    void update(const InspectorContext& context) override
    {
        // Without a slide the two fields keep the text they last showed.
        if (!context.slide)
            return;
        const Slide& slide = *context.slide;
        showText(m_title, slide.title);
        // The slide id is passed as the owner, so moving to another slide replaces the text even
        // while the field has focus. An absent caption is shown as an empty field.
        m_caption->present(slide.id, slide.caption.value_or(QString()));
    }

    TypingLineEdit* m_title = nullptr;
    CommittingTextEdit* m_caption = nullptr;
};

// -- Text Blocks --------------------------------------------------------------------------------

QList<std::pair<QString, TextAlignment>> alignmentRows()
{
    // A free function has no class of its own to translate in, so these labels use QObject's
    // translation context and not that of the section.
    return {{QObject::tr("Left"), TextAlignment::leading},
            {QObject::tr("Center"), TextAlignment::center},
            {QObject::tr("Right"), TextAlignment::trailing},
            {QObject::tr("Justify"), TextAlignment::justified}};
}

// Rows come from allTextEffects(), so an effect added to that list appears in both the order and
// the wording given there, with no change here.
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
    // Creates the controls of both kinds of block once and keeps them for the life of the section.
    // Showing another block changes values and visibility and builds no new rows, apart from the
    // entries of the pickers.
    explicit TextBlocksSection(QWidget* parent)
        : InspectorRowSection(tr("Text Blocks"), parent)
    {
        // This row joins neither group, so both add buttons stay available whichever kind of block
        // is shown, and also when the slide has none.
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
        // The two builders fill the same column one after the other. Each first points
        // m_currentGroup at its own list, so that update() can later show or hide its widgets
        // together.
        buildPlainControls();
        buildRichControls();
    }

private:
    // -- state ---------------------------------------------------------------------------------

    QString slideId() const { return m_context.slide ? m_context.slide->id : QString(); }
    // The selection is asked for the id that belongs to this slide. A context without window state
    // counts as having nothing selected.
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
    // True for the one block whose id the window state holds as being edited; without window state
    // the answer is false.
    bool isEditingOnCanvas(const QString& id) const
    {
        return m_context.state && m_context.state->editingRichTextBlockId == id;
    }
    void select(std::optional<QString> textId, std::optional<QString> richId)
    {
        // Without the callback the selection cannot be changed, and the request is dropped.
        // Passing two absent ids is allowed and clears both kinds, after which the shown block is
        // the slide's first plain one, or its first rich-text one when there are no plain blocks.
        if (!m_context.editSelection)
            return;
        // The ids are captured by value, so the change does not depend on this call still being
        // active when the callback is run.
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
        // The new block is selected by the id the editor returns. If none comes back, select()
        // clears both ids and the section falls back to the slide's first block.
        const std::optional<QString> id = editor().appendTextBlock(slideId());
        select(id, std::nullopt);
    }
    void addRichTextBlock()
    {
        const std::optional<QString> id = editor().appendRichTextBlock(slideId());
        select(std::nullopt, id);
    }

    // Adds one row of four buttons that all call `move` with their own direction, and appends them
    // to `buttons` so the refresh can enable them one by one. Both kinds of block use it, each
    // with its own callback and list.
    void buildArrangeRow(std::function<void(MediaOverlayLayerMove)> move,
                         QList<QToolButton*>& buttons)
    {
        auto* row = new QWidget(m_card);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        // The order is fixed by setArrange(), which addresses the buttons by position: 0 is to
        // back, 1 backward, 2 forward and 3 to front. A new or moved entry needs the same change
        // there.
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
            // Both values are copied into the handler. The loop's names refer to entries of a
            // local list that is gone by the time a button is clicked.
            connect(button, &QToolButton::clicked, this,
                    [move, layerMove = layerMove] { move(layerMove); });
            layout->addWidget(button);
            buttons.append(button);
        }
        layout->addStretch();
        content()->addWidget(row);
        // The row alone joins the group, since hiding it hides the buttons inside it.
        m_currentGroup->append(row);
    }

    // Records the widget for the group being built and returns it with its own type, so a creation
    // can be wrapped in place. It does not touch the layout: a widget made directly with `new`
    // still has to be added to the column.
    template <typename Widget> Widget* grouped(Widget* widget)
    {
        m_currentGroup->append(widget);
        return widget;
    }
    // The same for rows held as plain QWidget pointers, such as those a picker hands back through
    // its last argument.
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
        // The single path by which plain-block edits that replace the whole block are stored.
        // Without a shown block or a slide the edit is dropped.
        if (!m_text || !m_context.slide)
            return;
        // The change is made on a copy. m_text keeps the last refreshed state, and its id tells
        // the editor which block to replace even though the copy has been altered.
        TextBlock block = *m_text;
        change(block);
        // Clamping comes after the change because the bounds are worked out from the new block. A
        // wider box is therefore measured at its new width before its origin is corrected.
        if (clampsOrigin)
            block.frame = CanvasFrameOrigin::textOriginBounds(block, project(), *m_context.slide)
                              .clamping(block.frame);
        (typedIn ? typedIn->typingEditor(editor(), QStringLiteral("textBlock/") + m_text->id)
                 : editor())
            .setTextBlock(block, m_text->id, slideId());
    }

    void buildPlainControls()
    {
        // From here until buildRichControls() every grouped() call adds to the plain group.
        m_currentGroup = &m_plainGroup;
        auto* pickerRow = new QWidget(m_card);
        auto* pickerLayout = new QHBoxLayout(pickerRow);
        pickerLayout->setContentsMargins(0, 0, 0, 0);
        m_textPicker = new QComboBox(pickerRow);
        m_textPicker->setAccessibleName(tr("Text Block"));
        m_textPicker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // Room for a few characters only: the pop-up widens with the column, and the row
        // still fits the inspector at its narrowest.
        m_textPicker->setMinimumContentsLength(6);
        auto* duplicate = new QToolButton(pickerRow);
        duplicate->setIcon(symbolIcon(QStringLiteral("plus.square.on.square")));
        duplicate->setToolTip(tr("Duplicate Text"));
        duplicate->setAccessibleName(tr("Duplicate Text"));
        pickerLayout->addWidget(new QLabel(tr("Text Block"), pickerRow));
        pickerLayout->addWidget(m_textPicker, 1);
        pickerLayout->addWidget(duplicate);
        content()->addWidget(groupedRow(pickerRow));
        // activated is emitted when the user picks an entry, not when code changes the index or
        // clears the list, so refilling the picker during a refresh does not alter the selection.
        // Each entry carries its block's id as item data.
        connect(m_textPicker, &QComboBox::activated, this, [this](int index) {
            select(m_textPicker->itemData(index).toString(), std::nullopt);
        });
        // The copy becomes the selected block through the id the editor returns, so the next
        // refresh shows the copy and not the original.
        connect(duplicate, &QToolButton::clicked, this, [this] {
            if (m_text)
                select(editor().duplicateTextBlock(m_text->id, slideId()), std::nullopt);
        });

        auto* textLabel = grouped(new QLabel(tr("Text"), m_card));
        textLabel->setFont(InspectorControlPalette::captionFont(textLabel->font()));
        textLabel->setForegroundRole(QPalette::PlaceholderText);
        content()->addWidget(textLabel);
        // Passing the editor itself as the typed-in field lets storeText() join the write to the
        // current burst of typing. The origin is left unclamped, so typing does not move the
        // block.
        m_textEditor = new CommittingTextEdit(
            [this](const QString& text) {
                storeText([text](TextBlock& b) { b.text = text; }, false, m_textEditor);
            },
            m_card);
        m_textEditor->setAccessibleName(tr("Text"));
        // The well takes over the editor as its child and lays it out. The group therefore holds
        // the well, while m_textEditor stays the direct way to the text.
        content()->addWidget(grouped(new TextBoxWell(m_textEditor, m_card)));
        // The notice belongs to the plain group but is also hidden by itself: update() makes the
        // whole group visible, and refreshPlain() then hides this label when there is nothing to
        // report.
        m_textFontNotice = grouped(caption());

        auto* convert = grouped(new QPushButton(symbolIcon(QStringLiteral("textformat")),
                                                tr("Convert to Rich Text"), m_card));
        content()->addWidget(convert);
        connect(convert, &QPushButton::clicked, this, [this] {
            if (!m_text)
                return;
            // The id is copied so the steps below do not depend on m_text still holding this block
            // once the selection has changed.
            const QString id = m_text->id;
            // Both ids are cleared before the conversion, so the selection does not name the plain
            // block while it is being replaced. The second call selects the rich-text block by the
            // id the conversion returns.
            select(std::nullopt, std::nullopt);
            select(std::nullopt, editor().convertTextBlockToRichTextBlock(id, slideId()));
        });
        // This switch goes through m_fields and not storeText(). m_fields is built from the
        // window's object selection as well as the shown block, and the switch is read back from
        // it in refreshPlain().
        m_textVisible = grouped(toggle(tr("Visible"), [this](bool on) {
            if (m_context.slide)
                m_fields.setVisible(on, *m_context.slide, editor());
        }));
        m_textLocked = grouped(toggle(tr("Locked"), [this](bool on) {
            if (m_context.slide)
                m_fields.setLocked(on, *m_context.slide, editor());
        }));
        // The editor finds the object by kind and id together, which is why the rich-text row
        // passes a different kind to the same call.
        buildArrangeRow(
            [this](MediaOverlayLayerMove move) {
                if (m_text)
                    editor().moveCanvasObject({CanvasObjectReferenceKind::textBlock, m_text->id},
                                              slideId(), move);
            },
            m_textArrange);
        // Connects the rows to the shown block. The getter returns a pointer into m_text, or null
        // when no plain block is shown, and the setter receives a whole block that replaces the
        // copy in storeText(). Capturing by reference is enough because storeText() runs the
        // change before it returns.
        const auto text = record<TextBlock>(
            [this] { return m_text ? &*m_text : nullptr; },
            [this](const TextBlock& block) { storeText([&](TextBlock& b) { b = block; }); });
        // The frame rows keep the block's origin where the block fits on the slide.
        const auto frame = record<TextBlock>(
            [this] { return m_text ? &*m_text : nullptr; },
            [this](const TextBlock& block) { storeText([&](TextBlock& b) { b = block; }, true); });
        // picker() hands its row back through this pointer. It is reused for both pickers, so each
        // row has to be grouped before the next call overwrites it.
        QWidget* row = nullptr;
        text.picker(tr("Alignment"), alignmentRows(), {&TextBlock::style, &TextStyle::alignment},
                    &row);
        groupedRow(row);
        text.picker(tr("Effect"), effectRows(), &TextBlock::effect, &row);
        groupedRow(row);
        grouped(text.colorField(tr("Color"), QStringLiteral("#FFFFFF"),
                                {&TextBlock::style, &TextStyle::colorHex}));
        grouped(text.fontPicker(tr("Font"), {&TextBlock::style, &TextStyle::fontName}));
        // The range from 0 to 1 is a starting value. refreshPlain() replaces it with the bounds
        // that apply to the block shown.
        m_textX = grouped(frame.slider(tr("X"), {0, 1, 0.01, 0}, inspectorPercent,
                                       {&TextBlock::frame, &UnitRect::x}));
        m_textY = grouped(frame.slider(tr("Y"), {0, 1, 0.01, 0}, inspectorPercent,
                                       {&TextBlock::frame, &UnitRect::y}));
        grouped(text.slider(tr("Size"), {12, 320, 1, 64}, wholeNumber,
                            {&TextBlock::style, &TextStyle::fontSize}));
        // Width is written through `frame` and not `text`, because a change of width can leave the
        // old origin outside its bounds; the clamping variant corrects both in one write.
        grouped(frame.slider(tr("Text Box Width"), {0.05, 1, 0.01, TextBlock::defaultFrame().width},
                             inspectorPercent, {&TextBlock::frame, &UnitRect::width}));
        grouped(text.slider(tr("Font Weight"), {100, 900, 100, 700}, wholeNumber,
                            {&TextBlock::style, &TextStyle::fontWeight}));
        grouped(text.slider(tr("Line Height"), {0.6, 2.4, 0.05, 1.1},
                            [](double v) { return QString::asprintf("%.1f", v); },
                            {&TextBlock::style, &TextStyle::lineHeight}));
        grouped(text.slider(tr("Letter Spacing"), {-20, 80, 1, 0}, wholeNumber,
                            {&TextBlock::style, &TextStyle::letterSpacing}));
        // Opacity and rotation are made with slider() and not through a record, since their values
        // come from m_fields and not from the shown block alone. Their positions are set in
        // showOpacityAndRotation().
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
            // The id and the list are copied before the delete, because the neighbour is looked up
            // in the list as it was. With blocks A, B and C, deleting B selects A and deleting A
            // selects B. Deleting the last plain block leaves both ids empty, and the section then
            // shows the first rich-text block if there is one.
            const QString id = m_text->id;
            const QList<TextBlock> before = m_context.slide->textBlocks;
            editor().deleteTextBlock(id, slideId());
            select(TextBlockSelection::neighbourAfterDelete(before, id), std::nullopt);
        });
    }

    // Brings every plain control that is not tied to a record up to date. It is called from
    // update() once m_text and m_fields are set, and it relies on the context having a slide.
    void refreshPlain(const TextBlock& block)
    {
        const Slide& slide = *m_context.slide;
        showPickerRows(m_textPicker, m_textPickerRows,
                       pickerRows(TextBlockSelection::textBlockTitles(slide), slide.textBlocks),
                       block.id);
        // The block id is the owner, so a focused editor keeps its text and caret while the same
        // block is refreshed and takes the new text when another block is shown.
        m_textEditor->present(block.id, block.text);
        showFontNotice(m_textFontNotice, block.text);
        m_textVisible->setChecked(m_fields.isVisible());
        m_textLocked->setChecked(m_fields.isLocked());
        const TextBlockSelection::ArrangeAvailability arrange =
            TextBlockSelection::arrangeAvailability(
                {CanvasObjectReferenceKind::textBlock, block.id}, slide);
        setArrange(m_textArrange, arrange);
        // storeText() clamps to bounds from the same function, so the sliders offer the range of
        // origins that a write would keep.
        const CanvasFrameOriginBounds bounds =
            CanvasFrameOrigin::textOriginBounds(block, project(), slide);
        m_textX->setRange(bounds.minX, bounds.maxX);
        m_textY->setRange(bounds.minY, bounds.maxY);
        showOpacityAndRotation(m_textOpacity, m_textRotation);
    }

    // Opacity and Rotation show the multi-selection's value while it edits them.
    void showOpacityAndRotation(InspectorSlider* opacitySlider,
                                InspectorSlider* rotationSlider) const
    {
        // The number and its label come from one reading of m_fields, so they cannot disagree.
        const double opacity = m_fields.opacity();
        opacitySlider->setValue(opacity, inspectorPercent(opacity));
        const double rotation = m_fields.rotation();
        rotationSlider->setValue(rotation, inspectorSignedInteger(rotation));
    }

    // The picker's rows (title, id), rebuilt only when they change, as a keystroke seldom
    // changes a block's title.
    using PickerRows = QList<std::pair<QString, QString>>;
    // Pairs titles and blocks by index, so `titles` has to be in the order of `blocks`.
    template <typename Block>
    static PickerRows pickerRows(const QStringList& titles, const QList<Block>& blocks)
    {
        PickerRows rows;
        rows.reserve(blocks.size());
        // QStringList::value() gives an empty string past the end of the list, so a short list of
        // titles yields blank entries and no access out of range.
        for (qsizetype i = 0; i < blocks.size(); ++i)
            rows.append({titles.value(i), blocks[i].id});
        return rows;
    }
    static void showPickerRows(QComboBox* picker, PickerRows& shown, PickerRows rows,
                               const QString& currentId)
    {
        // `shown` is the caller's record of what the picker holds. The count is compared as well,
        // so a picker whose entries no longer match that record in number is filled again.
        if (rows != shown || picker->count() != rows.size()) {
            picker->clear();
            for (const auto& [title, id] : rows) {
                // The menu lays its titles out left to right; a Hebrew or Arabic name keeps
                // its own direction inside an isolate, and a reader hears the name alone.
                picker->addItem(TextDirection::isolatedName(title), id);
                picker->setItemData(picker->count() - 1, title, Qt::AccessibleTextRole);
            }
            shown = std::move(rows);
        }
        // This runs after a rebuild too, since QComboBox makes the first entry added to an empty
        // list current by itself. An id that is not in the list gives -1, which leaves the picker
        // with no current entry.
        const int current = picker->findData(currentId);
        if (picker->currentIndex() != current)
            picker->setCurrentIndex(current);
    }

    static void setArrange(const QList<QToolButton*>& buttons,
                           const TextBlockSelection::ArrangeAvailability& arrange)
    {
        // Positions follow the list in buildArrangeRow(), and all four buttons have to exist
        // before this is called.
        buttons[0]->setEnabled(arrange.toBack);
        buttons[1]->setEnabled(arrange.backward);
        buttons[2]->setEnabled(arrange.forward);
        buttons[3]->setEnabled(arrange.toFront);
    }

    // -- rich-text blocks ----------------------------------------------------------------------

    void storeRich(const std::function<void(RichTextBlock&)> change, bool clampsOrigin = false)
    {
        // The rich-text counterpart of storeText(): it changes a copy of the shown block and
        // writes it back whole, with the origin clamped on request. It has no typing argument, as
        // the section has no text field for rich text.
        if (!m_rich || !m_context.slide)
            return;
        RichTextBlock block = *m_rich;
        change(block);
        if (clampsOrigin)
            block.frame =
                CanvasFrameOrigin::richTextOriginBounds(block, project(), *m_context.slide)
                    .clamping(block.frame);
        // Done last, on the text and runs as the change left them. Writes from typography() do not
        // pass through here and store the block as RichTextTypographyEdits returned it.
        block.runs = RichTextBlock::normalizedRuns(block.text, block.runs);
        editor().setRichTextBlock(block, m_rich->id, slideId());
    }

    // Applies one character-style command to the shown block. RichTextTypographyEdits decides the
    // outcome, and it is told whether the block is being edited on the canvas.
    void typography(const RichTextInlineStyleCommand& command)
    {
        if (!m_rich)
            return;
        const std::optional<RichTextTypographyEdits::Write> write =
            RichTextTypographyEdits::write(*m_rich, command, isEditingOnCanvas(m_rich->id));
        // No result means nothing to store, so the project and the selection are both left alone.
        if (!write)
            return;
        editor().setRichTextBlock(write->block, m_rich->id, slideId());
        // The inline selection is cleared only when the write asks for it, and after the new block
        // has been stored.
        if (write->clearsInlineSelection && m_context.editSelection)
            m_context.editSelection(
                [](WorkspaceWindowState& state) { state.richTextInlineSelection.reset(); });
    }

    void buildRichControls()
    {
        // Switches grouped() to the rich-text group for the rest of construction.
        m_currentGroup = &m_richGroup;
        auto* pickerRow = new QWidget(m_card);
        auto* pickerLayout = new QHBoxLayout(pickerRow);
        pickerLayout->setContentsMargins(0, 0, 0, 0);
        m_richPicker = new QComboBox(pickerRow);
        m_richPicker->setAccessibleName(tr("Rich Text Block"));
        m_richPicker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // Room for a few characters only: the pop-up widens with the column, and the row
        // still fits the inspector at its narrowest.
        m_richPicker->setMinimumContentsLength(6);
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
        // As with the plain picker, the handler answers the user's choice and not a refresh. The
        // id goes in the second argument, which clears the plain selection.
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
        // Fills m_richArrange in the same button order as the plain row, so setArrange() serves
        // both.
        buildArrangeRow(
            [this](MediaOverlayLayerMove move) {
                if (m_rich)
                    editor().moveCanvasObject(
                        {CanvasObjectReferenceKind::richTextBlock, m_rich->id}, slideId(), move);
            },
            m_richArrange);

        // The panel reports edits as signals, and the connections below turn them into writes.
        // Font, size, weight, letter spacing and colour can differ between parts of the text and
        // go through typography().
        m_richPanel = grouped(new RichTextBlockFormattingPanel(m_card));
        content()->addWidget(m_richPanel);
        m_richFontNotice = grouped(caption());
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
        // Line height, alignment and effect hold for the block as a whole, so they are set
        // directly on the block or its base style through storeRich().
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

        // The group's sliders are laid out inside it, so the group itself is the one widget that
        // update() has to show or hide for all of them.
        m_richTransform = grouped(new InspectorDisclosureGroup(tr("Transform"), true, m_card));
        content()->addWidget(m_richTransform);
        // The record is tied to the group's layout, so its rows are created there and not in the
        // card's column. Its setter asks for clamping, so changes to X, Y and width all keep the
        // origin within bounds.
        const auto richFrame =
            record<RichTextBlock>([this] { return m_rich ? &*m_rich : nullptr; },
                                  [this](const RichTextBlock& block) {
                                      storeRich([&](RichTextBlock& b) { b = block; }, true);
                                  })
                .in(m_richTransform->contentLayout());
        m_richX = richFrame.slider(tr("X"), {0, 1, 0.01, 0}, inspectorPercent,
                                   {&RichTextBlock::frame, &UnitRect::x});
        m_richY = richFrame.slider(tr("Y"), {0, 1, 0.01, 0}, inspectorPercent,
                                   {&RichTextBlock::frame, &UnitRect::y});
        richFrame.slider(tr("Text Box Width"), {0.05, 1, 0.01, RichTextBlock::defaultFrame().width},
                         inspectorPercent, {&RichTextBlock::frame, &UnitRect::width});
        // slider() places its row in the card's column, so the row has to be moved afterwards. The
        // record's rows above need no such step.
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
        // removeWidget() takes the row out of the layout without deleting it. Adding it to the
        // other layout then gives it a place, and a parent, inside the group.
        content()->removeWidget(row);
        m_richTransform->contentLayout()->addWidget(row);
        return row;
    }

    void deleteRich()
    {
        if (!m_rich || !m_context.slide)
            return;
        // Copies are taken before the delete for the same reason as with plain blocks: the
        // neighbour comes from the earlier list. Deleting the first of two blocks selects the
        // second, and deleting the only one leaves no block selected.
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
        // Editing on the canvas is window state, so without the callback there is nothing this can
        // do.
        if (!m_rich || !m_context.editSelection)
            return;
        const QString id = m_rich->id;
        // All three values change in one edit of the state, so the block marked as being edited is
        // also the selected one and no plain block is selected beside it.
        m_context.editSelection([id](WorkspaceWindowState& state) {
            state.setSelectedTextBlockId(std::nullopt);
            state.setSelectedRichTextBlockId(id);
            state.editingRichTextBlockId = id;
        });
    }

    // Brings the rich-text controls up to date after update() has set m_rich and m_fields. It
    // needs a slide in the context, which holds whenever m_rich is set from it.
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
        // The panel's values are gathered first and handed over in one setInputs() call, so it
        // does not see a mix of the old block and the new one.
        RichTextBlockFormattingPanel::Inputs inputs;
        inputs.richTextBlock = block;
        inputs.isEditingOnCanvas = isEditingOnCanvas(block.id);
        // A keystroke changes the characters only, so the typography is read again only when
        // the styles that cover the text change.
        const RichTextTypographyEdits::Shown& typography = m_richTypography.of(block);
        // From here the local `typography` hides the method of the same name. It refers to a
        // result kept by m_richTypography and not to a copy.
        inputs.mixedTypography = typography.mixed;
        inputs.canEditOnCanvas = RichTextFormattingRules::canEditOnCanvas(block);
        inputs.fontName = typography.fontName;
        inputs.fontSize = typography.fontSize;
        inputs.fontWeight = typography.fontWeight;
        // Line height and alignment are read from the base style, which is also where the panel's
        // edits of them are stored. The neighbouring values come from the typography reading
        // because they can vary within the text.
        inputs.lineHeight = block.baseStyle.lineHeight;
        inputs.letterSpacing = typography.letterSpacing;
        inputs.colorHex = typography.colorHex;
        inputs.alignment = block.baseStyle.alignment;
        inputs.effect = block.effect;
        m_richPanel->setUndoManager(m_context.undoManager);
        m_richPanel->setInputs(inputs);
        // A locked block disables the formatting panel only. The Locked switch lies outside the
        // panel and stays usable, so the block can be unlocked again.
        m_richPanel->setEnabled(!block.isLocked);
        const std::optional<QString> note = RichTextFormattingRules::unavailableNote(block);
        m_richNote->setText(note.value_or(QString()));
        m_richNote->setVisible(note.has_value());
        showFontNotice(m_richFontNotice, block.text);

        // The same bounds function as in storeRich(), so the sliders and the clamping agree on
        // where the origin may lie.
        const CanvasFrameOriginBounds bounds =
            CanvasFrameOrigin::richTextOriginBounds(block, project(), slide);
        m_richX->setRange(bounds.minX, bounds.maxX);
        m_richY->setRange(bounds.minY, bounds.maxY);
        showOpacityAndRotation(m_richOpacity, m_richRotation);
    }

    void update(const InspectorContext& context) override
    {
        // Both copies are dropped first, so a block from the previous context cannot survive when
        // the new one has no slide. The order below matters: the shown block is chosen, m_fields
        // is built from it, visibility is set, and the refresh methods then read all of these.
        m_text.reset();
        m_rich.reset();
        if (context.slide) {
            m_text = TextBlockSelection::shownTextBlock(*context.slide, selectedTextId(),
                                                        selectedRichId());
            // Rich text is looked up only when no plain block was found. Both ids could name a
            // block, and this keeps at most one of m_text and m_rich set.
            if (!m_text)
                m_rich = TextBlockSelection::shownRichTextBlock(*context.slide, selectedTextId(),
                                                                selectedRichId());
        }
        std::optional<CanvasObjectReference> shown;
        if (m_text)
            shown = CanvasObjectReference{CanvasObjectReferenceKind::textBlock, m_text->id};
        else if (m_rich)
            shown = CanvasObjectReference{CanvasObjectReferenceKind::richTextBlock, m_rich->id};
        // Rebuilt on each update, before the refresh methods read it. The window's object
        // selection is passed along with the shown block; without window state that selection is
        // empty.
        m_fields = InspectorObjectFields(
            context.slide ? &*context.slide : nullptr,
            context.state ? CanvasObjectSelectionSet{context.state->activeObjectSelectionSet()}
                          : CanvasObjectSelectionSet{},
            shown);
        // Judged by the slide's lists and not by m_text and m_rich, so the line tells that the
        // slide has no blocks and not merely that none is shown.
        const bool none = !context.slide || (context.slide->textBlocks.isEmpty() &&
                                             context.slide->richTextBlocks.isEmpty());
        m_empty->setVisible(none);
        for (QWidget* widget : m_plainGroup)
            widget->setVisible(m_text.has_value());
        for (QWidget* widget : m_richGroup) {
            // The note shows only for some blocks; refreshRich sets it, so it never flickers.
            if ((widget != m_richNote && widget != m_richFontNotice) || !m_rich)
                widget->setVisible(m_rich.has_value());
        }
        // At most one of the two refreshes runs, and with no block shown neither does.
        if (m_text)
            refreshPlain(*m_text);
        if (m_rich)
            refreshRich(*m_rich);
    }

    QLabel* m_empty = nullptr;
    InspectorObjectFields m_fields;
    // Copies of the block shown, taken in update(). The record getters return pointers into them,
    // and at most one of the two holds a value.
    std::optional<TextBlock> m_text;
    std::optional<RichTextBlock> m_rich;
    // The lists only refer to widgets for showing and hiding; the Qt parents own them.
    QList<QWidget*> m_plainGroup;
    QList<QWidget*> m_richGroup;
    // Null until a builder sets it, so grouped() must not be called earlier. After construction it
    // still points at the rich-text group.
    QList<QWidget*>* m_currentGroup = nullptr;

    QComboBox* m_textPicker = nullptr;
    // What the picker was last filled with, kept so that a refresh with equal rows leaves its
    // entries alone.
    PickerRows m_textPickerRows;
    CommittingTextEdit* m_textEditor = nullptr;
    QCheckBox* m_textVisible = nullptr;
    QCheckBox* m_textLocked = nullptr;
    QList<QToolButton*> m_textArrange;
    InspectorSlider* m_textX = nullptr;
    InspectorSlider* m_textY = nullptr;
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
    QLabel* m_textFontNotice = nullptr;
    QLabel* m_richFontNotice = nullptr;
    InspectorDisclosureGroup* m_richTransform = nullptr;
    InspectorSlider* m_richX = nullptr;
    InspectorSlider* m_richY = nullptr;
    InspectorSlider* m_richOpacity = nullptr;
    InspectorSlider* m_richRotation = nullptr;
};

} // namespace

// Creates the section for the two kinds handled here and returns null for others, so the caller
// has to check the result. A section that is returned is owned by `parent` when one is given.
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
