#pragma once

#include "BrelvoMac/Inspector/InspectorSectionPlan.h"

class InspectorSectionWidget;
class QWidget;

// The project, export, motion, border, guides and selection sections; none for other kinds.
InspectorSectionWidget* makeSettingsInspectorSection(InspectorSectionKind kind, QWidget* parent);
