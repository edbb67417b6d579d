#include "model/RichTextInlineStyleEngine.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

namespace Engine = RichTextInlineStyleEngine;
using Command = RichTextInlineStyleCommand;

RichTextRun run(qint64 location, qint64 length, RichTextRunStyle style)
{
    return RichTextRun{{location, length}, std::move(style)};
}

TextStyle baseStyle()
{
    return TextStyle{std::nullopt,          40, 400, 1.2, 0, QStringLiteral("#abcdef"),
                     TextAlignment::leading};
}

RichTextBlock block(QString text, QList<RichTextRun> runs = {})
{
    return RichTextBlock{
        .id = "b1", .text = std::move(text), .runs = std::move(runs), .baseStyle = baseStyle()}
        .normalized();
}

RichTextResolvedStyle resolvedBase()
{
    return RichTextResolvedStyle{std::nullopt, 40, 400, false, false, QStringLiteral("#ABCDEF"), 0};
}

template <class Change> RichTextResolvedStyle with(RichTextResolvedStyle style, Change change)
{
    change(style);
    return style;
}

std::optional<RichTextInlineSelection> selection(qint64 location, qint64 length)
{
    return RichTextInlineSelection{QStringLiteral("b1"), {location, length}};
}

const qint64 kMax = std::numeric_limits<qint64>::max();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(RichTextInlineStyleEngine, NormalizedSelectionClampsToTheText)
{
    const RichTextBlock ten = block(QStringLiteral("0123456789"));
    struct Case
    {
        std::optional<RichTextRange> range;
        std::optional<RichTextRange> expected;
    };
    const Case cases[] = {
        {RichTextRange{3, 100}, RichTextRange{3, 7}},  {RichTextRange{0, 10}, RichTextRange{0, 10}},
        {RichTextRange{9, kMax}, RichTextRange{9, 1}}, {RichTextRange{10, 1}, std::nullopt},
        {RichTextRange{-1, 4}, std::nullopt},          {RichTextRange{0, 0}, std::nullopt},
        {RichTextRange{kMax, 1}, std::nullopt},        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto result = Engine::normalizedSelection(ten, c.range);
        ASSERT_EQ(result.has_value(), c.expected.has_value());
        if (result) {
            EXPECT_EQ(result->blockId, QStringLiteral("b1"));
            EXPECT_EQ(result->range, *c.expected);
        }
    }
    EXPECT_EQ(Engine::normalizedSelection(block(QString()), RichTextRange{0, 1}), std::nullopt);
}

TEST(RichTextInlineStyleEngine, EffectiveSegmentsSplitAtEveryRunBoundary)
{
    const RichTextRunStyle bold{.fontWeight = 700};
    const RichTextRunStyle italic{.isItalic = true};
    const auto boldResolved = with(resolvedBase(), [](auto& s) { s.fontWeight = 700; });
    const auto italicResolved = with(resolvedBase(), [](auto& s) { s.isItalic = true; });
    const QString ten = QStringLiteral("0123456789");
    struct Case
    {
        const char* name;
        RichTextBlock block;
        std::optional<RichTextRange> range;
        QList<RichTextEffectiveStyleSegment> expected;
    };
    const Case cases[] = {
        {"no runs, a range", block(ten), RichTextRange{2, 5}, {{{2, 5}, resolvedBase()}}},
        {"no runs, whole text", block(ten), std::nullopt, {{{0, 10}, resolvedBase()}}},
        {"inside one run",
         block(ten, {run(0, 10, bold)}),
         RichTextRange{3, 4},
         {{{3, 4}, boldResolved}}},
        {"across two runs",
         block(ten, {run(0, 5, bold), run(5, 5, italic)}),
         RichTextRange{3, 4},
         {{{3, 2}, boldResolved}, {{5, 2}, italicResolved}}},
        {"alike neighbours stay apart",
         block(ten, {run(0, 5, RichTextRunStyle{.colorHex = "#ABCDEF"})}),
         RichTextRange{3, 4},
         {{{3, 2}, resolvedBase()}, {{5, 2}, resolvedBase()}}},
        {"gaps are base style",
         block(ten, {run(2, 2, bold), run(6, 1, italic)}),
         std::nullopt,
         {{{0, 2}, resolvedBase()},
          {{2, 2}, boldResolved},
          {{4, 2}, resolvedBase()},
          {{6, 1}, italicResolved},
          {{7, 3}, resolvedBase()}}},
        {"selection past the end is clamped",
         block(ten, {run(8, 2, bold)}),
         RichTextRange{6, 50},
         {{{6, 2}, resolvedBase()}, {{8, 2}, boldResolved}}},
        {"emoji run",
         block(QStringLiteral("a😀b"), {run(1, 2, bold)}),
         std::nullopt,
         {{{0, 1}, resolvedBase()}, {{1, 2}, boldResolved}, {{3, 1}, resolvedBase()}}},
        {"selection outside the text", block(ten), RichTextRange{10, 2}, {}},
        {"empty text", block(QString()), std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Engine::effectiveStyleSegments(c.block, c.range), c.expected);
    }

    // Segments come from canonical runs even if the stored list was assigned directly.
    RichTextBlock raw = block(ten);
    raw.runs = {run(4, 9, italic), run(0, 6, bold)};
    const auto boldItalic = with(boldResolved, [](auto& s) { s.isItalic = true; });
    EXPECT_EQ(Engine::effectiveStyleSegments(raw),
              (QList<RichTextEffectiveStyleSegment>{
                  {{0, 4}, boldResolved}, {{4, 2}, boldItalic}, {{6, 4}, italicResolved}}));
}

TEST(RichTextInlineStyleEngine, ResolutionNormalisesColoursAndFallsBackToTheStoredBase)
{
    const TextStyle base = baseStyle(); // "#abcdef", not in normalised form
    struct Case
    {
        const char* name;
        std::optional<QString> runColor;
        QString baseColor;
        QString expected;
    };
    const Case cases[] = {
        {"run colour normalised", QStringLiteral(" 00ff7f\n"), base.colorHex, "#00FF7F"},
        {"base colour normalised", std::nullopt, base.colorHex, "#ABCDEF"},
        {"bad run colour falls back to the base as stored", QStringLiteral("red"), base.colorHex,
         "#abcdef"},
        {"bad base colour kept as stored", std::nullopt, QStringLiteral("tomato"), "tomato"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextStyle b = base;
        b.colorHex = c.baseColor;
        const RichTextResolvedStyle resolved =
            RichTextResolvedStyle::make(b, RichTextRunStyle{.colorHex = c.runColor});
        EXPECT_EQ(resolved.colorHex, c.expected);
    }

    const RichTextResolvedStyle overridden = RichTextResolvedStyle::make(
        base, RichTextRunStyle{"Inter", 500, 50, true, true, std::nullopt, 200});
    EXPECT_EQ(overridden,
              (RichTextResolvedStyle{"Inter", 500, 50, true, true, "#ABCDEF", 200})); // no clamping
}

TEST(RichTextInlineStyleEngine, NormalizedHexRGBAcceptsOnlySixHexDigits)
{
    struct Case
    {
        const char* input;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"#111111", QStringLiteral("#111111")},
        {"#FFFFFF\n", QStringLiteral("#FFFFFF")},
        {"abcdef", QStringLiteral("#ABCDEF")},
        {" \t#a1B2c3  ", QStringLiteral("#A1B2C3")},
        {"#FFF", std::nullopt},
        {"##ABCDEF", std::nullopt},
        {"#FFFFFFFF", std::nullopt},
        {"#+12345", std::nullopt},
        {"-12345", std::nullopt},
        {"0x1234", std::nullopt},
        {"12 345", std::nullopt},
        {"#GGGGGG", std::nullopt},
        {"red", std::nullopt},
        {"#", std::nullopt},
        {"", std::nullopt},
        {"１２３４５６", std::nullopt}, // full-width digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(Engine::normalizedHexRGB(QString::fromUtf8(c.input)), c.expected);
    }
}

TEST(RichTextInlineStyleEngine, CommandsProduceClampedSingleAttributeStyles)
{
    struct Case
    {
        const char* name;
        Command command;
        std::optional<RichTextRunStyle> expected;
    };
    const Case cases[] = {
        {"size below", Command::fontSize(8), RichTextRunStyle{.fontSize = 12}},
        {"size above", Command::fontSize(500), RichTextRunStyle{.fontSize = 320}},
        {"size inside", Command::fontSize(33.5), RichTextRunStyle{.fontSize = 33.5}},
        {"weight above", Command::fontWeight(950), RichTextRunStyle{.fontWeight = 900}},
        {"weight below", Command::fontWeight(-1), RichTextRunStyle{.fontWeight = 100}},
        {"spacing below", Command::letterSpacing(-30), RichTextRunStyle{.letterSpacing = -20}},
        {"spacing above", Command::letterSpacing(81), RichTextRunStyle{.letterSpacing = 80}},
        {"font trimmed", Command::fontName(QStringLiteral("  Inter\n")),
         RichTextRunStyle{.fontName = "Inter"}},
        {"font blank", Command::fontName(QStringLiteral(" \n ")), std::nullopt},
        {"font absent", Command::fontName(std::nullopt), std::nullopt},
        {"italic off", Command::italic(false), RichTextRunStyle{.isItalic = false}},
        {"underline on", Command::underline(true), RichTextRunStyle{.isUnderlined = true}},
        {"colour normalised", Command::colorHex(QStringLiteral("ff0000 ")),
         RichTextRunStyle{.colorHex = "#FF0000"}},
        {"colour invalid", Command::colorHex(QStringLiteral("#F00")), std::nullopt},
        {"style normalised field by field",
         Command::style({" Serif ", 5, 1000, true, std::nullopt, "bad", -50}),
         RichTextRunStyle{"Serif", 12, 900, true, std::nullopt, std::nullopt, -20}},
        {"style with nothing usable",
         Command::style(RichTextRunStyle{.fontName = "  ", .colorHex = "blue"}), std::nullopt},
        {"empty style", Command::style(RichTextRunStyle{}), std::nullopt},
        {"size not a number", Command::fontSize(kNaN), std::nullopt},
        {"spacing not a number dropped from a style",
         Command::style({.fontWeight = 300, .letterSpacing = kNaN}),
         RichTextRunStyle{.fontWeight = 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Engine::style(c.command), c.expected);
    }
    EXPECT_EQ(Command::italic(true), Command::italic(true));
    EXPECT_NE(Command::italic(true), Command::underline(true));
    EXPECT_NE(Command::fontSize(12), Command::fontWeight(12));
}

TEST(RichTextInlineStyleEngine, CommandsOnMixedSelectionsSetOneAttributeAndKeepTheRest)
{
    // "Hello world!": "Hello" bold, " world!" italic.
    const RichTextBlock mixed =
        block(QStringLiteral("Hello world!"),
              {run(0, 5, {.fontWeight = 700}), run(5, 7, {.isItalic = true})});

    const RichTextBlock underlined =
        Engine::applying(Command::underline(true), mixed, selection(3, 6));
    EXPECT_EQ(underlined.runs,
              (QList<RichTextRun>{run(0, 3, {.fontWeight = 700}),
                                  run(3, 2, {.fontWeight = 700, .isUnderlined = true}),
                                  run(5, 4, {.isItalic = true, .isUnderlined = true}),
                                  run(9, 3, {.isItalic = true})}));
    for (const RichTextEffectiveStyleSegment& segment :
         Engine::effectiveStyleSegments(underlined, RichTextRange{3, 6}))
        EXPECT_TRUE(segment.style.isUnderlined);

    // Whole-text weight: one value everywhere, italic kept where it was.
    const RichTextBlock regular =
        Engine::applying(Command::fontWeight(400), mixed, selection(0, 12));
    EXPECT_EQ(regular.runs, (QList<RichTextRun>{run(0, 5, {.fontWeight = 400}),
                                                run(5, 7, {.fontWeight = 400, .isItalic = true})}));

    // Toggling italic off and on stores explicit overrides; "off" stays a run of its own.
    RichTextBlock toggled = mixed;
    Engine::apply(Command::italic(true), toggled, selection(0, 12));
    EXPECT_EQ(toggled.runs, (QList<RichTextRun>{run(0, 5, {.fontWeight = 700, .isItalic = true}),
                                                run(5, 7, {.isItalic = true})}));
    Engine::apply(Command::italic(false), toggled, selection(6, 5));
    EXPECT_EQ(toggled.runs,
              (QList<RichTextRun>{run(0, 5, {.fontWeight = 700, .isItalic = true}),
                                  run(5, 1, {.isItalic = true}), run(6, 5, {.isItalic = false}),
                                  run(11, 1, {.isItalic = true})}));
    const auto segments = Engine::effectiveStyleSegments(toggled, RichTextRange{6, 5});
    ASSERT_EQ(segments.size(), 1);
    EXPECT_FALSE(segments[0].style.isItalic);

    // Colours arrive normalised; an unusable colour changes nothing.
    const RichTextBlock red =
        Engine::applying(Command::colorHex(QStringLiteral(" #ff0000")), mixed, selection(4, 2));
    EXPECT_EQ(red.runs[1], run(4, 1, {.fontWeight = 700, .colorHex = "#FF0000"}));
    EXPECT_EQ(red.runs[2], run(5, 1, {.isItalic = true, .colorHex = "#FF0000"}));
    EXPECT_EQ(
        Engine::applying(Command::colorHex(QStringLiteral("crimson")), mixed, selection(4, 2)),
        mixed);
}

TEST(RichTextInlineStyleEngine, CommandsThatCannotApplyLeaveTheBlockAsItIs)
{
    RichTextBlock raw = block(QStringLiteral("0123456789"));
    raw.runs = {run(5, 2, {.isItalic = true}), run(-3, 4, {.isItalic = true})}; // not canonical

    RichTextInlineSelection elsewhere{QStringLiteral("other"), {0, 4}};
    EXPECT_EQ(Engine::applying(Command::italic(true), raw, elsewhere), raw);
    EXPECT_EQ(Engine::applying(Command::italic(true), raw, std::nullopt), raw);
    EXPECT_EQ(Engine::applying(Command::fontName(QStringLiteral("   ")), raw, selection(0, 4)),
              raw);

    // An out-of-text selection reaches applyRunStyle, which only normalises.
    const RichTextBlock outside = Engine::applying(Command::italic(true), raw, selection(20, 3));
    EXPECT_EQ(outside.runs, (QList<RichTextRun>{run(5, 2, {.isItalic = true})}));

    // A selection past the end is clamped by the normalisation, emoji code units included.
    const RichTextBlock emoji = block(QStringLiteral("go 😀"));
    const RichTextBlock bold =
        Engine::applying(Command::fontWeight(800), emoji, selection(3, kMax));
    EXPECT_EQ(bold.runs, (QList<RichTextRun>{run(3, 2, {.fontWeight = 800})}));
}
