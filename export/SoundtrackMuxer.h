#pragma once

#include <QString>

#include "export/VideoExportTypes.h"
#include "model/Expected.h"
#include "model/VideoSettings.h"

// Lays a project's soundtrack under a finished silent video in stages: the silent video is
// opened, the soundtrack decoded to 48 kHz stereo, laid out by SoundtrackLoop (restarting until
// the video ends, with the fades), encoded as AAC-LC at 192 kbit/s and interleaved with the
// video stream, which is copied unchanged.
namespace SoundtrackMuxer {

inline constexpr qint64 kMaxSoundtrackBytes = qint64(512) << 20;
inline constexpr int kSampleRate = 48000;

// Opens the soundtrack as an export would, so a missing or unreadable file is reported before
// any frame is rendered. Only a regular local file is opened, always as MP3.
Expected<void, VideoExportError> checkSoundtrack(const VideoAudioSettings& audio);
// The same check for one path, as a chooser needs it: a regular local file whose first audio
// decodes as MP3. The error's description says why the file cannot be used.
Expected<void, VideoExportError> checkSoundtrackFile(const QString& path);

// Writes the combined movie to a new file beside the destination and renames it over the
// destination only when complete; a failure leaves the destination as it was. A blank path
// moves the silent video to the destination.
Expected<void, VideoExportError> muxAudio(const VideoAudioSettings& audio,
                                          const QString& silentVideoPath,
                                          const QString& destination, double fallbackDuration);

} // namespace SoundtrackMuxer
