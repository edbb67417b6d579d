#pragma once

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include "model/ProjectPreset.h"

// What the start assistant decides and shows, apart from its widgets.
namespace StartAssistantDecisions {

enum class LaunchOutcome { nothing, showAssistant, newDocument };
// Nothing while a document is open; otherwise the assistant or, with it turned off, one new
// untitled project.
LaunchOutcome launchOutcome(bool hasOpenDocument, bool showAtLaunch);

inline constexpr int kRecentProjectsKept = 5;
inline constexpr int kRecentProjectsListed = 2;
// The recent projects a new assistant window is given, most recent first.
QStringList recentProjectsForWindow(const QStringList& recentDocuments);
// The ones its panel lists.
QStringList listedRecentProjects(const QStringList& recentProjects);

// The presets the size popover offers, in its order.
QList<ProjectPreset> offeredPresets();
QString ratioText(ProjectPreset preset);  // "4:5"
QString detailLine(ProjectPreset preset); // "4:5 - 1080 x 1350"
inline constexpr int kPresetColumns = 2;
// The tile an arrow key moves to from tile `index` of `count`, two to a row: Up and Down by row,
// Left and Right within the row, Home and End to the ends; the same tile at an edge.
int presetTileAfterKey(int index, int count, int key);
// Name, ratio and resolution, joined by ", ".
QString accessibilityValue(ProjectPreset preset);
double glyphAspect(ProjectPreset preset);
// "Start from a clean 4:5 project."
QString blankProjectSubtitle(ProjectPreset preset);

// The ratio frame inside a glyph of the available size: the preset's aspect fitted into the
// size less 14 wide and 12 high (never below 12 on either side).
QSizeF fittedSize(QSizeF available, double aspect);
// The crossing guides over the ratio frame: wider and taller than the frame, but inside the
// glyph less 8 on each axis.
double horizontalGuideLength(QSizeF available, QSizeF ratioFrame);
double verticalGuideLength(QSizeF available, QSizeF ratioFrame);

// The backing plate of an action glyph; muted rows are dimmer.
double glyphPlateOpacity(bool isMuted);

} // namespace StartAssistantDecisions
