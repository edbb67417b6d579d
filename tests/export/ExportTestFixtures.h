#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include "model/Project.h"
#include "tests/export/SoundFixtures.h"

// Small projects and media for the export tests.
namespace ExportTestFixtures {

// A slide that shows nothing but its solid background colour.
Slide solidSlide(const QString& id, const QString& colorHex,
                 SlideLayout layout = SlideLayout::singleImage, qint64 span = 1);
// A tiny project: no transitions, one-second slides, Ken Burns off.
Project tinyProject(QList<Slide> slides, qint64 width = 64, qint64 height = 80,
                    qint64 frameRate = 10);

// A mono 44.1 kHz sine MP3 made with the installed encoder, so no fixture is committed.
bool writeSineMp3(const QString& path, double seconds);

// The sound as an MP3 file as encoders write it (an ID3v2 tag, the encoder's info frame, then the
// audio), through FFmpeg's LAME encoder at a bit rate the sample rate allows.
bool writeMp3(const QString& path, const SoundFixtures::Sound& sound);

// The first audio stream of any file FFmpeg reads (an MP3, an MP4's AAC), decoded to floats at
// its own rate; no samples when it cannot be read.
SoundFixtures::Sound decodeAudio(const QString& path);

// Root mean square of one channel, in dB relative to full scale.
double rmsDecibels(const SoundFixtures::Sound& sound, int channel);

// Whether two colours differ by at most `tolerance` in every channel.
bool near(const QColor& seen, const QColor& expected, int tolerance);

} // namespace ExportTestFixtures
