#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/Frameworks/CarouselFrameworkPickerView.h"
#include "BrelvoMac/Frameworks/FrameworkBriefEditor.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/Overview/ProjectOverviewDestinationView.h"
#include "BrelvoMac/WorkspaceContentView.h"
#include "tests/app/AppTestSupport.h"

namespace {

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

} // namespace

TEST(WorkspaceFrameworkWiring, AppendSlidesInsertsAfterTheSelectionAndSelectsTheFirstNewSlide)
{
    auto window = windowFor(envelopeWithSlides(2));
    window->showFrameworkPicker(); // not interactive: only the flag
    EXPECT_TRUE(window->isShowingFrameworkPicker());

    const QList<QString> ids = window->appendSlides(CarouselFramework::catalog().first(), {});
    ASSERT_EQ(ids.size(), 5);
    EXPECT_EQ(window->state().resolvedSelectedSlideId(), ids.first());
    EXPECT_EQ(window->document().project().slides.at(1).id, ids.first());
    EXPECT_EQ(window->undoManager().undoActionName(), "Create Slides from Framework");
    window->undo();
    EXPECT_EQ(window->document().project().slides.size(), 2);

    // From the overview, the first new slide is shown.
    window->editState()->setSidebarSelection(WorkspaceSidebarSelection::projectOverview());
    const QList<QString> again = window->appendSlides(CarouselFramework::catalog().first(), {});
    EXPECT_EQ(window->state().resolvedSidebarSelection(),
              WorkspaceSidebarSelection::slide(again.first()))
        << "before events";
    QApplication::processEvents();
    EXPECT_EQ(window->state().resolvedSidebarSelection(),
              WorkspaceSidebarSelection::slide(again.first()));
    EXPECT_EQ(window->contentView()->currentPageTitle(), "Slide");
}

TEST(WorkspaceFrameworkWiring, OverviewRolesAreOneUndoStepAndTitlesJumpToTheSlide)
{
    ProjectEnvelope envelope = envelopeWithSlides(3);
    envelope.state.project.slides[0].role = SlideRole::hook;
    auto window = windowFor(envelope);
    window->editState()->setSidebarSelection(WorkspaceSidebarSelection::projectOverview());
    ASSERT_EQ(window->contentView()->currentPageTitle(), "Project Overview");

    ProjectOverviewDestinationView* overview = window->contentView()->overviewView();
    QComboBox* picker = overview->planSection()->rolePicker("slide-3");
    ASSERT_NE(picker, nullptr);
    emit picker->activated(7); // CTA
    EXPECT_EQ(window->document().project().slides.at(2).role, SlideRole::cta);
    EXPECT_EQ(window->undoManager().undoActionName(), "Change Slide Role");
    EXPECT_EQ(overview->content().plan.count(SlideRole::cta), 1);

    emit window->contentView()->overviewSlideChosen("slide-2");
    EXPECT_EQ(window->state().resolvedSelectedSlideId(), "slide-2");
    EXPECT_EQ(window->contentView()->currentPageTitle(), "Slide");
}

TEST(WorkspaceFrameworkWiring, TheSheetKeepsTheBriefTheSecondTimeItOpens)
{
    auto window = windowFor(envelopeWithSlides(1));
    window->setInteractive(true);
    QStringList shown;
    // Answers the next sheet: notes the topic it opens with, types one if given, cancels.
    const auto answerNextSheet = [&shown](const char* typed) {
        QTimer::singleShot(0, [&shown, typed] {
            auto* sheet =
                qobject_cast<CarouselFrameworkPickerView*>(QApplication::activeModalWidget());
            ASSERT_TRUE(sheet);
            QLineEdit* topic = sheet->briefEditor()->field(0);
            shown.append(topic->text());
            if (typed) {
                topic->selectAll();
                QTest::keyClicks(topic, QString::fromUtf8(typed));
            }
            sheet->reject();
        });
    };
    answerNextSheet("Spring sale");
    window->showFrameworkPicker();
    answerNextSheet(nullptr);
    window->showFrameworkPicker();
    EXPECT_EQ(shown, (QStringList{QString(), QStringLiteral("Spring sale")}));
    EXPECT_EQ(window->document().project().slides.size(), 1);
}
