/*
 * Builds the property rows for a slide's shapes and keeps them in step with the shape being shown.
 * The constructor creates the controls once; refreshShown then copies the shown shape into m_shape
 * and sets visibility, ranges and reset values from it. An edit runs the other way: a control
 * derives a changed copy from m_shape, and store hands that copy to the document editor. rows
 * supplies the shape list and reuses its last result while the labels cannot have changed.
 */
#include "BrelvoMac/Inspector/ShapeOverlaysInspectorSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QVBoxLayout>

#include <algorithm>

#include "BrelvoMac/Inspector/InspectorComboBox.h"
#include "BrelvoMac/Inspector/InspectorFormatters.h"
#include "BrelvoMac/Inspector/InspectorSlider.h"
#include "BrelvoMac/Inspector/LegacyTextColorField.h"
#include "BrelvoMac/Inspector/ObjectInspectorEdits.h"
#include "BrelvoMac/Sidebar/AssetLibraryPickerButton.h"
#include "canvas/CanvasObjectDisplayLabel.h"
#include "model/ProjectDocumentEditor.h"

using namespace ShapeInspectorEdits;

// Rows appear in the order they are added to each layout, so moving a block here moves its row on
// screen.
ShapeOverlaysInspectorSection::ShapeOverlaysInspectorSection(QWidget* parent)
    : ObjectInspectorSection(CanvasObjectReferenceKind::shapeOverlay,
                             {tr("Shapes"), tr("No shapes"), tr("Add Shape"), tr("Shape"),
                              tr("Duplicate Shape"), tr("Delete Shape")},
                             parent)
{
    setObjectName(QStringLiteral("shapeOverlaysInspectorSection"));
    QWidget* host = upperLayout()->parentWidget();
    m_kind = addPicker(upperLayout(), tr("Kind"));
    m_kind->setObjectName(QStringLiteral("kindPicker"));
    // The raw value travels as item data, so a choice can be read back without depending on the
    // translated label.
    for (ShapeOverlayKind kind : allShapeOverlayKinds())
        m_kind->addItem(displayName(kind), rawValue(kind));
    // QComboBox emits activated only for a user's choice, so setting the index in refreshShown
    // does not write back to the document.
    connect(m_kind, &QComboBox::activated, this, [this](int index) {
        if (const auto kind = shapeOverlayKindFromRawValue(m_kind->itemData(index).toString()))
            edit([&](const ShapeOverlay& shape) { return withKind(shape, *kind); });
    });

    QVBoxLayout* lower = lowerLayout();
    m_fill = addPicker(lower, tr("Fill"));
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
    // Binds the rows below to m_shape: they read their values from it and pass the altered copy to
    // store.
    const auto shape =
        objectRecord<ShapeOverlay>(m_shape, [this](const ShapeOverlay& s) { store(s); });
    const auto shapeBelow = shape.in(lower);
    m_zoom = shapeBelow.slider(tr("Image Zoom"), {0.25, 4, 0.05, 1}, zoomText,
                               {&ShapeOverlay::fillCrop, &CropSettings::zoom});
    m_focusX = shapeBelow.slider(tr("Image Focus X"), {0, 1, 0.01, 0.5}, inspectorPercent,
                                 {&ShapeOverlay::fillCrop, &CropSettings::focusX});
    m_focusY = shapeBelow.slider(tr("Image Focus Y"), {0, 1, 0.01, 0.5}, inspectorPercent,
                                 {&ShapeOverlay::fillCrop, &CropSettings::focusY});
    m_color =
        shapeBelow.colorField(tr("Color"), QStringLiteral("#FFB000"), &ShapeOverlay::fillColorHex);
    m_color->setObjectName(QStringLiteral("fillColorField"));
    // The setter replaces the whole shape, because withOutlineEnabled returns a new shape instead
    // of changing a single member.
    m_outline = shapeBelow.toggle(tr("Outline"), {&isOutlineEnabled, [](ShapeOverlay& s, bool on) {
                                                      s = withOutlineEnabled(s, on);
                                                  }});
    m_outline->setObjectName(QStringLiteral("outlineToggle"));
    m_outlineColor = shapeBelow.colorField(
        tr("Outline Color"), defaultStrokeColor,
        {&strokeColor, [](ShapeOverlay& s, const QString& hex) { s = withStrokeColor(s, hex); }});
    m_outlineColor->setObjectName(QStringLiteral("outlineColorField"));
    m_outlineWidth = shapeBelow.slider(tr("Outline Width"), {0, 0.03, 0.001, 0.004},
                                       outlineWidthText, &ShapeOverlay::strokeWidth);
    m_cornerRadius = shapeBelow.slider(tr("Corner Radius"), {0, 0.5, 0.01, 0.12}, inspectorPercent,
                                       &ShapeOverlay::cornerRadius);
    // Builds one slider for a chosen member of the frame. The inner lambdas outlive this
    // constructor, so they capture component by value.
    const auto frameSlider = [this, shapeBelow](const QString& title, double UnitRect::*component,
                                                double lo, double reset) {
        return shapeBelow.slider(title, {lo, 1, 0.01, reset}, inspectorPercent,
                                 {[component](const ShapeOverlay& s) { return s.frame.*component; },
                                  [this, component](ShapeOverlay& s, double v) {
                                      // Goes through frameWriting instead of assigning the
                                      // component directly, since the result also depends on the
                                      // rotation and on the project's resolution at the time of
                                      // the edit.
                                      s.frame =
                                          frameWriting(s.frame, component, v, s.rotationDegrees,
                                                       project().resolution);
                                  }});
    };
    m_x = frameSlider(tr("X"), &UnitRect::x, 0, 0);
    m_y = frameSlider(tr("Y"), &UnitRect::y, 0, 0);
    m_width = frameSlider(tr("Width"), &UnitRect::width, 0.03, 0.52);
    m_height = frameSlider(tr("Height"), &UnitRect::height, 0.03, 0.24);

    // Blur sits between Opacity and Rotation.
    m_blur =
        shape.in(transformLayout())
            .slider(tr("Blur"), {0, 0.12, 0.002, 0}, inspectorPercent, &ShapeOverlay::blurRadius);
    // The row builder has already appended the slider to this layout, so it is taken out and put
    // back at index 1. removeWidget drops only the layout entry; the widget keeps its parent.
    transformLayout()->removeWidget(m_blur);
    transformLayout()->insertWidget(1, m_blur);

    const auto shadow = shape.in(tailLayout());
    // Offsets are stored as fractions but shown in hundredths: 0.05 is formatted as 5, and the
    // range ends at 25 either way.
    const auto offset = [](double v) { return inspectorSignedInteger(100 * v); };
    addShadowRows(shadow);
    shadow.slider(tr("Shadow X"), {-0.25, 0.25, 0.005, 0}, offset,
                  {&ShapeOverlay::shadow, &ShapeShadow::offsetX});
    shadow.slider(tr("Shadow Y"), {-0.25, 0.25, 0.005, 0}, offset,
                  {&ShapeOverlay::shadow, &ShapeShadow::offsetY});
}

// Labels depend on position as well as on the shape, so the comparison goes pairwise in order and
// a reordering rebuilds the list.
QList<ObjectInspectorSection::Row> ShapeOverlaysInspectorSection::rows() const
{
    const QList<ShapeOverlay>& shapes = slide().shapeOverlays;
    const bool sameLabels =
        m_rowsShapes.size() == shapes.size() &&
        std::equal(shapes.cbegin(), shapes.cend(), m_rowsShapes.cbegin(),
                   [](const ShapeOverlay& a, const ShapeOverlay& b) {
                       // These are the fields treated as affecting a label. If
                       // CanvasObjectDisplayLabel comes to use another one, it must be added here
                       // or old labels will stay.
                       return a.id == b.id && a.kind == b.kind && a.objectName == b.objectName;
                   });
    if (!sameLabels || m_rows.size() != shapes.size()) {
        QList<Row> list;
        // Numbering starts at 1 and follows list order, so the third shape is labelled with index
        // 3.
        qsizetype index = 1;
        for (const ShapeOverlay& shape : shapes)
            list.append({shape.id, CanvasObjectDisplayLabel::shapeOverlay(shape, index++)});
        m_rows = list;
    }
    // Updated even when the labels matched. QList shares its data implicitly, so this assignment
    // does not copy the shapes.
    m_rowsShapes = shapes;
    return m_rows;
}

void ShapeOverlaysInspectorSection::refreshShown()
{
    // Cleared before the early returns, so with no slide or no shown shape a late edit finds
    // nothing to change.
    m_shape.reset();
    if (!context().slide)
        return;
    // Stores a copy rather than the pointer, so later edits do not depend on the slide's list
    // staying in place.
    if (const ShapeOverlay* shape = shownObject(slide().shapeOverlays, shownId()))
        m_shape = *shape;
    if (!m_shape)
        return;
    const ShapeOverlay& s = *m_shape;
    {
        m_kind->setCurrentIndex(m_kind->findData(rawValue(s.kind)));
        m_fill->setCurrentIndex(m_fill->findData(rawValue(s.fillMode)));
    }
    const bool image = s.fillMode == ShapeOverlayFillMode::image;
    m_image->setVisible(image);
    if (image)
        m_image->setAssets(fillAssets(project()), s.fillAssetId, context().managedFiles);
    // The crop sliders need a chosen image as well as the image fill mode; with no asset there is
    // nothing to crop.
    const bool crop = image && s.fillAssetId.has_value();
    m_zoom->setVisible(crop);
    m_focusX->setVisible(crop);
    m_focusY->setVisible(crop);
    m_color->setVisible(!image);
    const bool outline = isOutlineEnabled(s);
    m_outlineColor->setVisible(outline);
    m_outlineWidth->setVisible(outline);
    m_cornerRadius->setVisible(showsCornerRadius(s));

    // The origin ranges are computed from the frame and the rotation, so they are set again at
    // each refresh.
    setOriginRanges(m_x, m_y, s.frame, s.rotationDegrees);
    // The default size differs by kind, so these replace the reset values given in the
    // constructor, 0.52 and 0.24.
    const UnitRect size = defaultFrame(s.kind);
    m_width->setResetValue(size.width);
    m_height->setResetValue(size.height);
}

// New shapes start as rounded rectangles. The returned id names the new shape; without a slide
// nothing is added.
std::optional<QString> ShapeOverlaysInspectorSection::add()
{
    if (!context().slide)
        return std::nullopt;
    return editor().appendShapeOverlay(ShapeOverlayKind::roundedRectangle, slide().id);
}

void ShapeOverlaysInspectorSection::store(const ShapeOverlay& shape)
{
    if (context().slide)
        editor().setShapeOverlay(shape, shape.id, slide().id);
}

// Takes a function that maps the shown shape to its replacement. It runs before edit returns,
// which is why the callers' lambdas can capture local values by reference.
template <typename Change> void ShapeOverlaysInspectorSection::edit(const Change& change)
{
    // Always from the shape as shown, never from a value the document may hold by now.
    if (m_shape)
        store(change(*m_shape));
}
