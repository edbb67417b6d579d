#include "tools/bench/BenchmarkVideoExport.h"

// Until the MP4 exporter joins, the video half measures nothing and reports no frames.
BenchmarkVideoExport::Outcome BenchmarkVideoExport::run(const SlideRenderer&, const Project&,
                                                        const QString&,
                                                        const std::function<void(const QString&)>&)
{
    return {};
}
