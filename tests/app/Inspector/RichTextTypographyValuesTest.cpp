/*
 * Checks how a rich text block's typography is read, written and cached. Reading walks the pieces
 * that the runs cut the text into, reports the first piece's value and flags an attribute as mixed
 * when pieces differ. Writing sends an attribute either to the base style or, if a run overrides
 * it, to a run over the whole text. The last test passes a series of blocks through one cache and
 * compares each answer with a direct reading.
 */
#include "BrelvoMac/Inspector/RichTextTypographyValues.h"

#include <gtest/gtest.h>

#include "BrelvoMac/Inspector/RichTextTypographyEdits.h"

namespace {

// The base is size 32, weight 400 and red in lower case, so a test can see both the fallback to
// the base and the change to upper case. The base font name is left for the test to set.
RichTextBlock blockWith(const QString& text, const QList<RichTextRun>& runs = {})
{
    RichTextBlock block;
    block.text = text;
    block.runs = runs;
    block.baseStyle.fontSize = 32;
    block.baseStyle.fontWeight = 400;
    block.baseStyle.colorHex = QStringLiteral("#ff0000");
    return block;
}

// A run starts at location and covers length characters: 0 and 5 cover "Hello" in "Hello world".
// Attributes left unset in the style come from the base.
RichTextRun run(qint64 location, qint64 length, RichTextRunStyle style)
{
    return {{location, length}, style};
}

} // namespace

TEST(RichTextTypographyValues, EmptyTextAndPlainTextReadTheBaseStyle)
{
    // Empty text has no piece to read from, yet it must give the same answers as plain text
    // without runs.
    for (const QString& text : {QString(), QStringLiteral("Hello")}) {
        const RichTextTypographyValues values = RichTextTypographyValues::of(blockWith(text));
        EXPECT_EQ(values.fontName.value, QString()) << text.toStdString();
        EXPECT_EQ(values.fontSize.value, 32.0);
        EXPECT_EQ(values.fontWeight.value, 400.0);
        EXPECT_EQ(values.colorHex.value, QStringLiteral("#FF0000"));
        EXPECT_TRUE(values.fontSize.hasValue);
        EXPECT_FALSE(values.mixedState().any());
    }
}

TEST(RichTextTypographyValues, OnlyRealDifferencesAreMixed)
{
    struct Case
    {
        const char* name;
        std::optional<QString> baseFont;
        QList<RichTextRun> runs;
        RichTextTypographyMixedState expected;
    };
    // The text is 11 characters long, so a run of 0 and 11 hides the base completely and nothing
    // is mixed. The two runs of weight 700 agree with each other but leave characters between and
    // after them at 400, so the weight is mixed. Colours differing only in case count as equal, as
    // do a blank font name and "system".
    const QList<Case> cases = {
        {"system run over blank base",
         QStringLiteral("  "),
         {run(0, 5, {.fontName = QStringLiteral("system")})},
         {}},
        {"named run over System base",
         QStringLiteral("SYSTEM"),
         {run(0, 5, {.fontName = QStringLiteral("Georgia")})},
         {.fontName = true}},
        {"colour differing in case only",
         std::nullopt,
         {run(0, 5, {.colorHex = QStringLiteral("#FF0000")})},
         {}},
        {"size on the first word",
         std::nullopt,
         {run(0, 5, {.fontSize = 40.0})},
         {.fontSize = true}},
        {"same weight on two runs",
         std::nullopt,
         {run(0, 2, {.fontWeight = 700.0}), run(6, 2, {.fontWeight = 700.0})},
         {.fontWeight = true}},
        {"run covering the whole text", std::nullopt, {run(0, 11, {.letterSpacing = 3.0})}, {}},
    };
    for (const Case& c : cases) {
        RichTextBlock block = blockWith(QStringLiteral("Hello world"), c.runs);
        block.baseStyle.fontName = c.baseFont;
        const RichTextTypographyValues values = RichTextTypographyValues::of(block);
        EXPECT_EQ(values.mixedState(), c.expected) << c.name;
    }
    const RichTextTypographyValues sized = RichTextTypographyValues::of(
        blockWith(QStringLiteral("Hello world"), {run(0, 5, {.fontSize = 40.0})}));
    EXPECT_EQ(sized.fontSize.value, 40.0); // the first piece's
}

TEST(RichTextTypographyValues, InvalidColourComparesAsWritten)
{
    // The first value observed is kept, and later ones can only raise the mixed flag: after red,
    // red and Red the value is still red. A name that is not a hex colour gets no case folding.
    RichTextMixedValue<QString> colour;
    colour.observe(QStringLiteral("red"));
    colour.observe(QStringLiteral("red"));
    EXPECT_FALSE(colour.isMixed);
    colour.observe(QStringLiteral("Red"));
    EXPECT_TRUE(colour.isMixed);
    EXPECT_EQ(colour.value, QStringLiteral("red"));
}

TEST(RichTextTypographyEdits, RunOverridesRouteToAWholeTextCommand)
{
    using Command = RichTextInlineStyleCommand;
    RichTextBlock sized = blockWith(QStringLiteral("Hello world"), {run(0, 5, {.fontSize = 40.0})});
    sized.id = QStringLiteral("r1");

    // The first word carries its own size, so changing only the base would leave that word at 40.
    // One run over all 11 characters replaces it.
    const auto size = RichTextTypographyEdits::write(sized, Command::fontSize(50), false);
    ASSERT_TRUE(size);
    EXPECT_TRUE(size->clearsInlineSelection);
    EXPECT_EQ(size->block.baseStyle.fontSize, 32); // the base stays
    ASSERT_EQ(size->block.runs.size(), 1);
    EXPECT_EQ(size->block.runs[0].range, (RichTextRange{0, 11}));
    EXPECT_EQ(size->block.runs[0].style.fontSize, 50.0);

    // Without a run of its own the attribute goes to the base style and the runs stay.
    const auto weight = RichTextTypographyEdits::write(sized, Command::fontWeight(600), false);
    ASSERT_TRUE(weight);
    // Only the write that rebuilt the runs asks for the inline selection to be cleared; a write to
    // the base leaves it alone.
    EXPECT_FALSE(weight->clearsInlineSelection);
    EXPECT_EQ(weight->block.baseStyle.fontWeight, 600);
    EXPECT_EQ(weight->block.runs, sized.runs);

    RichTextBlock fonts =
        blockWith(QStringLiteral("Hello"), {run(0, 2, {.fontName = QStringLiteral("Georgia")})});
    // Asking for no font name is written into the run as an explicit "System", because a run
    // without a name would take the base font. Reading turns it back into no name.
    const auto system = RichTextTypographyEdits::write(fonts, Command::fontName({}), false);
    ASSERT_TRUE(system);
    ASSERT_FALSE(system->block.runs.isEmpty());
    EXPECT_EQ(system->block.runs[0].style.fontName, QStringLiteral("System"));
    EXPECT_EQ(RichTextTypographyEdits::shown(system->block).fontName, std::nullopt);
    EXPECT_EQ(RichTextTypographyEdits::shown(fonts).fontName, std::nullopt); // mixed: the base font

    // This is the command that succeeded above; only the last argument differs, and with true
    // nothing is written.
    EXPECT_FALSE(RichTextTypographyEdits::write(sized, Command::fontSize(50), true));
    EXPECT_FALSE(RichTextTypographyEdits::write(sized, Command::italic(true), false));
    RichTextBlock empty = blockWith(QString(), {run(0, 0, {.fontSize = 40.0})});
    // The run claims three characters of a text that has none, so there is no whole text to apply
    // the size to and the result is empty.
    empty.runs = {run(0, 3, {.fontSize = 40.0})}; // stale run over no text
    EXPECT_FALSE(RichTextTypographyEdits::applyingToWholeText(empty, Command::fontSize(50)));
}

TEST(RichTextTypographyEdits, GettersReadTheFirstPieceOrTheBase)
{
    const RichTextBlock block =
        blockWith(QStringLiteral("Hello world"),
                  {run(0, 5, {.fontWeight = 300.0, .colorHex = QStringLiteral("#00ff00")})});
    // The run covers the first piece, so its 300 wins over the base's 400.
    EXPECT_EQ(RichTextTypographyEdits::shown(block).fontWeight, 300);
    EXPECT_EQ(RichTextTypographyEdits::shown(block).colorHex, QStringLiteral("#00FF00"));
    EXPECT_EQ(RichTextTypographyEdits::shown(blockWith(QString())).fontSize, 32);
}

TEST(RichTextTypographyShownCache, FollowsEveryChangeOfStyleButNotOfCharacters)
{
    RichTextRunStyle bold;
    bold.fontWeight = 700;
    RichTextRunStyle big;
    big.fontSize = 60;
    RichTextRunStyle red;
    red.colorHex = QStringLiteral("#FF0000"); // the base colour: not mixed
    RichTextBlock other = blockWith(QStringLiteral("Other text"));
    other.baseStyle.fontSize = 12;

    struct Step
    {
        const char* name;
        RichTextBlock block;
        // False for the first step as well, since there is no earlier key to equal.
        bool keepsKey; // the same style key as the step before
    };
    // The key follows the sequence of styled pieces, not their lengths. Typing a letter moves the
    // runs from 0-5 and 6-11 to 0-6 and 7-12, but the order bold, gap, big stays, and so does the
    // key. Removing the gap drops the piece in the base style and changes it. The overlapping runs
    // share characters 2 and 3, and the run past the end claims five characters of two.
    const std::vector<Step> steps = {
        {"two runs and a gap", blockWith(u"Hello world"_qs, {run(0, 5, bold), run(6, 5, big)}),
         false},
        {"a letter typed in the first run",
         blockWith(u"Helllo world"_qs, {run(0, 6, bold), run(7, 5, big)}), true},
        {"the gap typed away", blockWith(u"Hellloworld"_qs, {run(0, 6, bold), run(6, 5, big)}),
         false},
        {"a style changed in the middle",
         blockWith(u"Hellloworld"_qs, {run(0, 6, bold), run(6, 5, red)}), false},
        {"another block", other, false},
        {"overlapping runs, read directly",
         blockWith(u"Hello"_qs, {run(0, 4, bold), run(2, 3, big)}), false},
        {"a run past the end, read directly", blockWith(u"Hi"_qs, {run(0, 5, big)}), false},
        {"the text emptied", blockWith(QString(), {}), false},
    };
    // One cache serves all the steps in order, so an answer kept too long from the step before
    // would differ from the direct reading.
    RichTextTypographyEdits::ShownCache cache;
    std::optional<RichTextTypographyEdits::StyleKey> previous;
    for (const Step& step : steps) {
        const std::optional<RichTextTypographyEdits::StyleKey> key =
            RichTextTypographyEdits::styleKey(step.block);
        // styleKey may return no key; the comparison is then false, which a row expresses with
        // keepsKey set to false.
        EXPECT_EQ(key && previous && *key == *previous, step.keepsKey) << step.name;
        EXPECT_EQ(cache.of(step.block), RichTextTypographyEdits::shown(step.block)) << step.name;
        previous = key;
    }
    // What the cache read for the typed letter is what the block shows.
    const RichTextTypographyEdits::Shown typed = RichTextTypographyEdits::shown(steps[1].block);
    EXPECT_EQ(typed.fontWeight, 700);
    EXPECT_TRUE(typed.mixed.fontSize && typed.mixed.fontWeight);
}
