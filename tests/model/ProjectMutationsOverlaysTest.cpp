#include "model/ProjectMutationsOverlays.h"

#include <gtest/gtest.h>

#include "EditingFixtures.h"
#include "model/ProjectMutationsCanvas.h"
#include "model/ProjectMutationsText.h"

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

namespace {

// One kind's add, duplicate and delete, with the kind of the two objects lying in front of it.
struct LayerCase
{
    const char* name;
    CanvasObjectReferenceKind kind;
    std::optional<QString> (*append)(ProjectEnvelope&);
    std::optional<QString> (*duplicate)(const QString&, ProjectEnvelope&);
    void (*remove)(const QString&, ProjectEnvelope&);
    CanvasObjectReferenceKind frontKind;
};

using K = CanvasObjectReferenceKind;

const LayerCase kLayerCases[] = {
    {"shape", K::shapeOverlay,
     [](ProjectEnvelope& e) { return appendShapeOverlay(ShapeOverlayKind::circle, kSlide, e); },
     [](const QString& id, ProjectEnvelope& e) { return duplicateShapeOverlay(id, kSlide, e); },
     [](const QString& id, ProjectEnvelope& e) { deleteShapeOverlay(id, kSlide, e); },
     K::textBlock},
    {"icon", K::iconOverlay,
     [](ProjectEnvelope& e) {
         return appendIconOverlay(IconOverlayProvider::lucide, QStringLiteral("star"), kSlide, e);
     },
     [](const QString& id, ProjectEnvelope& e) { return duplicateIconOverlay(id, kSlide, e); },
     [](const QString& id, ProjectEnvelope& e) { deleteIconOverlay(id, kSlide, e); }, K::textBlock},
    {"media", K::mediaOverlay,
     [](ProjectEnvelope& e) {
         return appendMediaOverlay(QStringLiteral("photo"), MediaOverlayKind::image, kSlide, e);
     },
     [](const QString& id, ProjectEnvelope& e) { return duplicateMediaOverlay(id, kSlide, e); },
     [](const QString& id, ProjectEnvelope& e) { deleteMediaOverlay(id, kSlide, e); },
     K::textBlock},
    {"text", K::textBlock, [](ProjectEnvelope& e) { return appendTextBlock(kSlide, e); },
     [](const QString& id, ProjectEnvelope& e) { return duplicateTextBlock(id, kSlide, e); },
     [](const QString& id, ProjectEnvelope& e) { deleteTextBlock(id, kSlide, e); },
     K::richTextBlock},
    {"rich text", K::richTextBlock,
     [](ProjectEnvelope& e) { return appendRichTextBlock(kSlide, e); },
     [](const QString& id, ProjectEnvelope& e) { return duplicateRichTextBlock(id, kSlide, e); },
     [](const QString& id, ProjectEnvelope& e) { deleteRichTextBlock(id, kSlide, e); },
     K::textBlock},
};

// Three objects of the case's kind below two of its front kind, with the whole order stored as
// a file that was read back holds it.
ProjectEnvelope threeBelowTwo(const LayerCase& c)
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    Asset photo;
    photo.id = QStringLiteral("photo");
    envelope.state.project.assets.append(photo);
    for (int i = 0; i < 3; ++i)
        c.append(envelope);
    for (int i = 0; i < 2; ++i) {
        if (c.frontKind == K::textBlock)
            appendTextBlock(kSlide, envelope);
        else
            appendRichTextBlock(kSlide, envelope);
    }
    setCanvasObjectOrder(slideAt(envelope, 0).sanitizedCanvasObjectOrder(), kSlide, envelope);
    return envelope;
}

QList<CanvasObjectReferenceKind> kinds(const QList<CanvasObjectReference>& order)
{
    QList<CanvasObjectReferenceKind> result;
    for (const CanvasObjectReference& reference : order)
        result.append(reference.kind);
    return result;
}

} // namespace

// Ids are reused after the highest-numbered object of a kind is deleted; the new object must
// not take the deleted one's place behind the others.
TEST(ProjectMutationsOverlays, NewObjectsLieInFrontOfEveryOther)
{
    for (const LayerCase& c : kLayerCases) {
        SCOPED_TRACE(c.name);
        ProjectEnvelope envelope = threeBelowTwo(c);
        ASSERT_EQ(kinds(slideAt(envelope, 0).sanitizedCanvasObjectOrder()),
                  (QList<K>{c.kind, c.kind, c.kind, c.frontKind, c.frontKind}));
        const QString third = slideAt(envelope, 0).sanitizedCanvasObjectOrder().at(2).id;

        c.remove(third, envelope);
        const CanvasObjectReference deleted{c.kind, third};
        EXPECT_FALSE(slideAt(envelope, 0).canvasObjectOrder.contains(deleted));

        const std::optional<QString> added = c.append(envelope);
        ASSERT_EQ(added, third);
        EXPECT_EQ(slideAt(envelope, 0).sanitizedCanvasObjectOrder().constLast(), deleted);
        EXPECT_EQ(kinds(slideAt(envelope, 0).sanitizedCanvasObjectOrder()),
                  (QList<K>{c.kind, c.kind, c.frontKind, c.frontKind, c.kind}));

        // A copy taking a deleted id lands in front too, and a stale entry the file still
        // holds is no place to inherit.
        c.remove(third, envelope);
        slideAt(envelope, 0).canvasObjectOrder.prepend(deleted);
        const std::optional<QString> copy =
            c.duplicate(slideAt(envelope, 0).sanitizedCanvasObjectOrder().first().id, envelope);
        ASSERT_EQ(copy, third);
        EXPECT_EQ(slideAt(envelope, 0).sanitizedCanvasObjectOrder().constLast(), deleted);
        EXPECT_EQ(slideAt(envelope, 0).canvasObjectOrder.count(deleted), 1);
    }
}
