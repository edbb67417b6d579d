#pragma once

#include <QLoggingCategory>

// Degraded look stages and skipped media; quiet unless QT_LOGGING_RULES enables it.
Q_DECLARE_LOGGING_CATEGORY(lcRendering)
