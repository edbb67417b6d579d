#pragma once

#include <QString>

#include "model/CanvasComponent.h"
#include "model/Project.h"
#include "model/Slide.h"

// Every place a project names a library asset, in one list, so that usage counts, credits and
// merges agree with the validator about what keeps an asset alive.
namespace AssetReferences {

// Calls `visit(assetId)` for each asset a slide shows: its image, its asset background, each
// collage cell with an asset, each media overlay and each image-filled shape with an asset.
// Repeats are visited each time.
template <typename Visit> void forEachInSlide(const Slide& slide, Visit&& visit)
{
    if (slide.assetId)
        visit(*slide.assetId);
    if (const std::optional<QString> background = slide.background.assetId())
        visit(*background);
    for (const CollageCell& cell : slide.cells) {
        if (cell.assetId)
            visit(*cell.assetId);
    }
    for (const MediaOverlay& overlay : slide.mediaOverlays)
        visit(overlay.assetId);
    for (const ShapeOverlay& shape : slide.shapeOverlays) {
        if (shape.fillMode == ShapeOverlayFillMode::image && shape.fillAssetId)
            visit(*shape.fillAssetId);
    }
}

// The same for the objects saved in the project's component library: media overlays and
// image-filled shapes.
template <typename Visit>
void forEachInComponents(const CanvasComponentLibrary& library, Visit&& visit)
{
    for (const CanvasComponent& component : library.components) {
        for (const CanvasComponentObject& object : component.objects) {
            if (const MediaOverlay* overlay = object.mediaOverlay()) {
                visit(overlay->assetId);
            } else if (const ShapeOverlay* shape = object.shapeOverlay()) {
                if (shape->fillMode == ShapeOverlayFillMode::image && shape->fillAssetId)
                    visit(*shape->fillAssetId);
            }
        }
    }
}

// Slides first, then the component library.
template <typename Visit> void forEachInProject(const Project& project, Visit&& visit)
{
    for (const Slide& slide : project.slides)
        forEachInSlide(slide, visit);
    forEachInComponents(project.componentLibrary, visit);
}

} // namespace AssetReferences
