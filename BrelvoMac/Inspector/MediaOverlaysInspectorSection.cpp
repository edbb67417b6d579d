/*
 * Inspector section for the media overlays of a slide: it lists them, shows the selected one's
 * asset and credit, and edits its asset and frame. refreshShown() copies the selected overlay into
 * m_overlay, and the controls work from that copy. A slider or picker computes a changed overlay
 * with the MediaInspectorEdits functions and hands it to edit(), which writes it through the
 * document editor. With no overlay shown, the picker in the empty area adds one from the library
 * instead.
 */
#include "BrelvoMac/Inspector/MediaOverlaysInspectorSection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "BrelvoMac/Inspector/InspectorFormatters.h"
#include "BrelvoMac/Inspector/InspectorSlider.h"
#include "BrelvoMac/Inspector/ObjectInspectorEdits.h"
#include "BrelvoMac/Sidebar/AssetLibraryPickerButton.h"
#include "canvas/CanvasObjectDisplayLabel.h"
#include "model/ProjectDocumentEditor.h"

using namespace MediaInspectorEdits;

namespace {

// A read-only "title  value" row; the value is document text, shown as plain text.
QWidget* valueRow(const QString& title, QLabel** value, QWidget* parent)
{
    // The row owns both labels. The value label is also handed back through the out parameter, so
    // the caller can set its text on each refresh.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(title, row);
    label->setTextFormat(Qt::PlainText);
    *value = new QLabel(row);
    (*value)->setTextFormat(Qt::PlainText);
    (*value)->setForegroundRole(QPalette::PlaceholderText);
    (*value)->setTextInteractionFlags(Qt::TextSelectableByMouse);
    (*value)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(label);
    layout->addWidget(*value, 1);
    return row;
}

} // namespace

MediaOverlaysInspectorSection::MediaOverlaysInspectorSection(QWidget* parent)
    : ObjectInspectorSection(CanvasObjectReferenceKind::mediaOverlay,
                             {tr("Media Overlays"), tr("No GIFs or stickers"), QString(),
                              tr("Overlay"), tr("Duplicate Overlay"), tr("Delete Overlay")},
                             parent)
{
    setObjectName(QStringLiteral("mediaOverlaysInspectorSection"));
    m_addPicker = new AssetLibraryPickerButton(
        tr("Add from Library"), tr("Choose Asset"), QStringLiteral("sparkles.rectangle.stack"),
        [this](const Asset& asset) { addFromLibrary(asset); }, emptyLayout()->parentWidget());
    m_addPicker->setObjectName(QStringLiteral("addFromLibraryPicker"));
    emptyLayout()->addWidget(m_addPicker);

    QWidget* host = upperLayout()->parentWidget();
    m_assetRow = valueRow(tr("Asset"), &m_assetValue, host);
    m_creditRow = valueRow(tr("Credit"), &m_creditValue, host);
    upperLayout()->addWidget(m_assetRow);
    upperLayout()->addWidget(m_creditRow);
    // Swapping the asset keeps the overlay's id; replacingAsset() adapts the kind and, for GIFs
    // and stickers, the height.
    m_assetPicker = new AssetLibraryPickerButton(
        tr("Library Asset"), tr("Choose Asset"), QStringLiteral("sparkles.rectangle.stack"),
        [this](const Asset& asset) {
            edit([&](const MediaOverlay& overlay) {
                return replacingAsset(overlay, asset, project());
            });
        },
        host);
    m_assetPicker->setObjectName(QStringLiteral("libraryAssetPicker"));
    upperLayout()->addWidget(m_assetPicker);

    QVBoxLayout* lower = lowerLayout();
    // The sliders deliver a finished overlay, so the inner lambda ignores its argument and returns
    // that one. Going through edit() keeps its check for a shown overlay and a slide.
    const auto overlay = objectRecord<MediaOverlay>(m_overlay, [this](const MediaOverlay& edited) {
                             edit([&](const MediaOverlay&) { return edited; });
                         }).in(lower);
    // Builds a slider for one member of the frame, chosen by a pointer to member. The write passes
    // through withFrameComponent(), so changing a width or height also brings the origin back into
    // its bounds.
    const auto frameSlider = [this, overlay](const QString& title, double UnitRect::*component,
                                             double lo, double reset) {
        return overlay.slider(title, {lo, 1, 0.01, reset}, inspectorPercent,
                              {[component](const MediaOverlay& o) { return o.frame.*component; },
                               [this, component](MediaOverlay& o, double v) {
                                   o = withFrameComponent(o, component, v, project());
                               }});
    };
    m_x = frameSlider(tr("X"), &UnitRect::x, 0, 0);
    m_y = frameSlider(tr("Y"), &UnitRect::y, 0, 0);
    // Reads and writes the width alone; withProportionalSize() derives the height from it.
    m_size = overlay.slider(
        tr("Size"), {0.03, 1, 0.01, 0.32}, inspectorPercent,
        {[](const MediaOverlay& o) { return o.frame.width; },
         [this](MediaOverlay& o, double v) { o = withProportionalSize(o, v, project()); }});
    m_width = frameSlider(tr("Width"), &UnitRect::width, 0.03, 0.4);
    m_height = frameSlider(tr("Height"), &UnitRect::height, 0.03, 0.24);
}

// The index starts at 1 and advances for every overlay, whatever its kind, so it is the position
// in the slide's list.
QList<ObjectInspectorSection::Row> MediaOverlaysInspectorSection::rows() const
{
    QList<Row> list;
    qsizetype index = 1;
    for (const MediaOverlay& overlay : slide().mediaOverlays) {
        const QString label =
            CanvasObjectDisplayLabel::mediaOverlay(overlay, asset(overlay, project()), index++);
        list.append({overlay.id, label});
    }
    return list;
}

// The context is tested before slide() is used. Null means there is no slide or no overlay to
// show.
const MediaOverlay* MediaOverlaysInspectorSection::shown() const
{
    return context().slide ? shownObject(slide().mediaOverlays, shownId()) : nullptr;
}

// The old copy is dropped first, so after a deletion or a slide change edit() has nothing stale to
// write. Without a shown overlay only the add picker is filled.
void MediaOverlaysInspectorSection::refreshShown()
{
    m_overlay.reset();
    if (const MediaOverlay* overlay = shown())
        m_overlay = *overlay;
    if (!m_overlay) {
        m_addPicker->setAssets(overlayAssets(project()), std::nullopt, context().managedFiles);
        return;
    }
    const MediaOverlay& o = *m_overlay;
    // Null when the overlay's asset is no longer in the project; the asset and credit rows are
    // then hidden. The pointer is used within this call only and is not kept.
    const Asset* shownAsset = asset(o, project());
    m_assetRow->setVisible(shownAsset != nullptr);
    const std::optional<QString> credit = shownAsset ? creditText(*shownAsset) : std::nullopt;
    m_creditRow->setVisible(credit.has_value());
    if (shownAsset)
        m_assetValue->setText(assetText(*shownAsset));
    m_creditValue->setText(credit.value_or(QString()));
    m_assetPicker->setAssets(overlayAssets(project()), o.assetId, context().managedFiles);

    setOriginRanges(m_x, m_y, o.frame, o.rotationDegrees);
    // GIFs and stickers get the single Size slider, images the Width and Height pair.
    const bool proportional = isProportional(o);
    m_size->setVisible(proportional);
    m_width->setVisible(!proportional);
    m_height->setVisible(!proportional);
}

// The kind comes from the asset, and the result of the append goes straight to select(), so the
// section turns to the new overlay.
void MediaOverlaysInspectorSection::addFromLibrary(const Asset& asset)
{
    if (!context().slide)
        return;
    const QString slideId = slide().id;
    select(editor().appendMediaOverlay(asset.id, kind(asset), slideId));
}

// Applies a change to the copy from the last refresh and writes the result under that copy's id.
// It does nothing without a shown overlay or a slide. The template can be defined here because it
// is private and used in this .cpp alone.
template <typename Change> void MediaOverlaysInspectorSection::edit(const Change& change)
{
    if (m_overlay && context().slide)
        editor().setMediaOverlay(change(*m_overlay), m_overlay->id, slide().id);
}
