#pragma once

#include <QString>

#include <optional>

#include "model/Asset.h"
#include "model/IconOverlay.h"
#include "model/MediaOverlay.h"
#include "model/Project.h"
#include "model/ProjectEnvelope.h"
#include "model/ShapeOverlay.h"

// Operations on a slide's shapes, icons and media overlays. Every change of icons, and adding a
// media asset, recomputes the project's publication credits.
namespace ProjectMutations {

// The credits of the library assets, then of the icons, the first credit of each id.
void recomputePublicationCredits(Project& project);

// Stores the shape under the id with the shape clamps (frame, opacity, crop, stroke, corner
// radius, shadow).
void setShapeOverlay(const ShapeOverlay& shape, const QString& shapeId, const QString& slideId,
                     ProjectEnvelope& envelope);
std::optional<QString> appendShapeOverlay(ShapeOverlayKind kind, const QString& slideId,
                                          ProjectEnvelope& envelope);
std::optional<QString> duplicateShapeOverlay(const QString& id, const QString& slideId,
                                             ProjectEnvelope& envelope);
void deleteShapeOverlay(const QString& id, const QString& slideId, ProjectEnvelope& envelope);

// The symbol name is trimmed (the provider's default when blank) and the frame made square in
// pixels about its centre before it is normalised.
void setIconOverlay(const IconOverlay& icon, const QString& iconId, const QString& slideId,
                    ProjectEnvelope& envelope);
std::optional<QString> appendIconOverlay(IconOverlayProvider provider, const QString& symbolName,
                                         const QString& slideId, ProjectEnvelope& envelope);
std::optional<QString> duplicateIconOverlay(const QString& id, const QString& slideId,
                                            ProjectEnvelope& envelope);
void deleteIconOverlay(const QString& id, const QString& slideId, ProjectEnvelope& envelope);

// Frame normalisation and the opacity clamp only.
void setMediaOverlay(const MediaOverlay& overlay, const QString& overlayId, const QString& slideId,
                     ProjectEnvelope& envelope);
// Needs the asset in the library; the default frame follows the asset's proportions.
std::optional<QString> appendMediaOverlay(const QString& assetId, MediaOverlayKind kind,
                                          const QString& slideId, ProjectEnvelope& envelope);
// Stores the asset (replacing one with its id) and places it. Without a kind, GIPHY stickers
// become stickers, other GIPHY items GIFs and everything else images.
std::optional<QString> addMediaOverlayAsset(const Asset& asset,
                                            std::optional<MediaOverlayKind> kind,
                                            const QString& slideId, ProjectEnvelope& envelope);
std::optional<QString> duplicateMediaOverlay(const QString& id, const QString& slideId,
                                             ProjectEnvelope& envelope);
void deleteMediaOverlay(const QString& id, const QString& slideId, ProjectEnvelope& envelope);

} // namespace ProjectMutations
