/*
 * Drives the asset and icon library pages inside a real document window. Choosing a sidebar
 * selection brings up a page, an action on that page edits the window's document, and the test
 * then reads the project, the selection state and the sidebar to see that they agree.
 */
#include <QListWidget>

#include <gtest/gtest.h>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/Sidebar/AssetsDestinationView.h"
#include "BrelvoMac/Sidebar/IconLibraryGridView.h"
#include "BrelvoMac/Sidebar/IconsDestinationView.h"
#include "BrelvoMac/Sidebar/ProjectSidebarView.h"
#include "BrelvoMac/WorkspaceContentView.h"
#include "tests/app/AppTestSupport.h"

namespace {

// Moves a document built from the envelope into the window and hands the window to the caller,
// whose pointer destroys it at the end of the test.
std::unique_ptr<NativeWorkspaceView> windowFor(const ProjectEnvelope& envelope)
{
    ProjectDocumentContents contents;
    contents.envelope = envelope;
    auto document = std::make_unique<CarouselProjectDocument>(contents, QString(), false);
    auto window = std::make_unique<NativeWorkspaceView>(std::move(document));
    window->setInteractive(false);
    window->show();
    return window;
}

TEST(WorkspaceLibraryPages, TheWindowShowsTheLibrariesAndTakesTheirSelection)
{
    auto window = windowFor(envelopeWithSlides(2));
    window->editState()->setSidebarSelection(WorkspaceSidebarSelection::assets());
    EXPECT_EQ(window->contentView()->currentPageTitle(), "Assets");

    // One call has to do three things: store the asset in the project, place an overlay on the
    // first slide and select that overlay.
    window->contentView()->assetsPage()->addBuiltInBadge(BuiltInBrandAssetCatalog::assets()[0]);
    const Project& project = window->document().project();
    ASSERT_EQ(project.assets.size(), 1);
    ASSERT_EQ(project.slides[0].mediaOverlays.size(), 1);
    EXPECT_EQ(window->state().selectedMediaOverlay()->id, project.slides[0].mediaOverlays[0].id);
    EXPECT_EQ(window->contentView()->assetsPage()->cards().size(), 1);
    EXPECT_EQ(window->sidebarView()->libraryList()->item(0)->data(Qt::UserRole + 2).toString(),
              "1 item");

    window->editState()->setSidebarSelection(WorkspaceSidebarSelection::icons());
    IconsDestinationView* icons = window->contentView()->iconsPage();
    icons->setSearchText("star");
    ASSERT_FALSE(icons->grid()->items().isEmpty());
    // Index 0 refers to the filtered results, which is why the list is asserted to be non-empty
    // first.
    icons->grid()->trigger(0, IconLibraryGridView::Part::add);
    EXPECT_EQ(window->document().project().slides[0].iconOverlays.size(), 1);
    EXPECT_TRUE(window->state().selectedIconOverlay().has_value());
    EXPECT_TRUE(icons->grid()->canReplace());
}

} // namespace
