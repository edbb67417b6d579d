#include <gtest/gtest.h>

#include "rendering/RichTextAttributedRunCodec.h"
#include "rendering/RichTextAttributedStringBuilder.h"
#include "rendering/TextFonts.h"

namespace {

TextStyle systemStyle(double size = 40, double weight = 400)
{
    TextStyle style;
    style.fontName = std::nullopt;
    style.fontSize = size;
    style.fontWeight = weight;
    style.letterSpacing = 0;
    style.colorHex = QStringLiteral("#112233");
    return style;
}

RichTextBlock block(const QString& text, const TextStyle& base, QList<RichTextRun> runs = {})
{
    RichTextBlock b{
        .id = QStringLiteral("rich"), .text = text, .runs = std::move(runs), .baseStyle = base};
    return b.normalized();
}

QList<RichTextRun> roundTrip(const RichTextBlock& b, double referenceWidth)
{
    const AttributedString built =
        RichTextAttributedStringBuilder::attributedString(b, referenceWidth, true);
    return RichTextAttributedRunCodec::richTextBlock(built, b, referenceWidth).runs;
}

TEST(RichTextAttributedString, ScalesFontSizesWithTheEightPointFloor)
{
    const struct
    {
        double size, referenceWidth, points;
    } cases[] = {{40, 1080, 40}, {40, 270, 10}, {20, 270, 8}};
    for (const auto& c : cases) {
        TextBlock text;
        text.text = QStringLiteral("Hi");
        text.style = systemStyle(c.size);
        const AttributedString s =
            RichTextAttributedStringBuilder::attributedString(text, c.referenceWidth, true);
        EXPECT_DOUBLE_EQ(s.attributesAt(0).font->pointSizeF(), c.points) << c.size;
    }
}

TEST(RichTextAttributedString, MapsWeightsToClasses)
{
    const struct
    {
        double weight;
        QFont::Weight expected;
    } cases[] = {{300, QFont::Normal},
                 {449, QFont::Normal},
                 {450, QFont::Medium},
                 {749, QFont::Bold},
                 {750, QFont::ExtraBold}};
    for (const auto& c : cases) {
        const QFont font = TextFonts::font(std::nullopt, 12, TextFonts::weightClass(c.weight));
        EXPECT_EQ(font.weight(), c.expected) << c.weight;
    }
}

TEST(RichTextAttributedString, ResolvesFamiliesAndFontNames)
{
    EXPECT_EQ(TextFonts::font(QStringLiteral("   "), 12, TextFontWeight::regular).family(),
              TextFonts::systemFamily());
    EXPECT_EQ(TextFonts::font(QStringLiteral("dejavu sans"), 12, TextFontWeight::regular).family(),
              QStringLiteral("DejaVu Sans"));
    const QFont byName =
        TextFonts::font(QStringLiteral("DejaVuSans-Bold"), 12, TextFontWeight::regular);
    EXPECT_EQ(byName.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(byName.weight(), QFont::Bold);
}

TEST(RichTextAttributedString, AppliesRunsAndSkipsRunsPastTheEnd)
{
    TextStyle base = systemStyle();
    base.lineHeight = 0.3;
    RichTextRunStyle red;
    red.colorHex = QStringLiteral("#FF0000");
    red.isUnderlined = true;
    RichTextBlock b{.text = QStringLiteral("Hello"),
                    .runs = {RichTextRun{{0, 2}, red}, RichTextRun{{9, 3}, red}},
                    .baseStyle = base,
                    .opacity = 0.5};
    const AttributedString s = RichTextAttributedStringBuilder::attributedString(b, 1080, true);
    EXPECT_EQ(s.attributesAt(0).foregroundColor->red(), 255);
    EXPECT_NEAR(s.attributesAt(0).foregroundColor->alphaF(), 0.5, 1e-3);
    EXPECT_EQ(s.attributesAt(0).underlineStyle, 1);
    EXPECT_EQ(s.attributesAt(4).foregroundColor->red(), 0x11);
    EXPECT_FALSE(s.attributesAt(4).underlineStyle);
    EXPECT_DOUBLE_EQ(s.attributesAt(4).paragraphStyle->lineHeightMultiple, 0.6);
}

TEST(RichTextAttributedString, UntouchedTextReadsBackWithoutRuns)
{
    const struct
    {
        const char* name;
        TextStyle style;
        double referenceWidth;
    } cases[] = {
        {"system font", systemStyle(40, 400), 1080},
        {"size on the floor", systemStyle(20, 400), 270},
        {"heavy weight", systemStyle(40, 900), 540},
        {"light weight", systemStyle(40, 300), 540},
        {"missing family",
         [] {
             auto s = systemStyle();
             s.fontName = "NoSuchFamily";
             return s;
         }(),
         1080},
        {"font by name",
         [] {
             auto s = systemStyle();
             s.fontName = "DejaVuSans-Bold";
             return s;
         }(),
         1080},
        {"lower-case colour",
         [] {
             auto s = systemStyle();
             s.colorHex = "#ff8800";
             return s;
         }(),
         1080},
        {"unreadable colour",
         [] {
             auto s = systemStyle();
             s.colorHex = "nope";
             return s;
         }(),
         1080},
        {"letter spacing",
         [] {
             auto s = systemStyle();
             s.letterSpacing = 2;
             return s;
         }(),
         333},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(
            roundTrip(block(QStringLiteral("Hello world"), c.style), c.referenceWidth).isEmpty());
    }
}

TEST(RichTextAttributedString, RunsSurviveTheRoundTrip)
{
    RichTextRunStyle bold;
    bold.fontWeight = 700;
    bold.fontSize = 60;
    RichTextRunStyle accent;
    accent.colorHex = QStringLiteral("#FF0000");
    accent.isItalic = true;
    accent.isUnderlined = true;
    accent.letterSpacing = 3;
    accent.fontName = QStringLiteral("DejaVu Serif");
    const RichTextBlock b = block(QStringLiteral("Hello brave world"), systemStyle(),
                                  {RichTextRun{{0, 5}, bold}, RichTextRun{{6, 5}, accent}});
    EXPECT_EQ(roundTrip(b, 540), b.runs);
}

TEST(RichTextAttributedString, ReadsRealChangesOnly)
{
    // At a small width the base draws on the 8-point floor: recolouring must not add a size,
    // while a size really picked in the editor is kept.
    const RichTextBlock b = block(QStringLiteral("Hello"), systemStyle(20));
    AttributedString edited = RichTextAttributedStringBuilder::attributedString(b, 270, true);
    edited.modifyAttributes(0, 2, [](TextAttributes& a) { a.foregroundColor = QColor(0, 0, 255); });
    edited.modifyAttributes(3, 2, [](TextAttributes& a) { a.font->setPointSizeF(12); });
    const QList<RichTextRun> runs = RichTextAttributedRunCodec::runs(edited, b.baseStyle, 270);
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].style.colorHex, QStringLiteral("#0000FF"));
    EXPECT_FALSE(runs[0].style.fontSize);
    EXPECT_EQ(runs[1].range, (RichTextRange{3, 2}));
    EXPECT_DOUBLE_EQ(*runs[1].style.fontSize, 48);

    // Kerning removed from text whose base spacing is 2 reads as spacing 0.
    TextStyle spaced = systemStyle();
    spaced.letterSpacing = 2;
    AttributedString unkerned = RichTextAttributedStringBuilder::attributedString(
        block(QStringLiteral("Hello"), spaced), 1080, true);
    unkerned.modifyAllAttributes([](TextAttributes& a) { a.kern.reset(); });
    const QList<RichTextRun> zero = RichTextAttributedRunCodec::runs(unkerned, spaced, 1080);
    ASSERT_EQ(zero.size(), 1);
    EXPECT_EQ(zero[0].style.letterSpacing, 0.0);
}

TEST(RichTextAttributedString, EmptyTextHasNoRuns)
{
    RichTextRunStyle red;
    red.colorHex = QStringLiteral("#FF0000");
    const RichTextBlock b =
        block(QStringLiteral("Hello"), systemStyle(), {RichTextRun{{0, 5}, red}});
    const RichTextBlock cleared =
        RichTextAttributedRunCodec::richTextBlock(AttributedString(), b, 1080);
    EXPECT_TRUE(cleared.text.isEmpty());
    EXPECT_TRUE(cleared.runs.isEmpty());
    EXPECT_EQ(cleared.baseStyle, b.baseStyle);
}

} // namespace
