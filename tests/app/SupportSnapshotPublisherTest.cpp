#include "BrelvoMac/SupportSnapshotPublisher.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/DocumentController.h"
#include "BrelvoMac/NativeWorkspaceView.h"

namespace {

qint64 latestTitleLength()
{
    const auto snapshot = SupportDiagnosticsProjectContext::shared().latestSnapshot();
    return snapshot ? snapshot->slides.value(0).titleLength : -1;
}

} // namespace

TEST(SupportSnapshotPublisher, FollowsTheActiveWindowAndRebuildsOncePerBurst)
{
    DocumentController controller;
    NativeWorkspaceView* first = controller.newDocument(false);
    first->setInteractive(false);
    NativeWorkspaceView* second = controller.newDocument(false);
    second->setInteractive(false);
    auto* publisher = second->findChild<SupportSnapshotPublisher*>();
    ASSERT_NE(publisher, nullptr);

    // A burst of edits leaves one rebuild pending; reading builds it at once.
    const QString slideId = second->document().envelope().state.project.slides.at(0).id;
    second->editor().setSlideTitle(QStringLiteral("A"), slideId);
    second->editor().setSlideTitle(QStringLiteral("AB"), slideId);
    EXPECT_TRUE(publisher->isRebuildPending());
    EXPECT_EQ(latestTitleLength(), 2);
    second->editor().setSlideTitle(QStringLiteral("ABC"), slideId);
    QCoreApplication::processEvents();
    EXPECT_FALSE(publisher->isRebuildPending());
    EXPECT_EQ(latestTitleLength(), 3);

    // Edits of a window in the background rebuild nothing until it is active again.
    const QString firstSlide = first->document().envelope().state.project.slides.at(0).id;
    first->editor().setSlideTitle(QStringLiteral("Z"), firstSlide);
    EXPECT_EQ(latestTitleLength(), 3);
    emit first->activated();
    EXPECT_EQ(latestTitleLength(), 1);

    // Closing the active window takes its snapshot with it.
    delete first;
    EXPECT_FALSE(SupportDiagnosticsProjectContext::shared().latestSnapshot().has_value());
    delete second;
}
