#include "model/ProjectMutationsGroups.h"

#include <gtest/gtest.h>

#include "EditingFixtures.h"
#include "model/ProjectMutationsCanvas.h"
#include "model/ProjectMutationsOverlays.h"
#include "model/ProjectMutationsText.h"

using namespace ProjectMutations;
using Kind = CanvasObjectReferenceKind;

namespace {

const QString kSlide = QStringLiteral("slide-1");

// text-1, text-2, shape-1, icon-1 on one slide.
ProjectEnvelope envelopeWithFourObjects()
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    appendTextBlock(kSlide, envelope);
    appendTextBlock(kSlide, envelope);
    appendShapeOverlay(ShapeOverlayKind::rectangle, kSlide, envelope);
    appendIconOverlay(IconOverlayProvider::lucide, QStringLiteral("star"), kSlide, envelope);
    return envelope;
}

CanvasObjectGroup group(const char* id, QList<CanvasObjectReference> members)
{
    return CanvasObjectGroup{QString::fromUtf8(id), QString::fromUtf8(id), std::move(members)};
}

QStringList groupIds(const ProjectEnvelope& envelope)
{
    QStringList ids;
    for (const CanvasObjectGroup& g : envelope.state.project.slides.at(0).objectGroups)
        ids.append(g.id);
    return ids;
}

} // namespace

TEST(ProjectMutationsGroups, PruningKeepsDistinctExistingMembersAndDropsSmallGroups)
{
    ProjectEnvelope envelope = envelopeWithFourObjects();
    const auto t1 = ref(Kind::textBlock, "text-1");
    const auto t2 = ref(Kind::textBlock, "text-2");
    const auto gone = ref(Kind::mediaOverlay, "gone");
    slideAt(envelope, 0).objectGroups = {
        group("one-left", {t1, gone}), group("twice", {t1, t1, t2}),
        group("same-id-other-kind", {t1, ref(Kind::shapeOverlay, "text-1")})};
    pruneObjectGroups(kSlide, envelope);
    const QList<CanvasObjectGroup>& groups = slideAt(envelope, 0).objectGroups;
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups.at(0).id, QStringLiteral("twice"));
    EXPECT_EQ(groups.at(0).members, (QList<CanvasObjectReference>{t1, t2}));
}

TEST(ProjectMutationsGroups, DeletingAGroupWithMembersCascadesToOtherGroups)
{
    ProjectEnvelope envelope = envelopeWithFourObjects();
    const auto t1 = ref(Kind::textBlock, "text-1");
    const auto t2 = ref(Kind::textBlock, "text-2");
    const auto s1 = ref(Kind::shapeOverlay, "shape-1");
    const auto i1 = ref(Kind::iconOverlay, "icon-1");
    slideAt(envelope, 0).objectGroups = {
        group("doomed", {i1, t1, ref(Kind::mediaOverlay, "gone")}),
        group("shares-two", {i1, t1, s1}), // drops to one member
        group("untouched", {t2, s1}),
    };
    EXPECT_TRUE(deleteObjectGroupAndMembers(QStringLiteral("doomed"), kSlide, envelope));
    const Slide& slide = slideAt(envelope, 0);
    EXPECT_EQ(groupIds(envelope), QStringList{"untouched"});
    EXPECT_TRUE(slide.iconOverlays.isEmpty());
    ASSERT_EQ(slide.textBlocks.size(), 1);
    EXPECT_EQ(slide.textBlocks.at(0).zIndex, 0);
    EXPECT_TRUE(envelope.state.project.publicationCredits.isEmpty());
    EXPECT_FALSE(deleteObjectGroupAndMembers(QStringLiteral("doomed"), kSlide, envelope));

    // Deleting one member of a two-member group removes that group too.
    deleteShapeOverlay(QStringLiteral("shape-1"), kSlide, envelope);
    EXPECT_TRUE(groupIds(envelope).isEmpty());
}

TEST(ProjectMutationsGroups, CreateRenameAndDefaultNames)
{
    ProjectEnvelope envelope = envelopeWithFourObjects();
    const auto t1 = ref(Kind::textBlock, "text-1");
    const auto t2 = ref(Kind::textBlock, "text-2");
    const ProjectEnvelope before = envelope;
    EXPECT_EQ(createObjectGroup(QString(), {t1, t1}, kSlide, envelope), std::nullopt);
    EXPECT_EQ(createObjectGroup(QString(), {t1, ref(Kind::iconOverlay, "x")}, kSlide, envelope),
              std::nullopt);
    EXPECT_EQ(envelope, before);

    EXPECT_EQ(createObjectGroup(QStringLiteral(" \n "), {t1, t2, t1}, kSlide, envelope),
              QStringLiteral("group-1"));
    const CanvasObjectGroup& created = slideAt(envelope, 0).objectGroups.at(0);
    EXPECT_EQ(created.name, QStringLiteral("Group 1"));
    EXPECT_EQ(created.members, (QList<CanvasObjectReference>{t1, t2}));
    // The same members in any order are that group already, not a second one.
    EXPECT_EQ(createObjectGroup(QStringLiteral("Again"), {t2, t1}, kSlide, envelope), std::nullopt);
    createObjectGroup(QStringLiteral("  Logo "), {t1, t2, ref(Kind::shapeOverlay, "shape-1")},
                      kSlide, envelope);
    ASSERT_EQ(slideAt(envelope, 0).objectGroups.size(), 2);
    EXPECT_EQ(slideAt(envelope, 0).objectGroups.at(1).name, QStringLiteral("Logo"));

    renameObjectGroup(QStringLiteral("group-1"), QStringLiteral("  "), kSlide, envelope);
    EXPECT_EQ(slideAt(envelope, 0).objectGroups.at(0).name, QStringLiteral("Group 1"));
    renameObjectGroup(QStringLiteral("group-1"), QStringLiteral("Logo"), kSlide, envelope);
    EXPECT_EQ(slideAt(envelope, 0).objectGroups.at(0).name, QStringLiteral("Logo"));

    Slide named;
    named.objectGroups = {CanvasObjectGroup{"a", "Group 2", {}},
                          CanvasObjectGroup{"b", " Group 3 ", {}}};
    EXPECT_EQ(defaultObjectGroupName(named), QStringLiteral("Group 4"));
    named.objectGroups[1].name = QStringLiteral("group 3");
    EXPECT_EQ(defaultObjectGroupName(named), QStringLiteral("Group 3"));

    removeObjectGroup(QStringLiteral("group-1"), kSlide, envelope);
    EXPECT_EQ(groupIds(envelope), QStringList{"group-2"});
    EXPECT_EQ(slideAt(envelope, 0).textBlocks.size(), 2);
}

TEST(ProjectMutationsGroups, LockAndDuplicate)
{
    ProjectEnvelope envelope = envelopeWithFourObjects();
    const auto t1 = ref(Kind::textBlock, "text-1");
    const auto s1 = ref(Kind::shapeOverlay, "shape-1");
    createObjectGroup(QString(), {t1, s1}, kSlide, envelope);
    createObjectGroup(QString(), {}, kSlide, envelope);

    slideAt(envelope, 0).shapeOverlays[0].isLocked = true;
    EXPECT_TRUE(setObjectGroupMembersLocked(QStringLiteral("group-1"), true, kSlide, envelope));
    EXPECT_TRUE(slideAt(envelope, 0).textBlocks.at(0).isLocked);
    const ProjectEnvelope locked = envelope;
    EXPECT_FALSE(setObjectGroupMembersLocked(QStringLiteral("group-1"), true, kSlide, envelope));
    EXPECT_EQ(envelope, locked);

    const auto result = duplicateObjectGroup(QStringLiteral("group-1"), kSlide, envelope);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->groupId, QStringLiteral("group-2"));
    EXPECT_EQ(result->members, (QList<CanvasObjectReference>{ref(Kind::textBlock, "text-3"),
                                                             ref(Kind::shapeOverlay, "shape-2")}));
    EXPECT_EQ(slideAt(envelope, 0).objectGroups.at(1).name, QStringLiteral("Group 1 Copy"));

    // A group with one member left is stale: lock and duplicate prune it and report failure.
    deleteTextBlock(QStringLiteral("text-3"), kSlide, envelope);
    slideAt(envelope, 0).objectGroups.append(group("stale", {s1, ref(Kind::textBlock, "x")}));
    EXPECT_EQ(duplicateObjectGroup(QStringLiteral("stale"), kSlide, envelope), std::nullopt);
    EXPECT_EQ(groupIds(envelope), QStringList{"group-1"});
}
