#include "BrelvoMac/Inspector/InspectorSectionWidget.h"
