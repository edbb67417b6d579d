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
    if (!stored)
        return std::nullopt;
    static const QSet<QString> known = [] {
        QSet<QString> ids;
        for (const CollagePresetDefinition& preset : CollagePresetRegistry::shared().presets())
            ids.insert(preset.id);
        return ids;
    }();
    return known.contains(*stored) ? *stored : QStringLiteral("other");
}

template <class Object> SanitizedFrameObjectSummary placement(qint64 index, const Object& object)
{
    return {index,         object.frame,     object.rotationDegrees, object.opacity,
            object.zIndex, object.isVisible, object.isLocked};
}

} // namespace

qint64 SanitizedText::characterCount(const QString& text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qint64 count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QJsonObject SanitizedFrameObjectSummary::toJson() const
{
    QJsonObject object{{QStringLiteral("index"), index},
                       {QStringLiteral("frame"), JsonCodec<UnitRect>::encode(frame)},
                       {QStringLiteral("rotationDegrees"), rotationDegrees},
                       {QStringLiteral("opacity"), opacity},
                       {QStringLiteral("isVisible"), isVisible},
                       {QStringLiteral("isLocked"), isLocked}};
    insertOptional(object, "zIndex", zIndex);
    return object;
}

QJsonObject SanitizedTextBlockSummary::toJson() const
{
    return {{QStringLiteral("object"), object.toJson()},
            {QStringLiteral("textLength"), textLength},
            {QStringLiteral("widthMode"), widthMode},
            {QStringLiteral("effect"), effect},
            {QStringLiteral("fontSize"), fontSize},
            {QStringLiteral("fontWeight"), fontWeight},
            {QStringLiteral("lineHeight"), lineHeight},
            {QStringLiteral("letterSpacing"), letterSpacing},
            {QStringLiteral("alignment"), alignment},
            {QStringLiteral("hasCustomFont"), hasCustomFont}};
}

QJsonObject SanitizedShapeOverlaySummary::toJson() const
{
    return {{QStringLiteral("object"), object.toJson()},
            {QStringLiteral("kind"), kind},
            {QStringLiteral("fillMode"), fillMode},
            {QStringLiteral("hasImageFill"), hasImageFill},
            {QStringLiteral("hasStroke"), hasStroke},
            {QStringLiteral("strokeWidth"), strokeWidth},
            {QStringLiteral("cornerRadius"), cornerRadius},
            {QStringLiteral("blurRadius"), blurRadius},
            {QStringLiteral("shadowOpacity"), shadowOpacity},
            {QStringLiteral("shadowBlur"), shadowBlur}};
}

QJsonObject SanitizedIconOverlaySummary::toJson() const
{
    return {{QStringLiteral("object"), object.toJson()},
            {QStringLiteral("provider"), provider},
            {QStringLiteral("symbolNameLength"), symbolNameLength},
            {QStringLiteral("shadowOpacity"), shadowOpacity},
            {QStringLiteral("shadowBlur"), shadowBlur}};
}

QJsonObject SanitizedMediaOverlaySummary::toJson() const
{
    return {{QStringLiteral("object"), object.toJson()},
            {QStringLiteral("kind"), kind},
            {QStringLiteral("hasAssetReference"), hasAssetReference}};
}

SanitizedSlideTimingSummary SanitizedSlideTimingSummary::make(const SlideTiming& timing)
{
    SanitizedSlideTimingSummary summary;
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
    if (timing.kenBurns) {
        summary.kenBurnsEnabled = timing.kenBurns->isEnabled;
        summary.kenBurnsMotion = rawValue(timing.kenBurns->motion);
        summary.kenBurnsScale = timing.kenBurns->scale;
    }
    return summary;
}

QJsonObject SanitizedSlideTimingSummary::toJson() const
{
    QJsonObject object;
    insertOptional(object, "duration", duration);
    insertOptional(object, "transition", transition);
    insertOptional(object, "transitionDuration", transitionDuration);
    insertOptional(object, "entryTransition", entryTransition);
    insertOptional(object, "entryTransitionDuration", entryTransitionDuration);
    insertOptional(object, "exitTransition", exitTransition);
    insertOptional(object, "exitTransitionDuration", exitTransitionDuration);
    insertOptional(object, "panDirection", panDirection);
    insertOptional(object, "panDuration", panDuration);
    insertOptional(object, "kenBurnsEnabled", kenBurnsEnabled);
    insertOptional(object, "kenBurnsMotion", kenBurnsMotion);
    insertOptional(object, "kenBurnsScale", kenBurnsScale);
    return object;
}

SanitizedSlideSummary SanitizedSlideSummary::make(qint64 index, const Slide& slide)
{
    SanitizedSlideSummary summary;
    summary.index = index;
    summary.titleLength = SanitizedText::characterCount(slide.title);
    if (slide.role)
        summary.role = rawValue(*slide.role);
    summary.captionLength = slide.caption ? SanitizedText::characterCount(*slide.caption) : 0;
    summary.layout = rawValue(slide.layout);
    summary.span = slide.span;
    summary.hasAssetReference = presentAndNotEmpty(slide.assetId);
    summary.sourceType = rawValue(slide.sourceType);
    summary.backgroundKind = rawValue(slide.background.kind());
    summary.collagePreset = sanitizedCollagePreset(slide.collagePreset);
    summary.cellCount = slide.cells.size();
    summary.textBlockCount = slide.textBlocks.size();
    summary.shapeOverlayCount = slide.shapeOverlays.size();
    summary.iconOverlayCount = slide.iconOverlays.size();
    summary.mediaOverlayCount = slide.mediaOverlays.size();

    summary.cells.reserve(slide.cells.size());
    for (qsizetype k = 0; k < slide.cells.size(); ++k) {
        const CollageCell& cell = slide.cells.at(k);
        summary.cells.append({k, cell.frame, cell.rotationDegrees, 1.0, std::nullopt, true, false});
    }
    summary.textBlocks.reserve(slide.textBlocks.size());
    for (qsizetype k = 0; k < slide.textBlocks.size(); ++k) {
        const TextBlock& block = slide.textBlocks.at(k);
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
        summary.shapeOverlays.append(
            {placement(k, shape), rawValue(shape.kind), rawValue(shape.fillMode),
             presentAndNotEmpty(shape.fillAssetId), stroked, shape.strokeWidth, shape.cornerRadius,
             shape.blurRadius, shape.shadow.opacity, shape.shadow.blur});
    }
    summary.iconOverlays.reserve(slide.iconOverlays.size());
    for (qsizetype k = 0; k < slide.iconOverlays.size(); ++k) {
        const IconOverlay& icon = slide.iconOverlays.at(k);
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

QJsonObject SanitizedSlideSummary::toJson() const
{
    QJsonObject object{{QStringLiteral("index"), index},
                       {QStringLiteral("titleLength"), titleLength},
                       {QStringLiteral("captionLength"), captionLength},
                       {QStringLiteral("layout"), layout},
                       {QStringLiteral("span"), span},
                       {QStringLiteral("hasAssetReference"), hasAssetReference},
                       {QStringLiteral("sourceType"), sourceType},
                       {QStringLiteral("backgroundKind"), backgroundKind},
                       {QStringLiteral("cellCount"), cellCount},
                       {QStringLiteral("textBlockCount"), textBlockCount},
                       {QStringLiteral("shapeOverlayCount"), shapeOverlayCount},
                       {QStringLiteral("iconOverlayCount"), iconOverlayCount},
                       {QStringLiteral("mediaOverlayCount"), mediaOverlayCount},
                       {QStringLiteral("cells"), jsonArray(cells)},
                       {QStringLiteral("textBlocks"), jsonArray(textBlocks)},
                       {QStringLiteral("shapeOverlays"), jsonArray(shapeOverlays)},
                       {QStringLiteral("iconOverlays"), jsonArray(iconOverlays)},
                       {QStringLiteral("mediaOverlays"), jsonArray(mediaOverlays)},
                       {QStringLiteral("timing"), timing.toJson()}};
    insertOptional(object, "role", role);
    insertOptional(object, "collagePreset", collagePreset);
    return object;
}

SanitizedFrameObjectSummary SanitizedFrameObjectSummary::fromJson(const JsonObjectReader& json)
{
    return {json.required<qint64>("index"),           json.required<UnitRect>("frame"),
            json.required<double>("rotationDegrees"), json.required<double>("opacity"),
            json.optional<qint64>("zIndex"),          json.required<bool>("isVisible"),
            json.required<bool>("isLocked")};
}

SanitizedTextBlockSummary SanitizedTextBlockSummary::fromJson(const JsonObjectReader& json)
{
    return {SanitizedFrameObjectSummary::fromJson(json.node("object").object()),
            json.required<qint64>("textLength"),
            json.required<QString>("widthMode"),
            json.required<QString>("effect"),
            json.required<double>("fontSize"),
            json.required<double>("fontWeight"),
            json.required<double>("lineHeight"),
            json.required<double>("letterSpacing"),
            json.required<QString>("alignment"),
            json.required<bool>("hasCustomFont")};
}

SanitizedShapeOverlaySummary SanitizedShapeOverlaySummary::fromJson(const JsonObjectReader& json)
{
    return {SanitizedFrameObjectSummary::fromJson(json.node("object").object()),
            json.required<QString>("kind"),
            json.required<QString>("fillMode"),
            json.required<bool>("hasImageFill"),
            json.required<bool>("hasStroke"),
            json.required<double>("strokeWidth"),
            json.required<double>("cornerRadius"),
            json.required<double>("blurRadius"),
            json.required<double>("shadowOpacity"),
            json.required<double>("shadowBlur")};
}

SanitizedIconOverlaySummary SanitizedIconOverlaySummary::fromJson(const JsonObjectReader& json)
{
    return {SanitizedFrameObjectSummary::fromJson(json.node("object").object()),
            json.required<QString>("provider"), json.required<qint64>("symbolNameLength"),
            json.required<double>("shadowOpacity"), json.required<double>("shadowBlur")};
}

SanitizedMediaOverlaySummary SanitizedMediaOverlaySummary::fromJson(const JsonObjectReader& json)
{
    return {SanitizedFrameObjectSummary::fromJson(json.node("object").object()),
            json.required<QString>("kind"), json.required<bool>("hasAssetReference")};
}

SanitizedSlideTimingSummary SanitizedSlideTimingSummary::fromJson(const JsonObjectReader& json)
{
    SanitizedSlideTimingSummary timing;
    timing.duration = json.optional<double>("duration");
    timing.transition = json.optional<QString>("transition");
    timing.transitionDuration = json.optional<double>("transitionDuration");
    timing.entryTransition = json.optional<QString>("entryTransition");
    timing.entryTransitionDuration = json.optional<double>("entryTransitionDuration");
    timing.exitTransition = json.optional<QString>("exitTransition");
    timing.exitTransitionDuration = json.optional<double>("exitTransitionDuration");
    timing.panDirection = json.optional<QString>("panDirection");
    timing.panDuration = json.optional<double>("panDuration");
    timing.kenBurnsEnabled = json.optional<bool>("kenBurnsEnabled");
    timing.kenBurnsMotion = json.optional<QString>("kenBurnsMotion");
    timing.kenBurnsScale = json.optional<double>("kenBurnsScale");
    return timing;
}

SanitizedSlideSummary SanitizedSlideSummary::fromJson(const JsonObjectReader& json)
{
    SanitizedSlideSummary slide;
    slide.index = json.required<qint64>("index");
    slide.titleLength = json.required<qint64>("titleLength");
    slide.role = json.optional<QString>("role");
    slide.captionLength = json.required<qint64>("captionLength");
    slide.layout = json.required<QString>("layout");
    slide.span = json.required<qint64>("span");
    slide.hasAssetReference = json.required<bool>("hasAssetReference");
    slide.sourceType = json.required<QString>("sourceType");
    slide.backgroundKind = json.required<QString>("backgroundKind");
    slide.collagePreset = json.optional<QString>("collagePreset");
    slide.cellCount = json.required<qint64>("cellCount");
    slide.textBlockCount = json.required<qint64>("textBlockCount");
    slide.shapeOverlayCount = json.required<qint64>("shapeOverlayCount");
    slide.iconOverlayCount = json.required<qint64>("iconOverlayCount");
    slide.mediaOverlayCount = json.required<qint64>("mediaOverlayCount");
    slide.cells = listFrom<SanitizedFrameObjectSummary>(json, "cells");
    slide.textBlocks = listFrom<SanitizedTextBlockSummary>(json, "textBlocks");
    slide.shapeOverlays = listFrom<SanitizedShapeOverlaySummary>(json, "shapeOverlays");
    slide.iconOverlays = listFrom<SanitizedIconOverlaySummary>(json, "iconOverlays");
    slide.mediaOverlays = listFrom<SanitizedMediaOverlaySummary>(json, "mediaOverlays");
    slide.timing = SanitizedSlideTimingSummary::fromJson(json.node("timing").object());
    return slide;
}
