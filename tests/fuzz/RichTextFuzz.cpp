// Rich-text runs and the inline style engine: whatever runs come in, the normalised ones are
// canonical and normalising them again changes nothing; a formatting command keeps them so, and
// the styles it reports cover the selection without gaps.
#include <cmath>
#include <limits>

#include "model/RichTextBlock.h"
#include "model/RichTextInlineStyleEngine.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Stored runs hold finite numbers only (the decoder refuses others); commands may carry any.
std::optional<double> maybeNumber(Fuzz::Reader& in, bool finiteOnly = false)
{
    // The first byte picks the kind of value. A small one runs from -20 to 235, so negative sizes
    // turn up often; a word divided by 7 gives fractions up to about 613 million. Past the end of
    // the input the byte is zero, which leaves the value unset.
    switch (in.byte() % 4) {
    case 0:
        return std::nullopt;
    case 1:
        return double(in.byte()) - 20;
    case 2:
        return double(in.word()) / 7;
    default: {
        const double number = in.number(); // NaN and infinities too
        // Swapped for a huge finite number rather than dropped, so a stored run still meets
        // extremes. NaN does not equal itself, which would upset comparisons of one run with
        // another.
        if (finiteOnly && !std::isfinite(number))
            return 1e300;
        return number;
    }
    }
}

std::optional<bool> maybeFlag(Fuzz::Reader& in)
{
    // 0 leaves the flag unset, 1 gives true and 2 gives false.
    const int pick = in.byte() % 3;
    return pick == 0 ? std::nullopt : std::optional<bool>(pick == 1);
}

std::optional<QString> maybeText(Fuzz::Reader& in, int maxLength)
{
    // An odd byte can still give an empty text, because the length drawn next may be zero; unset
    // and empty are both tried.
    if (in.byte() % 2 == 0)
        return std::nullopt;
    return in.text(maxLength);
}

RichTextRunStyle runStyle(Fuzz::Reader& in, bool finiteOnly)
{
    RichTextRunStyle style;
    style.fontName = maybeText(in, 6);
    style.fontSize = maybeNumber(in, finiteOnly);
    style.fontWeight = maybeNumber(in, finiteOnly);
    style.isItalic = maybeFlag(in);
    style.isUnderlined = maybeFlag(in);
    static const char* const kColors[] = {"#FF0000", "ff0000", "#abc", "red", " #00FF00 ", ""};
    // 0 to 5 take a listed colour, 6 takes free text and 7 leaves the colour unset.
    if (const int pick = in.byte() % 8; pick < 6)
        style.colorHex = QString::fromLatin1(kColors[pick]);
    else if (pick == 6)
        style.colorHex = in.text(8);
    style.letterSpacing = maybeNumber(in, finiteOnly);
    return style;
}

qint64 position(Fuzz::Reader& in, qsizetype textLength)
{
    // Mixes near hits with wild values: 0 to one past the end of the text, 0 down to -255, the top
    // of the 64-bit range, and any 32-bit number. Adding 2 also keeps the divisor above zero for
    // an empty text. Two values near the maximum overflow if a location and a length are simply
    // added.
    switch (in.byte() % 4) {
    case 0:
        return qint64(in.byte()) % (textLength + 2);
    case 1:
        return -qint64(in.byte());
    case 2:
        return std::numeric_limits<qint64>::max() - in.byte();
    default:
        return qint64(in.word());
    }
}

void requireCanonical(const QString& text, const QList<RichTextRun>& runs)
{
    // Runs must be in order, not overlap and stay inside the text. Touching runs must differ in
    // style: 0 to 3 and 3 to 5 in one style should have been merged, while 0 to 3 and 4 to 5 may
    // share it because of the gap.
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const RichTextRun& run = runs.at(i);
        FUZZ_REQUIRE(run.range.location >= 0);
        FUZZ_REQUIRE(run.range.length >= 1);
        FUZZ_REQUIRE(run.range.upperBound() <= text.size());
        FUZZ_REQUIRE(!run.style.isEmpty());
        if (i > 0) {
            const RichTextRun& before = runs.at(i - 1);
            FUZZ_REQUIRE(before.range.upperBound() <= run.range.location);
            if (before.range.upperBound() == run.range.location)
                FUZZ_REQUIRE(!(before.style == run.style));
        }
    }
    FUZZ_REQUIRE(RichTextBlock::normalizedRuns(text, runs) == runs);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::Reader in(data, size);
    RichTextBlock block;
    block.id = QStringLiteral("b");
    block.text = in.text(40);
    // Up to eleven runs, in no order and free to overlap or lie outside the text.
    const int runCount = in.byte() % 12;
    for (int i = 0; i < runCount; ++i) {
        RichTextRun run;
        run.range.location = position(in, block.text.size());
        run.range.length = position(in, block.text.size());
        run.style = runStyle(in, true);
        block.runs.append(run);
    }
    block = block.normalized();
    requireCanonical(block.text, block.runs);

    // Braces evaluate the two calls from left to right, so the location takes its bytes before the
    // length with any compiler and a saved input replays the same way.
    const RichTextRange range{position(in, block.text.size()), position(in, block.text.size())};
    const auto selection =
        RichTextInlineStyleEngine::normalizedSelection(block, std::optional(range));
    if (selection) {
        FUZZ_REQUIRE(selection->range.location >= 0 && selection->range.length >= 1);
        FUZZ_REQUIRE(selection->range.upperBound() <= block.text.size());
        // Takes the raw range, not the normalised selection, so both calls must trim it alike.
        const auto segments = RichTextInlineStyleEngine::effectiveStyleSegments(block, range);
        // Walks along the selection: for 2 to 7, segments 2 to 4 and 4 to 7 move this from 2 to 4
        // to 7. An empty list fails too, since it never leaves the start.
        qint64 at = selection->range.location;
        for (const RichTextEffectiveStyleSegment& segment : segments) {
            FUZZ_REQUIRE(segment.range.location == at && segment.range.length >= 1);
            at = segment.range.upperBound();
        }
        FUZZ_REQUIRE(at == selection->range.upperBound());
    }

    // Numbers here may be NaN or infinite, unlike those in stored runs, and an unset one becomes
    // 0.
    const RichTextInlineStyleCommand command = [&] {
        using Command = RichTextInlineStyleCommand;
        switch (in.byte() % 8) {
        case 0:
            return Command::fontName(maybeText(in, 6));
        case 1:
            return Command::fontSize(maybeNumber(in).value_or(0));
        case 2:
            return Command::fontWeight(maybeNumber(in).value_or(0));
        case 3:
            return Command::italic(in.byte() % 2);
        case 4:
            return Command::underline(in.byte() % 2);
        case 5:
            return Command::colorHex(in.text(9));
        case 6:
            return Command::letterSpacing(maybeNumber(in).value_or(0));
        default:
            return Command::style(runStyle(in, false));
        }
    }();
    const RichTextBlock styled = RichTextInlineStyleEngine::applying(command, block, selection);
    FUZZ_REQUIRE(styled.text == block.text);
    requireCanonical(styled.text, styled.runs);
    // Normalising a run style a second time changes nothing.
    if (const auto commanded = RichTextInlineStyleEngine::style(command)) {
        // Compares the optional itself, so a second pass that comes back empty breaks the property
        // just as a changed style does.
        if (const auto once = RichTextInlineStyleEngine::normalizedRunStyle(*commanded))
            FUZZ_REQUIRE(RichTextInlineStyleEngine::normalizedRunStyle(*once) == once);
    }
    return 0;
}
