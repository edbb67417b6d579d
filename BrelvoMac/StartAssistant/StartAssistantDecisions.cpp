#include "BrelvoMac/StartAssistant/StartAssistantDecisions.h"

#include <algorithm>

namespace StartAssistantDecisions {

LaunchOutcome launchOutcome(bool hasOpenDocument, bool showAtLaunch)
{
    if (hasOpenDocument)
        return LaunchOutcome::nothing;
    return showAtLaunch ? LaunchOutcome::showAssistant : LaunchOutcome::newDocument;
}

QStringList recentProjectsForWindow(const QStringList& recentDocuments)
{
    return recentDocuments.mid(0, kRecentProjectsKept);
}

QStringList listedRecentProjects(const QStringList& recentProjects)
{
    return recentProjects.mid(0, kRecentProjectsListed);
}

QList<ProjectPreset> offeredPresets()
{
    return projectPresetProjectOptions();
}

int presetTileAfterKey(int index, int count, int key)
{
    int next = index;
    switch (key) {
    case Qt::Key_Up:
        next = index - kPresetColumns;
        break;
    case Qt::Key_Down:
        next = index + kPresetColumns;
        break;
    case Qt::Key_Left:
        next = index % kPresetColumns == 0 ? index : index - 1;
        break;
    case Qt::Key_Right:
        next = index % kPresetColumns == kPresetColumns - 1 ? index : index + 1;
        break;
    case Qt::Key_Home:
        next = 0;
        break;
    case Qt::Key_End:
        next = count - 1;
        break;
    default:
        break;
    }
    return next >= 0 && next < count ? next : index;
}

QString ratioText(ProjectPreset preset)
{
    return rawValue(canvasFormat(preset));
}

QString detailLine(ProjectPreset preset)
{
    return ratioText(preset) + QStringLiteral(" - ") + resolutionText(preset);
}

QString accessibilityValue(ProjectPreset preset)
{
    return QStringList{displayName(preset), ratioText(preset), resolutionText(preset)}.join(
        QStringLiteral(", "));
}

double glyphAspect(ProjectPreset preset)
{
    return aspectRatio(canvasFormat(preset));
}

QString blankProjectSubtitle(ProjectPreset preset)
{
    return QStringLiteral("Start from a clean ") + shortLabel(preset) + QStringLiteral(" project.");
}

QSizeF fittedSize(QSizeF available, double aspect)
{
    const double width = std::max(available.width() - 14.0, 12.0);
    const double height = std::max(available.height() - 12.0, 12.0);
    const double candidate = height * aspect;
    if (candidate <= width)
        return {candidate, height};
    return {width, width / aspect};
}

double horizontalGuideLength(QSizeF available, QSizeF ratioFrame)
{
    return std::min(ratioFrame.width() + 18.0, available.width() - 8.0);
}

double verticalGuideLength(QSizeF available, QSizeF ratioFrame)
{
    return std::min(ratioFrame.height() + 14.0, available.height() - 8.0);
}

double glyphPlateOpacity(bool isMuted)
{
    return isMuted ? 0.07 : 0.11;
}

} // namespace StartAssistantDecisions
