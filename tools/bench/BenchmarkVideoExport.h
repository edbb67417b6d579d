#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "model/Project.h"
#include "rendering/SlideRenderer.h"

// The MP4 half of a benchmark export.
namespace BenchmarkVideoExport {

struct Outcome
{
    qint64 frameCount = 0;
    QString error; // empty on success
};

// With the frame resolver of animated overlays, as the application exports; null for stills only.
Outcome run(const SlideRenderer& renderer,
            std::shared_ptr<const MediaOverlayFrameResolving> frameResolver, const Project& project,
            const QString& destination, const std::function<void(const QString&)>& progress);

} // namespace BenchmarkVideoExport
