/*
 * Checks that the style runs of a text block are brought to one canonical form: sorted, without
 * overlaps, clamped to the text, and with touching equal runs joined. Hand-written cases and
 * random input are both compared with a slow reference merge, and a large input exercises the same
 * function at scale. The remaining tests follow that form through applying a style, decoding and
 * encoding. Run positions count UTF-16 code units throughout, so one emoji can take up two
 * positions.
 */
#include "model/RichTextBlock.h"

#include <QJsonArray>
#include <QJsonObject>

#include <chrono>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <random>

// Readable failure output for run lists.
static void PrintTo(const RichTextRun& run, std::ostream* out)
{
    // Each test below asks whether an attribute is set, not whether it is true, so an explicit
    // italic off prints "italic 0" and can be told apart from a run that says nothing about
    // italic.
    const RichTextRunStyle& s = run.style;
    *out << "(" << run.range.location << ", " << run.range.length << ")";
    if (s.fontName)
        *out << " font '" << s.fontName->toStdString() << "'";
    if (s.fontSize)
        *out << " size " << *s.fontSize;
    if (s.fontWeight)
        *out << " weight " << *s.fontWeight;
    if (s.isItalic)
        *out << " italic " << *s.isItalic;
    if (s.isUnderlined)
        *out << " underline " << *s.isUnderlined;
    if (s.colorHex)
        *out << " colour " << s.colorHex->toStdString();
    if (s.letterSpacing)
        *out << " spacing " << *s.letterSpacing;
}

namespace {

RichTextRunStyle weight(double value)
{
    return RichTextRunStyle{.fontWeight = value};
}

// Passing false still sets the attribute. The result is an override that switches italic off, not
// an empty style.
RichTextRunStyle italic(bool on = true)
{
    return RichTextRunStyle{.isItalic = on};
}

RichTextRunStyle color(const char* hex)
{
    return RichTextRunStyle{.colorHex = QString::fromLatin1(hex)};
}

// Attributes set in the second style win and the others keep the first style's value, the same
// order in which a later run overrides an earlier one.
RichTextRunStyle merged(RichTextRunStyle first, const RichTextRunStyle& second)
{
    first.merge(second);
    return first;
}

RichTextRun run(qint64 location, qint64 length, RichTextRunStyle style)
{
    return RichTextRun{{location, length}, std::move(style)};
}

// The straightforward form of the canonicalisation: every elementary interval merges every run
// that covers it, in input order. Quadratic; the real one must agree with it.
QList<RichTextRun> referenceNormalizedRuns(qint64 n, const QList<RichTextRun>& runs)
{
    if (n < 1)
        return {};
    QList<RichTextRun> kept;
    for (const RichTextRun& r : runs) {
        // Invalid runs are dropped whole, not repaired: a run at -1 with length 5 is not cut down
        // to the part inside the text.
        if (r.range.location < 0 || r.range.length < 1 || r.style.isEmpty())
            continue;
        qint64 end = 0;
        // The sum can exceed qint64, so it is checked before being compared. A run at 5 with the
        // largest possible length overflows and ends at n; in an 11-unit text that leaves (5, 6).
        if (__builtin_add_overflow(r.range.location, r.range.length, &end) || end > n)
            end = n;
        // A run starting past the end has just had its end pulled back to n, which is now before
        // its start. Location 20 in 11 units gives end 11 and is dropped here.
        if (r.range.location >= end)
            continue;
        kept.append(run(r.range.location, end - r.range.location, r.style));
    }
    // Styles can change only where some run starts or ends. Runs (0, 5) and (3, 6) give the bounds
    // 0, 3, 5, 9 and so the intervals [0, 3), [3, 5) and [5, 9).
    QList<qint64> bounds;
    for (const RichTextRun& r : kept) {
        bounds.append(r.range.location);
        bounds.append(r.range.location + r.range.length);
    }
    std::sort(bounds.begin(), bounds.end());
    // Equal bounds must go, or the loop below would see intervals of length zero and add empty
    // runs for them.
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
    QList<RichTextRun> result;
    for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
        const qint64 a = bounds[i], b = bounds[i + 1];
        RichTextRunStyle style;
        for (const RichTextRun& r : kept) {
            // Every run edge is a bound, so a run covers an interval completely or not at all.
            // Merging in input order lets the later run win.
            if (r.range.location <= a && r.range.location + r.range.length >= b)
                style.merge(r.style);
        }
        // No run covers this interval. Leaving it out creates a gap, which the next check must not
        // bridge.
        if (style.isEmpty())
            continue;
        // Equal style alone is not enough to join; the previous run must also end exactly where
        // this one begins. Italic on (0, 7) and (9, 2) stays as two runs.
        if (!result.isEmpty() && result.last().range.upperBound() == a &&
            result.last().style == style)
            result.last().range.length += b - a;
        else
            result.append(run(a, b - a, style));
    }
    return result;
}

const QString kEleven = QStringLiteral("Hello world");   // 11 units
const QString kEmoji = QStringLiteral("😀");              // one emoji, two units
const QString kEmojiEdges = QStringLiteral("😀ab😀");      // 6 units, emoji at both ends
const QString kFamily = QStringLiteral("a👩‍👧b"); // ZWJ sequence, 7 units

// The expected list must itself be canonical, since the test normalises the result again and wants
// it unchanged.
struct NormalizeCase
{
    const char* name;
    QString text;
    QList<RichTextRun> runs;
    QList<RichTextRun> expected;
};

const qint64 kMax = std::numeric_limits<qint64>::max();

const QList<NormalizeCase>& normalizeCases()
{
    // Take the case where pieces join across old boundaries. Its bounds are 0, 2, 4, 6, 8; the
    // first two intervals are both plain italic and become (0, 4), [4, 6) has weight 300 and
    // italic, and [6, 8) keeps only the weight.
    static const QList<NormalizeCase> cases = {
        {"overlaps split, past-the-end dropped",
         kEleven,
         {run(0, 5, weight(700)), run(3, 6, italic()), run(20, 3, color("#FF0000"))},
         {run(0, 3, weight(700)), run(3, 2, merged(weight(700), italic())), run(5, 4, italic())}},
        {"later run wins inside an earlier one",
         kEleven,
         {run(0, 10, color("#AAAAAA")), run(2, 3, color("#BBBBBB"))},
         {run(0, 2, color("#AAAAAA")), run(2, 3, color("#BBBBBB")), run(5, 5, color("#AAAAAA"))}},
        {"earlier run inside a later one vanishes",
         kEleven,
         {run(2, 3, color("#BBBBBB")), run(0, 10, color("#AAAAAA"))},
         {run(0, 10, color("#AAAAAA"))}},
        {"later run overrides only the attributes it sets",
         kEleven,
         {run(0, 10, merged(weight(700), color("#AAAAAA"))), run(2, 3, color("#BBBBBB"))},
         {run(0, 2, merged(weight(700), color("#AAAAAA"))),
          run(2, 3, merged(weight(700), color("#BBBBBB"))),
          run(5, 5, merged(weight(700), color("#AAAAAA")))}},
        {"touching equal runs join, a gap keeps them apart",
         kEleven,
         {run(0, 3, italic()), run(3, 4, italic()), run(9, 2, italic())},
         {run(0, 7, italic()), run(9, 2, italic())}},
        {"pieces that become equal join across old boundaries",
         kEleven,
         {run(0, 4, italic()), run(4, 4, weight(300)), run(2, 4, italic())},
         {run(0, 4, italic()), run(4, 2, merged(weight(300), italic())), run(6, 2, weight(300))}},
        {"explicit italic off is an override, not empty",
         kEleven,
         {run(0, 5, italic(false))},
         {run(0, 5, italic(false))}},
        {"negative, empty and styleless runs are dropped",
         kEleven,
         {run(-1, 5, italic()), run(2, 0, italic()), run(3, 2, RichTextRunStyle{})},
         {}},
        {"long runs are clamped to the text",
         kEleven,
         {run(8, 100, italic()), run(5, kMax, weight(200)), run(kMax, kMax, weight(900))},
         {run(5, 3, weight(200)), run(8, 3, merged(weight(200), italic()))}},
        {"empty text has no runs", QString(), {run(0, 1, italic())}, {}},
        {"an empty font name is still an override",
         kEleven,
         {run(0, 2, RichTextRunStyle{.fontName = QString()})},
         {run(0, 2, RichTextRunStyle{.fontName = QString()})}},
        {"a whole emoji is one run", kEmoji, {run(0, 2, italic())}, {run(0, 2, italic())}},
        {"a run may split an emoji's code units",
         kEmoji,
         {run(0, 1, italic())},
         {run(0, 1, italic())}},
        {"emoji at both edges keep both code units",
         kEmojiEdges,
         {run(0, 6, weight(700)), run(2, 2, italic()), run(4, 9, color("#123456"))},
         {run(0, 2, weight(700)), run(2, 2, merged(weight(700), italic())),
          run(4, 2, merged(weight(700), color("#123456")))}},
        {"runs over a joined emoji sequence count code units",
         kFamily,
         {run(1, 5, italic()), run(6, 1, italic()), run(0, 1, weight(500))},
         {run(0, 1, weight(500)), run(1, 6, italic())}},
    };
    return cases;
}

} // namespace

TEST(RichTextBlock, NormalizedRunsFollowsTheCanonicalRules)
{
    for (const NormalizeCase& c : normalizeCases()) {
        SCOPED_TRACE(c.name);
        const QList<RichTextRun> result = RichTextBlock::normalizedRuns(c.text, c.runs);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(RichTextBlock::normalizedRuns(c.text, result), result) << "not idempotent";
        // Also holds the reference to the hand-written answers, so the random test below can rely
        // on it where no expected list exists.
        EXPECT_EQ(result, referenceNormalizedRuns(c.text.size(), c.runs));
    }
}

TEST(RichTextBlock, NormalizedRunsAgreesWithTheDirectMergeOnRandomRuns)
{
    // The fixed seed makes a failing round repeatable with the same build tools. Another compiler
    // or standard library may draw different runs, because neither the distributions' algorithms
    // nor the evaluation order of the call arguments below is fixed by the language.
    std::mt19937 random(20240611);
    // The index drawn below runs from 0 to 7, so adding or removing a style means changing that
    // range too.
    const QList<RichTextRunStyle> styles = {weight(700),
                                            weight(400),
                                            italic(),
                                            italic(false),
                                            color("#AAAAAA"),
                                            merged(weight(700), italic()),
                                            RichTextRunStyle{.fontSize = 20, .letterSpacing = 1},
                                            RichTextRunStyle{}};
    for (int round = 0; round < 400; ++round) {
        // Texts have 0 to 30 units, while locations reach from -3 to 33 and lengths from -2 to 20.
        // Negative starts, empty runs, overhanging runs and empty texts thus all fall within the
        // drawn ranges.
        const qint64 n = std::uniform_int_distribution<qint64>(0, 30)(random);
        const int count = std::uniform_int_distribution<int>(0, 12)(random);
        QList<RichTextRun> runs;
        for (int i = 0; i < count; ++i) {
            runs.append(run(std::uniform_int_distribution<qint64>(-3, 33)(random),
                            std::uniform_int_distribution<qint64>(-2, 20)(random),
                            styles[std::uniform_int_distribution<int>(0, 7)(random)]));
        }
        const QString text(n, QLatin1Char('x'));
        SCOPED_TRACE(round);
        // An assertion, so the test stops at the first round that differs, with its number in the
        // trace.
        ASSERT_EQ(RichTextBlock::normalizedRuns(text, runs), referenceNormalizedRuns(n, runs));
    }
}

TEST(RichTextBlock, NormalizesOneHundredThousandRunsAtOnce)
{
    constexpr qint64 k = 100'000;
    // Both inputs end exactly at the text's end, so no clamping takes place: the last chained run
    // starts at 2k - 2 and is three long, and the outermost nested run covers all 2k + 1 units.
    const QString text(2 * k + 1, QLatin1Char('x'));

    // Chained: run i covers [2i, 2i + 3) and overlaps the next by one unit; pairs share a style,
    // so the pieces join into runs of four units.
    QList<RichTextRun> chained;
    // Integer division pairs the runs: i = 0 and 1 get weight 800, 2 and 3 get 300, 4 and 5 get
    // 800 again.
    for (qint64 i = 0; i < k; ++i)
        chained.append(run(2 * i, 3, weight((i / 2) % 2 ? 300 : 800)));

    // Nested: run i covers [i, 2k + 1 - i); every unit position is a boundary and the middle is
    // covered by every run, the worst case for rescanning all runs per interval.
    QList<RichTextRun> nested;
    for (qint64 i = 0; i < k; ++i)
        nested.append(run(i, 2 * k + 1 - 2 * i, italic(i % 2 == 0)));

    // The time spans both calls and is only recorded as a test property at the end; no limit is
    // asserted, so a slow machine does not fail the test.
    const auto started = std::chrono::steady_clock::now();
    const QList<RichTextRun> chainedResult = RichTextBlock::normalizedRuns(text, chained);
    const QList<RichTextRun> nestedResult = RichTextBlock::normalizedRuns(text, nested);
    const auto elapsed = std::chrono::steady_clock::now() - started;

    ASSERT_EQ(chainedResult.size(), k / 2);
    for (qint64 j = 0; j < k / 2; ++j) {
        // Pair j covers [4j, 4j + 5), but the next pair starts at 4j + 4 and, being later, takes
        // that shared unit. Each pair is left with four units, except the last, which has no
        // successor and keeps five.
        const RichTextRun expected = run(4 * j, j + 1 == k / 2 ? 5 : 4, weight(j % 2 ? 300 : 800));
        if (chainedResult[j] != expected) {
            ADD_FAILURE() << "chained run " << j;
            // One report is enough; without the break, a single shift could produce tens of
            // thousands of failures.
            break;
        }
    }

    // There are k - 1 single units on each side of a middle run of three. Neighbouring winners
    // differ by one, so their italic values alternate and no two pieces join.
    ASSERT_EQ(nestedResult.size(), 2 * k - 1);
    for (qint64 j = 0; j < 2 * k - 1; ++j) {
        // Left half: position j is covered by runs 0...j, right half mirrors it.
        const qint64 winner = j < k ? j : 2 * k - 2 - j;
        const qint64 length = j == k - 1 ? 3 : 1;
        const qint64 location = j < k ? j : j + 2;
        const RichTextRun expected = run(location, length, italic(winner % 2 == 0));
        if (nestedResult[j] != expected) {
            ADD_FAILURE() << "nested run " << j;
            break;
        }
    }
    RecordProperty(
        "milliseconds",
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
}

TEST(RichTextBlock, ApplyRunStyleAppendsLastAndKeepsCanonicalForm)
{
    RichTextBlock block{.id = "r1", .text = "0123456789", .runs = {run(0, 10, weight(700))}};
    // Italic covers [2, 6) in the middle of a run of ten, which splits it into lengths 2, 4 and 4;
    // the weight carries on through all three.
    block.applyRunStyle(italic(), {2, 4});
    EXPECT_EQ(block.runs,
              (QList<RichTextRun>{run(0, 2, weight(700)), run(2, 4, merged(weight(700), italic())),
                                  run(6, 4, weight(700))}));

    // Ignored applications still normalise whatever was assigned directly.
    const QList<RichTextRun> messy = {run(3, 2, italic()), run(0, 3, italic()),
                                      run(-2, 4, italic())};
    // The runs at 3 and 0 touch and have equal styles, so they join to (0, 5); the one at -2 is
    // dropped although part of it would reach into the text.
    const QList<RichTextRun> canonical = {run(0, 5, italic())};
    const struct
    {
        const char* name;
        RichTextRunStyle style;
        RichTextRange range;
    } ignored[] = {
        {"empty style", RichTextRunStyle{}, {0, 4}},
        {"negative location", weight(100), {-1, 4}},
        {"zero length", weight(100), {1, 0}},
    };
    for (const auto& c : ignored) {
        SCOPED_TRACE(c.name);
        // Each case changes a copy, because the block with its three runs is needed again after
        // the loop.
        RichTextBlock b = block;
        b.runs = messy;
        b.applyRunStyle(c.style, c.range);
        EXPECT_EQ(b.runs, canonical);
        // The static function must give the same list as the member when it starts from the same
        // runs.
        EXPECT_EQ(RichTextBlock::runsByApplying(c.style, c.range, b.text, messy), canonical);
    }

    // A range past the end is clamped by the normalisation.
    block.applyRunStyle(color("#00FF00"), {8, kMax});
    // The block has ten units, so (8, kMax) shrinks to (8, 2). The weight set at the start is
    // still there because the new style sets only the colour.
    EXPECT_EQ(block.runs.last(), run(8, 2, merged(weight(700), color("#00FF00"))));
    EXPECT_EQ(block.normalized(), block);
}

TEST(RichTextBlock, RangeUpperBoundSaturates)
{
    // The extra parentheses are required: the preprocessor does not treat braces as grouping, so
    // the comma inside them would split the macro's argument.
    EXPECT_EQ((RichTextRange{3, 4}.upperBound()), 7);
    EXPECT_EQ((RichTextRange{5, kMax}.upperBound()), kMax);
    // Saturation works in both directions: a sum below the smallest qint64 stays at that smallest
    // value and does not wrap round to a positive one.
    EXPECT_EQ((RichTextRange{-5, std::numeric_limits<qint64>::min()}.upperBound()),
              std::numeric_limits<qint64>::min());
}

TEST(RichTextBlock, DecodingDefaultsAndNormalisesRuns)
{
    // Only id and text are given, so everything checked below comes from the decoder's defaults.
    const QJsonObject minimal{{"id", "r1"}, {"text", "Hello"}};
    const RichTextBlock block = decodeJson<RichTextBlock>(minimal).value();
    EXPECT_TRUE(block.runs.isEmpty());
    EXPECT_EQ(block.baseStyle, RichTextBlock::defaultBaseStyle());
    EXPECT_EQ(block.baseStyle.fontSize, 64);
    EXPECT_EQ(block.baseStyle.colorHex, QStringLiteral("#FFFFFF"));
    EXPECT_EQ(block.baseStyle.alignment, TextAlignment::center);
    EXPECT_EQ(block.frame, (UnitRect{0.18, 0.14, 0.64, 0.16}));
    EXPECT_EQ(block.widthMode, TextWidthMode::manual);
    EXPECT_EQ(block.opacity, 1);
    EXPECT_EQ(block.effect, TextEffect::none);
    EXPECT_TRUE(block.isVisible);
    EXPECT_FALSE(block.isLocked);

    // An empty style object inside a block gives the stored-style defaults, not the new-block ones.
    QJsonObject withStyle = minimal;
    withStyle.insert("baseStyle", QJsonObject());
    EXPECT_EQ(decodeJson<RichTextBlock>(withStyle).value().baseStyle.fontSize, 48);

    const QJsonObject messy = parseJsonDocument(R"({"id": "r2", "text": "a😀b", "runs": [
        {"range": {"location": 3, "length": 9}, "style": {"isItalic": true}},
        {"range": {"location": 1, "length": 2}, "style": {"isItalic": true}},
        {"range": {"location": 0, "length": 1}, "style": {}},
        {"range": {"location": -4, "length": 2}, "style": {"fontWeight": 200}}
    ]})")
                                  .value()
                                  .toObject();
    // The text is four units long. The run at 3 is clamped from nine units to one and joins the
    // run over the emoji, giving (1, 3); the run with an empty style and the one at -4 disappear.
    EXPECT_EQ(decodeJson<RichTextBlock>(messy).value().runs,
              (QList<RichTextRun>{run(1, 3, italic())}));

    // The same runs with no text leave nothing, so they are normalised against the text decoded
    // with them.
    QJsonObject emptyText = messy;
    emptyText.insert("text", "");
    EXPECT_TRUE(decodeJson<RichTextBlock>(emptyText).value().runs.isEmpty());
}

TEST(RichTextBlock, DecodingFailsOnMissingRequiredKeysAndWrongTypes)
{
    const QJsonObject goodRun{{"range", QJsonObject{{"location", 0}, {"length", 2}}},
                              {"style", QJsonObject{{"isItalic", true}}}};
    struct Case
    {
        const char* name;
        const char* key;
        QJsonValue value; // undefined removes the key
    };
    // Each case breaks one thing. The cases with a faulty range carry an empty style object, which
    // the decoding test above accepts, so the range must cause the failure. "Manual" fails because
    // names of modes are matched with their exact case.
    const Case cases[] = {
        {"no id", "id", QJsonValue::Undefined},
        {"no text", "text", QJsonValue::Undefined},
        {"runs not an array", "runs", goodRun},
        {"run without range", "runs", QJsonArray{QJsonObject{{"style", QJsonObject()}}}},
        {"run without style", "runs",
         QJsonArray{QJsonObject{{"range", QJsonObject{{"location", 0}, {"length", 2}}}}}},
        {"range without length", "runs",
         QJsonArray{
             QJsonObject{{"range", QJsonObject{{"location", 0}}}, {"style", QJsonObject()}}}},
        {"fractional location", "runs",
         QJsonArray{QJsonObject{{"range", QJsonObject{{"location", 0.5}, {"length", 2}}},
                                {"style", QJsonObject()}}}},
        {"run style value of the wrong type", "runs",
         QJsonArray{QJsonObject{{"range", QJsonObject{{"location", 0}, {"length", 2}}},
                                {"style", QJsonObject{{"isItalic", "yes"}}}}}},
        {"width mode unknown", "widthMode", "Manual"},
        {"effect unknown", "effect", "sparkle"},
        {"frame incomplete", "frame", QJsonObject{{"x", 0}}},
        {"z-index as text", "zIndex", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject object{{"id", "r1"}, {"text", "Hello"}, {"runs", QJsonArray{goodRun}}};
        // Proves the object decodes before it is altered; otherwise a mistake in the base object
        // would make every case below pass for the wrong reason.
        ASSERT_TRUE(decodeJson<RichTextBlock>(object).hasValue());
        if (c.value.isUndefined())
            object.remove(c.key);
        else
            object.insert(c.key, c.value);
        EXPECT_FALSE(decodeJson<RichTextBlock>(object).hasValue());
    }
}

TEST(RichTextBlock, EncodingRoundTripsAndWritesRunsAsStored)
{
    // Many values differ from the decoding defaults, such as opacity 0.25, hidden and locked, so a
    // field lost on the way would return as its default and break the equality. Normalising first
    // matters because decoding does so too, and the comparison is exact.
    const RichTextBlock block =
        RichTextBlock{
            .id = "r3",
            .objectName = "Body",
            .text = "Big 😀 sale",
            .runs = {run(4, 2, RichTextRunStyle{"Inter", 30, 800, true, false, "#ABCDEF", 2.5}),
                     run(7, 4, color("#000000"))},
            .baseStyle = {std::nullopt, 40, 400, 1.3, 1, "#222222", TextAlignment::trailing},
            .frame = {0, 0, 1, 1},
            .widthMode = TextWidthMode::auto_,
            .rotationDegrees = 90,
            .opacity = 0.25,
            .effect = TextEffect::glassNeon,
            .zIndex = 7,
            .isVisible = false,
            .isLocked = true,
            .groupId = "g"}
            .normalized();
    EXPECT_EQ(decodeJson<RichTextBlock>(encodeJson(block)).value(), block);

    RichTextBlock raw = block;
    raw.objectName.reset();
    raw.groupId.reset();
    raw.runs = {run(5, 1, italic()), run(0, 3, italic())}; // assigned directly, not canonical
    // Encoding leaves the run list as it is held: the run at 5 still comes before the run at 0.
    // Optional fields without a value get no key at all, rather than a null.
    const QJsonObject encoded = encodeJson(raw).toObject();
    EXPECT_FALSE(encoded.contains("objectName"));
    EXPECT_FALSE(encoded.contains("groupId"));
    const QJsonArray runs = encoded.value("runs").toArray();
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].toObject().value("range").toObject().value("location").toInteger(), 5);
    // Only attributes that are set are written, so a reader can tell "not set" from an explicit
    // false.
    EXPECT_EQ(runs[0].toObject().value("style").toObject(), (QJsonObject{{"isItalic", true}}));
    // The disorder ends at decoding, so the result matches the normalised block and not the raw
    // one.
    EXPECT_EQ(decodeJson<RichTextBlock>(encoded).value(), raw.normalized());
}
