#include "rendering/RenderingLogging.h"

Q_LOGGING_CATEGORY(lcRendering, "com.brelvo.Brelvo.Rendering", QtWarningMsg)
