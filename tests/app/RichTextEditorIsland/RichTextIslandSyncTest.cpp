/*
 * Exercises the logic that decides, on a refresh, whether the text editor must load a block again,
 * keep what it shows, or take the block as its own edit coming back. The first test pins down
 * which block properties change the fingerprint. The second drives one sync object through a fixed
 * sequence, so each step depends on the state left by the one before.
 */
#include "BrelvoMac/RichTextEditorIsland/RichTextIslandSync.h"

#include <gtest/gtest.h>

namespace {

using Action = RichTextIslandSync::UpdateAction;

RichTextBlock block(const QString& id, const QString& text)
{
    RichTextBlock b;
    b.id = id;
    b.text = text;
    return b;
}

} // namespace

TEST(RichTextIslandSync, FingerprintCoversWhatTheViewDrawsOnly)
{
    const RichTextBlock base = block("r1", "Hello");
    const QString print = RichTextIslandSync::fingerprint(base, 400);
    RichTextBlock moved = base;
    moved.frame.x += 0.1;
    moved.rotationDegrees = 30;
    moved.opacity = 0.5;
    moved.isLocked = true;
    EXPECT_EQ(RichTextIslandSync::fingerprint(moved, 400), print);

    RichTextBlock styled = base;
    // A run that sets its font name, even to a null string, must differ from a run that sets
    // nothing.
    styled.runs = {{{0, 2}, {.fontName = QString()}}};
    RichTextBlock unstyled = base;
    unstyled.runs = {{{0, 2}, {}}};
    EXPECT_NE(RichTextIslandSync::fingerprint(styled, 400),
              RichTextIslandSync::fingerprint(unstyled, 400));
    RichTextBlock aligned = base;
    // Picks an alignment other than the default, whatever that is, so the inequality below can't
    // pass or fail by accident.
    aligned.baseStyle.alignment = base.baseStyle.alignment == TextAlignment::trailing
                                      ? TextAlignment::leading
                                      : TextAlignment::trailing;
    EXPECT_NE(RichTextIslandSync::fingerprint(aligned, 400), print);
    EXPECT_NE(RichTextIslandSync::fingerprint(base, 401), print);
}

TEST(RichTextIslandSync, PendingEditSettlesOnTheFirstUpdate)
{
    RichTextIslandSync sync;
    const RichTextBlock shown = block("r1", "Hello");
    EXPECT_EQ(sync.update(shown, 400), Action::load);
    sync.loaded(shown, 400);
    RichTextBlock moved = shown;
    moved.frame.y = 0.5;
    EXPECT_EQ(sync.update(moved, 400), Action::keep);
    // No loaded() call follows, so 400 still counts as shown and the unchanged persist() below
    // returns false.
    EXPECT_EQ(sync.update(shown, 500), Action::load); // zoom

    // The host stores our edit as sent.
    const RichTextBlock typed = block("r1", "Hello!");
    EXPECT_FALSE(sync.persist(shown, 400)); // nothing changed
    ASSERT_TRUE(sync.persist(typed, 400));
    EXPECT_TRUE(sync.pendingFingerprint());
    EXPECT_EQ(sync.update(typed, 400), Action::acknowledge);
    EXPECT_FALSE(sync.pendingFingerprint());
    EXPECT_EQ(sync.update(typed, 400), Action::keep);

    // The host clamps the edit: the island loads what was stored and keeps following.
    RichTextBlock sized = typed;
    sized.runs = {{{0, 5}, {.fontSize = 900.0}}};
    ASSERT_TRUE(sync.persist(sized, 400));
    RichTextBlock clamped = sized;
    clamped.runs = {{{0, 5}, {.fontSize = 320.0}}};
    // 320 is not the 900 that was sent, so the stored block is loaded instead of acknowledged.
    EXPECT_EQ(sync.update(clamped, 400), Action::load);
    sync.loaded(clamped, 400);
    RichTextBlock inspectorEdit = clamped;
    inspectorEdit.baseStyle.colorHex = QStringLiteral("#00FF00");
    EXPECT_EQ(sync.update(inspectorEdit, 400), Action::load);

    EXPECT_EQ(sync.update(block("r2", "Other"), 400), Action::load);
}
