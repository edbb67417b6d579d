#pragma once

#include <QString>

#include <functional>

#include "model/Project.h"
#include "rendering/SlideRenderer.h"

// The MP4 half of a benchmark export, kept apart so the harness reads the same with or without it.
namespace BenchmarkVideoExport {

struct Outcome
{
    qint64 frameCount = 0;
    QString error; // empty on success
};

Outcome run(const SlideRenderer& renderer, const Project& project, const QString& destination,
            const std::function<void(const QString&)>& progress);

} // namespace BenchmarkVideoExport
