#pragma once

#include <QImage>
#include <QSize>

#include "model/Expected.h"
#include "model/Project.h"
#include "model/ProjectPackage.h"
#include "rendering/RenderingError.h"

// The still picture of one slide as the renderer draws it for export: every panel side by side,
// scaled so the whole fits `bounds` (never above the export size).
namespace SlidePreviewRendering {

Expected<QImage, RenderingError> render(const Slide& slide, const Project& project,
                                        const ManagedFileMap& managedFiles, QSize bounds);

// The factor that fits panelCount panels of the project's size into bounds, at most 1.
double fittingScale(const Project& project, qint64 panelCount, QSize bounds);

} // namespace SlidePreviewRendering
