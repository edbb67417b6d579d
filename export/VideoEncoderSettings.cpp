#include "export/VideoEncoderSettings.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "model/ThreadBudget.h"

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("VideoEncoderSettings", text);
}

struct PresetNotes
{
    QString platform;
    QString reference;
};

PresetNotes notes(MP4ExportPreset preset)
{
    const QString heuristic = tr("Brelvo quality heuristic; no single platform specification "
                                 "applies.");
    switch (preset) {
    case MP4ExportPreset::socialHighQuality:
        return {tr("Upload platforms may re-encode MP4 files after upload; Brelvo exports a "
                   "general upload master with extra bitrate headroom for text, shapes, grain, "
                   "and motion."),
                heuristic};
    case MP4ExportPreset::youtubeUploadMaster:
        return {tr("YouTube may re-encode MP4 files after upload; Brelvo exports a high-quality "
                   "upload master with bitrate headroom above YouTube's published 1080p SDR "
                   "guidance."),
                tr("YouTube Help recommended upload encoding settings, accessed 2026-05-28.")};
    case MP4ExportPreset::tiktokReelsUploadMaster:
        return {tr("Short-form platforms may re-encode MP4 files after upload; Brelvo exports a "
                   "vertical upload master with bitrate headroom for TikTok, Instagram Reels, "
                   "and similar feeds."),
                tr("TikTok Ads Manager Auction In-Feed Ads, last updated March 2026, accessed "
                   "2026-05-28; Instagram Reels size and aspect ratios, accessed 2026-05-28.")};
    case MP4ExportPreset::custom:
        return {tr("Custom keeps manual timing/FPS choices while using Brelvo's high-quality "
                   "bitrate curve; upload platforms may still re-encode the MP4 after upload."),
                heuristic};
    }
    return {};
}

} // namespace

QString displayName(VideoExportCompressionProfile profile)
{
    switch (profile) {
    case VideoExportCompressionProfile::socialHighQuality:
        return tr("Social high quality");
    case VideoExportCompressionProfile::youtube1080pUpload:
        return tr("YouTube upload master");
    case VideoExportCompressionProfile::tiktok1080pUpload:
        return tr("TikTok / Reels upload master");
    }
    return {};
}

qint64 VideoEncoderSettings::clampedFrameRate(qint64 frameRate)
{
    return std::clamp<qint64>(frameRate, 1, 120);
}

EncoderBudget VideoEncoderSettings::encoderBudget(qint64 width, qint64 height, int cores)
{
    const qint64 pixels = std::max<qint64>(width, 1) * std::max<qint64>(height, 1);
    const qint64 c = std::max(cores, 1);
    const double taller = std::sqrt(double(EncoderBudget::kReferencePixels) / double(pixels));
    // One thread more than the cores at least, to fill the waits, once there are two; a few more
    // at most, since past that each buys less time than the memory it holds.
    const qint64 extra = std::min<qint64>(qint64(double(c) * 0.75 * std::min(taller, 1.0)),
                                          EncoderBudget::kMaximumExtraThreads);
    const qint64 wanted = c + std::max<qint64>(extra, c > 1 ? 1 : 0);
    const qint64 affordable =
        EncoderBudget::kMaximumThreadBytes / (pixels * EncoderBudget::kThreadBytesPerPixel);
    EncoderBudget budget;
    budget.threads =
        int(std::clamp<qint64>(std::min(wanted, affordable), 1, EncoderBudget::kMaximumThreads));
    budget.lookaheadFrames = int(std::clamp<qint64>(
        EncoderBudget::kLookaheadBytes / (pixels * EncoderBudget::kLookaheadBytesPerPixel),
        EncoderBudget::kMinimumLookahead, EncoderBudget::kMaximumLookahead));
    return budget;
}

VideoExportCompressionProfile VideoEncoderSettings::compressionProfile(MP4ExportPreset preset)
{
    switch (preset) {
    case MP4ExportPreset::youtubeUploadMaster:
        return VideoExportCompressionProfile::youtube1080pUpload;
    case MP4ExportPreset::tiktokReelsUploadMaster:
        return VideoExportCompressionProfile::tiktok1080pUpload;
    case MP4ExportPreset::socialHighQuality:
    case MP4ExportPreset::custom:
        break;
    }
    return VideoExportCompressionProfile::socialHighQuality;
}

qint64 VideoEncoderSettings::averageBitRate(VideoExportCompressionProfile profile, qint64 width,
                                            qint64 height, qint64 frameRate)
{
    const bool high = frameRate > 30;
    switch (profile) {
    case VideoExportCompressionProfile::youtube1080pUpload:
        return high ? 24'000'000 : 16'000'000;
    case VideoExportCompressionProfile::tiktok1080pUpload:
        return high ? 30'000'000 : 20'000'000;
    case VideoExportCompressionProfile::socialHighQuality:
        break;
    }
    // Saturating, so absurd stored sizes still give a rate inside the range.
    const double pixels = std::max(double(width) * double(height), 1.0);
    const double rate =
        std::round((high ? 0.36 : 0.42) * pixels * double(clampedFrameRate(frameRate)));
    return qint64(std::clamp(rate, 8'000'000.0, 80'000'000.0));
}

VideoOutputSettings VideoEncoderSettings::videoOutputSettings(qint64 width, qint64 height,
                                                              qint64 frameRate,
                                                              VideoExportCompressionProfile profile)
{
    VideoOutputSettings settings;
    settings.width = width;
    settings.height = height;
    const qint64 rate = clampedFrameRate(frameRate);
    settings.averageBitRate = averageBitRate(profile, width, height, rate);
    settings.expectedSourceFrameRate = rate;
    settings.maxKeyFrameInterval = rate;
    const EncoderBudget budget =
        encoderBudget(width + width % 2, height + height % 2, ThreadBudget::usableCores());
    settings.encoderThreads = budget.threads;
    settings.lookaheadFrames = budget.lookaheadFrames;
    return settings;
}

QString VideoEncoderSettings::aspectRatioText(qint64 width, qint64 height)
{
    const qint64 divisor =
        std::max<qint64>(std::gcd(std::max<qint64>(width, 1), std::max<qint64>(height, 1)), 1);
    return QString::number(width / divisor) + u':' + QString::number(height / divisor);
}

QString VideoEncoderSettings::audioSummary(const VideoAudioSettings& audio)
{
    if (!audio.hasPlayableFile())
        return tr("No audio track");
    return tr("MP3 source %1; looped to video duration; fade in %2s, fade out %3s; muxed by "
              "FFmpeg")
        .arg(QFileInfo(*audio.filePath).fileName(), QString::number(audio.fadeInDuration, 'f', 1),
             QString::number(audio.fadeOutDuration, 'f', 1));
}

VideoExportTechnicalSummary VideoEncoderSettings::technicalSummary(const Project& project)
{
    const VideoExportCompressionProfile profile = compressionProfile(project.video.exportPreset);
    const qint64 width = project.resolution.width;
    const qint64 height = project.resolution.height;
    const qint64 rate = clampedFrameRate(project.video.frameRate);
    const PresetNotes presetNotes = notes(project.video.exportPreset);

    VideoExportTechnicalSummary summary;
    summary.exportPreset = displayName(project.video.exportPreset);
    summary.compressionProfile = displayName(profile);
    summary.container = tr("MP4 (.mp4)");
    summary.videoCodec = tr("H.264 / AVC");
    summary.videoProfile = tr("H.264 High");
    summary.resolution = QString::number(width) + u'x' + QString::number(height);
    // 4:2:0 cannot store odd sizes: the writer repeats the last column or row.
    const qint64 writtenWidth = width + (width % 2 != 0 ? 1 : 0);
    const qint64 writtenHeight = height + (height % 2 != 0 ? 1 : 0);
    if (width > 0 && height > 0 && (writtenWidth != width || writtenHeight != height))
        summary.resolution += tr(" (written as %1x%2)").arg(writtenWidth).arg(writtenHeight);
    summary.aspectRatio = aspectRatioText(width, height);
    summary.frameRate = rate;
    summary.averageBitRate = averageBitRate(profile, width, height, project.video.frameRate);
    summary.maxKeyFrameInterval = rate;
    summary.maxKeyFrameIntervalSeconds = double(rate) / double(rate);
    summary.colorSpace = tr("BT.709 SDR");
    summary.scan = tr("Progressive");
    summary.chromaSubsampling = tr("4:2:0");
    summary.mp4Optimization = tr("Network optimized");
    summary.audio = audioSummary(project.video.audio);
    summary.platformNote = presetNotes.platform;
    summary.referenceNote = presetNotes.reference;
    return summary;
}
