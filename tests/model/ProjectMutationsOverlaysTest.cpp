#include "model/ProjectMutationsOverlays.h"

#include <gtest/gtest.h>

#include "EditingFixtures.h"

using namespace ProjectMutations;

namespace {

const QString kSlide = QStringLiteral("slide-1");

QStringList creditIds(const ProjectEnvelope& envelope)
{
    QStringList ids;
    for (const PublicationCredit& credit : envelope.state.project.publicationCredits)
        ids.append(credit.id);
    return ids;
}

} // namespace

TEST(ProjectMutationsOverlays, ShapeDefaultsAndClamps)
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    ASSERT_EQ(appendShapeOverlay(ShapeOverlayKind::circle, kSlide, envelope),
              QStringLiteral("shape-1"));
    ShapeOverlay shape = slideAt(envelope, 0).shapeOverlays.at(0);
    EXPECT_EQ(shape.frame, defaultFrame(ShapeOverlayKind::circle));
    EXPECT_EQ(shape.fillColorHex, QStringLiteral("#FFB000"));
    EXPECT_EQ(shape.cornerRadius, 0.12);
    EXPECT_FALSE(shape.shadow.isDrawn());

    shape.strokeWidth = 0.2;
    shape.cornerRadius = 0.9;
    shape.fillCrop = CropSettings{-1, 2, 10};
    shape.shadow.blur = 1;
    shape.shadow.offsetX = -1;
    shape.shadow.offsetY = 1;
    shape.blurRadius = 50;
    setShapeOverlay(shape, QStringLiteral("shape-1"), kSlide, envelope);
    const ShapeOverlay& stored = slideAt(envelope, 0).shapeOverlays.at(0);
    EXPECT_EQ(stored.strokeWidth, 0.08);
    EXPECT_EQ(stored.cornerRadius, 0.5);
    EXPECT_EQ(stored.fillCrop, (CropSettings{0, 1, 4}));
    EXPECT_EQ(stored.shadow.blur, 0.12);
    EXPECT_EQ(stored.shadow.offsetX, -0.25);
    EXPECT_EQ(stored.shadow.offsetY, 0.25);
    EXPECT_EQ(stored.blurRadius, 50);
}

TEST(ProjectMutationsOverlays, IconsKeepTheCreditsCurrent)
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    appendIconOverlay(IconOverlayProvider::lucide, QStringLiteral(" star "), kSlide, envelope);
    appendIconOverlay(IconOverlayProvider::lucide, QStringLiteral("star"), kSlide, envelope);
    appendIconOverlay(IconOverlayProvider::heroicons, QStringLiteral(" \n"), kSlide, envelope);
    const Slide& slide = slideAt(envelope, 0);
    EXPECT_EQ(slide.iconOverlays.at(0).symbolName, QStringLiteral("star"));
    EXPECT_EQ(slide.iconOverlays.at(2).symbolName, QStringLiteral("outline/arrow-right"));
    EXPECT_EQ(slide.iconOverlays.at(0).frame, (UnitRect{0.38, 0.404, 0.24, 0.192}));
    EXPECT_EQ(creditIds(envelope),
              (QStringList{"icon-lucide-star", "icon-heroicons-outline/arrow-right"}));

    deleteIconOverlay(QStringLiteral("icon-3"), kSlide, envelope);
    EXPECT_EQ(creditIds(envelope), QStringList{"icon-lucide-star"});
    deleteIconOverlay(QStringLiteral("icon-1"), kSlide, envelope);
    EXPECT_EQ(creditIds(envelope), QStringList{"icon-lucide-star"}); // icon-2 still uses it

    // A wide frame becomes square in pixels about its centre before normalisation.
    IconOverlay icon = slideAt(envelope, 0).iconOverlays.at(0);
    icon.frame = UnitRect{0.25, 0.45, 0.5, 0.1};
    icon.symbolName = QStringLiteral("moon");
    setIconOverlay(icon, icon.id, kSlide, envelope);
    const UnitRect frame = slideAt(envelope, 0).iconOverlays.at(0).frame;
    EXPECT_DOUBLE_EQ(frame.width, 0.5);
    EXPECT_DOUBLE_EQ(frame.height, 0.4);
    EXPECT_DOUBLE_EQ(frame.y, 0.3);
    EXPECT_EQ(creditIds(envelope), QStringList{"icon-lucide-moon"});
}

TEST(ProjectMutationsOverlays, MediaOverlaysNeedTheirAsset)
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    const ProjectEnvelope before = envelope;
    EXPECT_EQ(appendMediaOverlay(QStringLiteral("none"), MediaOverlayKind::image, kSlide, envelope),
              std::nullopt);
    Asset photo;
    photo.id = QStringLiteral("photo");
    EXPECT_EQ(addMediaOverlayAsset(photo, std::nullopt, QStringLiteral("nothing"), envelope),
              std::nullopt);
    EXPECT_EQ(envelope, before);

    Asset sticker;
    sticker.id = QStringLiteral("sticker");
    sticker.giphyMetadata = GiphyAssetMetadata{};
    sticker.giphyMetadata->giphyId = QStringLiteral("g1");
    sticker.giphyMetadata->contentType = GiphyContentType::sticker;
    Asset gif = sticker;
    gif.id = QStringLiteral("gif");
    gif.giphyMetadata->contentType = GiphyContentType::gif;
    addMediaOverlayAsset(photo, std::nullopt, kSlide, envelope);
    addMediaOverlayAsset(sticker, std::nullopt, kSlide, envelope);
    addMediaOverlayAsset(gif, std::nullopt, kSlide, envelope);
    photo.filename = QStringLiteral("replaced.jpg");
    addMediaOverlayAsset(photo, MediaOverlayKind::sticker, kSlide, envelope);

    const QList<MediaOverlay>& overlays = slideAt(envelope, 0).mediaOverlays;
    ASSERT_EQ(overlays.size(), 4);
    EXPECT_EQ(overlays.at(0).kind, MediaOverlayKind::image);
    EXPECT_EQ(overlays.at(0).frame, (UnitRect{0.3, 0.38, 0.4, 0.24}));
    EXPECT_EQ(overlays.at(1).kind, MediaOverlayKind::sticker);
    EXPECT_EQ(overlays.at(2).kind, MediaOverlayKind::gif);
    EXPECT_EQ(overlays.at(3).kind, MediaOverlayKind::sticker);
    EXPECT_EQ(overlays.at(3).id, QStringLiteral("media-4"));
    ASSERT_EQ(envelope.state.project.assets.size(), 3);
    EXPECT_EQ(envelope.state.project.assets.at(0).filename, QStringLiteral("replaced.jpg"));
    EXPECT_EQ(creditIds(envelope), (QStringList{"giphy-g1"}));
}
