/*
 * Prepares lookup tables from a project and keeps them until a digest of the project changes. The
 * store builds a text key on each call, returns the held context while the key matches, and
 * otherwise constructs a new one in its place. What the context copies or derives has to be
 * reflected in that key, or the canvas would go on using old values. References and pointers
 * handed out are good only until the next rebuild.
 */
#include "canvas/PreviewProjectContext.h"

#include <QElapsedTimer>
#include <QStringList>

#include "canvas/PreviewAssetSourceFingerprint.h"
#include "canvas/PreviewLogging.h"
#include "model/TextUtilities.h"

PreviewProjectContext::PreviewProjectContext(const Project& project)
    : format(project.format)
    , resolution(project.resolution)
    , border(project.border)
    , guideMode(project.guideMode)
    , safeZonePreset(project.safeZonePreset)
    , assets(project.assets)
    , assetPreheatKey(assetKey(project.assets))
{
    assetsById.reserve(assets.size());
    for (const Asset& each : assets) {
        // The first asset with an id wins; inserting without this check would let a later
        // duplicate replace it.
        if (!assetsById.contains(each.id))
            assetsById.insert(each.id, each);
    }
    const QList<CarouselPanelPosition> positions =
        CarouselPanelLayout(CollagePresetRegistry::shared()).positions(project);
    positionsBySlideId.reserve(positions.size());
    for (const CarouselPanelPosition& each : positions) {
        // As with assets, the first position for a slide id is kept.
        if (!positionsBySlideId.contains(each.slideId))
            positionsBySlideId.insert(each.slideId, each);
    }
    // The last position's end serves as the total, which relies on positions being in order and
    // panels being numbered from 1.
    totalPanelCount = positions.isEmpty() ? 0 : positions.last().end;
}

// The pointer refers to the entry inside this context's table, so it must not outlive the context.
// A missing id and an unknown one both give null.
const Asset* PreviewProjectContext::asset(const std::optional<QString>& id) const
{
    if (!id)
        return nullptr;
    const auto found = assetsById.constFind(*id);
    return found == assetsById.cend() ? nullptr : &found.value();
}

std::optional<CarouselPanelPosition> PreviewProjectContext::position(const QString& slideId) const
{
    const auto found = positionsBySlideId.constFind(slideId);
    if (found == positionsBySlideId.cend())
        return std::nullopt;
    return found.value();
}

// Start and end are both inclusive, so panels 3 to 5 count as 3. A slide without a position counts
// as one panel, and the result is never below 1.
qint64 PreviewProjectContext::panelCount(const QString& slideId) const
{
    const std::optional<CarouselPanelPosition> found = position(slideId);
    if (!found)
        return 1;
    return std::max<qint64>(found->end - found->start + 1, 1);
}

QString PreviewProjectContext::assetKey(const QList<Asset>& assets)
{
    // The source and the GIPHY flag are part of it: a replaced file or a GIPHY asset drawn
    // differently must not keep a stale digest.
    QStringList parts;
    parts.reserve(assets.size());
    for (const Asset& each : assets) {
        // Missing dimensions are written as 0 and a missing filename as empty text, so each asset
        // keeps the same run of fields. The list order counts too: reordering the assets changes
        // the key.
        parts.append(each.id + u'|' + rawValue(each.mediaType) + u'|' +
                     QString::number(each.width.value_or(0)) + u'x' +
                     QString::number(each.height.value_or(0)) + u'|' +
                     each.filename.value_or(QString()) + u'|' +
                     PreviewAssetSourceFingerprint::of(each.source).description() +
                     (each.giphyMetadata ? QStringLiteral("|giphy") : QStringLiteral("|local")));
    }
    return parts.join(QStringLiteral("||"));
}

// Takes from each slide its id, layout, span, collage preset and border. Edits to a slide's text
// blocks leave the key as it is, so they reuse the held context.
QString PreviewProjectContext::cacheKey(const Project& project)
{
    QStringList slideParts;
    slideParts.reserve(project.slides.size());
    for (const Slide& slide : project.slides) {
        // The word "inherit" keeps a slide without its own border distinct from one whose border
        // happens to equal the project's.
        const QString borderPart =
            slide.border ? defaultNumberText(slide.border->width) + u'|' + slide.border->colorHex
                         : QStringLiteral("inherit");
        slideParts.append(slide.id + u'|' + rawValue(slide.layout) + u'|' +
                          QString::number(slide.span) + u'|' +
                          slide.collagePreset.value_or(QString()) + u'|' + borderPart);
    }
    // The project border's corner radius is digested too, so the canvas never draws a stale one.
    const QStringList parts{
        project.id,
        rawValue(project.format),
        QString::number(project.resolution.width) + u'x' +
            QString::number(project.resolution.height),
        defaultNumberText(project.border.width) + u'|' + project.border.colorHex + u'|' +
            defaultNumberText(project.border.cornerRadius),
        rawValue(project.guideMode),
        rawValue(project.safeZonePreset),
        assetKey(project.assets),
        slideParts.join(QStringLiteral("||")),
    };
    return parts.join(QStringLiteral("::"));
}

const PreviewProjectContext& PreviewProjectContextStore::context(const Project& project)
{
    const QString key = PreviewProjectContext::cacheKey(project);
    // The second test covers the time before the first build, when no context is held.
    if (m_cachedKey == key && m_cachedContext)
        return *m_cachedContext;
    QElapsedTimer timer;
    timer.start();
    // Destroys the previous context before building the new one, so callers must fetch the
    // reference again instead of storing it across calls.
    m_cachedContext.emplace(project);
    const double milliseconds = double(timer.nsecsElapsed()) / 1.0e6;
    // Counts builds only; a call answered from the held context returns earlier.
    ++m_buildCount;
    qCDebug(lcPreviewContext, "Built preview context slides=%lld assets=%lld panels=%lld ms=%f",
            static_cast<long long>(project.slides.size()),
            static_cast<long long>(project.assets.size()),
            static_cast<long long>(m_cachedContext->totalPanelCount), milliseconds);
    m_cachedKey = key;
    return *m_cachedContext;
}
