#pragma once

#include <QString>

#include "model/ProjectGuides.h"
#include "model/SlideRole.h"
#include "model/SlideTransition.h"
#include "model/VideoSettings.h"

// Menu titles of choice items. The current choice is marked by a "✓ " prefix on its title
// rather than a check state, so the mark reads the same in every menu.
QString checkMarkedTitle(const QString& title, bool isSelected);

QString commandMenuTitle(SlideLayoutPreset preset, bool isSelected);
QString commandMenuTitle(GuideMode mode, bool isSelected);
QString commandMenuTitle(SlideTransition transition, bool isSelected);
QString commandMenuTitle(VideoPanDirection direction, bool isSelected);
