/*
 * Runs a project through the application's video exporter and reduces the result to a frame count
 * or an error text, and also lists matching options for the ffmpeg tool.
 */
#include "tools/bench/BenchmarkVideoExport.h"

#include "export/VideoExporter.h"

BenchmarkVideoExport::Outcome
BenchmarkVideoExport::run(const SlideRenderer& renderer,
                          std::shared_ptr<const MediaOverlayFrameResolving> frameResolver,
                          const Project& project, const QString& destination,
                          const std::function<void(const QString&)>& progress)
{
    const auto result =
        VideoExporter(renderer, std::move(frameResolver))
            .exportProject(project, destination, [&](const VideoExportProgress& report) {
                // The total is optional, and reports without one are skipped. The others become
                // text such as "<message> 12 of 90".
                if (progress && report.totalFrames)
                    progress(QStringLiteral("%1 %2 of %3")
                                 .arg(report.message, QString::number(report.completedFrames),
                                      QString::number(*report.totalFrames)));
            });
    // A failure gives frame count 0 and the error's description, so callers tell it apart by a
    // non-empty `error`.
    if (!result)
        return {0, result.error().description()};
    return {result->frameCount, {}};
}

QStringList BenchmarkVideoExport::ffmpegX264Options(qint64 averageBitRate,
                                                    qint64 maxKeyFrameInterval,
                                                    const QStringList& more)
{
    const QStringList codec = {"-c:v",       "libx264",
                               "-preset",    "medium",
                               "-profile:v", "high",
                               "-b:v",       QString::number(averageBitRate),
                               "-g",         QString::number(maxKeyFrameInterval)};
    const QStringList tags = {"-colorspace", "bt709", "-color_primaries", "bt709",
                              "-color_trc",  "bt709", "-movflags",        "+faststart"};
    // `more` follows the codec options, so an option repeated there, such as -preset, takes effect
    // over the earlier one.
    return codec + more + tags;
}
