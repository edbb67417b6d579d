/*
 * Builds the inspector cards for a slide's background, image, crop, look, split, collage and
 * collage cell. Constructors create the controls and connect them once; update then fills them
 * from the context and hides the rows that do not apply. Apart from the background card, whose
 * record is handed an editor, document edits look up m_context at the moment the user acts and do
 * nothing without a slide or an editor. The collage cards also change the window's cell selection,
 * which is kept apart from the document. The crop and look controls only emit signals, and the
 * section around them decides whether a slide or a cell is written.
 */
#include "BrelvoMac/Inspector/SlideInspectorSections.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "BrelvoMac/Inspector/ImageLookControls.h"
#include "BrelvoMac/Inspector/InspectorFormatters.h"
#include "BrelvoMac/Inspector/InspectorSection.h"
#include "BrelvoMac/Inspector/InspectorSlider.h"
#include "BrelvoMac/Inspector/LegacyTextColorField.h"
#include "BrelvoMac/Inspector/SlideSectionRules.h"
#include "BrelvoMac/Sidebar/AssetLibraryPickerButton.h"
#include "BrelvoMac/Stock/LocalImageImporter.h"
#include "BrelvoMac/SymbolIcons.h"
#include "BrelvoMac/WorkspaceWindowState.h"
#include "model/ProjectDocumentEditor.h"

namespace {

// One decimal is coarser than the zoom slider's 0.01 step, so neighbouring values such as 1.51 and
// 1.52 both read "1.5x".
QString zoomText(double zoom)
{
    return QString::asprintf("%.1fx", zoom);
}

// Shows `value` in a picker whose entries carry their values as data. The pickers write on
// `activated` only, so showing a value writes nothing.
void showPickerValue(QComboBox* picker, const QVariant& value)
{
    // A value with no matching entry gives index -1, which leaves the picker blank instead of
    // showing a wrong choice.
    picker->setCurrentIndex(picker->findData(value));
}

// Fills the picker with the whole numbers from lower to upper, both included, so 2 to 4 gives
// three entries. The entries are consecutive, so a matching count and first value prove the list
// is already right and it is left alone.
void fillSpanPicker(QComboBox* picker, qint64 lower, qint64 upper)
{
    if (picker->count() == upper - lower + 1 && picker->count() > 0 &&
        picker->itemData(0).toLongLong() == lower)
        return;
    // Clearing loses the current choice, and adding to an empty combo box selects its first entry.
    // The caller must therefore show the real value afterwards.
    picker->clear();
    for (qint64 span = lower; span <= upper; ++span)
        picker->addItem(QString::number(span), QVariant::fromValue(span));
}

// The object name is fixed whatever the text, so this helper suits only the "no image" labels. The
// colour is taken from the palette's placeholder role and follows theme changes.
QLabel* secondaryText(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("noImageAttached"));
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

// The optional row pointer receives the widget that holds both label and picker, so a caller can
// hide the whole line. A null pointer means the caller does not need it.
QComboBox* CardInspectorSection::addPickerRow(const QString& label, const QString& objectName,
                                              QWidget** row, QVBoxLayout* into)
{
    QComboBox* picker = InspectorRows::picker(label, {}, row, into, InspectorRowStyle::wide);
    picker->setObjectName(objectName);
    return picker;
}

// Returns the label that displays the value, for the caller to set its text. Row and layout work
// as in addPickerRow.
QLabel* CardInspectorSection::addValueRow(const QString& label, const QString& objectName,
                                          QWidget** row, QVBoxLayout* into)
{
    QLabel* value = valueRow(label, row, into, InspectorRowStyle::wide);
    value->setObjectName(objectName);
    return value;
}

// Crop rows

ImageCropSliders::ImageCropSliders(QWidget* parent)
    : QWidget(parent)
    , InspectorRows(this, this, new QVBoxLayout(this))
{
    column()->setContentsMargins(0, 0, 0, 0);
    column()->setSpacing(8);
    // The record reads m_crop through a callback, so the rows pick up whatever setValues stored
    // last. An edit leaves as a complete CropSettings in cropEdited, not as a single changed
    // field.
    const auto crop = record<CropSettings>([this] { return &m_crop; },
                                           [this](const CropSettings& c) { emit cropEdited(c); });
    // Overlay must stay the last entry, because the refresh binding below finds it with last(). It
    // is not part of CropSettings and therefore has its own signal.
    m_sliders = {
        crop.slider(tr("Focus X"), {0, 1, 0.01, 0.5}, inspectorPercent, &CropSettings::focusX),
        crop.slider(tr("Focus Y"), {0, 1, 0.01, 0.5}, inspectorPercent, &CropSettings::focusY),
        crop.slider(tr("Zoom"), {1, 4, 0.01, 1.0}, zoomText, &CropSettings::zoom),
        InspectorRows::slider(tr("Overlay"), {0, 1, 0.01, 0},
                              [this](double overlay) { emit overlayEdited(overlay); })};
    // The crop record does not cover the overlay, so its slider needs this separate refresh step.
    bind([this] { m_sliders.last()->setValue(m_overlay, inspectorPercent(m_overlay)); });
}

void ImageCropSliders::setValues(const CropSettings& crop, double overlay, UndoManager* undoManager)
{
    // Both members are stored before refreshRows, because the bound rows read them during the
    // refresh.
    m_crop = crop;
    m_overlay = overlay;
    refreshRows(undoManager);
}

// The title is compared with the translated text shown on the slider, so callers must pass the
// translated form. An unknown title returns null.
InspectorSlider* ImageCropSliders::slider(const QString& title) const
{
    for (InspectorSlider* slider : m_sliders) {
        if (slider->title() == title)
            return slider;
    }
    return nullptr;
}

// Background

SlideBackgroundInspectorSection::SlideBackgroundInspectorSection(QWidget* parent)
    : CardInspectorSection(tr("Background"), parent)
{
    setObjectName(QStringLiteral("slideBackgroundSection"));
    // Connects the rows below to the slide's background: a row changes a copy, and this setter
    // writes the whole background for the given slide id.
    const auto background = slideRecord<SlideBackground>(
        &Slide::background, [](ProjectDocumentEditor editor, const SlideBackground& b,
                               const QString& id) { editor.setSlideBackground(b, id); });
    // Switching type goes through SlideBackgroundRules::withKind, which decides what background
    // the new kind starts with.
    m_type = background.picker(
        tr("Type"),
        QList<std::pair<QString, SlideBackgroundKind>>{
            {tr("Color"), SlideBackgroundKind::solid},
            {tr("Gradient"), SlideBackgroundKind::gradient}},
        {&SlideBackgroundRules::kind, [](SlideBackground& b, SlideBackgroundKind kind) {
             b = SlideBackgroundRules::withKind(b, kind);
         }});
    m_type->setObjectName(QStringLiteral("backgroundType"));
    // Editing the colour builds a new solid background, so nothing of the previous one is kept.
    m_color = background.colorField(
        tr("Color"), QStringLiteral("#FFFFFF"),
        {&SlideBackgroundRules::shownColor,
         [](SlideBackground& b, const QString& color) { b = SlideBackground::solid(color); }});
    m_color->setObjectName(QStringLiteral("backgroundColor"));
    QList<std::pair<QString, SlideBackgroundGradientPreset>> gradients;
    for (SlideBackgroundGradientPreset preset : allSlideBackgroundGradientPresets())
        gradients.append({displayName(preset), preset});
    // The row pointer is needed so that update can hide the label together with the picker.
    m_gradient = background.picker(tr("Gradient"), gradients,
                                   {&SlideBackgroundRules::shownGradient,
                                    [](SlideBackground& b, SlideBackgroundGradientPreset preset) {
                                        b = SlideBackground::gradient(preset);
                                    }},
                                   &m_gradientRow);
    m_gradient->setObjectName(QStringLiteral("backgroundGradient"));
}

// Shows either the colour field or the gradient row, to match the kind of the current background.
// Without a slide the rows keep their last state.
void SlideBackgroundInspectorSection::update(const InspectorContext& context)
{
    if (!context.slide)
        return;
    const SlideBackgroundKind kind = SlideBackgroundRules::kind(context.slide->background);
    m_color->setVisible(kind == SlideBackgroundKind::solid);
    m_gradientRow->setVisible(kind == SlideBackgroundKind::gradient);
}

// Image

ImageInfoInspectorSection::ImageInfoInspectorSection(QWidget* parent)
    : CardInspectorSection(tr("Image"), parent)
{
    setObjectName(QStringLiteral("imageInfoSection"));
    // The callback reads m_context when an image is chosen, not when the button is built, so the
    // asset goes to the slide shown at that time. The editor is itself a callable that may be
    // empty, so it is tested before it is called.
    m_picker = new AssetLibraryPickerButton(
        tr("Library Image"), tr("Choose Image"), QStringLiteral("photo"),
        [this](const Asset& asset) {
            if (m_context.slide && m_context.editor)
                m_context.editor().setSlideAsset(asset.id, m_context.slide->id);
        },
        m_card);
    content()->addWidget(m_picker);

    m_buttons = new QWidget(m_card);
    auto* buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    // This stretch and its twin after the buttons share the spare width, which keeps the pair
    // centred.
    buttons->addStretch(1);
    m_import = new QPushButton(symbolIcon(QStringLiteral("photo.badge.plus")), tr("Import Image"),
                               m_buttons);
    m_import->setObjectName(QStringLiteral("importSlideImage"));
    m_import->setToolTip(tr("Import a new image into the Library and use it on this slide"));
    // The import runs first, as an argument, and its result goes straight to reportRefusals to be
    // shown over the same window.
    connect(m_import, &QPushButton::clicked, this, [this] {
        if (m_context.slide && m_context.editor)
            LocalImageImporter::reportRefusals(
                window(), tr("Import Image"),
                LocalImageImporter::importImage(m_context.slide->id, m_context.editor(), window()));
    });
    m_remove = new QPushButton(symbolIcon(QStringLiteral("photo.badge.minus")), tr("Remove Image"),
                               m_buttons);
    m_remove->setObjectName(QStringLiteral("removeSlideImage"));
    m_remove->setToolTip(
        tr("Remove the image from this slide without deleting it from the Library"));
    // Only the slide's reference is cleared; the asset stays in the library, as the tooltip
    // promises.
    connect(m_remove, &QPushButton::clicked, this, [this] {
        if (m_context.slide && m_context.editor)
            m_context.editor().clearSlideAsset(m_context.slide->id);
    });
    buttons->addWidget(m_import);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    content()->addWidget(m_buttons);

    m_file = addValueRow(tr("File"), QStringLiteral("imageFile"), &m_fileRow);
    m_pixels = addValueRow(tr("Pixels"), QStringLiteral("imagePixels"), &m_pixelsRow);
    m_empty = secondaryText(tr("No image attached"), m_card);
    content()->addWidget(m_empty);
}

// The picker button owns this label; it is passed on so that callers need not reach into the
// picker.
QLabel* ImageInfoInspectorSection::damagedLabel() const
{
    return m_picker->damagedLabel();
}

// The picker and buttons depend on having a slide, while the file and pixel rows depend on having
// an asset. With no slide at all, asset stays empty and the "No image attached" text is shown.
void ImageInfoInspectorSection::update(const InspectorContext& context)
{
    const bool hasSlide = context.slide.has_value();
    m_picker->setVisible(hasSlide);
    m_buttons->setVisible(hasSlide);
    std::optional<Asset> asset;
    if (hasSlide) {
        m_picker->setAssets(SlideImageRules::libraryImages(context.project), context.slide->assetId,
                            context.managedFiles);
        // Remove follows the stored id, whereas the rows below follow the asset found for it. An
        // id whose asset cannot be found can thus still be cleared.
        m_remove->setVisible(context.slide->assetId.has_value());
        asset = SlideImageRules::asset(context.project, context.slide->assetId);
    }
    m_fileRow->setVisible(asset.has_value());
    m_empty->setVisible(!asset);
    // Empty when there is no asset or when the asset yields no pixel text. In both cases the
    // Pixels row is hidden while the File row may still be visible.
    const std::optional<QString> pixels =
        asset ? SlideImageRules::pixelsText(*asset) : std::nullopt;
    m_pixelsRow->setVisible(pixels.has_value());
    if (asset)
        m_file->setText(SlideImageRules::fileText(*asset));
    // Emptied when there is no size, so the hidden row does not keep the previous image's
    // dimensions.
    m_pixels->setText(pixels.value_or(QString()));
}

ImageCropInspectorSection::ImageCropInspectorSection(QWidget* parent)
    : CardInspectorSection(tr("Image Crop"), parent)
{
    setObjectName(QStringLiteral("imageCropSection"));
    m_sliders = new ImageCropSliders(m_card);
    content()->addWidget(m_sliders);
    m_empty = secondaryText(tr("No image attached"), m_card);
    content()->addWidget(m_empty);
    // The control reports a complete crop, which replaces the slide's crop in one write.
    connect(m_sliders, &ImageCropSliders::cropEdited, this, [this](const CropSettings& crop) {
        if (m_context.slide && m_context.editor)
            m_context.editor().setSlideCrop(crop, m_context.slide->id);
    });
    // The overlay is stored beside the crop on the slide, so it is written through its own editor
    // call.
    connect(m_sliders, &ImageCropSliders::overlayEdited, this, [this](double overlay) {
        if (m_context.slide && m_context.editor)
            m_context.editor().setSlideOverlay(overlay, m_context.slide->id);
    });
}

void ImageCropInspectorSection::update(const InspectorContext& context)
{
    // Only the stored id is tested; the asset is not looked up. While the sliders are hidden they
    // keep their old values, and setValues refreshes them once an image is there again.
    const bool shown = context.slide && context.slide->assetId;
    m_sliders->setVisible(shown);
    m_empty->setVisible(!shown);
    if (shown)
        m_sliders->setValues(context.slide->crop, context.slide->overlay, context.undoManager);
}

ImageLookInspectorSection::ImageLookInspectorSection(QWidget* parent)
    : CardInspectorSection(tr("Image Look"), parent)
{
    setObjectName(QStringLiteral("imageLookSection"));
    m_controls = new ImageLookControls(m_card);
    content()->addWidget(m_controls);
    // The look arrives as a whole ImageLook, so one control change writes the full look back to
    // the slide.
    connect(m_controls, &ImageLookControls::lookEdited, this, [this](const ImageLook& look) {
        if (m_context.slide && m_context.editor)
            m_context.editor().setSlideImageLook(look, m_context.slide->id);
    });
}

void ImageLookInspectorSection::update(const InspectorContext& context)
{
    if (!context.slide)
        return;
    // Passed on with each refresh because the context may bring a different undo manager.
    m_controls->setUndoManager(context.undoManager);
    m_controls->setLook(context.slide->imageLook);
}

// Split and collage

SplitInspectorSection::SplitInspectorSection(QWidget* parent)
    : CardInspectorSection(tr("Split"), parent)
{
    setObjectName(QStringLiteral("splitSection"));
    m_panels = addPickerRow(tr("Panels"), QStringLiteral("splitPanels"));
    // The range never depends on the slide, so it is filled once here and update only has to
    // select an entry.
    fillSpanPicker(m_panels, 1, CollagePresetRegistry::maximumSpan);
    // The text is constant, so the label is set once and no pointer to it is kept.
    addValueRow(tr("Behavior"), QStringLiteral("splitBehavior"))
        ->setText(tr("One image across panels"));
    connect(m_panels, &QComboBox::activated, this, [this](int index) {
        if (m_context.slide && m_context.editor)
            m_context.editor().setSlideSpan(m_panels->itemData(index).toLongLong(),
                                            m_context.slide->id);
    });
}

// Selects the entry matching the slide's span. A span outside the filled range leaves the picker
// blank.
void SplitInspectorSection::update(const InspectorContext& context)
{
    if (context.slide)
        showPickerValue(m_panels, QVariant::fromValue(context.slide->span));
}

CollageInspectorSection::CollageInspectorSection(QWidget* parent)
    : CardInspectorSection(tr("Collage"), parent)
{
    setObjectName(QStringLiteral("collageSection"));
    m_preset = addPickerRow(tr("Preset"), QStringLiteral("collagePreset"));
    m_cells = addValueRow(tr("Cells"), QStringLiteral("collageCells"));
    m_panels = addPickerRow(tr("Panels"), QStringLiteral("collagePanels"), &m_panelsRow);
    // The preset id is carried as item data and handed to choosePreset, which also has to deal
    // with the cell selection.
    connect(m_preset, &QComboBox::activated, this,
            [this](int index) { choosePreset(m_preset->itemData(index).toString()); });
    connect(m_panels, &QComboBox::activated, this, [this](int index) {
        if (m_context.slide && m_context.editor)
            m_context.editor().setSlideSpan(m_panels->itemData(index).toLongLong(),
                                            m_context.slide->id);
    });
}

// isHidden() reports only whether the row itself was hidden. isVisible() would also be false while
// the window or a parent is not on screen.
bool CollageInspectorSection::isShowingPanels() const
{
    return !m_panelsRow->isHidden();
}

// Works out the whole state from the slide and the preset registry first, then copies it into the
// rows.
void CollageInspectorSection::update(const InspectorContext& context)
{
    if (!context.slide)
        return;
    const CollageSectionState state =
        CollageSectionState::make(*context.slide, CollagePresetRegistry::shared());
    // The options come from the state made for this slide, so they are rebuilt on each update.
    // Clearing drops the choice, so the preset has to be selected again after the loop.
    m_preset->clear();
    for (const CollagePresetPickerOption& option : state.options)
        m_preset->addItem(option.label, option.id);
    showPickerValue(m_preset, state.presetId);
    m_cells->setText(QString::number(state.definition.cellCount));
    // A state without a span range hides the Panels row, and the picker is then left untouched.
    // With a range of 2 to 4 the picker offers 2, 3 and 4, and the slide's own span is selected.
    m_panelsRow->setVisible(state.spanRange.has_value());
    if (state.spanRange) {
        fillSpanPicker(m_panels, state.spanRange->lower, state.spanRange->upper);
        showPickerValue(m_panels, QVariant::fromValue(context.slide->span));
    }
}

// Clears the selected cell, then writes the preset together with the cell count and span that
// belong to it.
void CollageInspectorSection::choosePreset(const QString& presetId)
{
    if (!m_context.slide)
        return;
    // A copy is taken so that the write below still uses this slide if the selection change
    // refreshes m_context.
    const Slide slide = *m_context.slide;
    // The cell selection goes first, whether or not the preset changes anything.
    if (m_context.editSelection)
        m_context.editSelection(
            [](WorkspaceWindowState& state) { state.setSelectedCellId(std::nullopt); });
    const CollagePresetWrite write =
        CollagePresetWrite::make(slide, presetId, CollagePresetRegistry::shared());
    // Preset, cell count and span go in one call, so the document is not asked to store a preset
    // with the counts of another.
    if (m_context.editor)
        m_context.editor().setSlideCollagePreset(write.presetId, slide.id, write.cellCount,
                                                 write.span);
}

// Collage cell

CollageCellInspectorSection::CollageCellInspectorSection(QWidget* parent)
    : CardInspectorSection(tr("Collage Cell"), parent)
{
    setObjectName(QStringLiteral("collageCellSection"));
    // The rows sit in one body widget, so update can hide them together when there is no cell to
    // show.
    m_body = new QWidget(m_card);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(8);
    content()->addWidget(m_body);
    m_cell = addPickerRow(tr("Cell"), QStringLiteral("collageCell"), nullptr, body);
    // Choosing a cell changes only the window's selection, not the document. The id is captured by
    // value because the function is handed over to editSelection.
    connect(m_cell, &QComboBox::activated, this, [this](int index) {
        const QString id = m_cell->itemData(index).toString();
        if (m_context.editSelection)
            m_context.editSelection(
                [id](WorkspaceWindowState& state) { state.setSelectedCellId(id); });
    });
    m_asset = addValueRow(tr("Asset"), QStringLiteral("collageCellAsset"), nullptr, body);
    // Cell edits are addressed by m_cellId, which update sets to the cell on display. Without one,
    // the choice is ignored.
    m_picker = new AssetLibraryPickerButton(
        tr("Library Image"), tr("Choose Image"), QStringLiteral("photo"),
        [this](const Asset& asset) {
            if (m_context.slide && m_cellId && m_context.editor)
                m_context.editor().setCollageCellAsset(asset.id, *m_cellId, m_context.slide->id);
        },
        m_body);
    body->addWidget(m_picker);
    m_import =
        new QPushButton(symbolIcon(QStringLiteral("photo.badge.plus")), tr("Import Image"), m_body);
    m_import->setObjectName(QStringLiteral("importCellImage"));
    m_import->setToolTip(tr("Import a new image into the Library and use it in this cell"));
    // Uses the importImage overload that takes a cell id before the slide id, so the image lands
    // in the cell instead of becoming the slide's own.
    connect(m_import, &QPushButton::clicked, this, [this] {
        if (m_context.slide && m_cellId && m_context.editor)
            LocalImageImporter::reportRefusals(
                window(), tr("Import Image"),
                LocalImageImporter::importImage(*m_cellId, m_context.slide->id, m_context.editor(),
                                                window()));
    });
    body->addWidget(m_import, 0, Qt::AlignLeft);
    m_sliders = new ImageCropSliders(m_body);
    body->addWidget(m_sliders);
    // The same crop control as on the Image Crop card, but here its signals write to the shown
    // cell.
    connect(m_sliders, &ImageCropSliders::cropEdited, this, [this](const CropSettings& crop) {
        if (m_context.slide && m_cellId && m_context.editor)
            m_context.editor().setCollageCellCrop(crop, *m_cellId, m_context.slide->id);
    });
    connect(m_sliders, &ImageCropSliders::overlayEdited, this, [this](double overlay) {
        if (m_context.slide && m_cellId && m_context.editor)
            m_context.editor().setCollageCellOverlay(overlay, *m_cellId, m_context.slide->id);
    });
    m_look = new ImageLookControls(m_body);
    body->addWidget(m_look);
    connect(m_look, &ImageLookControls::lookEdited, this, [this](const ImageLook& look) {
        if (m_context.slide && m_cellId && m_context.editor)
            m_context.editor().setCollageCellImageLook(look, *m_cellId, m_context.slide->id);
    });
}

// Finds the cell to show, remembers its id for later edits and fills the rows from it.
void CollageCellInspectorSection::update(const InspectorContext& context)
{
    const CollageCell* cell = nullptr;
    if (context.slide) {
        // The window state may be absent, in which case no cell counts as selected. The selection
        // is asked for by slide id, so a cell chosen on another slide does not apply here.
        const std::optional<QString> selected =
            context.state ? context.state->canvasSelection().cellId(context.slide->id)
                          : std::nullopt;
        // shownCell makes the final choice and may return null, which the code below treats as
        // nothing to show.
        cell = CollageCellRules::shownCell(*context.slide, selected);
    }
    m_body->setVisible(cell != nullptr);
    // The id is copied because edits arrive after this call, when the cell pointer may no longer
    // be valid. It is emptied when there is no cell, which switches off the edit handlers.
    m_cellId = cell ? std::optional<QString>(cell->id) : std::nullopt;
    if (!cell)
        return;
    m_cell->clear();
    // Labels count from 1 while the list counts from 0, so the first cell reads "Cell 1". The
    // entry's data is the cell id, which stays right if cells are reordered.
    for (qsizetype index = 0; index < context.slide->cells.size(); ++index)
        m_cell->addItem(tr("Cell %1").arg(index + 1), context.slide->cells[index].id);
    // Has to follow the loop, since refilling the picker selects its first entry. Setting the
    // index does not emit activated, so the window's selection is not changed by a refresh.
    showPickerValue(m_cell, cell->id);
    m_asset->setText(CollageCellRules::assetText(context.project, *cell));
    m_picker->setAssets(SlideImageRules::libraryImages(context.project), cell->assetId,
                        context.managedFiles);
    // Crop and overlay are passed together with the undo manager, so the sliders refresh once with
    // matching values.
    m_sliders->setValues(cell->crop, cell->overlay, context.undoManager);
    m_look->setUndoManager(context.undoManager);
    m_look->setLook(cell->imageLook);
}
