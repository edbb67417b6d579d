#include "export/SoundtrackMuxer.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "export/Mp4VideoWriter.h"
#include "tests/export/ExportTestFixtures.h"
#include "tests/export/Mp4Probe.h"
#include "tests/export/SoundFixtures.h"

namespace {

using ExportTestFixtures::writeSineMp3;

bool writeSilentVideo(const QString& path, int frames, int fps)
{
    auto writer = Mp4VideoWriter::create(
        path, VideoEncoderSettings::videoOutputSettings(
                  64, 64, fps, VideoExportCompressionProfile::socialHighQuality));
    if (!writer)
        return false;
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < frames; ++i) {
        image.fill(QColor(i * 10 % 255, 80, 120));
        if (!(*writer)->append(image))
            return false;
    }
    return (*writer)->finish().hasValue();
}

VideoAudioSettings soundtrack(const QString& path, double fadeIn = 0, double fadeOut = 0)
{
    VideoAudioSettings audio;
    audio.isEnabled = true;
    audio.filePath = path;
    audio.fadeInDuration = fadeIn;
    audio.fadeOutDuration = fadeOut;
    return audio;
}

} // namespace

TEST(SoundtrackMuxer, LoopsAShortSoundtrackUnderTheWholeVideo)
{
    QTemporaryDir dir;
    const QString mp3 = dir.filePath("loop.mp3");
    const QString silent = dir.filePath("silent.mp4");
    const QString destination = dir.filePath("final.mp4");
    ASSERT_TRUE(writeSineMp3(mp3, 4));
    ASSERT_TRUE(writeSilentVideo(silent, 20, 2)); // 10 s

    ASSERT_TRUE(SoundtrackMuxer::checkSoundtrack(soundtrack(mp3)).hasValue());
    const auto muxed = SoundtrackMuxer::muxAudio(soundtrack(mp3, 1, 1), silent, destination, 10);
    ASSERT_TRUE(muxed.hasValue()) << muxed.error().description().toStdString();

    const Mp4Probe probe = Mp4Probe::read(destination, false);
    ASSERT_TRUE(probe.opened);
    EXPECT_TRUE(probe.hasAudio);
    EXPECT_NEAR(probe.audioDuration, 10, 0.1);
    EXPECT_EQ(probe.presentationTimes.size(), 20);
    EXPECT_TRUE(probe.moovBeforeMdat);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"final.mp4", "loop.mp3", "silent.mp4"}));
}

TEST(SoundtrackMuxer, UnusableSoundtracksFailBeforeTheDestinationIsTouched)
{
    QTemporaryDir dir;
    const QString silent = dir.filePath("silent.mp4");
    const QString destination = dir.filePath("final.mp4");
    ASSERT_TRUE(writeSilentVideo(silent, 4, 2));
    QFile old(destination);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old export");
    old.close();
    QFile text(dir.filePath("notes.mp3"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("these are not the sounds you are looking for");
    text.close();
    QDir(dir.path()).mkdir("folder.mp3");
    // The MP3 reader opens a WAV without complaint; only decoding shows it is no MP3.
    ASSERT_TRUE(SoundFixtures::write(dir.filePath("tone.mp3"), SoundFixtures::sineWav()));
    ASSERT_TRUE(SoundFixtures::write(dir.filePath("empty.mp3"), {}));

    for (const QString& path :
         {dir.filePath("missing.mp3"), dir.filePath("notes.mp3"), dir.filePath("folder.mp3"),
          QStringLiteral("relative.mp3"), dir.filePath("tone.mp3"), dir.filePath("empty.mp3")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(SoundtrackMuxer::checkSoundtrack(soundtrack(path)).hasValue());
        EXPECT_FALSE(
            SoundtrackMuxer::muxAudio(soundtrack(path), silent, destination, 2).hasValue());
        QFile kept(destination);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "old export");
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"empty.mp3", "final.mp4", "notes.mp3", "silent.mp4", "tone.mp3"}));
}

TEST(SoundtrackMuxer, TheFileCheckSaysWhyAFileCannotBeTheSoundtrack)
{
    QTemporaryDir dir;
    const QString silence = dir.filePath("silence.mp3");
    ASSERT_TRUE(SoundFixtures::write(silence, SoundFixtures::silentMp3()));
    ASSERT_TRUE(SoundFixtures::write(dir.filePath("tone.mp3"), SoundFixtures::sineWav()));
    EXPECT_TRUE(SoundtrackMuxer::checkSoundtrackFile(silence).hasValue());

    const auto why = [](const QString& path) {
        const auto checked = SoundtrackMuxer::checkSoundtrackFile(path);
        return checked ? QString() : checked.error().description();
    };
    const QString tone = dir.filePath("tone.mp3");
    EXPECT_EQ(why(tone),
              QString("The soundtrack \u201c%1\u201d could not be read as MP3 audio.").arg(tone));
    const QString missing = dir.filePath("missing.mp3");
    EXPECT_EQ(why(missing),
              QString("The soundtrack \u201c%1\u201d could not be found.").arg(missing));
}
