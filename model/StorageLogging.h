#pragma once

#include <QLoggingCategory>

// What the package reader and writer decide silently; quiet unless QT_LOGGING_RULES enables it.
Q_DECLARE_LOGGING_CATEGORY(lcStorage)
