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

struct Fixture
{
    Project project;
    ManagedFileMap files; // the photos and stickers, by managed path
    std::shared_ptr<ManagedAssetImageResolver> resolver;
};

// A project of that many reference slides with their managed photos and stickers.
Fixture makeFixture(int slides, bool withLook);

} // namespace ReferenceSlideFixture
