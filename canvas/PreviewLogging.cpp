/*
 * Defines the preview's logging categories, whose debug messages stay off unless logging rules
 * enable them.
 */
#include "canvas/PreviewLogging.h"

Q_LOGGING_CATEGORY(lcPreview, "com.brelvo.Brelvo.Preview", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPreviewAssets, "com.brelvo.Brelvo.PreviewAssets", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPreviewContext, "com.brelvo.Brelvo.PreviewContext", QtInfoMsg)
