#include "BrelvoMac/WorkspaceSidebarSelection.h"

#include <gtest/gtest.h>

#include "tests/app/AppTestSupport.h"

TEST(WorkspaceSidebarSelection, ReadsExactStorageStringsOnly)
{
    using Kind = WorkspaceSidebarSelection::Kind;
    struct Case
    {
        const char* storage;
        std::optional<Kind> kind;
        const char* slideId;
    };
    const Case cases[] = {
        {"project:overview", Kind::projectOverview, ""},
        {"library:assets", Kind::assets, ""},
        {"library:components", Kind::components, ""},
        {"library:icons", Kind::icons, ""},
        {"library:credits", Kind::credits, ""},
        {"library:giphy", Kind::giphy, ""},
        {"slide:s1", Kind::slide, "s1"},
        {"slide::x", Kind::slide, ":x"},
        {"slide:", std::nullopt, ""},
        {"library:Icons", std::nullopt, ""},
        {"Project:overview", std::nullopt, ""},
        {"", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storage);
        const auto selection = WorkspaceSidebarSelection::fromStorageValue(c.storage);
        ASSERT_EQ(selection.has_value(), c.kind.has_value());
        if (!selection)
            continue;
        EXPECT_EQ(selection->kind(), *c.kind);
        EXPECT_EQ(selection->slideId(), QString::fromUtf8(c.slideId));
        EXPECT_EQ(selection->storageValue(), QString::fromUtf8(c.storage));
        EXPECT_EQ(selection->id(), QString::fromUtf8(c.storage));
    }
}

TEST(WorkspaceSidebarSelection, SlideDestinationIsValidOnlyWhileItsSlideExists)
{
    const Project project = envelopeWithSlides(2).state.project;
    EXPECT_TRUE(WorkspaceSidebarSelection::slide("slide-2").isValid(project));
    EXPECT_FALSE(WorkspaceSidebarSelection::slide("slide-9").isValid(project));
    EXPECT_TRUE(WorkspaceSidebarSelection::icons().isValid(Project{}));
    EXPECT_NE(WorkspaceSidebarSelection::slide("s1"), WorkspaceSidebarSelection::slide("s2"));
}
