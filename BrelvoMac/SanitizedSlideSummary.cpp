#include "BrelvoMac/SanitizedSlideSummary.h"

#include <QJsonArray>
#include <QSet>
#include <QTextBoundaryFinder>

#include "model/Slide.h"
#include "rendering/CollagePresetRegistry.h"

namespace {

bool presentAndNotEmpty(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

template <class T> QJsonArray jsonArray(const QList<T>& items)
{
    QJsonArray array;
    for (const T& item : items)
        array.append(item.toJson());
    return array;
}

template <class T>
void insertOptional(QJsonObject& object, const char* key, const std::optional<T>& value)
{
    if (value)
        object.insert(QLatin1String(key), *value);
}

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
