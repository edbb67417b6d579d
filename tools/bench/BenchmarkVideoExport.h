#pragma once

#include <QString>
#include <QStringList>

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

// The ffmpeg tool's output options for libx264 as the export sets it up (preset medium, profile
// high, the average bit rate and key-frame interval, BT.709 tags, the index at the front), with
// `more` options before the colour tags.
QStringList ffmpegX264Options(qint64 averageBitRate, qint64 maxKeyFrameInterval,
                              const QStringList& more = {});

} // namespace BenchmarkVideoExport
