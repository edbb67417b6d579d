#pragma once

#include <QImage>
#include <QString>

#include <memory>

#include "export/VideoEncoderSettings.h"
#include "export/VideoExportTypes.h"
#include "export/Yuv420Frame.h"
#include "model/Expected.h"

// H.264 in MP4 through FFmpeg: libx264 at the given settings, BT.709 limited range tagged in
// the stream and the container, moov first. Frames are appended in order, one per frame
// duration; odd sizes are padded by repeating the last column or row.
class Mp4VideoWriter
{
public:
    // Writes to an existing file (created exclusively by the caller), replacing its contents.
    static Expected<std::unique_ptr<Mp4VideoWriter>, VideoExportError>
    create(const QString& path, const VideoOutputSettings& settings);
    ~Mp4VideoWriter();
    Mp4VideoWriter(const Mp4VideoWriter&) = delete;
    Mp4VideoWriter& operator=(const Mp4VideoWriter&) = delete;

    // The frame at the settings' size; any other size is scaled to it.
    Expected<void, VideoExportError> append(const QImage& frame);
    // A frame converted beforehand, at the padded (even) size; the planes are shared, not copied.
    Expected<void, VideoExportError> append(const Yuv420Frame& frame);
    // Flushes the encoder and writes the index; after a failure the file is incomplete.
    Expected<void, VideoExportError> finish();

    qint64 framesWritten() const;
    qint64 encodedWidth() const;
    qint64 encodedHeight() const;

    struct State;

private:
    explicit Mp4VideoWriter(std::unique_ptr<State> state);
    // Draws the image scaled over opaque black into the source frame; false without memory.
    bool composeOverBlack(const QImage& image);
    std::unique_ptr<State> m_state;
};
