#include "model/CanvasObjectKinds.h"

#include <functional>
#include <gtest/gtest.h>

#include "AssetFixtures.h"
#include "EditingFixtures.h"
#include "model/CanvasObjectLookup.h"
#include "model/ProjectMutations.h"

using Kind = CanvasObjectReferenceKind;

namespace {

const QString kSlide = QStringLiteral("slide-1");

struct KindCase
{
    Kind kind;
    std::function<std::optional<QString>(ProjectEnvelope&)> append;
};

const KindCase kKinds[] = {
    {Kind::textBlock,
     [](ProjectEnvelope& e) { return ProjectMutations::appendTextBlock(kSlide, e); }},
    {Kind::richTextBlock,
     [](ProjectEnvelope& e) { return ProjectMutations::appendRichTextBlock(kSlide, e); }},
    {Kind::shapeOverlay,
     [](ProjectEnvelope& e) {
         return ProjectMutations::appendShapeOverlay(ShapeOverlayKind::star, kSlide, e);
     }},
    {Kind::mediaOverlay,
     [](ProjectEnvelope& e) {
         return ProjectMutations::appendMediaOverlay("asset-1", MediaOverlayKind::image, kSlide, e);
     }},
    {Kind::iconOverlay,
     [](ProjectEnvelope& e) {
         return ProjectMutations::appendIconOverlay(IconOverlayProvider::lucide, "star", kSlide, e);
     }},
};

ProjectEnvelope envelopeWithAsset()
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    envelope.state.project.assets.append(AssetFixtures::image("asset-1"));
    return envelope;
}

// The kind's object with the id: its frame and zIndex, read through the kind table.
std::optional<std::pair<UnitRect, qint64>> placement(const ProjectEnvelope& envelope, Kind kind,
                                                     const QString& id)
{
    const Slide& slide = envelope.state.project.slides.first();
    return visitCanvasObjectKind(kind, [&](auto row) -> std::optional<std::pair<UnitRect, qint64>> {
        if (const auto* object = decltype(row)::find(slide, id))
            return std::pair{object->frame, object->zIndex};
        return std::nullopt;
    });
}

} // namespace

TEST(CanvasObjectKinds, RowsAgreeWithTheEnumerationsTheyJoin)
{
    const QList<Kind> kinds = allCanvasObjectReferenceKinds();
    ASSERT_EQ(kinds.size(), qsizetype(std::tuple_size_v<CanvasObjectKindRows>));
    for (const Kind kind : kinds) {
        SCOPED_TRACE(rawValue(kind).toStdString());
        const CanvasObjectKindInfo& info = canvasObjectKindInfo(kind);
        EXPECT_EQ(info.kind, kind);
        EXPECT_EQ(canvasObjectKind(info.selectionKind), kind);
        EXPECT_EQ(rawValue(info.selectionKind), rawValue(kind));
        EXPECT_EQ(CanvasSelection::object(kind, kSlide, "x").objectKind(), kind);
        EXPECT_EQ(visitCanvasObjectKind(kind, [](auto row) { return row.kind; }), kind);
    }
    EXPECT_EQ(canvasObjectKind(CanvasSelection::Kind::none), std::nullopt);
    EXPECT_EQ(canvasObjectKind(CanvasSelection::Kind::collageCell), std::nullopt);
}

// Add, duplicate, move within the kind and delete run the same rules for every kind.
TEST(CanvasObjectKinds, EveryKindTakesTheSharedOperations)
{
    for (const KindCase& c : kKinds) {
        const QString prefix = QString::fromLatin1(canvasObjectKindInfo(c.kind).idPrefix);
        SCOPED_TRACE(prefix.toStdString());
        ProjectEnvelope envelope = envelopeWithAsset();
        const std::optional<QString> first = c.append(envelope);
        ASSERT_EQ(first, prefix + u'1');
        const CanvasObjectReference original{c.kind, *first};
        EXPECT_EQ(slideAt(envelope, 0).canvasObjectOrder.last(), original);

        const std::optional<QString> copy =
            ProjectMutations::duplicateObject(original, kSlide, envelope);
        ASSERT_EQ(copy, prefix + u'2');
        const CanvasObjectReference duplicate{c.kind, *copy};
        EXPECT_EQ(slideAt(envelope, 0).canvasObjectOrder.last(), duplicate);
        const UnitRect frame = placement(envelope, c.kind, *first)->first;
        const auto [copyFrame, copyZ] = *placement(envelope, c.kind, *copy);
        EXPECT_NEAR(copyFrame.x, std::min(frame.x + 0.035, 1 - frame.width), 1e-9);
        EXPECT_EQ(copyZ, 1);

        ProjectMutations::moveObjectWithinKind(duplicate, kSlide, MediaOverlayLayerMove::back,
                                               envelope);
        EXPECT_EQ(placement(envelope, c.kind, *copy)->second, 0);
        EXPECT_EQ(placement(envelope, c.kind, *first)->second, 1);

        ProjectMutations::deleteObject(original, kSlide, envelope);
        EXPECT_FALSE(placement(envelope, c.kind, *first));
        EXPECT_EQ(slideAt(envelope, 0).canvasObjectOrder, QList<CanvasObjectReference>{duplicate});

        // A missing slide or object changes nothing.
        const ProjectEnvelope before = envelope;
        EXPECT_EQ(ProjectMutations::duplicateObject(original, kSlide, envelope), std::nullopt);
        EXPECT_EQ(ProjectMutations::duplicateObject(duplicate, "nowhere", envelope), std::nullopt);
        ProjectMutations::deleteObject(duplicate, "nowhere", envelope);
        EXPECT_EQ(envelope, before);
    }
}

// Setting runs the kind's own clamps; icons alone bring their credits along.
TEST(CanvasObjectKinds, SetStoresTheKindsFormAndOnlyIconsRecomputeCredits)
{
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(rawValue(c.kind).toStdString());
        ProjectEnvelope envelope = envelopeWithAsset();
        const QString id = *c.append(envelope);
        envelope.state.project.publicationCredits.clear();
        const Slide& slide = slideAt(envelope, 0);
        std::optional<CanvasComponentObject> object =
            CanvasObjectLookup(slide).componentObject({c.kind, id});
        ASSERT_TRUE(object);
        std::visit(
            [&](auto payload) {
                payload.opacity = 3;
                payload.frame.width = 7;
                ProjectMutations::setObject(CanvasComponentObject(payload), id, kSlide, envelope);
            },
            object->payload());
        visitCanvasObjectKind(c.kind, [&](auto row) {
            const auto* stored = decltype(row)::find(slideAt(envelope, 0), id);
            ASSERT_TRUE(stored);
            EXPECT_EQ(stored->opacity, 1);
            EXPECT_LE(stored->frame.width, 1);
        });
        EXPECT_EQ(envelope.state.project.publicationCredits.isEmpty(),
                  !canvasObjectKindInfo(c.kind).carriesCredits);
    }
}
