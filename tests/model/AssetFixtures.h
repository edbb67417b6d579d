/*
 * Builds minimal assets, and the overlays, shapes and cells that refer to them, for tests that
 * need a project with known ids. The video, GIPHY and stock builders all start from image() and
 * then change or add fields, so they share its id, path and hash handling. References are tied to
 * assets by id text alone, and nothing here checks that the id exists in a project. No file is
 * created or read either: a test that needs bytes must supply them under the managed path.
 */
#pragma once

#include <QString>

#include <optional>

#include "model/Asset.h"
#include "model/CollageCell.h"
#include "model/MediaOverlay.h"
#include "model/Project.h"
#include "model/ProjectMutationsAssets.h"
#include "model/ShapeOverlay.h"

// Small assets and references for the asset operation tests.
namespace AssetFixtures {

// Without a path the file is named after the id: "held" becomes Assets/originals/held.png. Tests
// that fill a file map rely on this to find the key.
inline Asset image(const char* id, std::optional<QString> hash = std::nullopt,
                   const char* path = nullptr)
{
    const QString managedPath =
        path ? QString::fromUtf8(path)
             : QStringLiteral("Assets/originals/") + QString::fromUtf8(id) + QStringLiteral(".png");
    return Asset::make(QString::fromUtf8(id), AssetSource::managedFile(managedPath),
                       MediaType::image, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                       std::nullopt, std::nullopt, std::nullopt, std::move(hash));
}

inline Asset video(const char* id, std::optional<QString> hash = std::nullopt)
{
    // Only the media type changes, so a video still has a path ending in .png.
    Asset asset = image(id, std::move(hash));
    asset.mediaType = MediaType::video;
    return asset;
}

inline Asset giphy(const char* id, const char* giphyId,
                   GiphyContentType type = GiphyContentType::gif,
                   std::optional<QString> hash = std::nullopt)
{
    Asset asset = image(id, std::move(hash));
    GiphyAssetMetadata metadata;
    metadata.giphyId = QString::fromUtf8(giphyId);
    metadata.contentType = type;
    metadata.giphyURL = QStringLiteral("https://giphy.example/") + metadata.giphyId;
    metadata.attributionLabel = QStringLiteral("Powered by GIPHY");
    asset.giphyMetadata = metadata;
    return asset;
}

inline Asset stock(const char* id, StockProvider provider, const char* photoId)
{
    // No hash is passed on, so a stock asset starts without a recorded one.
    Asset asset = image(id);
    StockPhotoMetadata metadata;
    metadata.provider = provider;
    metadata.providerPhotoId = QString::fromUtf8(photoId);
    metadata.authorName = QStringLiteral("Ann");
    asset.providerMetadata = metadata;
    return asset;
}

inline MediaOverlay overlayOf(const char* assetId, const char* id = "media-1")
{
    MediaOverlay overlay;
    overlay.id = QString::fromUtf8(id);
    overlay.assetId = QString::fromUtf8(assetId);
    overlay.frame = UnitRect{0.1, 0.1, 0.3, 0.3};
    return overlay;
}

// The fill asset id is set whatever the mode, so a shape can name an asset while its mode is not
// image.
inline ShapeOverlay shapeFilledWith(const char* assetId, const char* id = "shape-1",
                                    ShapeOverlayFillMode mode = ShapeOverlayFillMode::image)
{
    ShapeOverlay shape;
    shape.id = QString::fromUtf8(id);
    shape.fillMode = mode;
    shape.fillAssetId = QString::fromUtf8(assetId);
    return shape;
}

inline CollageCell cellWith(const char* assetId, const char* id = "cell-1")
{
    CollageCell cell;
    cell.id = QString::fromUtf8(id);
    cell.frame = UnitRect{0, 0, 0.5, 1};
    // A null pointer leaves the cell without an assigned asset, while "" would still assign an
    // empty id.
    if (assetId)
        cell.assetId = QString::fromUtf8(assetId);
    return cell;
}

// Every recorded hash taken as checked against its file, for tests of what folds by content.
inline ProjectMutations::AssetContentHashes recordedHashes(const Project& project)
{
    ProjectMutations::AssetContentHashes held;
    for (const Asset& asset : project.assets) {
        // Assets that record no hash get no entry, rather than an empty one that others could
        // match.
        if (asset.contentHash)
            held.insert(asset.id, *asset.contentHash);
    }
    return held;
}

} // namespace AssetFixtures
