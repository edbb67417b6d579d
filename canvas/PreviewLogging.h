#pragma once

#include <QLoggingCategory>

// The preview stores log at debug level only.
Q_DECLARE_LOGGING_CATEGORY(lcPreview)
Q_DECLARE_LOGGING_CATEGORY(lcPreviewAssets)
Q_DECLARE_LOGGING_CATEGORY(lcPreviewContext)
