#include "model/DocumentUndoCoordinator.h"

#include <gtest/gtest.h>
#include <memory>

#include "EditingFixtures.h"
#include "model/UndoManager.h"

namespace {

// A document that counts its writes.
struct Document
{
    ProjectEnvelope envelope = envelopeWithSlides(2);
    int writes = 0;

    void bind(DocumentUndoCoordinator& coordinator)
    {
        coordinator.bind([this] { return envelope; },
                         [this](ProjectEnvelope e) {
                             envelope = std::move(e);
                             ++writes;
                         });
    }
};

void renameProject(DocumentUndoCoordinator& coordinator, UndoManager* undo, const char* title)
{
    coordinator.apply(QStringLiteral("Edit Project Title"), undo,
                      [title](ProjectEnvelope& e) { e.state.project.title = title; });
}

} // namespace

TEST(DocumentUndoCoordinator, NoChangeWritesAndRegistersNothing)
{
    Document document;
    DocumentUndoCoordinator coordinator;
    UndoManager undo;
    document.bind(coordinator);
    renameProject(coordinator, &undo, "Before");
    undo.endEvent();
    const int writes = document.writes;

    coordinator.apply(QStringLiteral("Something Else"), &undo, [](ProjectEnvelope& e) {
        e.state.project.title = QStringLiteral("Before"); // equal to what is stored
    });
    undo.endEvent();
    EXPECT_EQ(document.writes, writes);
    EXPECT_EQ(undo.undoCount(), 1);
    EXPECT_EQ(undo.undoMenuItemTitle(), QStringLiteral("Undo Edit Project Title"));

    // A selection change alone is a change.
    coordinator.apply(QStringLiteral("Select"), &undo, [](ProjectEnvelope& e) {
        e.state.selectedSlideId = QStringLiteral("slide-2");
    });
    EXPECT_EQ(document.writes, writes + 1);
    EXPECT_EQ(undo.undoCount(), 2);
}

TEST(DocumentUndoCoordinator, UndoAndRedoAlternateBetweenTwoEnvelopesUnderOneName)
{
    Document document;
    DocumentUndoCoordinator coordinator;
    UndoManager undo;
    document.bind(coordinator);
    const ProjectEnvelope before = document.envelope;
    renameProject(coordinator, &undo, "After");
    undo.endEvent();
    const ProjectEnvelope after = document.envelope;
    ASSERT_NE(before, after);

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        undo.undo();
        EXPECT_EQ(document.envelope, before);
        EXPECT_FALSE(undo.canUndo());
        EXPECT_EQ(undo.redoMenuItemTitle(), QStringLiteral("Redo Edit Project Title"));
        undo.redo();
        EXPECT_EQ(document.envelope, after);
        EXPECT_FALSE(undo.canRedo());
        EXPECT_EQ(undo.undoMenuItemTitle(), QStringLiteral("Undo Edit Project Title"));
    }
}

TEST(DocumentUndoCoordinator, OneEventsTransactionsUndoAsOneStepToTheFirstEnvelope)
{
    Document document;
    DocumentUndoCoordinator coordinator;
    UndoManager undo;
    document.bind(coordinator);
    const ProjectEnvelope before = document.envelope;
    renameProject(coordinator, &undo, "One");
    renameProject(coordinator, &undo, "Two");
    coordinator.apply(QStringLiteral("Add Slide"), &undo,
                      [](ProjectEnvelope& e) { ProjectMutations::appendSlide(std::nullopt, e); });
    undo.endEvent();
    EXPECT_EQ(undo.undoCount(), 1);
    EXPECT_EQ(undo.undoMenuItemTitle(), QStringLiteral("Undo Add Slide"));
    // A write made without the coordinator is undone too: undo restores the whole envelope.
    document.envelope.state.project.subtitle = QStringLiteral("outside");
    undo.undo();
    EXPECT_EQ(document.envelope, before);
    undo.redo();
    EXPECT_EQ(document.envelope.state.project.title, QStringLiteral("Two"));
    EXPECT_EQ(document.envelope.state.project.slides.size(), 3);
}

TEST(DocumentUndoCoordinator, UnboundNoManagerAndDestroyedCoordinator)
{
    Document document;
    UndoManager undo;
    {
        DocumentUndoCoordinator coordinator;
        bool ran = false;
        coordinator.apply(QStringLiteral("Edit"), &undo, [&ran](ProjectEnvelope&) { ran = true; });
        EXPECT_FALSE(ran); // unbound: the mutation never runs

        document.bind(coordinator);
        renameProject(coordinator, nullptr, "Written");
        EXPECT_EQ(document.envelope.state.project.title, QStringLiteral("Written"));
        EXPECT_FALSE(undo.canUndo());

        renameProject(coordinator, &undo, "Registered");
        undo.endEvent();
    }
    // The step outlives the coordinator and does nothing when run.
    undo.undo();
    EXPECT_EQ(document.envelope.state.project.title, QStringLiteral("Registered"));
    EXPECT_FALSE(undo.canRedo());
}

namespace {

TypingUndoEdit keystroke(qint64 caret, qint64 timeMs)
{
    return TypingUndoEdit{QStringLiteral("slide-1/title"), caret, caret + 1, timeMs, {}};
}

void typeTitle(DocumentUndoCoordinator& coordinator, UndoManager& undo, const QString& title,
               const TypingUndoEdit& edit)
{
    coordinator.apply(
        QStringLiteral("Edit Project Title"), &undo,
        [title](ProjectEnvelope& e) { e.state.project.title = title; }, edit);
    undo.endEvent();
}

} // namespace

TEST(DocumentUndoCoordinator, TypingBurstIsOneStepUntilItBreaks)
{
    Document document;
    DocumentUndoCoordinator coordinator;
    UndoManager undo;
    document.bind(coordinator);
    const QString before = document.envelope.state.project.title;
    const QString word = QStringLiteral("hello");
    for (qint64 i = 0; i < word.size(); ++i)
        typeTitle(coordinator, undo, word.left(i + 1), keystroke(i, 100 * i));
    EXPECT_EQ(undo.undoCount(), 1);
    EXPECT_EQ(document.envelope.state.project.title, word);

    // A pause starts a new step.
    typeTitle(coordinator, undo, QStringLiteral("hello!"), keystroke(5, 400 + 1000));
    EXPECT_EQ(undo.undoCount(), 2);
    undo.undo();
    EXPECT_EQ(document.envelope.state.project.title, word);
    undo.undo();
    EXPECT_EQ(document.envelope.state.project.title, before);
    undo.redo();
    EXPECT_EQ(document.envelope.state.project.title, word);

    // After an undo or redo the next keystroke is a step of its own.
    typeTitle(coordinator, undo, QStringLiteral("hello?"), keystroke(5, 1500));
    EXPECT_EQ(undo.undoCount(), 2);
    EXPECT_FALSE(undo.canRedo());
}

TEST(DocumentUndoCoordinator, TypingBurstBreaks)
{
    struct BreakCase
    {
        const char* name;
        TypingUndoEdit next; // after a keystroke at 0 ending at caret 1, time 0
        bool otherStepBetween;
        bool joins;
    };
    const QString target = QStringLiteral("slide-1/title");
    const BreakCase cases[] = {
        {"next character", {target, 1, 2, 300, {}}, false, true},
        {"backspace", {target, 1, 0, 300, {}}, false, true},
        {"caret moved", {target, 0, 1, 300, {}}, false, false},
        {"pause", {target, 1, 2, 1000, {}}, false, false},
        {"clock went back", {target, 1, 2, -5, {}}, false, false},
        {"other field", {QStringLiteral("slide-2/title"), 1, 2, 300, {}}, false, false},
        {"style changed", {target, 1, 2, 300, QStringLiteral("bold")}, false, false},
        {"other edit between", {target, 1, 2, 300, {}}, true, false},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        Document document;
        DocumentUndoCoordinator coordinator;
        UndoManager undo;
        document.bind(coordinator);
        typeTitle(coordinator, undo, QStringLiteral("a"), TypingUndoEdit{target, 0, 1, 0, {}});
        if (c.otherStepBetween) {
            coordinator.apply(QStringLiteral("Select"), &undo, [](ProjectEnvelope& e) {
                e.state.selectedSlideId = QStringLiteral("slide-2");
            });
            undo.endEvent();
        }
        const qsizetype steps = undo.undoCount();
        typeTitle(coordinator, undo, QStringLiteral("ab"), c.next);
        EXPECT_EQ(undo.undoCount(), c.joins ? steps : steps + 1);
    }

    Document document;
    DocumentUndoCoordinator coordinator;
    UndoManager undo;
    document.bind(coordinator);
    typeTitle(coordinator, undo, QStringLiteral("a"), TypingUndoEdit{target, 0, 1, 0, {}});
    coordinator.endTypingBurst();
    typeTitle(coordinator, undo, QStringLiteral("ab"), TypingUndoEdit{target, 1, 2, 10, {}});
    EXPECT_EQ(undo.undoCount(), 2);
}
