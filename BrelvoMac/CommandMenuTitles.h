#pragma once

#include <QString>

#include "model/ProjectGuides.h"
#include "model/SlideRole.h"
#include "model/SlideTransition.h"
#include "model/VideoSettings.h"

// Titles of choice items. Where a choice is shown as text the current one carries a "✓ "
// prefix; menus use the plain title with a check state instead.
QString checkMarkedTitle(const QString& title, bool isSelected);

QString commandMenuTitle(SlideLayoutPreset preset, bool isSelected);
QString commandMenuTitle(GuideMode mode, bool isSelected);
QString commandMenuTitle(SlideTransition transition, bool isSelected);
QString commandMenuTitle(VideoPanDirection direction, bool isSelected);
