#pragma once

#include "BrelvoMac/Inspector/InspectorSectionPlan.h"

class InspectorSectionWidget;
class QWidget;

// The Slide Copy and Text Blocks sections; none for other kinds.
InspectorSectionWidget* makeTextInspectorSection(InspectorSectionKind kind, QWidget* parent);
