#include "export/ProjectOverview.h"

#include <QCoreApplication>
#include <QSet>

#include "export/VideoTimeline.h"
#include "model/AssetReferences.h"

namespace {

using Severity = ProjectOverviewInsightSeverity;

const EnumRawEntry<Severity> kSeverities[] = {
    {Severity::info, "info"},
    {Severity::warning, "warning"},
    {Severity::critical, "critical"},
};

QString tr(const char* text)
{
    return QCoreApplication::translate("ProjectOverviewInsight", text);
}

} // namespace

QString rawValue(ProjectOverviewInsightSeverity severity)
{
    return enumToRaw(kSeverities, severity);
}

std::optional<ProjectOverviewInsightSeverity>
projectOverviewInsightSeverityFromRawValue(QStringView raw)
{
    return enumFromRaw(kSeverities, raw);
}

ProjectOverviewMetrics ProjectOverviewMetrics::build(const Project& project)
{
    const VideoTimeline timeline = VideoTimeline::build(VideoTimeline::frameDescriptors(project),
                                                        project, project.video.frameRate);
    ProjectOverviewMetrics metrics;
    metrics.slideCount = project.slides.size();
    metrics.panelCount = timeline.segments.size();
    metrics.assetCount = project.assets.size();
    metrics.creditCount = project.publicationCredits.size();
    metrics.frameRate = timeline.frameRate;
    metrics.frameCount = timeline.outputFrameCount();
    metrics.totalDuration = timeline.duration();
    metrics.introTransitionDuration = timeline.introTransitionDuration;
    metrics.outroTransitionDuration = timeline.outroTransitionDuration;
    metrics.transitionDuration =
        timeline.introTransitionDuration + timeline.outroTransitionDuration;
    for (const VideoTimelineSegment& segment : timeline.segments) {
        metrics.stillDuration += segment.duration;
        metrics.transitionDuration += segment.transitionDuration;
        if (segment.transitionToNext != SlideTransition::none)
            ++metrics.transitionCount;
        if (segment.panToNext)
            ++metrics.panCount;
    }
    if (timeline.introTransition != SlideTransition::none)
        ++metrics.transitionCount;
    if (timeline.outroTransition != SlideTransition::none)
        ++metrics.transitionCount;
    metrics.audioEnabled = project.video.audio.hasPlayableFile();
    metrics.audioFadeInDuration = project.video.audio.fadeInDuration;
    metrics.audioFadeOutDuration = project.video.audio.fadeOutDuration;
    return metrics;
}

QList<ProjectOverviewInsight>
ProjectOverviewInsight::build(const Project& project,
                              const std::optional<ProjectOverviewMetrics>& given)
{
    const ProjectOverviewMetrics metrics = given ? *given : ProjectOverviewMetrics::build(project);
    QList<ProjectOverviewInsight> insights;

    const double seconds = metrics.totalDuration;
    if (seconds > 3600) {
        insights.append({"feed-video-duration-over-limit", Severity::critical,
                         tr("Video duration exceeds feed target"),
                         tr("The calculated video is longer than 60 minutes. Shorten slide "
                            "durations, transitions or pan movements before MP4 export.")});
    } else if (seconds > 180) {
        insights.append({"reel-duration-recommendation", Severity::warning,
                         tr("Above standard Reel target"),
                         tr("Reels are best treated as a 3-minute maximum target. For discovery, "
                            "shorten toward 60-90 seconds or publish as a longer feed video.")});
    } else if (seconds > 90) {
        insights.append({"retention-duration-target", Severity::info, tr("Retention target"),
                         tr("This video is longer than 90 seconds. That can work for tutorials, "
                            "but short discovery edits usually perform better under 60 "
                            "seconds.")});
    } else if (seconds > 60) {
        insights.append({"story-segment-split", Severity::info, tr("Stories will segment"),
                         tr("Stories split long videos into 60-second segments. Check transitions "
                            "and audio fades around each segment boundary.")});
    }

    if (metrics.frameRate < 30) {
        insights.append({"low-frame-rate", Severity::warning, tr("Low frame rate"),
                         tr("Use 30 fps for Instagram video exports unless a lower frame rate is "
                            "intentional.")});
    }
    if (project.exportFormat == ImageExportFormat::jpeg && project.jpegQuality < 0.95) {
        insights.append({"jpeg-quality", Severity::warning,
                         tr("JPEG quality is below photo target"),
                         tr("For Instagram photos, target JPEG 95+ before platform "
                            "recompression.")});
    }
    if (project.sharpening < 0.2 || project.sharpening > 0.4) {
        insights.append({"sharpening-range",
                         project.sharpening > 0.5 ? Severity::warning : Severity::info,
                         tr("Sharpening target"),
                         tr("Keep sharpening between 20% and 40% for most photos; above that, "
                            "halo risk increases.")});
    }

    // An overlay counts by the first asset of its id, as a lookup would find it; collecting the
    // GIPHY ids once keeps the walk linear in overlays plus assets.
    QSet<QString> giphyAssetIds;
    QSet<QString> seenAssetIds;
    for (const Asset& asset : project.assets) {
        if (seenAssetIds.contains(asset.id))
            continue;
        seenAssetIds.insert(asset.id);
        if (asset.giphyMetadata)
            giphyAssetIds.insert(asset.id);
    }
    qint64 panning = 0;
    qint64 giphy = 0;
    for (const Slide& slide : project.slides) {
        if (VideoTimeline::isPanEligible(2, slide))
            ++panning;
        if (giphyAssetIds.isEmpty())
            continue;
        for (const MediaOverlay& overlay : slide.mediaOverlays) {
            if (giphyAssetIds.contains(overlay.assetId))
                ++giphy;
        }
    }
    if (panning > 0) {
        insights.append({"panorama-joints", Severity::info, tr("Panoramic joints"),
                         tr("Split Focus and Editorial Ribbon pans work best with wide visuals "
                            "and little text near panel joints.")});
    }
    if (giphy > 0) {
        insights.append({"giphy-overlays", Severity::info, tr("GIPHY overlays"),
                         tr("Static exports use the still frame; MP4 export can preserve animated "
                            "GIF and sticker movement.")});
    }

    // Backgrounds, image fills and saved components keep an asset too, as deleting unused
    // assets treats them; otherwise the advice would point at media the project needs.
    QSet<QString> used;
    AssetReferences::forEachInProject(project, [&](const QString& id) { used.insert(id); });
    qint64 unused = 0;
    for (const Asset& asset : project.assets) {
        if (!used.contains(asset.id))
            ++unused;
    }
    if (unused > 0) {
        insights.append({"unused-assets", Severity::info, tr("Unused library assets"),
                         (unused == 1 ? tr("%1 asset can be reviewed or deleted from the Library.")
                                      : tr("%1 assets can be reviewed or deleted from the "
                                           "Library."))
                             .arg(unused)});
    }
    if (insights.isEmpty()) {
        insights.append({"ready", Severity::info, tr("Project is ready"),
                         tr("No major export issues were detected for the current settings.")});
    }
    return insights;
}
