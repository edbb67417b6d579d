#include "model/UndoManager.h"

#include <gtest/gtest.h>

namespace {

// A counter that steps register themselves against, re-registering their inverse.
struct Counter
{
    UndoManager& undo;
    int value = 0;

    void add(int amount, const QString& name)
    {
        value += amount;
        undo.registerUndo([this, amount, name] { add(-amount, name); });
        undo.setActionName(name);
    }
};

} // namespace

TEST(UndoManager, OneEventsRegistrationsAreOneStep)
{
    UndoManager undo;
    Counter counter{undo};
    counter.add(1, QStringLiteral("First"));
    counter.add(10, QStringLiteral("Second"));
    undo.endEvent();
    counter.add(100, QStringLiteral("Third"));
    undo.endEvent();
    EXPECT_EQ(undo.undoCount(), 2);

    undo.undo();
    EXPECT_EQ(counter.value, 11);
    EXPECT_EQ(undo.undoMenuItemTitle(), QStringLiteral("Undo Second")); // the last name set
    undo.undo();
    EXPECT_EQ(counter.value, 0);
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(undo.redoCount(), 2);
    // Undoing named the redo entry again, newest step first, so the oldest name is last.
    EXPECT_EQ(undo.redoMenuItemTitle(), QStringLiteral("Redo First"));

    undo.redo();
    EXPECT_EQ(counter.value, 11);
    EXPECT_EQ(undo.undoMenuItemTitle(), QStringLiteral("Undo Second"));
    EXPECT_EQ(undo.redoMenuItemTitle(), QStringLiteral("Redo Third"));
}

TEST(UndoManager, UndoClosesTheOpenEventAndRedoSurvivesOnlyUndoAndRedo)
{
    UndoManager undo;
    Counter counter{undo};
    counter.add(1, QStringLiteral("Add"));
    // No endEvent yet: undo closes the event's group first.
    EXPECT_TRUE(undo.canUndo());
    undo.undo();
    EXPECT_EQ(counter.value, 0);
    EXPECT_TRUE(undo.canRedo());
    undo.redo();
    undo.undo();
    EXPECT_TRUE(undo.canRedo());

    counter.add(5, QStringLiteral("Other"));
    EXPECT_FALSE(undo.canRedo()); // a new edit clears the redo stack
    EXPECT_EQ(undo.redoMenuItemTitle(), QStringLiteral("Redo"));
}

TEST(UndoManager, ExplicitGroupingSpansEventsAndNests)
{
    UndoManager undo;
    Counter counter{undo};
    undo.beginUndoGrouping();
    counter.add(1, QStringLiteral("Drag"));
    undo.endEvent();
    undo.beginUndoGrouping();
    counter.add(2, QStringLiteral("Drag"));
    undo.endUndoGrouping();
    undo.endEvent();
    counter.add(3, QStringLiteral("Drag"));
    undo.endUndoGrouping();
    undo.endUndoGrouping(); // unmatched: ignored
    EXPECT_EQ(undo.undoCount(), 1);
    undo.endEvent();
    undo.undo();
    EXPECT_EQ(counter.value, 0);
    EXPECT_FALSE(undo.canUndo());
}

TEST(UndoManager, TitlesWithoutNameAndRemoveAll)
{
    UndoManager undo;
    EXPECT_EQ(undo.undoMenuItemTitle(), QStringLiteral("Undo"));
    int value = 0;
    undo.registerUndo([&value] { value = 7; });
    undo.endEvent();
    EXPECT_EQ(undo.undoMenuItemTitle(), QStringLiteral("Undo"));
    undo.removeAll();
    EXPECT_FALSE(undo.canUndo());
    undo.undo();
    EXPECT_EQ(value, 0);
}
