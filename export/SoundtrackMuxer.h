#pragma once

#include <QString>

#include <functional>
#include <stop_token>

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

// Sees the share of the file checked so far, from 0 to 1; answering false stops the check,
// which then fails with Reason::cancelled.
using SoundtrackCheckProgress = std::function<bool(double fraction)>;

// Checks the soundtrack as an export would read it, so a missing or unusable file is reported
// before any frame is rendered. Only a regular local file is opened, always as MP3.
Expected<void, VideoExportError> checkSoundtrack(const VideoAudioSettings& audio,
                                                 const SoundtrackCheckProgress& progress = {});
// The same check for one path, as a chooser needs it: a regular local file whose bytes are MP3
// (ID3v2 tags, then MPEG audio frames in sequence) and which decodes whole with no more than a
// few damaged frames. The error's description says why the file cannot be used. Takes as long as
// decoding the file, so it belongs off the GUI thread; a file that passed and has not changed
// since passes at once.
Expected<void, VideoExportError> checkSoundtrackFile(const QString& path,
                                                     const SoundtrackCheckProgress& progress = {});

// Writes the combined movie to a new file beside the destination and renames it over the
// destination only when complete; a failure, or a stop requested before the rename, leaves the
// destination as it was. A blank path moves the silent video to the destination.
Expected<void, VideoExportError> muxAudio(const VideoAudioSettings& audio,
                                          const QString& silentVideoPath,
                                          const QString& destination, double fallbackDuration,
                                          std::stop_token stop = {});

} // namespace SoundtrackMuxer
