/*
 * Lays out and paints text that mixes writing directions, soft hyphens and emoji, and compares the
 * result with a reference: Qt's own text document, the same line laid out alone, the same text
 * without the special characters, or a text block beside a cover title. Most checks read glyph
 * runs from an AttributedTextLayout, flatten them into sorted glyph lists and compare glyph
 * numbers and positions; others paint an image and look for coloured pixels. Tests that need the
 * colour-emoji font skip themselves where it is absent. The closing table test checks the emoji
 * finder directly, without any layout.
 */
#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

#include "CoverTitleFixtures.h"
#include "RenderTestSupport.h"
#include "icons/EmojiLibraryCatalog.h"
#include "model/Slide.h"
#include "rendering/AttributedTextLayout.h"
#include "rendering/EmojiTextRuns.h"
#include "rendering/LayoutTextDrawing.h"
#include "rendering/RichTextAttributedStringBuilder.h"
#include "rendering/SlideTextDrawing.h"
#include "rendering/TextFonts.h"

namespace {

using namespace RenderTestSupport;

// One glyph detached from its run, so that two layouts can be compared even when they cut the same
// text into different runs.
struct PlacedGlyph
{
    QString family;
    quint32 glyph = 0;
    double x = 0;
    double baseline = 0;
};

// Flattens runs into single glyphs and sorts them by place, which removes the order in which the
// layout happened to emit the runs.
QList<PlacedGlyph> placedGlyphs(const QList<QGlyphRun>& runs)
{
    QList<PlacedGlyph> glyphs;
    for (const QGlyphRun& run : runs) {
        // Indexes and positions are parallel lists: entry i of one belongs to entry i of the
        // other.
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i)
            glyphs.append(
                {run.rawFont().familyName(), indexes[i], positions[i].x(), positions[i].y()});
    }
    // Reading order on the page: by line, then left to right; a zero-width glyph and its
    // neighbour share a place, so the glyph decides between them.
    std::sort(glyphs.begin(), glyphs.end(), [](const PlacedGlyph& a, const PlacedGlyph& b) {
        // Baselines are compared exactly, so glyphs of one line sort together only when they
        // report the very same y.
        return std::tie(a.baseline, a.x, a.glyph) < std::tie(b.baseline, b.x, b.glyph);
    });
    return glyphs;
}

// A one-pixel image that serves only as a source of resolution. It is static because the document
// layout is given a pointer to it, so it has to outlive each document.
const QImage& device72()
{
    static const QImage image = [] {
        QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
        // 2835 dots per metre is 72 dots per inch (2835 × 0.0254 = 72.009), so a font's point size
        // equals its size in pixels.
        device.setDotsPerMeterX(2835);
        device.setDotsPerMeterY(2835);
        return device;
    }();
    return image;
}

// The text as the inline editor lays it out: a text document whose paragraphs take their
// direction from their text, with the editor's alignment for "leading".
QList<PlacedGlyph> editorGlyphs(const QString& text, const QFont& font, double width)
{
    QTextDocument document;
    // The setter takes a non-const pointer, hence the cast; the layout needs the device for font
    // metrics, and nothing here paints on it.
    document.documentLayout()->setPaintDevice(const_cast<QImage*>(&device72()));
    // A QTextDocument has a margin of its own by default, which would shift each x against the
    // layout under test.
    document.setDocumentMargin(0);
    document.setUseDesignMetrics(true);
    // Binds the font to the 72 dpi device; otherwise its point size would be resolved at the
    // screen's resolution.
    document.setDefaultFont(QFont(font, &device72()));
    document.setTextWidth(width);
    QTextCursor cursor(&document);
    QTextBlockFormat paragraph;
    // Without Qt::AlignAbsolute, AlignLeft means the leading side: Qt mirrors it to the right in a
    // right-to-left paragraph.
    paragraph.setAlignment(Qt::AlignLeft);
    // Set before the text goes in, so that the blocks insertText opens at each newline take over
    // the same format.
    cursor.setBlockFormat(paragraph);
    cursor.insertText(text);
    QList<QGlyphRun> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        document.documentLayout()->blockBoundingRect(block); // lays the block out
        // A block's layout reads its text from the document: its lines give the glyphs.
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            for (QGlyphRun run : layout->lineAt(i).glyphRuns()) {
                QList<QPointF> positions = run.positions();
                // Run positions are relative to their block's layout; adding the layout's own
                // position makes them document coordinates, so glyphs of different paragraphs do
                // not sort into each other.
                for (QPointF& position : positions)
                    position += layout->position();
                run.setPositions(positions);
                runs.append(run);
            }
        }
    }
    return placedGlyphs(runs);
}

AttributedString plainString(const QString& text, const QFont& font)
{
    TextAttributes attributes;
    attributes.font = font;
    return AttributedString(text, attributes);
}

// Glyphs are paired by rank after sorting. Family, glyph number and x must agree; the baseline
// only orders the glyphs, so the two layouts may space their lines differently.
TEST(TextScriptLayout, EachParagraphRunsInItsOwnDirectionAsTheEditorShowsIt)
{
    const QFont font = TextFonts::font(QStringLiteral("DejaVu Sans"), 30, TextFontWeight::regular);
    const QString cases[] = {
        QStringLiteral("مرحبا 2026 Brelvo"),
        QStringLiteral("مرحبا ABC"),
        QStringLiteral("שלום עולם 123, Brelvo!"),
        QStringLiteral("Brelvo مرحبا 2026"),
        // Each paragraph takes its own direction.
        QStringLiteral("مرحبا ABC\nABC مرحبا\n\nשלום"),
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        // Both sides get the same width of 600, because a right-to-left line is placed from the
        // right edge and its x values depend on the width.
        const AttributedTextLayout layout(plainString(text, font), 600);
        const QList<PlacedGlyph> drawn = placedGlyphs(layout.glyphRuns());
        const QList<PlacedGlyph> editor = editorGlyphs(text, font, 600);
        // Has to be an ASSERT: the loop indexes both lists with one counter.
        ASSERT_EQ(drawn.size(), editor.size());
        for (qsizetype i = 0; i < drawn.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(drawn[i].family, editor[i].family);
            EXPECT_EQ(drawn[i].glyph, editor[i].glyph);
            EXPECT_NEAR(drawn[i].x, editor[i].x, 0.5);
        }
    }
}

// The glyphs of each drawn line, keyed by its baseline, in order from left to right.
std::map<double, QList<PlacedGlyph>> glyphLines(const AttributedTextLayout& layout)
{
    // An ordered map, so iterating it goes from the top line to the bottom one. A line that draws
    // no glyph has no entry.
    std::map<double, QList<PlacedGlyph>> lines;
    for (const PlacedGlyph& glyph : placedGlyphs(layout.glyphRuns()))
        lines[glyph.baseline].append(glyph);
    return lines;
}

::testing::AssertionResult sameGlyphs(const QList<PlacedGlyph>& actual,
                                      const QList<PlacedGlyph>& expected)
{
    // Checked first because the loop reads both lists at the same index.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure()
               << actual.size() << " glyphs instead of " << expected.size();
    for (qsizetype i = 0; i < actual.size(); ++i) {
        // The baseline is left out, since a line laid out alone stands at another height than the
        // same line inside a block. Horizontal places may differ by half a pixel.
        if (actual[i].glyph != expected[i].glyph || std::abs(actual[i].x - expected[i].x) > 0.5)
            return ::testing::AssertionFailure()
                   << "glyph " << i << " is " << actual[i].glyph << " at " << actual[i].x
                   << " instead of " << expected[i].glyph << " at " << expected[i].x;
    }
    return ::testing::AssertionSuccess();
}

// The lines are joined with the separator to make the whole text, and each is also laid out by
// itself as the reference.
struct LinesCase
{
    const char* name;
    QStringList lines;
    QString separator = QStringLiteral("\n");
};

// Runs each case through both a plain and a rich text block, then walks the drawn lines from top
// to bottom beside the source lines. Each source line needs at least one visible glyph, or the
// line counts no longer match.
TEST(TextScriptLayout, EachLineOfABlockIsDrawnAsItIsAlone)
{
    // A line after another keeps its own direction, numbers and controls: "50%" stays "50%"
    // after an Arabic line, and an embedding left open does not reach into the next line.
    const LinesCase cases[] = {
        {"percent after arabic", {QStringLiteral("خصم كبير"), QStringLiteral("50% على كل شيء")}},
        {"crlf", {QStringLiteral("خصم كبير"), QStringLiteral("50% على كل شيء")}, "\r\n"},
        {"paragraph separator",
         {QStringLiteral("خصم كبير"), QStringLiteral("50% على كل شيء")},
         QString(QChar::ParagraphSeparator)},
        {"dollar after arabic", {QStringLiteral("عرض خاص"), QStringLiteral("$20 فقط")}},
        {"number sign after arabic",
         {QStringLiteral("الأفضل"), QStringLiteral("#1 في المبيعات"), QStringLiteral("2026")}},
        {"open override", {QStringLiteral("Sale \u202Eevery"), QStringLiteral("Line three")}},
        {"open embedding",
         {QStringLiteral("Sale \u202Bخصم"), QStringLiteral("Line three"), QStringLiteral("50%")}},
        {"open isolate", {QStringLiteral("Sale \u2067خصم"), QStringLiteral("Line three")}},
        {"open left-to-right override",
         {QStringLiteral("خصم \u202Dكبير"), QStringLiteral("على كل شيء")}},
        {"latin", {QStringLiteral("Big sale"), QStringLiteral("50% off, #1 at $20")}},
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = c.lines.join(c.separator);
        TextBlock plain;
        plain.text = text;
        plain.style.fontName = QStringLiteral("DejaVu Sans");
        plain.style.fontSize = 40;
        RichTextBlock rich;
        rich.text = text;
        rich.baseStyle = plain.style;
        RichTextRunStyle bold;
        bold.fontWeight = 700;
        // Runs are given as start and length: {0, 3} covers characters 0, 1 and 2.
        rich.runs = {{{0, 3}, bold}};
        // The rich text's bold run covers the first three characters of the first line.
        const auto stringOf = [&](bool isRich, const QString& lineText, bool first) {
            if (!isRich) {
                TextBlock block = plain;
                block.text = lineText;
                return RichTextAttributedStringBuilder::attributedString(block, 1080, false);
            }
            RichTextBlock block = rich;
            block.text = lineText;
            // The run's offsets count from the start of the whole text, so on a later line laid
            // out alone they would embolden characters that are regular in the block.
            if (!first)
                block.runs.clear();
            return RichTextAttributedStringBuilder::attributedString(block, 1080, false);
        };
        for (const bool isRich : {false, true}) {
            SCOPED_TRACE(isRich ? "rich text block" : "text block");
            // The width of 2000 is meant to leave room for each line without wrapping, so that one
            // source line gives one baseline. The lines laid out alone use the same width, which
            // keeps right-to-left text at the same x.
            const std::map<double, QList<PlacedGlyph>> whole =
                glyphLines(AttributedTextLayout(stringOf(isRich, text, true), 2000));
            EXPECT_EQ(whole.size(), size_t(c.lines.size()));
            auto drawn = whole.begin();
            for (const QString& line : c.lines) {
                // The count check above does not stop the test, so this keeps the iterator from
                // being read past the end when too few lines were drawn.
                if (drawn == whole.end())
                    break;
                // The first line is recognised by its text, not by its index, so a case must not
                // repeat its first line further down.
                const std::map<double, QList<PlacedGlyph>> alone = glyphLines(
                    AttributedTextLayout(stringOf(isRich, line, line == c.lines.first()), 2000));
                EXPECT_TRUE(sameGlyphs((drawn++)->second, alone.begin()->second))
                    << line.toStdString();
            }
        }
    }
}

// Draws each text twice, with and without its soft hyphens, and compares both pixels and width: a
// hyphen drawn at the end would change the image, and one merely measured would change the width.
TEST(TextScriptLayout, ASoftHyphenWhereALineEndsAnywayDrawsNothing)
{
    // Each text against the same text without its soft hyphens: drawn alike, as wide.
    const struct
    {
        const char* name;
        QString text;
    } cases[] = {
        {"end of text", QStringLiteral("Sale\u00AD")},
        {"two at the end", QStringLiteral("Sale\u00AD\u00AD")},
        {"before a break", QStringLiteral("Sale\u00AD\nToday\u00AD")},
        {"before a line separator", QStringLiteral("Sale\u00AD\u2028today")},
        {"right to left", QStringLiteral("מבצע\u00AD")},
        {"inside a word", QStringLiteral("Sa\u00ADle")},
    };
    const QFont font = TextFonts::font(QStringLiteral("DejaVu Sans"), 40, TextFontWeight::regular);
    const auto drawn = [&](const QString& text) {
        // 400 wide and drawn from x 10, the text column ends at 410, inside the 420-pixel image.
        const AttributedTextLayout layout(plainString(text, font), 400);
        return std::pair{render(QSize(420, 200),
                                [&](QPainter& painter) { layout.draw(painter, QPointF(10, 10)); }),
                         layout.naturalWidth()};
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString without = c.text;
        without.remove(QChar::SoftHyphen);
        const auto [image, width] = drawn(c.text);
        const auto [expected, expectedWidth] = drawn(without);
        // No tolerance is needed, as both images come from the same drawing code with the same
        // font and origin.
        EXPECT_EQ(image, expected);
        EXPECT_DOUBLE_EQ(width, expectedWidth);
    }
}

// One paragraph in two colours, so that a test can locate the Arabic and the Latin part by pixel
// colour alone.
RichTextBlock arabicAndLatin(TextAlignment alignment)
{
    RichTextRunStyle blue;
    blue.colorHex = QStringLiteral("#0000FF");
    RichTextBlock block;
    block.text = QStringLiteral("مرحبا ABC");
    // Five Arabic letters and a space take positions 0 to 5, so the run {6, 3} colours exactly
    // "ABC" blue and the rest keeps the base red.
    block.runs = {{{6, 3}, blue}};
    // Fractions of the slide: on a 600-pixel-wide image the frame runs from x 60 to x 540, the
    // edges the test checks against.
    block.frame = UnitRect{0.1, 0.3, 0.8, 0.1};
    block.baseStyle.fontName = QStringLiteral("DejaVu Sans");
    block.baseStyle.fontSize = 40;
    block.baseStyle.fontWeight = 700;
    block.baseStyle.colorHex = QStringLiteral("#FF0000");
    block.baseStyle.alignment = alignment;
    return block;
}

// Measures the bounds of the red and the blue pixels. Their order shows the paragraph's direction,
// and the outer edge that touches the frame shows which side the alignment chose.
TEST(TextScriptLayout, ARightToLeftParagraphStartsAtTheRightOfTheSlide)
{
    // Red Arabic then blue Latin, as typed: drawn with the Arabic at the right, the Latin to
    // its left, and "leading" and "trailing" meaning right and left.
    struct Case
    {
        TextAlignment alignment;
        bool hugsRight;
    };
    for (const Case c :
         {Case{TextAlignment::leading, true}, Case{TextAlignment::trailing, false}}) {
        SCOPED_TRACE(int(c.alignment));
        const QImage image = render(QSize(600, 200), [&](QPainter& painter) {
            SlideTextDrawing::drawRichTextBlock(painter, arabicAndLatin(c.alignment),
                                                QSizeF(600, 200), 1080);
        });
        const QRect red = boundsWhere(image, isReddish);
        const QRect blue = boundsWhere(image, isBluish);
        // An empty rectangle has no meaningful edges, so the comparisons below need both colours
        // to be present.
        ASSERT_FALSE(red.isEmpty());
        ASSERT_FALSE(blue.isEmpty());
        EXPECT_LT(blue.right(), red.left());
        // The frame's right edge is (0.1 + 0.8) × 600 = 540 and its left edge 0.1 × 600 = 60; four
        // pixels are allowed for the gap between a glyph's ink and the edge.
        if (c.hugsRight)
            EXPECT_GE(red.right(), 540 - 4);
        else
            EXPECT_LE(blue.left(), 60 + 4);
    }
}

struct EmojiCase
{
    const char* kind;
    const char* text;
};

// One sample for each way of building an emoji from several code points, so a cut at any joiner,
// selector, modifier or tag shows up as an extra run or glyph.
const EmojiCase kEmojiSequences[] = {
    {"presentation", "\u2764\uFE0F"},
    {"zwj flag", "\U0001F3F3\uFE0F\u200D\U0001F308"},
    {"zwj with text-default part", "\u2764\uFE0F\u200D\U0001F525"},
    {"skin tone", "\U0001F44D\U0001F3FD"},
    {"zwj family", "\U0001F468\u200D\U0001F469\u200D\U0001F467"},
    {"regional flag", "\U0001F1EB\U0001F1F7"},
    {"tag flag", "\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F"},
    {"keycap", "1\uFE0F\u20E3"},
};

// Keeps the runs drawn with the emoji family. A part of a sequence that falls back to another font
// goes missing here instead of being counted.
QList<QGlyphRun> emojiRuns(const QList<QGlyphRun>& runs)
{
    QList<QGlyphRun> emoji;
    for (const QGlyphRun& run : runs) {
        if (run.rawFont().familyName() == EmojiTextRuns::emojiFamily())
            emoji.append(run);
    }
    return emoji;
}

TEST(TextScriptLayout, EachEmojiSequenceIsOneGlyphOfTheColourFont)
{
    if (!EmojiTextRuns::emojiFontInstalled())
        GTEST_SKIP() << "no colour-emoji font";
    for (const EmojiCase& c : kEmojiSequences) {
        SCOPED_TRACE(c.kind);
        const QString sequence = QString::fromUtf8(c.text);
        const QString text = QStringLiteral("Hi ") + sequence + QStringLiteral(" there");

        TextBlock plain;
        plain.text = text;
        plain.style.fontWeight = 700; // a face the emoji font lacks: never emboldened apart
        const AttributedString plainString =
            RichTextAttributedStringBuilder::attributedString(plain, 1080, false);

        // A run of its own style that starts inside the sequence must not split it.
        RichTextBlock rich;
        rich.text = text;
        RichTextRunStyle serif;
        serif.fontName = QStringLiteral("DejaVu Serif");
        serif.isItalic = true;
        rich.runs = {{{4, text.size() - 4}, serif}};
        const AttributedString richString =
            RichTextAttributedStringBuilder::attributedString(rich, 1080, false);

        for (const AttributedString* string : {&plainString, &richString}) {
            const AttributedTextLayout layout(*string, 2000);
            const QList<QGlyphRun> emoji = emojiRuns(layout.glyphRuns());
            // Also guards first() below, which needs a run to be there.
            ASSERT_EQ(emoji.size(), 1);
            EXPECT_EQ(emoji.first().glyphIndexes().size(), 1);
        }
    }
}

// Lays out each entry of the emoji catalogue between Latin words. An entry passes when the emoji
// font contributes exactly one run holding exactly one glyph.
TEST(TextScriptLayout, EveryOfferedEmojiInATextBlockIsOneGlyph)
{
    if (!EmojiTextRuns::emojiFontInstalled())
        GTEST_SKIP() << "no colour-emoji font";
    int split = 0;
    for (const EmojiLibraryEntry& entry : EmojiLibraryCatalog::offeredEntries()) {
        TextBlock block;
        block.text = QStringLiteral("Hi ") + entry.symbolName + QStringLiteral(" there");
        const AttributedTextLayout layout(
            RichTextAttributedStringBuilder::attributedString(block, 1080, false), 2000);
        const QList<QGlyphRun> emoji = emojiRuns(layout.glyphRuns());
        const bool whole = emoji.size() == 1 && emoji.first().glyphIndexes().size() == 1;
        // The counter goes up for each broken entry, but only the first ten are named; the final
        // check still reports the full number.
        if (!whole && ++split <= 10)
            ADD_FAILURE() << entry.title.toStdString() << " is drawn in pieces";
    }
    EXPECT_EQ(split, 0);
}

TEST(TextScriptLayout, AnEmojiTheTextFontAlsoHasIsDrawnInColour)
{
    if (!EmojiTextRuns::emojiFontInstalled())
        GTEST_SKIP() << "no colour-emoji font";
    // DejaVu Sans has an outline heart; with U+FE0F the heart is the red emoji.
    TextAttributes attributes;
    attributes.font = TextFonts::font(QStringLiteral("DejaVu Sans"), 80, TextFontWeight::regular);
    // Black text has no red of its own, so reddish pixels can only come from the emoji's picture.
    attributes.foregroundColor = QColor(Qt::black);
    const AttributedTextLayout layout(AttributedString(QStringLiteral("\u2764\uFE0F"), attributes),
                                      200);
    const QImage image =
        render(QSize(200, 200), [&](QPainter& painter) { layout.draw(painter, QPointF(10, 10)); });
    EXPECT_FALSE(boundsWhere(image, isReddish).isEmpty());
}

// Lays out the same four lines with emoji and with a plain "x" in their place. An emoji font with
// taller metrics would otherwise push its lines apart and change the height.
TEST(TextScriptLayout, LinesHoldingEmojiAreSpacedLikeTheOthers)
{
    const struct
    {
        // With no family the block uses the default font, which the trace calls "system".
        std::optional<QString> family;
        double lineHeight;
    } cases[] = {{std::nullopt, 1.0},
                 {QStringLiteral("Liberation Sans"), 1.0},
                 {QStringLiteral("Liberation Serif"), 1.4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family.value_or(QStringLiteral("system")).toStdString());
        TextBlock block;
        block.style.fontName = c.family;
        block.style.fontSize = 40;
        block.style.lineHeight = c.lineHeight;
        // Lines of one paragraph, broken by line separators.
        block.text = QStringLiteral("Line one\u2028two \U0001F44D\U0001F3FD here\u2028and "
                                    "\U0001F3F3\uFE0F\u200D\U0001F308\u2028three");
        const AttributedTextLayout withEmoji(
            RichTextAttributedStringBuilder::attributedString(block, 1080, false), 1000);
        block.text = QStringLiteral("Line one\u2028two x here\u2028and x\u2028three");
        const AttributedTextLayout withoutEmoji(
            RichTextAttributedStringBuilder::attributedString(block, 1080, false), 1000);

        ASSERT_EQ(withEmoji.lineCount(), withoutEmoji.lineCount());
        ASSERT_EQ(withEmoji.lineCount(), 4);
        EXPECT_DOUBLE_EQ(withEmoji.height(), withoutEmoji.height());
        // Every glyph, emoji or not, stands on its line's text baseline.
        std::map<double, int> baselines;
        // Collects the distinct y values; the counts stored with them are not compared, because
        // the two texts have different numbers of glyphs.
        for (const QGlyphRun& run : withEmoji.glyphRuns())
            for (const QPointF& position : run.positions())
                ++baselines[position.y()];
        std::map<double, int> textBaselines;
        for (const QGlyphRun& run : withoutEmoji.glyphRuns())
            for (const QPointF& position : run.positions())
                ++textBaselines[position.y()];
        // Must stop the test on a mismatch: the loop below checks only the first iterator against
        // its end.
        ASSERT_EQ(baselines.size(), textBaselines.size());
        for (auto a = baselines.begin(), b = textBaselines.begin(); a != baselines.end(); ++a, ++b)
            EXPECT_NEAR(a->first, b->first, 1e-6);
    }
}

// Whether a pixel belongs to an emoji's picture rather than to white or grey text.
bool isColourful(QRgb p)
{
    // The spread between the strongest and weakest channel measures colour: white and grey give 0,
    // while a yellow of (255, 200, 60) gives 195 and passes the limit of 60.
    const int high = std::max({qRed(p), qGreen(p), qBlue(p)});
    const int low = std::min({qRed(p), qGreen(p), qBlue(p)});
    return qAlpha(p) > 128 && high - low > 60;
}

TEST(TextScriptLayout, ACoverTitleDrawsItsTextAsATextBlockDoes)
{
    // Each emoji sequence one colour picture, and a right-to-left title laid out from the right
    // edge of its column, at the same pixels as the text block.
    const char* titles[] = {
        "Pride \U0001F3F3\uFE0F\u200D\U0001F308 march",
        "Hot \u2764\uFE0F\u200D\U0001F525 take",
        "Nice \U0001F44D\U0001F3FD work",
        "Paris \U0001F1EB\U0001F1F7 trip",
        "Step 1\uFE0F\u20E3 first",
        "\u0645\u0631\u062D\u0628\u0627 2026 Brelvo",
        "Brelvo \u0645\u0631\u062D\u0628\u0627 \U0001F44D\U0001F3FD",
    };
    for (const char* title : titles) {
        const QString text = QString::fromUtf8(title);
        SCOPED_TRACE(text.toStdString());
        const CoverTitleFixtures::Drawn drawn = CoverTitleFixtures::coverTitleBesideTextBlock(text);
        CoverTitleFixtures::expectTheSameText(drawn);
        // The colour check applies only to titles holding an emoji; the Arabic title with plain
        // digits has none and relies on the text comparison above.
        if (EmojiTextRuns::emojiFontInstalled() && !EmojiTextRuns::find(text).isEmpty()) {
            const QRect colour = boundsWhere(drawn.title, isColourful);
            // Two empty rectangles would compare equal, so the title must first prove that it drew
            // some colour.
            ASSERT_FALSE(colour.isEmpty());
            EXPECT_EQ(colour, boundsWhere(drawn.textBlock, isColourful));
        }
    }
}

struct RunCase
{
    const char* name;
    const char* text;
    // Start and length in UTF-16 units, not in characters: in "a\U0001F600b" the emoji is {1, 2}.
    QList<EmojiTextRuns::Run> runs;
};

TEST(EmojiTextRuns, FindsSequencesByTheirEmojiProperties)
{
    const RunCase cases[] = {
        {"latin", "Hello, world © 2026 #1 * 3", {}},
        {"text-default alone", "\u2764 \u263A \u2122", {}},
        {"text presentation selector", "\U0001F600\uFE0E", {}},
        {"emoji presentation", "a\U0001F600b", {{1, 2}}},
        {"text-default with selector", "I \u2764\uFE0F it", {{2, 2}}},
        {"zwj sequence", "\u2764\uFE0F\u200D\U0001F525!", {{0, 5}}},
        {"joined after a text-default part",
         "\U0001F6B6\u200D\u2640\uFE0F\u200D\u27A1\uFE0F",
         {{0, 8}}},
        {"skin tone", "\U0001F44D\U0001F3FD", {{0, 4}}},
        {"two flags in a row", "\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA", {{0, 8}}},
        {"keycap", "No 1\uFE0F\u20E3 and #\u20E3", {{3, 3}, {11, 2}}},
        {"tag flag",
         "\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F",
         {{0, 14}}},
        {"trailing joiner stays text", "\U0001F600\u200D", {{0, 2}}},
        {"joiner in a script", "\u0915\u094D\u200D\u0937", {}},
        {"cjk", "\u4F60\u597D\u3001\u4E16\u754C\U0001F30F", {{5, 2}}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares the whole list, so a surplus run, a missing one or a different order fails as
        // well.
        EXPECT_EQ(EmojiTextRuns::find(QString::fromUtf8(c.text)), c.runs);
    }
}

} // namespace
