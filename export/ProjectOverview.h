#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "model/JsonCoding.h"
#include "model/Project.h"

// Export-readiness numbers of a project, read from the video timeline so that every duration
// shown is the one the MP4 export produces.
struct ProjectOverviewMetrics
{
    qint64 slideCount = 0;
    qint64 panelCount = 0;
    qint64 assetCount = 0;
    qint64 creditCount = 0;
    qint64 frameRate = 30;
    qint64 frameCount = 0;
    double totalDuration = 0;
    double stillDuration = 0;
    double transitionDuration = 0;
    double introTransitionDuration = 0;
    double outroTransitionDuration = 0;
    qint64 transitionCount = 0;
    qint64 panCount = 0;
    bool audioEnabled = false;
    double audioFadeInDuration = 0;
    double audioFadeOutDuration = 0;

    static ProjectOverviewMetrics build(const Project& project);
    bool operator==(const ProjectOverviewMetrics&) const = default;
};

enum class ProjectOverviewInsightSeverity { info, warning, critical };
QString rawValue(ProjectOverviewInsightSeverity severity);
std::optional<ProjectOverviewInsightSeverity>
projectOverviewInsightSeverityFromRawValue(QStringView raw);

// One advisory comparing the project's export settings with the platforms' targets.
struct ProjectOverviewInsight
{
    QString id;
    ProjectOverviewInsightSeverity severity = ProjectOverviewInsightSeverity::info;
    QString title;
    QString message;

    // Never empty: "ready" when nothing else applies.
    static QList<ProjectOverviewInsight>
    build(const Project& project, const std::optional<ProjectOverviewMetrics>& metrics = {});
    bool operator==(const ProjectOverviewInsight&) const = default;
};
