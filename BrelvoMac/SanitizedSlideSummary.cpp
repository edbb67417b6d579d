/*
 * Reduces a slide of the project model to structure without content, and carries the result to and
 * from JSON. SanitizedSlideSummary::make drives the first half: numbers are copied, enumerations
 * become their raw values, texts shrink to lengths and references to presence flags, with the
 * timing delegated to its own make. For JSON, each summary type names its keys in one fields
 * template, and toJson and fromJson hand the type to writtenFields and readFields. The one piece
 * of lasting state is the set of known collage preset ids, filled on first use.
 */
#include "BrelvoMac/SanitizedSlideSummary.h"

#include <QJsonArray>
#include <QSet>
#include <QTextBoundaryFinder>

#include "BrelvoMac/SanitizedJson.h"
#include "model/Slide.h"
#include "rendering/CollagePresetRegistry.h"

using namespace SanitizedJson;

namespace {

// The collage preset ids of the registry; any other stored text could be anything the file
// holds, so it is reported as "other".
std::optional<QString> sanitizedCollagePreset(const std::optional<QString>& stored)
{
    // Absent stays absent, so a slide without a preset can be told from one whose preset is
    // unknown.
    if (!stored)
        return std::nullopt;
    // Filled once, on the first call with a stored preset, and kept until the process ends; a
    // preset registered after that would be reported as "other".
    static const QSet<QString> known = [] {
        QSet<QString> ids;
        for (const CollagePresetDefinition& preset : CollagePresetRegistry::shared().presets())
            ids.insert(preset.id);
        return ids;
    }();
    // The match is exact and case-sensitive, so a known id in different capitals also becomes
    // "other".
    return known.contains(*stored) ? *stored : QStringLiteral("other");
}

// Shared by text blocks, shapes, icons and media overlays, which all offer these member names. The
// braces fill SanitizedFrameObjectSummary by position, so the order must follow its declaration:
// swapping rotation and opacity, both doubles, would still compile.
template <class Object> SanitizedFrameObjectSummary placement(qint64 index, const Object& object)
{
    return {index,         object.frame,     object.rotationDegrees, object.opacity,
            object.zIndex, object.isVisible, object.isLocked};
}

} // namespace

// Counts what a reader sees as characters, not UTF-16 units: "e" followed by a combining acute
// accent has size() 2 but counts as 1.
qint64 SanitizedText::characterCount(const QString& text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qint64 count = 0;
    // The finder starts at position 0 and returns the position of each following boundary, then -1
    // at the end. For "ab" it yields 1, 2 and -1, which gives a count of 2.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

// Copies overrides without filling in defaults: a value the slide leaves unset stays unset, so the
// summary shows what was overridden rather than what is effective.
SanitizedSlideTimingSummary SanitizedSlideTimingSummary::make(const SlideTiming& timing)
{
    SanitizedSlideTimingSummary summary;
    // Generic because the optionals passed in may hold different enumeration types; an empty one
    // maps to an empty optional instead of a made-up name.
    const auto raw = [](const auto& value) -> std::optional<QString> {
        if (!value)
            return std::nullopt;
        return rawValue(*value);
    };
    summary.duration = timing.duration;
    summary.transition = raw(timing.transition);
    summary.transitionDuration = timing.transitionDuration;
    summary.entryTransition = raw(timing.entryTransition);
    summary.entryTransitionDuration = timing.entryTransitionDuration;
    summary.exitTransition = raw(timing.exitTransition);
    summary.exitTransitionDuration = timing.exitTransitionDuration;
    summary.panDirection = raw(timing.panDirection);
    summary.panDuration = timing.panDuration;
    // The three Ken Burns values are set together or stay absent together. A stored but disabled
    // effect still gives kenBurnsEnabled = false, which differs from no override at all.
    if (timing.kenBurns) {
        summary.kenBurnsEnabled = timing.kenBurns->isEnabled;
        summary.kenBurnsMotion = rawValue(timing.kenBurns->motion);
        summary.kenBurnsScale = timing.kenBurns->scale;
    }
    return summary;
}

// The index is taken as given; the caller has to pass the slide's position.
SanitizedSlideSummary SanitizedSlideSummary::make(qint64 index, const Slide& slide)
{
    SanitizedSlideSummary summary;
    summary.index = index;
    summary.titleLength = SanitizedText::characterCount(slide.title);
    if (slide.role)
        summary.role = rawValue(*slide.role);
    // A missing caption and an empty one both give 0, unlike the role, which stays absent when
    // unset.
    summary.captionLength = slide.caption ? SanitizedText::characterCount(*slide.caption) : 0;
    summary.layout = rawValue(slide.layout);
    summary.span = slide.span;
    // Only whether an id is stored goes into the summary; it does not show whether the asset
    // exists in the project.
    summary.hasAssetReference = presentAndNotEmpty(slide.assetId);
    summary.sourceType = rawValue(slide.sourceType);
    summary.backgroundKind = rawValue(slide.background.kind());
    summary.collagePreset = sanitizedCollagePreset(slide.collagePreset);
    // Taken from the same lists that are summarised below, so in a summary made here each count
    // equals the length of its list.
    summary.cellCount = slide.cells.size();
    summary.textBlockCount = slide.textBlocks.size();
    summary.shapeOverlayCount = slide.shapeOverlays.size();
    summary.iconOverlayCount = slide.iconOverlays.size();
    summary.mediaOverlayCount = slide.mediaOverlays.size();

    summary.cells.reserve(slide.cells.size());
    for (qsizetype k = 0; k < slide.cells.size(); ++k) {
        const CollageCell& cell = slide.cells.at(k);
        // Only the frame and rotation come from the cell. Opacity 1, no zIndex, visible and
        // unlocked are fixed values that let cells share the placement type of the other objects.
        summary.cells.append({k, cell.frame, cell.rotationDegrees, 1.0, std::nullopt, true, false});
    }
    summary.textBlocks.reserve(slide.textBlocks.size());
    for (qsizetype k = 0; k < slide.textBlocks.size(); ++k) {
        const TextBlock& block = slide.textBlocks.at(k);
        // Nested aggregate: placement first, then the members of SanitizedTextBlockSummary in
        // declaration order. The four style numbers are all doubles there, so a mix-up among them
        // would not be caught by the compiler.
        summary.textBlocks.append(
            {placement(k, block), SanitizedText::characterCount(block.text),
             rawValue(block.widthMode), rawValue(block.effect), block.style.fontSize,
             block.style.fontWeight, block.style.lineHeight, block.style.letterSpacing,
             rawValue(block.style.alignment), presentAndNotEmpty(block.style.fontName)});
    }
    summary.shapeOverlays.reserve(slide.shapeOverlays.size());
    for (qsizetype k = 0; k < slide.shapeOverlays.size(); ++k) {
        const ShapeOverlay& shape = slide.shapeOverlays.at(k);
        // A width that is not a number fails the comparison, so it has no stroke either.
        const bool stroked = presentAndNotEmpty(shape.strokeColorHex) && shape.strokeWidth > 0;
        // The stored width is reported even when no stroke counts as present: width 2 without a
        // colour gives hasStroke false and strokeWidth 2.
        summary.shapeOverlays.append(
            {placement(k, shape), rawValue(shape.kind), rawValue(shape.fillMode),
             presentAndNotEmpty(shape.fillAssetId), stroked, shape.strokeWidth, shape.cornerRadius,
             shape.blurRadius, shape.shadow.opacity, shape.shadow.blur});
    }
    summary.iconOverlays.reserve(slide.iconOverlays.size());
    for (qsizetype k = 0; k < slide.iconOverlays.size(); ++k) {
        const IconOverlay& icon = slide.iconOverlays.at(k);
        // The symbol name is reduced to its length, while the provider is kept as a raw value.
        summary.iconOverlays.append({placement(k, icon), rawValue(icon.provider),
                                     SanitizedText::characterCount(icon.symbolName),
                                     icon.shadow.opacity, icon.shadow.blur});
    }
    summary.mediaOverlays.reserve(slide.mediaOverlays.size());
    for (qsizetype k = 0; k < slide.mediaOverlays.size(); ++k) {
        const MediaOverlay& media = slide.mediaOverlays.at(k);
        summary.mediaOverlays.append(
            {placement(k, media), rawValue(media.kind), !media.assetId.isEmpty()});
    }
    summary.timing = SanitizedSlideTimingSummary::make(slide.timing);
    return summary;
}

// Each line pairs a JSON key with its member. Self is a template parameter so that the same list
// accepts a const summary or a mutable one. The body lives in this source file, so code elsewhere
// goes through toJson and fromJson.
template <class Self, class Field>
void SanitizedFrameObjectSummary::fields(Self& self, Field& field)
{
    field("index", self.index);
    field("frame", self.frame);
    field("rotationDegrees", self.rotationDegrees);
    field("opacity", self.opacity);
    field("zIndex", self.zIndex);
    field("isVisible", self.isVisible);
    field("isLocked", self.isLocked);
}

QJsonObject SanitizedFrameObjectSummary::toJson() const
{
    return writtenFields(*this);
}

SanitizedFrameObjectSummary SanitizedFrameObjectSummary::fromJson(const JsonObjectReader& json)
{
    return readFields<SanitizedFrameObjectSummary>(json);
}

// The placement sits under the single key "object" instead of being spread among the text keys, so
// its own key names cannot clash with these.
template <class Self, class Field> void SanitizedTextBlockSummary::fields(Self& self, Field& field)
{
    field("object", self.object);
    field("textLength", self.textLength);
    field("widthMode", self.widthMode);
    field("effect", self.effect);
    field("fontSize", self.fontSize);
    field("fontWeight", self.fontWeight);
    field("lineHeight", self.lineHeight);
    field("letterSpacing", self.letterSpacing);
    field("alignment", self.alignment);
    field("hasCustomFont", self.hasCustomFont);
}

QJsonObject SanitizedTextBlockSummary::toJson() const
{
    return writtenFields(*this);
}

SanitizedTextBlockSummary SanitizedTextBlockSummary::fromJson(const JsonObjectReader& json)
{
    return readFields<SanitizedTextBlockSummary>(json);
}

// The keys are the format of the written file: renaming one, even with its member unchanged, stops
// files written earlier from matching.
template <class Self, class Field>
void SanitizedShapeOverlaySummary::fields(Self& self, Field& field)
{
    field("object", self.object);
    field("kind", self.kind);
    field("fillMode", self.fillMode);
    field("hasImageFill", self.hasImageFill);
    field("hasStroke", self.hasStroke);
    field("strokeWidth", self.strokeWidth);
    field("cornerRadius", self.cornerRadius);
    field("blurRadius", self.blurRadius);
    field("shadowOpacity", self.shadowOpacity);
    field("shadowBlur", self.shadowBlur);
}

QJsonObject SanitizedShapeOverlaySummary::toJson() const
{
    return writtenFields(*this);
}

SanitizedShapeOverlaySummary SanitizedShapeOverlaySummary::fromJson(const JsonObjectReader& json)
{
    return readFields<SanitizedShapeOverlaySummary>(json);
}

template <class Self, class Field>
void SanitizedIconOverlaySummary::fields(Self& self, Field& field)
{
    field("object", self.object);
    field("provider", self.provider);
    field("symbolNameLength", self.symbolNameLength);
    field("shadowOpacity", self.shadowOpacity);
    field("shadowBlur", self.shadowBlur);
}

QJsonObject SanitizedIconOverlaySummary::toJson() const
{
    return writtenFields(*this);
}

SanitizedIconOverlaySummary SanitizedIconOverlaySummary::fromJson(const JsonObjectReader& json)
{
    return readFields<SanitizedIconOverlaySummary>(json);
}

template <class Self, class Field>
void SanitizedMediaOverlaySummary::fields(Self& self, Field& field)
{
    field("object", self.object);
    field("kind", self.kind);
    field("hasAssetReference", self.hasAssetReference);
}

QJsonObject SanitizedMediaOverlaySummary::toJson() const
{
    return writtenFields(*this);
}

SanitizedMediaOverlaySummary SanitizedMediaOverlaySummary::fromJson(const JsonObjectReader& json)
{
    return readFields<SanitizedMediaOverlaySummary>(json);
}

// Only the duration is named directly; the two helpers receive the whole summary for the
// transition and the motion members. A new timing member needs an entry here or in one of them to
// take part in the JSON.
template <class Self, class Field>
void SanitizedSlideTimingSummary::fields(Self& self, Field& field)
{
    field("duration", self.duration);
    transitionFields(self, field);
    motionFields(self, field);
}

QJsonObject SanitizedSlideTimingSummary::toJson() const
{
    return writtenFields(*this);
}

SanitizedSlideTimingSummary SanitizedSlideTimingSummary::fromJson(const JsonObjectReader& json)
{
    return readFields<SanitizedSlideTimingSummary>(json);
}

// A member added to the struct and to make but not listed here would still count in operator==,
// yet be lost in JSON, so a summary read back would no longer equal the one written.
template <class Self, class Field> void SanitizedSlideSummary::fields(Self& self, Field& field)
{
    field("index", self.index);
    field("titleLength", self.titleLength);
    field("role", self.role);
    field("captionLength", self.captionLength);
    field("layout", self.layout);
    field("span", self.span);
    field("hasAssetReference", self.hasAssetReference);
    field("sourceType", self.sourceType);
    field("backgroundKind", self.backgroundKind);
    field("collagePreset", self.collagePreset);
    field("cellCount", self.cellCount);
    field("textBlockCount", self.textBlockCount);
    field("shapeOverlayCount", self.shapeOverlayCount);
    field("iconOverlayCount", self.iconOverlayCount);
    field("mediaOverlayCount", self.mediaOverlayCount);
    field("cells", self.cells);
    field("textBlocks", self.textBlocks);
    field("shapeOverlays", self.shapeOverlays);
    field("iconOverlays", self.iconOverlays);
    field("mediaOverlays", self.mediaOverlays);
    field("timing", self.timing);
}

QJsonObject SanitizedSlideSummary::toJson() const
{
    return writtenFields(*this);
}

SanitizedSlideSummary SanitizedSlideSummary::fromJson(const JsonObjectReader& json)
{
    return readFields<SanitizedSlideSummary>(json);
}
