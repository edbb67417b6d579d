#include "BrelvoMac/Overview/ProjectOverviewContent.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ProjectOverview", text);
}

const QString kDot = QStringLiteral(" \u00B7 ");

// Rounded half away from zero; NaN gives 0 and values beyond the range saturate, so no cast
// leaves the range of the integer.
qint64 roundedInt64(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value);
    if (rounded >= 0x1p63)
        return std::numeric_limits<qint64>::max();
    if (rounded < -0x1p63)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(rounded);
}

QString count(qint64 value)
{
    return QString::number(value);
}

} // namespace

QString overviewDurationString(double seconds)
{
    const qint64 whole = std::isfinite(seconds) ? std::max<qint64>(0, roundedInt64(seconds)) : 0;
    return QString::number(whole / 60) + QLatin1Char(':') +
           QStringLiteral("%1").arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString overviewPercentText(double fraction)
{
    if (!std::isfinite(fraction))
        return QStringLiteral("\u2014");
    return QString::number(roundedInt64(fraction * 100)) + QLatin1Char('%');
}

QString overviewOneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

namespace OverviewVideoTexts {

QString transitionSummary(SlideTransition transition, double duration)
{
    if (rawValue(transition) == QLatin1String("none"))
        return tr("None");
    return displayName(transition) + kDot + overviewOneDecimal(duration) + QLatin1Char('s');
}

QString audioSummary(const ProjectOverviewMetrics& metrics)
{
    if (!metrics.audioEnabled)
        return tr("Off");
    return tr("On") + kDot + tr("fade in ") + overviewOneDecimal(metrics.audioFadeInDuration) +
           QLatin1Char('s') + kDot + tr("fade out ") +
           overviewOneDecimal(metrics.audioFadeOutDuration) + QLatin1Char('s');
}

QList<OverviewFigure> pills(const ProjectOverviewMetrics& metrics)
{
    return {
        {tr("Total"), overviewDurationString(metrics.totalDuration), QStringLiteral("timer")},
        {tr("Still"), overviewDurationString(metrics.stillDuration), QStringLiteral("photo")},
        {tr("Transitions"), count(metrics.transitionCount), QStringLiteral("arrow.left.and.right")},
        {tr("Frames"), count(metrics.frameCount), QStringLiteral("film.stack")},
    };
}

QList<OverviewKeyValue> rows(const ProjectOverviewMetrics& metrics, const Project& project)
{
    const VideoSettings& video = project.video;
    return {
        {tr("Frame Rate"), count(metrics.frameRate) + tr(" fps")},
        {tr("Default Slide Duration"), overviewOneDecimal(video.slideDuration) + QLatin1Char('s')},
        {tr("Opening Transition"),
         transitionSummary(video.entryTransition, video.entryTransitionDuration)},
        {tr("Default Exit Transition"),
         transitionSummary(video.exitTransition, video.exitTransitionDuration)},
        {tr("Pan Movements"),
         count(metrics.panCount) + kDot + overviewOneDecimal(video.panDuration) + QLatin1Char('s')},
        {tr("Audio"), audioSummary(metrics)},
    };
}

} // namespace OverviewVideoTexts

namespace OverviewSetupTexts {

QString formatText(const Project& project)
{
    return rawValue(project.format);
}

QString resolutionText(const Project& project)
{
    return count(project.resolution.width) + QLatin1Char('x') + count(project.resolution.height);
}

QList<OverviewKeyValue> rows(const Project& project)
{
    QList<OverviewKeyValue> result{{tr("Title"), project.title}};
    if (project.subtitle && !project.subtitle->isEmpty())
        result.append({tr("Subtitle"), *project.subtitle});
    return result;
}

QList<OverviewFigure> pills(const Project& project)
{
    return {
        {tr("Format"), formatText(project), QStringLiteral("aspectratio")},
        {tr("Resolution"), resolutionText(project), QStringLiteral("rectangle.dashed")},
        {tr("Export"), rawValue(project.exportFormat).toUpper(),
         QStringLiteral("square.and.arrow.up")},
        {tr("JPEG"), overviewPercentText(project.jpegQuality), QStringLiteral("photo")},
        {tr("Sharpness"), overviewPercentText(project.sharpening),
         QStringLiteral("wand.and.stars")},
    };
}

} // namespace OverviewSetupTexts

namespace OverviewTargetTexts {

QString storyDetail(double totalDuration)
{
    if (totalDuration <= 60)
        return tr("9:16. Current video fits inside a single 60s story segment.");
    const qint64 segments = std::max<qint64>(1, roundedInt64(std::ceil(totalDuration / 60)));
    return tr("9:16. Current video spans about %1 story segments of 60s; keep cuts intentional.")
        .arg(segments);
}

QList<OverviewTarget> targets(const Project& project, const ProjectOverviewMetrics& metrics)
{
    const double t = metrics.totalDuration;
    const QString current = overviewDurationString(t);
    const bool reelsFit = t <= 180 && metrics.frameRate >= 30;
    const bool storyFits = t <= 60;
    const bool feedFits = t <= 3600;
    const QString check = QStringLiteral("checkmark.circle");
    return {
        {tr("Current Format"),
         OverviewSetupTexts::formatText(project) + kDot +
             OverviewSetupTexts::resolutionText(project),
         QStringLiteral("aspectratio"), OverviewAccent::blue},
        {tr("Reels"),
         tr("9:16, 30 fps. Standard target: 3:00 max; discovery-friendly edits usually stay under "
            "60-90s. Current: ") +
             current + QLatin1Char('.'),
         reelsFit ? check : QStringLiteral("exclamationmark.triangle"),
         reelsFit ? OverviewAccent::green : OverviewAccent::orange},
        {tr("Stories"), storyDetail(t),
         storyFits ? check : QStringLiteral("rectangle.portrait.on.rectangle.portrait"),
         storyFits ? OverviewAccent::green : OverviewAccent::purple},
        {tr("Feed Video"),
         tr("Use for longer edits. Practical upper bound: 60:00. Current: ") + current +
             QLatin1Char('.'),
         feedFits ? check : QStringLiteral("xmark.octagon"),
         feedFits ? OverviewAccent::mint : OverviewAccent::red},
        {tr("Feed Photos"),
         tr("Use 1080x1350 for 4:5 or 1080x1080 for 1:1, JPEG 95+ before Instagram "
            "recompression."),
         QStringLiteral("photo"), OverviewAccent::orange},
    };
}

} // namespace OverviewTargetTexts

namespace OverviewPlanTexts {

QString roleSystemImage(std::optional<SlideRole> role)
{
    if (!role)
        return QStringLiteral("tag");
    switch (*role) {
    case SlideRole::hook:
        return QStringLiteral("scope");
    case SlideRole::value:
        return QStringLiteral("diamond");
    case SlideRole::example:
        return QStringLiteral("rectangle.stack");
    case SlideRole::diagram:
        return QStringLiteral("point.3.connected.trianglepath.dotted");
    case SlideRole::practicalInfo:
        return QStringLiteral("checklist");
    case SlideRole::proof:
        return QStringLiteral("checkmark.seal");
    case SlideRole::cta:
        return QStringLiteral("arrow.right.circle");
    case SlideRole::transition:
        return QStringLiteral("arrow.left.and.right");
    case SlideRole::closing:
        return QStringLiteral("flag.checkered");
    }
    return QStringLiteral("tag");
}

QString shortRecommendation(const QString& text)
{
    static const std::pair<const char*, const char*> table[] = {
        {"Make the opening promise specific: name the audience, topic, tension, or result.",
         "Refine hook specificity"},
        {"Replace the placeholder proof with a concrete result, observation, objection, quote, or "
         "data point.",
         "Add concrete proof"},
        {"State the specific insight or benefit the reader should keep from this slide.",
         "Clarify the core value"},
        {"Turn this into an actionable instruction with one concrete verb and condition.",
         "Make the instruction actionable"},
        {"Make the CTA explicit: tell readers exactly what to do next and why.", "Clarify the CTA"},
        {"Use a real scenario, before/after, customer moment, or concrete sample.",
         "Use a concrete example"},
        {"Make the visual logic explicit: label the options, steps, or tradeoffs.",
         "Clarify the diagram logic"},
        {"Name the change that moves the story from problem to lesson.",
         "Name the narrative shift"},
        {"Extract one reusable lesson instead of restating the case.",
         "Extract the reusable lesson"},
    };
    for (const auto& [full, shortForm] : table) {
        if (text == QLatin1String(full))
            return tr(shortForm);
    }
    return text;
}

qsizetype recommendationCount(const CarouselPlanAnalysis& analysis)
{
    qsizetype total = 0;
    for (const CarouselPlanEntry& entry : analysis.entries)
        total += entry.recommendations.size();
    return total;
}

bool rolesAreOptional(const CarouselPlanAnalysis& analysis)
{
    return !analysis.entries.isEmpty() && analysis.assignedRoleCount == 0;
}

QString subtitle(const CarouselPlanAnalysis& analysis)
{
    return rolesAreOptional(analysis)
               ? tr("Role-based planning is optional and stays quiet until needed.")
               : tr("Audit structure and editorial readiness before design and export.");
}

bool showsNotice(const CarouselPlanAnalysis& analysis, bool showsRoleAudit)
{
    return rolesAreOptional(analysis) && !showsRoleAudit;
}

bool showsHideButton(const CarouselPlanAnalysis& analysis)
{
    return rolesAreOptional(analysis);
}

QList<PlanMetric> noticeMetrics(const CarouselPlanAnalysis& analysis)
{
    return {{count(analysis.entries.size()) + tr(" slides"), QStringLiteral("rectangle.stack")},
            {tr("0 assigned"), QStringLiteral("tag")}};
}

QList<PlanMetric> summaryMetrics(const CarouselPlanAnalysis& analysis)
{
    const QString slides = count(analysis.entries.size());
    QList<PlanMetric> metrics{
        {slides + tr(" slides"), QStringLiteral("rectangle.stack")},
        {count(analysis.assignedRoleCount) + QLatin1Char('/') + slides + tr(" assigned"),
         QStringLiteral("tag")},
        {count(analysis.count(SlideRole::hook)) + tr(" hook"), QStringLiteral("scope")},
        {count(analysis.count(SlideRole::value)) + tr(" value"), QStringLiteral("diamond")},
        {count(analysis.count(SlideRole::cta)) + tr(" CTA"), QStringLiteral("arrow.right.circle")},
    };
    const qsizetype refinements = recommendationCount(analysis);
    if (refinements >= 1)
        metrics.append({count(refinements) + tr(" refinements"), QStringLiteral("lightbulb"),
                        OverviewAccent::orange});
    return metrics;
}

QString editorialSummaryCount(qsizetype value)
{
    return count(value) + (value == 1 ? tr(" item") : tr(" items"));
}

QString statusText(CarouselPlanEntryStatus status)
{
    return status == CarouselPlanEntryStatus::planned ? QString() : displayName(status);
}

} // namespace OverviewPlanTexts

ProjectOverviewContent ProjectOverviewContent::build(const Project& project)
{
    ProjectOverviewContent content;
    content.projectTitle = project.title;
    content.metrics = ProjectOverviewMetrics::build(project);
    content.plan = CarouselPlanAnalysis::build(project);
    content.insights = ProjectOverviewInsight::build(project, content.metrics);
    const ProjectOverviewMetrics& m = content.metrics;
    content.metricTiles = {
        {tr("Slides"), count(m.slideCount), QStringLiteral("rectangle.stack")},
        {tr("Panels"), count(m.panelCount), QStringLiteral("square.grid.2x2")},
        {tr("Duration"), overviewDurationString(m.totalDuration), QStringLiteral("timer")},
        {tr("Frames"), count(m.frameCount), QStringLiteral("film.stack")},
        {tr("Assets"), count(m.assetCount), QStringLiteral("photo.on.rectangle")},
        {tr("Credits"), count(m.creditCount), QStringLiteral("text.quote")},
    };
    content.videoPills = OverviewVideoTexts::pills(m);
    content.videoRows = OverviewVideoTexts::rows(m, project);
    content.setupRows = OverviewSetupTexts::rows(project);
    content.setupPills = OverviewSetupTexts::pills(project);
    content.targets = OverviewTargetTexts::targets(project, m);
    return content;
}
