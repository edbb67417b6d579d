#pragma once

#include "BrelvoMac/Inspector/InspectorSectionPlan.h"

class InspectorSectionWidget;
class QWidget;

namespace InspectorSectionFactory {

// The section widget of a kind; a kind whose section is not built yet gets a labelled
// placeholder card.
InspectorSectionWidget* make(InspectorSectionKind kind, QWidget* parent);

} // namespace InspectorSectionFactory
