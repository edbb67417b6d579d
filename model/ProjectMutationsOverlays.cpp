#include "model/ProjectMutationsOverlays.h"

#include <utility>

#include "model/IconFrameGeometry.h"
#include "model/ProjectMutationsCanvas.h"
#include "model/ProjectMutationsIdentifiers.h"
#include "model/ProjectMutationsSupport.h"
#include "model/PublicationCreditBuilder.h"
#include "model/TextUtilities.h"

namespace ProjectMutations {

namespace {

ShapeShadow limitedShadow(ShapeShadow shadow)
{
    shadow.opacity = clamped(shadow.opacity, 0, 1);
    shadow.blur = clamped(shadow.blur, 0, 0.12);
    shadow.offsetX = clamped(shadow.offsetX, -0.25, 0.25);
    shadow.offsetY = clamped(shadow.offsetY, -0.25, 0.25);
    return shadow;
}

QString iconSymbolName(IconOverlayProvider provider, const QString& symbolName)
{
    const QString trimmed = trimmedWhitespaceAndNewlines(symbolName);
    return trimmed.isEmpty() ? defaultSymbolName(provider) : trimmed;
}

// Stores `value` at the index of the first object with the id in the member list; nothing when
// the slide or the object is missing or the value is already stored.
template <typename Member, typename Value>
bool replaceObject(Member member, const QString& id, const QString& slideId, Value value,
                   ProjectEnvelope& envelope)
{
    const Slide* reading = slideForReading(envelope, slideId);
    if (!reading)
        return false;
    const qsizetype index = indexOfId(reading->*member, id);
    if (index < 0 || (reading->*member).at(index) == value)
        return false;
    (slideForWriting(envelope, slideId)->*member)[index] = std::move(value);
    return true;
}

template <typename Member>
bool containsObject(Member member, const QString& id, const QString& slideId,
                    const ProjectEnvelope& envelope)
{
    const Slide* slide = slideForReading(envelope, slideId);
    return slide && indexOfId(slide->*member, id) >= 0;
}

// The common duplicate: new id, offset frame, appended, kind numbering.
template <typename Member, typename NextId, typename Normalize>
std::optional<QString> duplicateObject(Member member, CanvasObjectReferenceKind kind,
                                       const QString& id, const QString& slideId, NextId nextId,
                                       Normalize normalize, ProjectEnvelope& envelope)
{
    const Slide* reading = slideForReading(envelope, slideId);
    if (!reading)
        return std::nullopt;
    const auto& items = reading->*member;
    const qsizetype index = indexOfId(items, id);
    if (index < 0)
        return std::nullopt;
    auto copy = items.at(index);
    copy.id = nextId(idsOf(items));
    copy.frame = duplicatedFrame(copy.frame);
    copy.zIndex = items.size();
    const QString newId = copy.id;
    Slide* slide = slideForWriting(envelope, slideId);
    auto& writable = slide->*member;
    writable.append(std::move(copy));
    normalize(writable);
    listCanvasObjectInFront(CanvasObjectReference{kind, newId}, *slide);
    return newId;
}

// The common delete: every object with the id goes, then kind numbering and group pruning.
template <typename Member, typename Normalize>
bool deleteObject(Member member, CanvasObjectReferenceKind kind, const QString& id,
                  const QString& slideId, Normalize normalize, ProjectEnvelope& envelope)
{
    Slide* slide = slideForWriting(envelope, slideId);
    if (!slide)
        return false;
    auto& items = slide->*member;
    items.removeIf([&id](const auto& item) { return item.id == id; });
    normalize(items);
    unlistCanvasObject(CanvasObjectReference{kind, id}, *slide);
    pruneObjectGroups(*slide);
    return true;
}

MediaOverlayKind kindForAsset(const Asset& asset)
{
    if (!asset.giphyMetadata)
        return MediaOverlayKind::image;
    return asset.giphyMetadata->contentType == GiphyContentType::sticker ? MediaOverlayKind::sticker
                                                                         : MediaOverlayKind::gif;
}

} // namespace

void recomputePublicationCredits(Project& project)
{
    QList<PublicationCredit> credits = PublicationCreditBuilder::creditsForProjectLibrary(project);
    if (credits != project.publicationCredits)
        project.publicationCredits = std::move(credits);
}

void setShapeOverlay(const ShapeOverlay& shape, const QString& shapeId, const QString& slideId,
                     ProjectEnvelope& envelope)
{
    ShapeOverlay stored = shape;
    stored.id = shapeId;
    stored.frame =
        normalizedObjectFrame(shape.frame, shape.rotationDegrees, envelope.state.project);
    stored.opacity = clamped(shape.opacity, 0, 1);
    stored.fillCrop.focusX = clamped(shape.fillCrop.focusX, 0, 1);
    stored.fillCrop.focusY = clamped(shape.fillCrop.focusY, 0, 1);
    stored.fillCrop.zoom = clamped(shape.fillCrop.zoom, 0.25, 4);
    stored.strokeWidth = clamped(shape.strokeWidth, 0, 0.08);
    stored.cornerRadius = clamped(shape.cornerRadius, 0, 0.5);
    stored.shadow = limitedShadow(shape.shadow);
    replaceObject(&Slide::shapeOverlays, shapeId, slideId, std::move(stored), envelope);
}

std::optional<QString> appendShapeOverlay(ShapeOverlayKind kind, const QString& slideId,
                                          ProjectEnvelope& envelope)
{
    Slide* slide = slideForWriting(envelope, slideId);
    if (!slide)
        return std::nullopt;
    ShapeOverlay shape;
    shape.id = nextShapeOverlayId(idsOf(slide->shapeOverlays));
    shape.kind = kind;
    shape.frame = defaultFrame(kind);
    shape.fillMode = ShapeOverlayFillMode::color;
    shape.fillColorHex = QStringLiteral("#FFB000");
    shape.fillCrop = CropSettings{0.5, 0.5, 1};
    shape.strokeWidth = 0;
    shape.cornerRadius = 0.12;
    shape.shadow = ShapeShadow{QStringLiteral("#000000"), 0, 0, 0, 0};
    shape.zIndex = slide->shapeOverlays.size();
    slide->shapeOverlays.append(shape);
    listCanvasObjectInFront(
        CanvasObjectReference{CanvasObjectReferenceKind::shapeOverlay, shape.id}, *slide);
    return shape.id;
}

std::optional<QString> duplicateShapeOverlay(const QString& id, const QString& slideId,
                                             ProjectEnvelope& envelope)
{
    return duplicateObject(&Slide::shapeOverlays, CanvasObjectReferenceKind::shapeOverlay, id,
                           slideId, nextShapeOverlayId, normalizeShapeOverlayZIndexes, envelope);
}

void deleteShapeOverlay(const QString& id, const QString& slideId, ProjectEnvelope& envelope)
{
    deleteObject(&Slide::shapeOverlays, CanvasObjectReferenceKind::shapeOverlay, id, slideId,
                 normalizeShapeOverlayZIndexes, envelope);
}

void setIconOverlay(const IconOverlay& icon, const QString& iconId, const QString& slideId,
                    ProjectEnvelope& envelope)
{
    if (!containsObject(&Slide::iconOverlays, iconId, slideId, envelope))
        return;
    const Project& project = envelope.state.project;
    IconOverlay stored = icon;
    stored.id = iconId;
    stored.symbolName = iconSymbolName(icon.provider, icon.symbolName);
    const double sizeRatio = IconFrameGeometry::sizeRatio(icon.frame, project);
    const UnitRect square = IconFrameGeometry::squareFrame(icon.frame, sizeRatio, project);
    stored.frame = normalizedObjectFrame(square, icon.rotationDegrees, project);
    stored.opacity = clamped(icon.opacity, 0, 1);
    stored.shadow = limitedShadow(icon.shadow);
    replaceObject(&Slide::iconOverlays, iconId, slideId, std::move(stored), envelope);
    recomputePublicationCredits(envelope.state.project);
}

std::optional<QString> appendIconOverlay(IconOverlayProvider provider, const QString& symbolName,
                                         const QString& slideId, ProjectEnvelope& envelope)
{
    Slide* slide = slideForWriting(envelope, slideId);
    if (!slide)
        return std::nullopt;
    IconOverlay icon;
    icon.id = nextIconOverlayId(idsOf(slide->iconOverlays));
    icon.provider = provider;
    icon.symbolName = iconSymbolName(provider, symbolName);
    icon.frame = IconFrameGeometry::squareFrame(UnitRect{0.38, 0.38, 0.24, 0.24}, 0.24,
                                                envelope.state.project);
    icon.colorHex = QStringLiteral("#111111");
    icon.shadow = ShapeShadow{QStringLiteral("#000000"), 0, 0, 0, 0};
    icon.zIndex = slide->iconOverlays.size();
    slide->iconOverlays.append(icon);
    listCanvasObjectInFront(CanvasObjectReference{CanvasObjectReferenceKind::iconOverlay, icon.id},
                            *slide);
    recomputePublicationCredits(envelope.state.project);
    return icon.id;
}

std::optional<QString> duplicateIconOverlay(const QString& id, const QString& slideId,
                                            ProjectEnvelope& envelope)
{
    std::optional<QString> newId =
        duplicateObject(&Slide::iconOverlays, CanvasObjectReferenceKind::iconOverlay, id, slideId,
                        nextIconOverlayId, normalizeIconOverlayZIndexes, envelope);
    if (newId)
        recomputePublicationCredits(envelope.state.project);
    return newId;
}

void deleteIconOverlay(const QString& id, const QString& slideId, ProjectEnvelope& envelope)
{
    if (deleteObject(&Slide::iconOverlays, CanvasObjectReferenceKind::iconOverlay, id, slideId,
                     normalizeIconOverlayZIndexes, envelope))
        recomputePublicationCredits(envelope.state.project);
}

void setMediaOverlay(const MediaOverlay& overlay, const QString& overlayId, const QString& slideId,
                     ProjectEnvelope& envelope)
{
    MediaOverlay stored = overlay;
    stored.id = overlayId;
    stored.frame =
        normalizedObjectFrame(overlay.frame, overlay.rotationDegrees, envelope.state.project);
    stored.opacity = clamped(overlay.opacity, 0, 1);
    replaceObject(&Slide::mediaOverlays, overlayId, slideId, std::move(stored), envelope);
}

std::optional<QString> appendMediaOverlay(const QString& assetId, MediaOverlayKind kind,
                                          const QString& slideId, ProjectEnvelope& envelope)
{
    const Project& project = envelope.state.project;
    const qsizetype assetIndex = indexOfId(project.assets, assetId);
    if (assetIndex < 0 || !slideForReading(envelope, slideId))
        return std::nullopt;
    MediaOverlay overlay;
    overlay.assetId = assetId;
    overlay.kind = kind;
    overlay.frame = defaultMediaOverlayFrame(project.assets.at(assetIndex), kind, project);
    Slide* slide = slideForWriting(envelope, slideId);
    overlay.id = nextMediaOverlayId(idsOf(slide->mediaOverlays));
    overlay.zIndex = slide->mediaOverlays.size();
    slide->mediaOverlays.append(overlay);
    listCanvasObjectInFront(
        CanvasObjectReference{CanvasObjectReferenceKind::mediaOverlay, overlay.id}, *slide);
    return overlay.id;
}

std::optional<QString> addMediaOverlayAsset(const Asset& asset,
                                            std::optional<MediaOverlayKind> kind,
                                            const QString& slideId, ProjectEnvelope& envelope)
{
    if (!slideForReading(envelope, slideId))
        return std::nullopt;
    Project& project = envelope.state.project;
    const qsizetype existing = indexOfId(std::as_const(project.assets), asset.id);
    if (existing < 0)
        project.assets.append(asset);
    else if (!(std::as_const(project.assets).at(existing) == asset))
        project.assets[existing] = asset;
    recomputePublicationCredits(project);
    return appendMediaOverlay(asset.id, kind.value_or(kindForAsset(asset)), slideId, envelope);
}

std::optional<QString> duplicateMediaOverlay(const QString& id, const QString& slideId,
                                             ProjectEnvelope& envelope)
{
    return duplicateObject(&Slide::mediaOverlays, CanvasObjectReferenceKind::mediaOverlay, id,
                           slideId, nextMediaOverlayId, normalizeMediaOverlayZIndexes, envelope);
}

void deleteMediaOverlay(const QString& id, const QString& slideId, ProjectEnvelope& envelope)
{
    deleteObject(&Slide::mediaOverlays, CanvasObjectReferenceKind::mediaOverlay, id, slideId,
                 normalizeMediaOverlayZIndexes, envelope);
}

} // namespace ProjectMutations
