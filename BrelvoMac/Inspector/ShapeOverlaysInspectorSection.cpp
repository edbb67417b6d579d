#include "BrelvoMac/Inspector/ShapeOverlaysInspectorSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "BrelvoMac/Inspector/InspectorComboBox.h"
#include "BrelvoMac/Inspector/InspectorFormatters.h"
#include "BrelvoMac/Inspector/InspectorSlider.h"
#include "BrelvoMac/Inspector/LegacyTextColorField.h"
#include "BrelvoMac/Inspector/ObjectInspectorEdits.h"
#include "BrelvoMac/Sidebar/AssetLibraryPickerButton.h"
#include "canvas/CanvasObjectDisplayLabel.h"
#include "model/ProjectDocumentEditor.h"

using namespace ShapeInspectorEdits;

namespace {

QComboBox* labelledCombo(const QString& title, QVBoxLayout* layout, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(title, parent);
    label->setTextFormat(Qt::PlainText);
    auto* combo = new InspectorComboBox(parent);
    combo->setAccessibleName(title);
    row->addWidget(label);
    row->addWidget(combo, 1);
    layout->addLayout(row);
    return combo;
}

void showValue(InspectorSlider* slider, double value, const QString& text)
{
    slider->setValue(value, text);
}

} // namespace

ShapeOverlaysInspectorSection::ShapeOverlaysInspectorSection(QWidget* parent)
    : ObjectInspectorSection(CanvasObjectReferenceKind::shapeOverlay,
                             {tr("Shapes"), tr("No shapes"), tr("Add Shape"), tr("Shape"),
                              tr("Duplicate Shape"), tr("Delete Shape")},
                             parent)
{
    setObjectName(QStringLiteral("shapeOverlaysInspectorSection"));
    QWidget* host = upperLayout()->parentWidget();
    m_kind = labelledCombo(tr("Kind"), upperLayout(), host);
    m_kind->setObjectName(QStringLiteral("kindPicker"));
    for (ShapeOverlayKind kind : allShapeOverlayKinds())
        m_kind->addItem(displayName(kind), rawValue(kind));
    connect(m_kind, &QComboBox::activated, this, [this](int index) {
        if (const auto kind = shapeOverlayKindFromRawValue(m_kind->itemData(index).toString()))
            edit([&](const ShapeOverlay& shape) { return withKind(shape, *kind); });
    });

    QVBoxLayout* lower = lowerLayout();
    m_fill = labelledCombo(tr("Fill"), lower, host);
    m_fill->setObjectName(QStringLiteral("fillPicker"));
    for (ShapeOverlayFillMode mode : allShapeOverlayFillModes())
        m_fill->addItem(displayName(mode), rawValue(mode));
    connect(m_fill, &QComboBox::activated, this, [this](int index) {
        if (const auto mode = shapeOverlayFillModeFromRawValue(m_fill->itemData(index).toString()))
            edit([&](const ShapeOverlay& shape) { return withFillMode(shape, *mode); });
    });
    m_image = new AssetLibraryPickerButton(
        tr("Image"), tr("Choose Image"), QStringLiteral("photo"),
        [this](const Asset& asset) {
            edit([&](const ShapeOverlay& shape) { return withFillImage(shape, asset.id); });
        },
        host);
    m_image->setObjectName(QStringLiteral("fillImagePicker"));
    lower->addWidget(m_image);
    m_zoom = addSlider(lower, tr("Image Zoom"), 0.25, 4, 0.05, 1, [this](double v) {
        edit([&](ShapeOverlay shape) { return shape.fillCrop.zoom = v, shape; });
    });
    m_focusX = addSlider(lower, tr("Image Focus X"), 0, 1, 0.01, 0.5, [this](double v) {
        edit([&](ShapeOverlay shape) { return shape.fillCrop.focusX = v, shape; });
    });
    m_focusY = addSlider(lower, tr("Image Focus Y"), 0, 1, 0.01, 0.5, [this](double v) {
        edit([&](ShapeOverlay shape) { return shape.fillCrop.focusY = v, shape; });
    });
    m_color = new LegacyTextColorField(tr("Color"), host);
    m_color->setObjectName(QStringLiteral("fillColorField"));
    lower->addWidget(m_color);
    connect(m_color, &LegacyTextColorField::colorHexEdited, this, [this](const QString& hex) {
        edit([&](ShapeOverlay shape) { return shape.fillColorHex = hex, shape; });
    });
    m_outline = new QCheckBox(tr("Outline"), host);
    m_outline->setObjectName(QStringLiteral("outlineToggle"));
    lower->addWidget(m_outline);
    connect(m_outline, &QCheckBox::toggled, this, [this](bool on) {
        edit([&](const ShapeOverlay& shape) { return withOutlineEnabled(shape, on); });
    });
    m_outlineColor = new LegacyTextColorField(tr("Outline Color"), host);
    m_outlineColor->setObjectName(QStringLiteral("outlineColorField"));
    lower->addWidget(m_outlineColor);
    connect(m_outlineColor, &LegacyTextColorField::colorHexEdited, this,
            [this](const QString& hex) {
                edit([&](const ShapeOverlay& shape) { return withStrokeColor(shape, hex); });
            });
    m_outlineWidth = addSlider(lower, tr("Outline Width"), 0, 0.03, 0.001, 0.004, [this](double v) {
        edit([&](ShapeOverlay shape) { return shape.strokeWidth = v, shape; });
    });
    m_cornerRadius = addSlider(lower, tr("Corner Radius"), 0, 0.5, 0.01, 0.12, [this](double v) {
        edit([&](ShapeOverlay shape) { return shape.cornerRadius = v, shape; });
    });
    const auto frameSlider = [this, lower](const QString& title, double UnitRect::*component,
                                           double lo, double reset) {
        return addSlider(lower, title, lo, 1, 0.01, reset, [this, component](double v) {
            edit([&](const ShapeOverlay& shape) {
                ShapeOverlay edited = shape;
                edited.frame = frameWriting(shape.frame, component, v, shape.rotationDegrees,
                                            project().resolution);
                return edited;
            });
        });
    };
    m_x = frameSlider(tr("X"), &UnitRect::x, 0, 0);
    m_y = frameSlider(tr("Y"), &UnitRect::y, 0, 0);
    m_width = frameSlider(tr("Width"), &UnitRect::width, 0.03, 0.52);
    m_height = frameSlider(tr("Height"), &UnitRect::height, 0.03, 0.24);

    // Blur sits between Opacity and Rotation.
    m_blur = addSlider(transformLayout(), tr("Blur"), 0, 0.12, 0.002, 0, [this](double v) {
        edit([&](ShapeOverlay shape) { return shape.blurRadius = v, shape; });
    });
    transformLayout()->removeWidget(m_blur);
    transformLayout()->insertWidget(1, m_blur);

    QVBoxLayout* tail = tailLayout();
    m_shadow = addSlider(tail, tr("Shadow"), 0, 1, 0.01, 0, [this](double v) {
        edit([&](ShapeOverlay shape) { return shape.shadow.opacity = v, shape; });
    });
    m_shadowBlur = addSlider(tail, tr("Shadow Blur"), 0, 0.12, 0.002, 0, [this](double v) {
        edit([&](ShapeOverlay shape) { return shape.shadow.blur = v, shape; });
    });
    m_shadowX = addSlider(tail, tr("Shadow X"), -0.25, 0.25, 0.005, 0, [this](double v) {
        edit([&](ShapeOverlay shape) { return shape.shadow.offsetX = v, shape; });
    });
    m_shadowY = addSlider(tail, tr("Shadow Y"), -0.25, 0.25, 0.005, 0, [this](double v) {
        edit([&](ShapeOverlay shape) { return shape.shadow.offsetY = v, shape; });
    });
}

QList<ObjectInspectorSection::Row> ShapeOverlaysInspectorSection::rows() const
{
    QList<Row> list;
    qsizetype index = 1;
    for (const ShapeOverlay& shape : slide().shapeOverlays)
        list.append({shape.id, CanvasObjectDisplayLabel::shapeOverlay(shape, index++)});
    return list;
}

void ShapeOverlaysInspectorSection::refreshShown()
{
    m_shape.reset();
    if (!context().slide)
        return;
    if (const ShapeOverlay* shape = shownObject(slide().shapeOverlays, shownId()))
        m_shape = *shape;
    if (!m_shape)
        return;
    const ShapeOverlay& s = *m_shape;
    {
        const QSignalBlocker kind(m_kind);
        const QSignalBlocker fill(m_fill);
        const QSignalBlocker outline(m_outline);
        m_kind->setCurrentIndex(m_kind->findData(rawValue(s.kind)));
        m_fill->setCurrentIndex(m_fill->findData(rawValue(s.fillMode)));
        m_outline->setChecked(isOutlineEnabled(s));
    }
    const bool image = s.fillMode == ShapeOverlayFillMode::image;
    m_image->setVisible(image);
    if (image)
        m_image->setAssets(fillAssets(project()), s.fillAssetId, context().managedFiles);
    const bool crop = image && s.fillAssetId.has_value();
    m_zoom->setVisible(crop);
    m_focusX->setVisible(crop);
    m_focusY->setVisible(crop);
    showValue(m_zoom, s.fillCrop.zoom, zoomText(s.fillCrop.zoom));
    showValue(m_focusX, s.fillCrop.focusX, inspectorPercent(s.fillCrop.focusX));
    showValue(m_focusY, s.fillCrop.focusY, inspectorPercent(s.fillCrop.focusY));
    m_color->setVisible(!image);
    m_color->setColorHex(s.fillColorHex, QStringLiteral("#FFB000"));
    m_color->setUndoManager(context().undoManager);
    const bool outline = isOutlineEnabled(s);
    m_outlineColor->setVisible(outline);
    m_outlineWidth->setVisible(outline);
    m_outlineColor->setColorHex(strokeColor(s), defaultStrokeColor);
    m_outlineColor->setUndoManager(context().undoManager);
    showValue(m_outlineWidth, s.strokeWidth, outlineWidthText(s.strokeWidth));
    m_cornerRadius->setVisible(showsCornerRadius(s));
    showValue(m_cornerRadius, s.cornerRadius, inspectorPercent(s.cornerRadius));

    const CanvasFrameOriginBounds bounds = CanvasFrameOriginBounds::make(
        s.frame.width, s.frame.height, s.rotationDegrees, project().resolution);
    m_x->setRange(bounds.minX, bounds.maxX);
    m_y->setRange(bounds.minY, bounds.maxY);
    showValue(m_x, s.frame.x, inspectorPercent(s.frame.x));
    showValue(m_y, s.frame.y, inspectorPercent(s.frame.y));
    const UnitRect size = defaultFrame(s.kind);
    m_width->setResetValue(size.width);
    m_height->setResetValue(size.height);
    showValue(m_width, s.frame.width, inspectorPercent(s.frame.width));
    showValue(m_height, s.frame.height, inspectorPercent(s.frame.height));
    showValue(m_blur, s.blurRadius, inspectorPercent(s.blurRadius));
    showValue(m_shadow, s.shadow.opacity, inspectorPercent(s.shadow.opacity));
    showValue(m_shadowBlur, s.shadow.blur, inspectorPercent(s.shadow.blur));
    showValue(m_shadowX, s.shadow.offsetX, inspectorSignedInteger(100 * s.shadow.offsetX));
    showValue(m_shadowY, s.shadow.offsetY, inspectorSignedInteger(100 * s.shadow.offsetY));
}

std::optional<QString> ShapeOverlaysInspectorSection::add()
{
    if (!context().slide)
        return std::nullopt;
    return editor().appendShapeOverlay(ShapeOverlayKind::roundedRectangle, slide().id);
}

std::optional<QString> ShapeOverlaysInspectorSection::duplicate(const QString& id)
{
    if (!context().slide)
        return std::nullopt;
    return editor().duplicateShapeOverlay(id, slide().id);
}

void ShapeOverlaysInspectorSection::remove(const QString& id)
{
    editor().deleteShapeOverlay(id, slide().id);
}

void ShapeOverlaysInspectorSection::store(const ShapeOverlay& shape)
{
    if (context().slide)
        editor().setShapeOverlay(shape, shape.id, slide().id);
}

template <typename Change> void ShapeOverlaysInspectorSection::edit(const Change& change)
{
    // Always from the shape as shown, never from a value the document may hold by now.
    if (m_shape)
        store(change(*m_shape));
}
