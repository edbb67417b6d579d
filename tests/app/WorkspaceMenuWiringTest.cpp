#include <QAction>
#include <QMenuBar>

#include <gtest/gtest.h>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/DocumentMenuBar.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/WorkspaceCommandWiring.h"

namespace {

QAction* find(DocumentMenuBar& bar, const QStringList& path)
{
    bar.refresh();
    return bar.action(path);
}

} // namespace

TEST(WorkspaceMenuWiring, MenuItemsRunWindowCommandsAsOneUndoStepEach)
{
    NativeWorkspaceView window(std::make_unique<CarouselProjectDocument>());
    window.setInteractive(false);
    // Every document window installs its menu bar when it is built.
    auto* bar = window.menuBar()->findChild<DocumentMenuBar*>();
    ASSERT_TRUE(bar);
    const qsizetype slides = window.document().project().slides.size();

    QAction* addSlide = find(*bar, {"Slide", "Add Slide"});
    ASSERT_TRUE(addSlide);
    ASSERT_TRUE(addSlide->isEnabled());
    addSlide->trigger();
    EXPECT_EQ(window.document().project().slides.size(), slides + 1);

    find(*bar, {"Object", "Add Shape"})->trigger();
    ASSERT_TRUE(find(*bar, {"Edit", "Undo Add Shape"}));
    QAction* lock = find(*bar, {"Object", "Lock Object"});
    ASSERT_TRUE(lock && lock->isEnabled());
    lock->trigger();
    EXPECT_TRUE(find(*bar, {"Object", "Unlock Object"}));

    find(*bar, {"View", "Guides", "Thirds"})->trigger();
    EXPECT_EQ(window.document().project().guideMode, GuideMode::thirds);
    EXPECT_TRUE(find(*bar, {"View", "Guides", "Thirds"})->isChecked());

    // Each command was its own step: three undos take back guide, lock and shape.
    window.undo();
    window.undo();
    EXPECT_TRUE(find(*bar, {"Edit", "Undo Add Shape"}));
    window.undo();
    for (const Slide& slide : window.document().project().slides)
        EXPECT_TRUE(slide.shapeOverlays.isEmpty());
    EXPECT_EQ(window.document().project().slides.size(), slides + 1);
}
