#include "model/RichTextBlock.h"

#include <queue>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace {

// Calls fn(slot, member pointer) for each of the seven overrides, so that per-attribute code
// is written once.
template <class Fn> void forEachOverride(Fn&& fn)
{
    fn(0, &RichTextRunStyle::fontName);
    fn(1, &RichTextRunStyle::fontSize);
    fn(2, &RichTextRunStyle::fontWeight);
    fn(3, &RichTextRunStyle::isItalic);
    fn(4, &RichTextRunStyle::isUnderlined);
    fn(5, &RichTextRunStyle::colorHex);
    fn(6, &RichTextRunStyle::letterSpacing);
}
constexpr std::size_t kOverrideCount = 7;

struct KeptRun
{
    qint64 start;
    qint64 end;
    const RichTextRunStyle* style;
};

// Clamps a run to the text of `textLength` units; absent when nothing of it remains.
std::optional<KeptRun> kept(const RichTextRun& run, qint64 textLength)
{
    const qint64 location = run.range.location;
    const qint64 length = run.range.length;
    if (location < 0 || length < 1 || run.style.isEmpty() || location >= textLength)
        return std::nullopt;
    // textLength - location is positive here, so the comparison cannot overflow.
    const qint64 end = length > textLength - location ? textLength : location + length;
    return KeptRun{location, end, &run.style};
}

} // namespace

qint64 RichTextRange::upperBound() const
{
    qint64 sum = 0;
    if (__builtin_add_overflow(location, length, &sum))
        return length > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

bool RichTextRunStyle::isEmpty() const
{
    return !fontName && !fontSize && !fontWeight && !isItalic && !isUnderlined && !colorHex &&
           !letterSpacing;
}

void RichTextRunStyle::merge(const RichTextRunStyle& other)
{
    forEachOverride([&](std::size_t, auto field) {
        if (other.*field)
            this->*field = other.*field;
    });
}

// Where kept runs overlap, each attribute takes its value from the latest run (in input order)
// that covers the interval and sets it. A sweep over the sorted boundaries keeps, per
// attribute, a max-heap of the indices of the runs that set it; runs that ended are popped
// lazily. That gives the merge-in-order result without rescanning every run per interval.
QList<RichTextRun> RichTextBlock::normalizedRuns(QStringView text, const QList<RichTextRun>& runs)
{
    const qint64 textLength = text.size();
    if (textLength < 1)
        return {};

    std::vector<KeptRun> keptRuns;
    keptRuns.reserve(runs.size());
    for (const RichTextRun& run : runs) {
        if (const std::optional<KeptRun> k = kept(run, textLength))
            keptRuns.push_back(*k);
    }
    if (keptRuns.empty())
        return {};

    std::vector<qint64> boundaries;
    boundaries.reserve(keptRuns.size() * 2);
    for (const KeptRun& run : keptRuns) {
        boundaries.push_back(run.start);
        boundaries.push_back(run.end);
    }
    std::sort(boundaries.begin(), boundaries.end());
    boundaries.erase(std::unique(boundaries.begin(), boundaries.end()), boundaries.end());

    std::vector<std::size_t> byStart(keptRuns.size());
    for (std::size_t i = 0; i < byStart.size(); ++i)
        byStart[i] = i;
    std::sort(byStart.begin(), byStart.end(),
              [&](std::size_t a, std::size_t b) { return keptRuns[a].start < keptRuns[b].start; });

    std::array<std::priority_queue<std::size_t>, kOverrideCount> latest;
    std::size_t nextToStart = 0;
    QList<RichTextRun> result;
    result.reserve(qsizetype(keptRuns.size())); // usual size; overlaps may add more

    for (std::size_t i = 0; i + 1 < boundaries.size(); ++i) {
        const qint64 a = boundaries[i];
        const qint64 b = boundaries[i + 1];
        while (nextToStart < byStart.size() && keptRuns[byStart[nextToStart]].start <= a) {
            const std::size_t index = byStart[nextToStart++];
            forEachOverride([&](std::size_t slot, auto field) {
                if (keptRuns[index].style->*field)
                    latest[slot].push(index);
            });
        }

        // Every boundary is a start or an end, so a run still active at a covers all of [a, b).
        RichTextRunStyle merged;
        forEachOverride([&](std::size_t slot, auto field) {
            std::priority_queue<std::size_t>& heap = latest[slot];
            while (!heap.empty() && keptRuns[heap.top()].end <= a)
                heap.pop();
            if (!heap.empty())
                merged.*field = keptRuns[heap.top()].style->*field;
        });
        if (merged.isEmpty())
            continue;

        if (!result.isEmpty()) {
            RichTextRun& last = result.last();
            if (last.range.location + last.range.length == a && last.style == merged) {
                last.range.length += b - a;
                continue;
            }
        }
        result.append(RichTextRun{RichTextRange{a, b - a}, std::move(merged)});
    }
    return result;
}

QList<RichTextRun> RichTextBlock::runsByApplying(const RichTextRunStyle& style,
                                                 const RichTextRange& range, QStringView text,
                                                 const QList<RichTextRun>& runs)
{
    if (range.location < 0 || range.length < 1 || style.isEmpty())
        return normalizedRuns(text, runs);
    QList<RichTextRun> appended = runs;
    appended.append(RichTextRun{range, style});
    return normalizedRuns(text, appended);
}

void RichTextBlock::normalizeRuns()
{
    runs = normalizedRuns(text, runs);
}

RichTextBlock RichTextBlock::normalized() const
{
    RichTextBlock copy = *this;
    copy.normalizeRuns();
    return copy;
}

void RichTextBlock::applyRunStyle(const RichTextRunStyle& style, const RichTextRange& range)
{
    runs = runsByApplying(style, range, text, runs);
}

RichTextRange JsonCodec<RichTextRange>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    return RichTextRange{reader.required<qint64>("location"), reader.required<qint64>("length")};
}

QJsonValue JsonCodec<RichTextRange>::encode(const RichTextRange& range)
{
    JsonObjectWriter writer;
    writer.set("location", range.location);
    writer.set("length", range.length);
    return writer.object();
}

RichTextRunStyle JsonCodec<RichTextRunStyle>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    RichTextRunStyle style;
    style.fontName = reader.optional<QString>("fontName");
    style.fontSize = reader.optional<double>("fontSize");
    style.fontWeight = reader.optional<double>("fontWeight");
    style.isItalic = reader.optional<bool>("isItalic");
    style.isUnderlined = reader.optional<bool>("isUnderlined");
    style.colorHex = reader.optional<QString>("colorHex");
    style.letterSpacing = reader.optional<double>("letterSpacing");
    return style;
}

QJsonValue JsonCodec<RichTextRunStyle>::encode(const RichTextRunStyle& style)
{
    JsonObjectWriter writer;
    writer.setOptional("fontName", style.fontName);
    writer.setOptional("fontSize", style.fontSize);
    writer.setOptional("fontWeight", style.fontWeight);
    writer.setOptional("isItalic", style.isItalic);
    writer.setOptional("isUnderlined", style.isUnderlined);
    writer.setOptional("colorHex", style.colorHex);
    writer.setOptional("letterSpacing", style.letterSpacing);
    return writer.object();
}

RichTextRun JsonCodec<RichTextRun>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    return RichTextRun{reader.required<RichTextRange>("range"),
                       reader.required<RichTextRunStyle>("style")};
}

QJsonValue JsonCodec<RichTextRun>::encode(const RichTextRun& run)
{
    JsonObjectWriter writer;
    writer.set("range", run.range);
    writer.set("style", run.style);
    return writer.object();
}

RichTextBlock JsonCodec<RichTextBlock>::decode(const JsonNode& node)
{
    return TextBlockCoding::decode<RichTextBlock>(node, [](const JsonObjectReader& reader,
                                                           RichTextBlock& block) {
        block.runs =
            RichTextBlock::normalizedRuns(block.text, reader.valueOr("runs", QList<RichTextRun>{}));
        block.baseStyle = reader.valueOr("baseStyle", RichTextBlock::defaultBaseStyle());
        block.frame = reader.valueOr("frame", RichTextBlock::defaultFrame());
    });
}

QJsonValue JsonCodec<RichTextBlock>::encode(const RichTextBlock& block)
{
    return TextBlockCoding::encode(block, [&block](JsonObjectWriter& writer) {
        writer.set("runs", block.runs);
        writer.set("baseStyle", block.baseStyle);
        writer.set("frame", block.frame);
    });
}
