#pragma once

#include <QString>

#include <optional>

#include "model/Project.h"
#include "model/VideoSettings.h"

enum class VideoExportCompressionProfile {
    socialHighQuality,
    youtube1080pUpload,
    tiktok1080pUpload
};
QString displayName(VideoExportCompressionProfile profile);

// What the H.264 encoder and the MP4 muxer are told; the writer applies exactly this.
struct VideoOutputSettings
{
    enum class ColorStandard { bt709 };
    qint64 width = 0;
    qint64 height = 0;
    ColorStandard colorPrimaries = ColorStandard::bt709;
    ColorStandard transferFunction = ColorStandard::bt709;
    ColorStandard yCbCrMatrix = ColorStandard::bt709;
    bool limitedRange = true;
    qint64 averageBitRate = 0;           // bits per second
    qint64 expectedSourceFrameRate = 30; // frames per second
    qint64 maxKeyFrameInterval = 30;     // frames
    QString profile = QStringLiteral("high");
    bool automaticLevel = true;
    // The encoder's share of the export's memory (VideoEncoderSettings::encoderBudget); 0 leaves
    // the choice to the encoder.
    int encoderThreads = 0;
    int lookaheadFrames = 0;

    bool operator==(const VideoOutputSettings&) const = default;
};

// Frame threads and rate-control lookahead of libx264 at preset medium. Every frame thread and
// every frame looked ahead holds frame-sized buffers, so both are counted in bytes a pixel and
// bought from budgets that follow the frame size and the cores. A frame thread waits on rows of
// its reference frame, so at a thread a core some cores stay idle: at 1080x1350 seven threads
// for every four cores keep them busy. A larger frame has more rows to overlap those waits, so
// the threads beyond the cores shrink with the square root of its size (one at least, from two
// cores on, five at most: on eight cores the fifth saves about 4 % of the export for 18 MB, and
// a sixth would take the export past its memory), and huge frames are held to the threads'
// budget. The lookahead, which buys a little quality and costs latency and memory, gets a fixed
// budget of its own, within bounds.
struct EncoderBudget
{
    // Measured at 1080x1350: about 13 bytes a pixel per frame thread, 3.4 per lookahead frame.
    static constexpr qint64 kThreadBytesPerPixel = 14;
    static constexpr qint64 kLookaheadBytesPerPixel = 4;
    static constexpr qint64 kReferencePixels = 1080 * 1350;
    static constexpr qint64 kMaximumThreadBytes = 640'000'000;
    static constexpr qint64 kLookaheadBytes = 60'000'000;
    static constexpr int kMaximumThreads = 16;
    static constexpr qint64 kMaximumExtraThreads = 5; // beyond the cores
    static constexpr int kMinimumLookahead = 10;
    static constexpr int kMaximumLookahead = 40; // the preset's own

    int threads = 1;
    int lookaheadFrames = kMaximumLookahead;

    bool operator==(const EncoderBudget&) const = default;
};

// The encoding details the MP4 inspector shows before an export.
struct VideoExportTechnicalSummary
{
    QString exportPreset;
    QString compressionProfile;
    QString container;
    QString videoCodec;
    QString videoProfile;
    QString resolution;
    QString aspectRatio;
    qint64 frameRate = 30;
    qint64 averageBitRate = 0;
    qint64 maxKeyFrameInterval = 30;
    double maxKeyFrameIntervalSeconds = 1;
    QString colorSpace;
    QString scan;
    QString chromaSubsampling;
    QString mp4Optimization;
    QString audio;
    std::optional<double> qualityHint;
    QString platformNote;
    QString referenceNote;

    bool operator==(const VideoExportTechnicalSummary&) const = default;
};

namespace VideoEncoderSettings {

qint64 clampedFrameRate(qint64 frameRate); // 1...120
// The budget for frames of this size on this many cores (at least one of each).
EncoderBudget encoderBudget(qint64 width, qint64 height, int cores);
VideoExportCompressionProfile compressionProfile(MP4ExportPreset preset);
qint64 averageBitRate(VideoExportCompressionProfile profile, qint64 width, qint64 height,
                      qint64 frameRate);
VideoOutputSettings videoOutputSettings(qint64 width, qint64 height, qint64 frameRate,
                                        VideoExportCompressionProfile profile);
VideoExportTechnicalSummary technicalSummary(const Project& project);
QString aspectRatioText(qint64 width, qint64 height);
QString audioSummary(const VideoAudioSettings& audio);

} // namespace VideoEncoderSettings
