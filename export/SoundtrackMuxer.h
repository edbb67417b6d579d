#pragma once

#include <QString>

#include "export/VideoExportTypes.h"
#include "model/Expected.h"
#include "model/VideoSettings.h"

// Lays a project's soundtrack under a finished silent video: the audio restarts from its
// beginning until the video ends, the fades are applied sample by sample, it is encoded as
// AAC-LC (48 kHz stereo, 192 kbit/s), and the video stream is copied unchanged.
namespace SoundtrackMuxer {

inline constexpr qint64 kMaxSoundtrackBytes = qint64(512) << 20;
inline constexpr int kSampleRate = 48000;

// Opens the soundtrack as an export would, so a missing or unreadable file is reported before
// any frame is rendered. Only a regular local file is opened, always as MP3.
Expected<void, VideoExportError> checkSoundtrack(const VideoAudioSettings& audio);

// Writes the combined movie to a new file beside the destination and renames it over the
// destination only when complete; a failure leaves the destination as it was. A blank path
// moves the silent video to the destination.
Expected<void, VideoExportError> muxAudio(const VideoAudioSettings& audio,
                                          const QString& silentVideoPath,
                                          const QString& destination, double fallbackDuration);

// The gain of the fades at a time, both ramps clamped to the audible length on their own.
double fadeGain(double time, double audibleLength, double fadeIn, double fadeOut);

} // namespace SoundtrackMuxer
