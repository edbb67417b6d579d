#include "model/ProjectMutationsOverlays.h"

#include <utility>

#include "model/IconFrameGeometry.h"
#include "model/ProjectMutationsCanvas.h"
#include "model/ProjectMutationsObjects.h"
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

ShapeOverlay storedObject(const ShapeOverlay& shape, const QString& id, const Project& project)
{
    ShapeOverlay stored = withStoredPlacement(shape, id, shape.frame, project);
    stored.fillCrop.focusX = clamped(shape.fillCrop.focusX, 0, 1);
    stored.fillCrop.focusY = clamped(shape.fillCrop.focusY, 0, 1);
    stored.fillCrop.zoom = clamped(shape.fillCrop.zoom, 0.25, 4);
    stored.strokeWidth = clamped(shape.strokeWidth, 0, 0.08);
    stored.cornerRadius = clamped(shape.cornerRadius, 0, 0.5);
    stored.shadow = limitedShadow(shape.shadow);
    return stored;
}

IconOverlay storedObject(const IconOverlay& icon, const QString& id, const Project& project)
{
    const double sizeRatio = IconFrameGeometry::sizeRatio(icon.frame, project);
    const UnitRect square = IconFrameGeometry::squareFrame(icon.frame, sizeRatio, project);
    IconOverlay stored = withStoredPlacement(icon, id, square, project);
    stored.symbolName = iconSymbolName(icon.provider, icon.symbolName);
    stored.shadow = limitedShadow(icon.shadow);
    return stored;
}

MediaOverlay storedObject(const MediaOverlay& overlay, const QString& id, const Project& project)
{
    return withStoredPlacement(overlay, id, overlay.frame, project);
}

void setShapeOverlay(const ShapeOverlay& shape, const QString& shapeId, const QString& slideId,
                     ProjectEnvelope& envelope)
{
    setObject(CanvasComponentObject(shape), shapeId, slideId, envelope);
}

std::optional<QString> appendShapeOverlay(ShapeOverlayKind kind, const QString& slideId,
                                          ProjectEnvelope& envelope)
{
    ShapeOverlay shape;
    shape.kind = kind;
    shape.frame = defaultFrame(kind);
    shape.fillMode = ShapeOverlayFillMode::color;
    shape.fillColorHex = QStringLiteral("#FFB000");
    shape.fillCrop = CropSettings{0.5, 0.5, 1};
    shape.strokeWidth = 0;
    shape.cornerRadius = 0.12;
    shape.shadow = ShapeShadow{QStringLiteral("#000000"), 0, 0, 0, 0};
    return appendObject(CanvasComponentObject(std::move(shape)), slideId, envelope);
}

std::optional<QString> duplicateShapeOverlay(const QString& id, const QString& slideId,
                                             ProjectEnvelope& envelope)
{
    return duplicateObject({CanvasObjectReferenceKind::shapeOverlay, id}, slideId, envelope);
}

void deleteShapeOverlay(const QString& id, const QString& slideId, ProjectEnvelope& envelope)
{
    deleteObject({CanvasObjectReferenceKind::shapeOverlay, id}, slideId, envelope);
}

void setIconOverlay(const IconOverlay& icon, const QString& iconId, const QString& slideId,
                    ProjectEnvelope& envelope)
{
    setObject(CanvasComponentObject(icon), iconId, slideId, envelope);
}

std::optional<QString> appendIconOverlay(IconOverlayProvider provider, const QString& symbolName,
                                         const QString& slideId, ProjectEnvelope& envelope)
{
    IconOverlay icon;
    icon.provider = provider;
    icon.symbolName = iconSymbolName(provider, symbolName);
    icon.frame = IconFrameGeometry::squareFrame(UnitRect{0.38, 0.38, 0.24, 0.24}, 0.24,
                                                envelope.state.project);
    icon.colorHex = QStringLiteral("#111111");
    icon.shadow = ShapeShadow{QStringLiteral("#000000"), 0, 0, 0, 0};
    return appendObject(CanvasComponentObject(std::move(icon)), slideId, envelope);
}

std::optional<QString> duplicateIconOverlay(const QString& id, const QString& slideId,
                                            ProjectEnvelope& envelope)
{
    return duplicateObject({CanvasObjectReferenceKind::iconOverlay, id}, slideId, envelope);
}

void deleteIconOverlay(const QString& id, const QString& slideId, ProjectEnvelope& envelope)
{
    deleteObject({CanvasObjectReferenceKind::iconOverlay, id}, slideId, envelope);
}

void setMediaOverlay(const MediaOverlay& overlay, const QString& overlayId, const QString& slideId,
                     ProjectEnvelope& envelope)
{
    setObject(CanvasComponentObject(overlay), overlayId, slideId, envelope);
}

std::optional<QString> appendMediaOverlay(const QString& assetId, MediaOverlayKind kind,
                                          const QString& slideId, ProjectEnvelope& envelope)
{
    const Project& project = envelope.state.project;
    const qsizetype assetIndex = indexOfId(project.assets, assetId);
    if (assetIndex < 0)
        return std::nullopt;
    MediaOverlay overlay;
    overlay.assetId = assetId;
    overlay.kind = kind;
    overlay.frame = defaultMediaOverlayFrame(project.assets.at(assetIndex), kind, project);
    return appendObject(CanvasComponentObject(std::move(overlay)), slideId, envelope);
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
    return duplicateObject({CanvasObjectReferenceKind::mediaOverlay, id}, slideId, envelope);
}

void deleteMediaOverlay(const QString& id, const QString& slideId, ProjectEnvelope& envelope)
{
    deleteObject({CanvasObjectReferenceKind::mediaOverlay, id}, slideId, envelope);
}

} // namespace ProjectMutations
