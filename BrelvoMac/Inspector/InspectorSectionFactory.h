#pragma once

#include "BrelvoMac/Inspector/InspectorSectionPlan.h"

class InspectorSectionWidget;
class QWidget;

namespace InspectorSectionFactory {

// The section widget of a kind.
InspectorSectionWidget* make(InspectorSectionKind kind, QWidget* parent);

} // namespace InspectorSectionFactory
