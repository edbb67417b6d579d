#pragma once

#include <QString>

#include <optional>

#include "rendering/RenderingError.h"

// One progress report of an MP4 export.
struct VideoExportProgress
{
    QString message;
    qint64 completedFrames = 0;
    std::optional<qint64> totalFrames;
    std::optional<double> fractionCompleted;

    bool operator==(const VideoExportProgress&) const = default;
};

struct VideoExportResult
{
    QString fileURL; // the destination, a local path
    qint64 frameCount = 0;
    double duration = 0;
    qint64 frameRate = 0;

    bool operator==(const VideoExportResult&) const = default;
};

// Why an MP4 export stopped. The encoder's and muxer's own failures keep their text.
struct VideoExportError
{
    enum class Reason {
        noFrames,
        cannotCreateWriter,
        cannotAddWriterInput,
        cannotCreateAudioComposition,
        cannotCreateAudioExport,
        cannotAddAudioTrack,
        cannotCreatePixelBuffer,
        renderFailed,
        writerFailed,     // the encoder or muxer reported an error of its own
        soundtrackFailed, // the soundtrack could not be opened or decoded
        cancelled,
        renderingFailed, // the slide renderer's own error, in `rendering`
    };
    Reason reason = Reason::renderFailed;
    QString detail; // writerFailed and soundtrackFailed: the underlying message
    std::optional<RenderingError> rendering = std::nullopt;

    static VideoExportError writer(QString message);
    static VideoExportError renderer(RenderingError error);
    QString description() const; // shown to the user
    bool operator==(const VideoExportError&) const = default;
};
