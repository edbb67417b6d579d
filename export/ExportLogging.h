#pragma once

#include <QLoggingCategory>

// The exporters' own decisions and FFmpeg's log (warnings and errors; codec statistics at debug).
Q_DECLARE_LOGGING_CATEGORY(lcExport)
