#pragma once

#include <QByteArray>

#include <memory>

#include "model/Project.h"
#include "rendering/ManagedAssetImageResolver.h"

// The reference slide of the render and canvas benchmarks: 1080x1350, a photo (with a look when
// asked), six text blocks, four shapes and two sticker overlays.
namespace ReferenceSlideFixture {

QByteArray photoJpeg(int seed);
QByteArray stickerPng(int seed);
Asset managedAsset(const QString& id, const QString& path);
Slide benchmarkSlide(int index, bool withLook);
// The reference slide's parts: its look (a filter with vignette and grain), its four shapes
// (rounded rectangle, circle, star, heart) along its foot, and its two stickers "media-<i>"
// showing "sticker-<i>", side by side from x.
ImageLook referenceLook();
QList<ShapeOverlay> referenceShapes();
QList<MediaOverlay> referenceStickers(double x);

struct Fixture
{
    Project project;
    ManagedFileMap files; // the photos and stickers, by managed path
    std::shared_ptr<ManagedAssetImageResolver> resolver;
};

// A project of that many reference slides with their managed photos and stickers.
Fixture makeFixture(int slides, bool withLook);

} // namespace ReferenceSlideFixture
