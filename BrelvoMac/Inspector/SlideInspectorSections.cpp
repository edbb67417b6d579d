#include "BrelvoMac/Inspector/SlideInspectorSections.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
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

QString zoomText(double zoom)
{
    return QString::asprintf("%.1fx", zoom);
}

// Shows `value` in a picker whose entries carry their values as data, without signals.
void showPickerValue(QComboBox* picker, const QVariant& value)
{
    const QSignalBlocker blocker(picker);
    picker->setCurrentIndex(picker->findData(value));
}

void fillSpanPicker(QComboBox* picker, qint64 lower, qint64 upper)
{
    const QSignalBlocker blocker(picker);
    if (picker->count() == upper - lower + 1 && picker->count() > 0 &&
        picker->itemData(0).toLongLong() == lower)
        return;
    picker->clear();
    for (qint64 span = lower; span <= upper; ++span)
        picker->addItem(QString::number(span), QVariant::fromValue(span));
}

QLabel* secondaryText(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("noImageAttached"));
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

CardInspectorSection::CardInspectorSection(const QString& title, QWidget* parent)
    : InspectorSectionWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_card = new InspectorSection(title, this);
    layout->addWidget(m_card);
}

QVBoxLayout* CardInspectorSection::content() const
{
    return m_card->contentLayout();
}

QComboBox* CardInspectorSection::addPickerRow(const QString& label, const QString& objectName,
                                              QWidget** row, QVBoxLayout* into)
{
    auto* line = new QWidget(m_card);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(label, line));
    auto* picker = new QComboBox(line);
    picker->setObjectName(objectName);
    picker->setAccessibleName(label);
    layout->addWidget(picker, 1);
    (into ? into : content())->addWidget(line);
    if (row)
        *row = line;
    return picker;
}

QLabel* CardInspectorSection::addValueRow(const QString& label, const QString& objectName,
                                          QWidget** row, QVBoxLayout* into)
{
    auto* line = new QWidget(m_card);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(label, line));
    layout->addStretch(1);
    auto* value = new QLabel(line);
    value->setObjectName(objectName);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(value);
    (into ? into : content())->addWidget(line);
    if (row)
        *row = line;
    return value;
}

// Crop rows

ImageCropSliders::ImageCropSliders(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_focusX = new InspectorSlider(tr("Focus X"), 0, 1, 0.01, 0.5, this);
    m_focusY = new InspectorSlider(tr("Focus Y"), 0, 1, 0.01, 0.5, this);
    m_zoom = new InspectorSlider(tr("Zoom"), 1, 4, 0.01, 1.0, this);
    m_overlay = new InspectorSlider(tr("Overlay"), 0, 1, 0.01, 0, this);
    for (InspectorSlider* slider : {m_focusX, m_focusY, m_zoom, m_overlay})
        layout->addWidget(slider);
    connect(m_focusX, &InspectorSlider::valueEdited, this, [this](double value) {
        CropSettings crop = m_crop;
        crop.focusX = value;
        emit cropEdited(crop);
    });
    connect(m_focusY, &InspectorSlider::valueEdited, this, [this](double value) {
        CropSettings crop = m_crop;
        crop.focusY = value;
        emit cropEdited(crop);
    });
    connect(m_zoom, &InspectorSlider::valueEdited, this, [this](double value) {
        CropSettings crop = m_crop;
        crop.zoom = value;
        emit cropEdited(crop);
    });
    connect(m_overlay, &InspectorSlider::valueEdited, this, &ImageCropSliders::overlayEdited);
}

void ImageCropSliders::setValues(const CropSettings& crop, double overlay, UndoManager* undoManager)
{
    m_crop = crop;
    m_focusX->setValue(crop.focusX, inspectorPercent(crop.focusX));
    m_focusY->setValue(crop.focusY, inspectorPercent(crop.focusY));
    m_zoom->setValue(crop.zoom, zoomText(crop.zoom));
    m_overlay->setValue(overlay, inspectorPercent(overlay));
    for (InspectorSlider* slider : {m_focusX, m_focusY, m_zoom, m_overlay})
        slider->setUndoManager(undoManager);
}

InspectorSlider* ImageCropSliders::slider(const QString& title) const
{
    for (InspectorSlider* slider : {m_focusX, m_focusY, m_zoom, m_overlay}) {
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
    m_type = addPickerRow(tr("Type"), QStringLiteral("backgroundType"));
    m_type->addItem(tr("Color"), static_cast<int>(SlideBackgroundKind::solid));
    m_type->addItem(tr("Gradient"), static_cast<int>(SlideBackgroundKind::gradient));
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        if (!m_context.slide)
            return;
        const auto kind = static_cast<SlideBackgroundKind>(m_type->itemData(index).toInt());
        write(SlideBackgroundRules::withKind(m_context.slide->background, kind));
    });
    m_color = new LegacyTextColorField(tr("Color"), m_card);
    m_color->setObjectName(QStringLiteral("backgroundColor"));
    content()->addWidget(m_color);
    connect(m_color, &LegacyTextColorField::colorHexEdited, this,
            [this](const QString& color) { write(SlideBackground::solid(color)); });
    m_gradient = addPickerRow(tr("Gradient"), QStringLiteral("backgroundGradient"), &m_gradientRow);
    for (SlideBackgroundGradientPreset preset : allSlideBackgroundGradientPresets())
        m_gradient->addItem(displayName(preset), static_cast<int>(preset));
    connect(m_gradient, &QComboBox::activated, this, [this](int index) {
        write(SlideBackground::gradient(
            static_cast<SlideBackgroundGradientPreset>(m_gradient->itemData(index).toInt())));
    });
}

void SlideBackgroundInspectorSection::refresh(const InspectorContext& context)
{
    m_context = context;
    if (!context.slide)
        return;
    const SlideBackground& background = context.slide->background;
    const SlideBackgroundKind kind = SlideBackgroundRules::kind(background);
    showPickerValue(m_type, static_cast<int>(kind));
    m_color->setVisible(kind == SlideBackgroundKind::solid);
    m_gradientRow->setVisible(kind == SlideBackgroundKind::gradient);
    m_color->setUndoManager(context.undoManager);
    m_color->setColorHex(SlideBackgroundRules::shownColor(background), QStringLiteral("#FFFFFF"));
    showPickerValue(m_gradient, static_cast<int>(SlideBackgroundRules::shownGradient(background)));
}

void SlideBackgroundInspectorSection::write(const SlideBackground& background)
{
    if (m_context.slide && m_context.editor)
        m_context.editor().setSlideBackground(background, m_context.slide->id);
}

// Image

ImageInfoInspectorSection::ImageInfoInspectorSection(QWidget* parent)
    : CardInspectorSection(tr("Image"), parent)
{
    setObjectName(QStringLiteral("imageInfoSection"));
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
    buttons->addStretch(1);
    m_import = new QPushButton(symbolIcon(QStringLiteral("photo.badge.plus")), tr("Import Image"),
                               m_buttons);
    m_import->setObjectName(QStringLiteral("importSlideImage"));
    m_import->setToolTip(tr("Import a new image into the Library and use it on this slide"));
    connect(m_import, &QPushButton::clicked, this, [this] {
        if (m_context.slide && m_context.editor)
            LocalImageImporter::importImage(m_context.slide->id, m_context.editor(), window());
    });
    m_remove = new QPushButton(symbolIcon(QStringLiteral("photo.badge.minus")), tr("Remove Image"),
                               m_buttons);
    m_remove->setObjectName(QStringLiteral("removeSlideImage"));
    m_remove->setToolTip(
        tr("Remove the image from this slide without deleting it from the Library"));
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

void ImageInfoInspectorSection::refresh(const InspectorContext& context)
{
    m_context = context;
    const bool hasSlide = context.slide.has_value();
    m_picker->setVisible(hasSlide);
    m_buttons->setVisible(hasSlide);
    std::optional<Asset> asset;
    if (hasSlide) {
        m_picker->setAssets(SlideImageRules::libraryImages(context.project), context.slide->assetId,
                            context.managedFiles);
        m_remove->setVisible(context.slide->assetId.has_value());
        asset = SlideImageRules::asset(context.project, context.slide->assetId);
    }
    m_fileRow->setVisible(asset.has_value());
    m_empty->setVisible(!asset);
    const std::optional<QString> pixels =
        asset ? SlideImageRules::pixelsText(*asset) : std::nullopt;
    m_pixelsRow->setVisible(pixels.has_value());
    if (asset)
        m_file->setText(SlideImageRules::fileText(*asset));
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
    connect(m_sliders, &ImageCropSliders::cropEdited, this, [this](const CropSettings& crop) {
        if (m_context.slide && m_context.editor)
            m_context.editor().setSlideCrop(crop, m_context.slide->id);
    });
    connect(m_sliders, &ImageCropSliders::overlayEdited, this, [this](double overlay) {
        if (m_context.slide && m_context.editor)
            m_context.editor().setSlideOverlay(overlay, m_context.slide->id);
    });
}

void ImageCropInspectorSection::refresh(const InspectorContext& context)
{
    m_context = context;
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
    connect(m_controls, &ImageLookControls::lookEdited, this, [this](const ImageLook& look) {
        if (m_context.slide && m_context.editor)
            m_context.editor().setSlideImageLook(look, m_context.slide->id);
    });
}

void ImageLookInspectorSection::refresh(const InspectorContext& context)
{
    m_context = context;
    if (!context.slide)
        return;
    m_controls->setUndoManager(context.undoManager);
    const QSignalBlocker blocker(m_controls);
    m_controls->setLook(context.slide->imageLook);
}

// Split and collage

SplitInspectorSection::SplitInspectorSection(QWidget* parent)
    : CardInspectorSection(tr("Split"), parent)
{
    setObjectName(QStringLiteral("splitSection"));
    m_panels = addPickerRow(tr("Panels"), QStringLiteral("splitPanels"));
    fillSpanPicker(m_panels, 1, CollagePresetRegistry::maximumSpan);
    addValueRow(tr("Behavior"), QStringLiteral("splitBehavior"))
        ->setText(tr("One image across panels"));
    connect(m_panels, &QComboBox::activated, this, [this](int index) {
        if (m_context.slide && m_context.editor)
            m_context.editor().setSlideSpan(m_panels->itemData(index).toLongLong(),
                                            m_context.slide->id);
    });
}

void SplitInspectorSection::refresh(const InspectorContext& context)
{
    m_context = context;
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
    connect(m_preset, &QComboBox::activated, this,
            [this](int index) { choosePreset(m_preset->itemData(index).toString()); });
    connect(m_panels, &QComboBox::activated, this, [this](int index) {
        if (m_context.slide && m_context.editor)
            m_context.editor().setSlideSpan(m_panels->itemData(index).toLongLong(),
                                            m_context.slide->id);
    });
}

bool CollageInspectorSection::isShowingPanels() const
{
    return !m_panelsRow->isHidden();
}

void CollageInspectorSection::refresh(const InspectorContext& context)
{
    m_context = context;
    if (!context.slide)
        return;
    const CollageSectionState state =
        CollageSectionState::make(*context.slide, CollagePresetRegistry::shared());
    {
        const QSignalBlocker blocker(m_preset);
        m_preset->clear();
        for (const CollagePresetPickerOption& option : state.options)
            m_preset->addItem(option.label, option.id);
    }
    showPickerValue(m_preset, state.presetId);
    m_cells->setText(QString::number(state.definition.cellCount));
    m_panelsRow->setVisible(state.spanRange.has_value());
    if (state.spanRange) {
        fillSpanPicker(m_panels, state.spanRange->lower, state.spanRange->upper);
        showPickerValue(m_panels, QVariant::fromValue(context.slide->span));
    }
}

void CollageInspectorSection::choosePreset(const QString& presetId)
{
    if (!m_context.slide)
        return;
    const Slide slide = *m_context.slide;
    // The cell selection goes first, whether or not the preset changes anything.
    if (m_context.editSelection)
        m_context.editSelection(
            [](WorkspaceWindowState& state) { state.setSelectedCellId(std::nullopt); });
    const CollagePresetWrite write =
        CollagePresetWrite::make(slide, presetId, CollagePresetRegistry::shared());
    if (m_context.editor)
        m_context.editor().setSlideCollagePreset(write.presetId, slide.id, write.cellCount,
                                                 write.span);
}

// Collage cell

CollageCellInspectorSection::CollageCellInspectorSection(QWidget* parent)
    : CardInspectorSection(tr("Collage Cell"), parent)
{
    setObjectName(QStringLiteral("collageCellSection"));
    m_body = new QWidget(m_card);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(8);
    content()->addWidget(m_body);
    m_cell = addPickerRow(tr("Cell"), QStringLiteral("collageCell"), nullptr, body);
    connect(m_cell, &QComboBox::activated, this, [this](int index) {
        const QString id = m_cell->itemData(index).toString();
        if (m_context.editSelection)
            m_context.editSelection(
                [id](WorkspaceWindowState& state) { state.setSelectedCellId(id); });
    });
    m_asset = addValueRow(tr("Asset"), QStringLiteral("collageCellAsset"), nullptr, body);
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
    connect(m_import, &QPushButton::clicked, this, [this] {
        if (m_context.slide && m_cellId && m_context.editor)
            LocalImageImporter::importImage(*m_cellId, m_context.slide->id, m_context.editor(),
                                            window());
    });
    body->addWidget(m_import, 0, Qt::AlignLeft);
    m_sliders = new ImageCropSliders(m_body);
    body->addWidget(m_sliders);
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

void CollageCellInspectorSection::refresh(const InspectorContext& context)
{
    m_context = context;
    const CollageCell* cell = nullptr;
    if (context.slide) {
        const std::optional<QString> selected =
            context.state ? context.state->canvasSelection().cellId(context.slide->id)
                          : std::nullopt;
        cell = CollageCellRules::shownCell(*context.slide, selected);
    }
    m_body->setVisible(cell != nullptr);
    m_cellId = cell ? std::optional<QString>(cell->id) : std::nullopt;
    if (!cell)
        return;
    {
        const QSignalBlocker blocker(m_cell);
        m_cell->clear();
        for (qsizetype index = 0; index < context.slide->cells.size(); ++index)
            m_cell->addItem(tr("Cell %1").arg(index + 1), context.slide->cells[index].id);
    }
    showPickerValue(m_cell, cell->id);
    m_asset->setText(CollageCellRules::assetText(context.project, *cell));
    m_picker->setAssets(SlideImageRules::libraryImages(context.project), cell->assetId,
                        context.managedFiles);
    m_sliders->setValues(cell->crop, cell->overlay, context.undoManager);
    m_look->setUndoManager(context.undoManager);
    const QSignalBlocker blocker(m_look);
    m_look->setLook(cell->imageLook);
}
