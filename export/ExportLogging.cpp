/*
 * Defines the exporters' shared log category, silent below warnings by default.
 */
#include "export/ExportLogging.h"

Q_LOGGING_CATEGORY(lcExport, "com.brelvo.Brelvo.Export", QtWarningMsg)
