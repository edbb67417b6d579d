#include "BrelvoMac/WorkspaceWindowState.h"

#include <gtest/gtest.h>

#include "tests/app/AppTestSupport.h"

namespace {

// Two slides; slide-1 holds text blocks t1 and t2 and a collage cell c1, slide-2 is empty.
class WorkspaceWindowStateTest : public ::testing::Test
{
protected:
    WorkspaceWindowStateTest()
        : envelope(envelopeWithSlides(2))
        , state([this]() -> const ProjectEnvelope& { return envelope; })
    {
        Slide& slide = envelope.state.project.slides[0];
        for (const char* id : {"t1", "t2"}) {
            TextBlock block;
            block.id = QString::fromUtf8(id);
            block.text = QStringLiteral("Text");
            slide.textBlocks.append(block);
        }
        CollageCell cell;
        cell.id = QStringLiteral("c1");
        slide.cells.append(cell);
    }

    static CanvasSelection text(const char* id, const char* slide = "slide-1")
    {
        return CanvasSelection::object(CanvasObjectReferenceKind::textBlock,
                                       QString::fromUtf8(slide), QString::fromUtf8(id));
    }

    ProjectEnvelope envelope;
    WorkspaceWindowState state;
};

} // namespace

TEST_F(WorkspaceWindowStateTest, SelectedSlideFallsBackFromStoredToProjectToFirst)
{
    struct Case
    {
        std::optional<QString> stored;
        std::optional<QString> projectSelection;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {QStringLiteral("slide-2"), QStringLiteral("slide-1"), QStringLiteral("slide-2")},
        {QStringLiteral("gone"), QStringLiteral("slide-2"), QStringLiteral("slide-2")},
        {QStringLiteral("gone"), QStringLiteral("gone"), QStringLiteral("slide-1")},
        {std::nullopt, std::nullopt, QStringLiteral("slide-1")},
    };
    for (const Case& c : cases) {
        state.selectedSlideId = c.stored;
        envelope.state.selectedSlideId = c.projectSelection;
        EXPECT_EQ(state.resolvedSelectedSlideId(), c.expected);
    }
    envelope.state.project.slides.clear();
    EXPECT_FALSE(state.resolvedSelectedSlideId().has_value());
    EXPECT_EQ(state.resolvedSidebarSelection(), WorkspaceSidebarSelection::projectOverview());
}

TEST_F(WorkspaceWindowStateTest, SidebarKeepsValidDestinationsAndFallsBackForDeletedSlides)
{
    state.sidebarSelectionRawValue = QStringLiteral("library:icons");
    EXPECT_EQ(state.resolvedSidebarSelection(), WorkspaceSidebarSelection::icons());
    state.sidebarSelectionRawValue = QStringLiteral("slide:gone");
    EXPECT_FALSE(state.storedSidebarSelectionIsValid());
    EXPECT_EQ(state.resolvedSidebarSelection(), WorkspaceSidebarSelection::slide("slide-1"));

    state.setSidebarSelection(WorkspaceSidebarSelection::slide("slide-2"));
    EXPECT_EQ(state.selectedSlideId, QStringLiteral("slide-2"));
    EXPECT_EQ(state.storedSidebarSelectedSlideId(), QStringLiteral("slide-2"));
}

TEST_F(WorkspaceWindowStateTest, SelectionWritersKeepPrimaryAndSetInStep)
{
    state.setSelectedTextBlockId(QStringLiteral("t1"));
    EXPECT_EQ(state.activeObjectSelectionSet(), QList<CanvasSelection>{text("t1")});
    ASSERT_TRUE(state.selectedTextBlock().has_value());

    // A second member keeps the first one primary; clearing it promotes the other.
    state.setCanvasObjectSelectionSet({text("t1"), text("t2")});
    EXPECT_EQ(state.canvasSelection(), text("t1"));
    state.setSelectedTextBlockId(std::nullopt);
    EXPECT_EQ(state.canvasSelection(), text("t2"));
    EXPECT_EQ(state.activeObjectSelectionSet(), QList<CanvasSelection>{text("t2")});
    state.setSelectedTextBlockId(std::nullopt);
    EXPECT_TRUE(state.canvasSelection().isNone());
    EXPECT_TRUE(state.activeObjectSelectionSet().isEmpty());

    // A cell stays selected through an empty set and never joins it.
    state.setSelectedCellId(QStringLiteral("c1"));
    state.setCanvasObjectSelectionSet({});
    EXPECT_EQ(state.canvasSelection().kind, CanvasSelection::Kind::collageCell);
    EXPECT_FALSE(state.canEditSelectedObject());
    EXPECT_EQ(state.selectedGeometryObjectCount(), 0);
}

TEST_F(WorkspaceWindowStateTest, StaleSelectionsReadAsNothing)
{
    state.canvasSelectionRawValue = text("t1", "gone").storageValue();
    EXPECT_TRUE(state.canvasSelection().isNone());

    // An existing slide with a deleted object: the selection stands, the object does not.
    state.canvasSelectionRawValue = text("deleted").storageValue();
    EXPECT_EQ(state.canvasSelection(), text("deleted"));
    EXPECT_FALSE(state.selectedTextBlock().has_value());
    EXPECT_TRUE(state.activeObjectSelectionSet().isEmpty());
}

TEST_F(WorkspaceWindowStateTest, SelectingASlideKeepsOnlyItsOwnSelection)
{
    state.setSelectedTextBlockId(QStringLiteral("t1"));
    state.selectSlide(QStringLiteral("slide-1"));
    EXPECT_EQ(state.canvasSelection(), text("t1"));
    EXPECT_EQ(state.sidebarSelectionRawValue, QStringLiteral("slide:slide-1"));

    state.selectSlide(QStringLiteral("slide-2"));
    EXPECT_TRUE(state.canvasSelection().isNone());
    EXPECT_FALSE(state.canvasObjectSelectionSetRawValue.has_value());

    state.selectSlide(std::nullopt);
    EXPECT_EQ(state.sidebarSelectionRawValue, QStringLiteral("project:overview"));
    EXPECT_EQ(state.selectedSlideId, QStringLiteral("slide-2"));
}

TEST_F(WorkspaceWindowStateTest, GroupIsSelectedOnlyInItsMemberOrder)
{
    Slide& slide = envelope.state.project.slides[0];
    slide.objectGroups.append(
        CanvasObjectGroup{QStringLiteral("g1"),
                          QStringLiteral("Group 1"),
                          {{CanvasObjectReferenceKind::textBlock, QStringLiteral("t1")},
                           {CanvasObjectReferenceKind::textBlock, QStringLiteral("t2")}}});
    slide.textBlocks[0].isLocked = true;

    state.setCanvasObjectSelectionSet({text("t1"), text("t2")});
    ASSERT_TRUE(state.selectedObjectGroup(slide).has_value());
    EXPECT_FALSE(state.selectedObjectGroupMembersAreLocked());
    state.setCanvasObjectSelectionSet({text("t2"), text("t1")});
    EXPECT_FALSE(state.selectedObjectGroup(slide).has_value());

    EXPECT_EQ(state.objectFloatingPanelMode(), ObjectFloatingPanelMode::objects);
    state.objectFloatingPanelModeRawValue = QStringLiteral("nonsense");
    EXPECT_EQ(state.objectFloatingPanelMode(), ObjectFloatingPanelMode::objects);
}
