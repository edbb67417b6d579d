#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "BrelvoMac/Frameworks/CarouselFrameworkPickerView.h"
#include "BrelvoMac/Frameworks/FrameworkBriefEditor.h"
#include "BrelvoMac/Frameworks/FrameworkPreview.h"
#include "model/DocumentUndoCoordinator.h"
#include "model/ProjectDocumentEditor.h"
#include "model/UndoManager.h"

using Id = CarouselFrameworkId;

TEST(FrameworkPickerState, FilterTitlesAndRawValues)
{
    QStringList titles;
    for (FrameworkIntentFilter filter : allFrameworkIntentFilters())
        titles << title(filter);
    EXPECT_EQ(titles, QStringList({"All", "Educational", "Problem / Solution", "Comparison", "List",
                                   "Narrative", "Proof"}));
    EXPECT_EQ(frameworkIntentFilterFromRawValue(u"problemSolution"),
              FrameworkIntentFilter::problemSolution);
    EXPECT_FALSE(frameworkIntentFilterFromRawValue(u"problem-solution"));
    EXPECT_FALSE(frameworkIntentFilterFromRawValue(u"All"));
    EXPECT_EQ(intent(FrameworkIntentFilter::all), std::nullopt);
    EXPECT_EQ(frameworkRowDetail(CarouselFramework::catalog()[0]), "Educational - 5 slides");
}

TEST(FrameworkPickerState, SelectionFollowsFilterAndQuery)
{
    FrameworkPickerState state;
    EXPECT_EQ(state.visibleFrameworks().size(), 7);
    EXPECT_EQ(state.selectedFramework()->id, Id::hookValueCTA);

    state.setIntent(FrameworkIntentFilter::educational);
    EXPECT_EQ(state.selectedFrameworkId, Id::hookValueCTA);
    state.setIntent(FrameworkIntentFilter::proof);
    EXPECT_EQ(state.selectedFrameworkId, Id::caseStudy);
    state.setIntent(FrameworkIntentFilter::all);
    EXPECT_EQ(state.selectedFrameworkId, Id::caseStudy);

    state.setSearchText("nothing matches this");
    EXPECT_FALSE(state.selectedFramework().has_value());
    EXPECT_EQ(state.selectedFrameworkId, Id::caseStudy);
    EXPECT_EQ(state.briefExample(), CarouselFramework::briefExample(Id::caseStudy));
    state.setSearchText("");
    EXPECT_EQ(state.selectedFramework()->id, Id::caseStudy);

    // Before reconciling, a hidden stored id yields the first visible framework.
    state.selectedIntent = FrameworkIntentFilter::list;
    EXPECT_EQ(state.selectedFramework()->id, Id::compilation);

    state.brief.topic = "typed";
    state.useExample();
    EXPECT_EQ(state.brief, CarouselFramework::briefExample(Id::compilation).brief());
}

TEST(CarouselFrameworkPickerView, OpensInTheInitialState)
{
    int calls = 0;
    CarouselFrameworkPickerView sheet([&](const auto&, const auto&) { ++calls; });
    EXPECT_EQ(sheet.intentPicker()->currentText(), "All");
    EXPECT_TRUE(sheet.searchField()->text().isEmpty());
    EXPECT_EQ(sheet.frameworkList()->count(), 7);
    EXPECT_EQ(sheet.frameworkList()->currentRow(), 0);
    EXPECT_TRUE(sheet.createButton()->isEnabled());
    EXPECT_EQ(sheet.preview()->framework().id, Id::hookValueCTA);
    EXPECT_EQ(sheet.briefEditor()->field(0)->placeholderText(), "Premium newsletter launch");
    EXPECT_EQ(sheet.briefEditor()->exampleLine(), "Example: Thought leadership offer");
    EXPECT_TRUE(sheet.preview()->visibleTexts().contains("How To Apply It"));

    sheet.searchField()->setText("zzzz"); // one change: typing "z" alone would match "recognize"
    EXPECT_EQ(sheet.frameworkList()->count(), 0);
    EXPECT_TRUE(sheet.showsEmptyState());
    EXPECT_FALSE(sheet.createButton()->isEnabled());
    sheet.searchField()->clear();
    EXPECT_FALSE(sheet.showsEmptyState());
    EXPECT_EQ(sheet.frameworkList()->currentRow(), 0);

    // Both buttons answer to Alt and a letter of their own.
    const QKeySequence cancelKey = QKeySequence::mnemonic(sheet.cancelButton()->text());
    const QKeySequence createKey = QKeySequence::mnemonic(sheet.createButton()->text());
    EXPECT_FALSE(cancelKey.isEmpty());
    EXPECT_FALSE(createKey.isEmpty());
    EXPECT_NE(cancelKey, createKey);

    sheet.cancelButton()->click();
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_EQ(calls, 0);
}

TEST(CarouselFrameworkPickerView, BriefSurvivesSelectionAndUseExampleCopiesAll)
{
    CarouselFrameworkPickerView sheet([](const auto&, const auto&) {});
    QTest::keyClicks(sheet.briefEditor()->field(0), "My topic");
    EXPECT_EQ(sheet.state().brief.topic, "My topic");
    sheet.intentPicker()->setCurrentIndex(6); // Proof
    EXPECT_EQ(sheet.state().selectedFrameworkId, Id::caseStudy);
    EXPECT_EQ(sheet.briefEditor()->field(1)->placeholderText(), "Service business owners");
    EXPECT_EQ(sheet.briefEditor()->field(0)->text(), "My topic");

    sheet.briefEditor()->useExampleButton()->click();
    EXPECT_EQ(sheet.state().brief, CarouselFramework::briefExample(Id::caseStudy).brief());
    EXPECT_EQ(sheet.briefEditor()->field(0)->text(), "Client onboarding redesign");
}

// The sheet wired to the editor as the window wires it: one undo step restores the project.
TEST(CarouselFrameworkPickerView, CreatesSlidesThroughTheEditorAsOneUndoStep)
{
    ProjectEnvelope document = ProjectEnvelope::emptyProject("P");
    DocumentUndoCoordinator coordinator;
    UndoManager undo;
    const ProjectDocumentEditor editor(
        ProjectDocumentBinding{[&] { return document; },
                               [&](ProjectEnvelope e) { document = std::move(e); }},
        coordinator, &undo);
    const ProjectEnvelope before = document;
    QList<QString> created;
    CarouselFrameworkPickerView sheet(
        [&](const CarouselFramework& framework, const CarouselFrameworkBrief& brief) {
            created =
                editor.appendSlidesFromFramework(framework, document.state.selectedSlideId, brief);
        });
    sheet.frameworkList()->setCurrentRow(3); // Tutorial
    QTest::keyClicks(sheet.briefEditor()->field(0), "weekly planning");
    sheet.createButton()->click();
    undo.endEvent();

    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    ASSERT_EQ(created.size(), 6);
    EXPECT_EQ(document.state.project.slides.size(), 6);
    EXPECT_EQ(document.state.project.slides[0].title, "Weekly planning: why it matters");
    EXPECT_EQ(undo.undoActionName(), "Create Slides from Framework");
    undo.undo();
    EXPECT_EQ(document, before);
}
