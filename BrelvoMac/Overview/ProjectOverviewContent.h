#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "export/ProjectOverview.h"
#include "model/CarouselPlanAnalysis.h"
#include "model/Project.h"
#include "model/SlideTransition.h"

// The named colours of the overview; the widgets map them to the palette.
enum class OverviewAccent { secondary, blue, green, orange, purple, mint, red, teal, indigo };

// A figure with its caption and symbol: a metric tile or a stat pill.
struct OverviewFigure
{
    QString title;
    QString value;
    QString systemImage;
    bool operator==(const OverviewFigure&) const = default;
};

struct OverviewKeyValue
{
    QString label;
    QString value;
    bool operator==(const OverviewKeyValue&) const = default;
};

struct OverviewTarget
{
    QString title;
    QString detail;
    QString systemImage;
    OverviewAccent accent = OverviewAccent::secondary;
    bool operator==(const OverviewTarget&) const = default;
};

// Minutes and two-digit seconds ("1:15", "60:00"). A negative or non-finite duration reads 0:00;
// one beyond the range of a 64-bit integer saturates.
QString overviewDurationString(double seconds);
// The fraction times 100, rounded half away from zero, and "%"; "—" when it is not finite.
QString overviewPercentText(double fraction);
// "%.1f", locale-free.
QString overviewOneDecimal(double value);

namespace OverviewVideoTexts {
QString transitionSummary(SlideTransition transition, double duration);
QString audioSummary(const ProjectOverviewMetrics& metrics);
QList<OverviewFigure> pills(const ProjectOverviewMetrics& metrics);
QList<OverviewKeyValue> rows(const ProjectOverviewMetrics& metrics, const Project& project);
} // namespace OverviewVideoTexts

namespace OverviewSetupTexts {
// Title, then the subtitle when it is present and not empty (blanks count as present).
QString formatText(const Project& project);     // "4:5"
QString resolutionText(const Project& project); // "1080x1350"
QList<OverviewKeyValue> rows(const Project& project);
QList<OverviewFigure> pills(const Project& project);
} // namespace OverviewSetupTexts

namespace OverviewTargetTexts {
QString storyDetail(double totalDuration);
QList<OverviewTarget> targets(const Project& project, const ProjectOverviewMetrics& metrics);
} // namespace OverviewTargetTexts

// The plan card's decisions.
namespace OverviewPlanTexts {
struct PlanMetric
{
    QString label;
    QString systemImage;
    OverviewAccent accent = OverviewAccent::secondary;
    bool operator==(const PlanMetric&) const = default;
};

QString roleSystemImage(std::optional<SlideRole> role);
QString shortRecommendation(const QString& text);
qsizetype recommendationCount(const CarouselPlanAnalysis& analysis);
bool rolesAreOptional(const CarouselPlanAnalysis& analysis); // slides, none with a role
QString subtitle(const CarouselPlanAnalysis& analysis);
bool showsNotice(const CarouselPlanAnalysis& analysis, bool showsRoleAudit);
bool showsHideButton(const CarouselPlanAnalysis& analysis);
QList<PlanMetric> noticeMetrics(const CarouselPlanAnalysis& analysis);
QList<PlanMetric> summaryMetrics(const CarouselPlanAnalysis& analysis);
QString editorialSummaryCount(qsizetype count);     // "1 item", "3 items"
QString statusText(CarouselPlanEntryStatus status); // empty when planned
} // namespace OverviewPlanTexts

// Everything the overview shows, computed once per document change.
struct ProjectOverviewContent
{
    QString projectTitle;
    ProjectOverviewMetrics metrics;
    CarouselPlanAnalysis plan;
    QList<ProjectOverviewInsight> insights;
    QList<OverviewFigure> metricTiles;
    QList<OverviewFigure> videoPills;
    QList<OverviewKeyValue> videoRows;
    QList<OverviewKeyValue> setupRows;
    QList<OverviewFigure> setupPills;
    QList<OverviewTarget> targets;

    static ProjectOverviewContent build(const Project& project);
    bool operator==(const ProjectOverviewContent&) const = default;
};
