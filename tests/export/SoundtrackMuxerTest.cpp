/*
 * Runs the soundtrack check and the muxing on real files in a temporary directory: generated MP3s
 * and WAVs, and a silent video encoded on the spot. A test usually checks a soundtrack first, then
 * muxes it with the silent video into a destination, which is probed or decoded again to measure
 * its length, frames and level. Where a soundtrack is refused, the tests look at the error, and
 * those that mux also require an existing destination to keep its bytes. The log counter keeps its
 * count in a static member, so only one may live at a time.
 */
#include "export/SoundtrackMuxer.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cmath>
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "export/Mp3Signature.h"
#include "export/Mp4VideoWriter.h"
#include "tests/export/ExportTestFixtures.h"
#include "tests/export/Mp4Probe.h"
#include "tests/export/SoundFixtures.h"

namespace {

using ExportTestFixtures::writeMp3;
using ExportTestFixtures::writeSineMp3;
using SoundFixtures::Sound;
using SoundFixtures::WavSamples;

// The video lasts frames / fps seconds, so 20 frames at 2 fps give 10 s. The first step that fails
// ends it with false, which callers have to assert, since the muxer needs a finished file.
bool writeSilentVideo(const QString& path, int frames, int fps)
{
    auto writer = Mp4VideoWriter::create(
        path, VideoEncoderSettings::videoOutputSettings(
                  64, 64, fps, VideoExportCompressionProfile::socialHighQuality));
    if (!writer)
        return false;
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < frames; ++i) {
        // The product is taken first, then the remainder, so red stays within 0 to 254: frame 19
        // gets 190, and a frame 26 would wrap to 5.
        image.fill(QColor(i * 10 % 255, 80, 120));
        if (!(*writer)->append(image))
            return false;
    }
    // The result of finish counts as well: frames that were all appended do not yet make a
    // complete file.
    return (*writer)->finish().hasValue();
}

// Fades are in seconds, and their default of 0 leaves the level alone from the first sample to the
// last.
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
    // The last argument is the length in seconds that the sound has to fill. It must match the
    // silent video, here 20 frames at 2 fps.
    const auto muxed = SoundtrackMuxer::muxAudio(soundtrack(mp3, 1, 1), silent, destination, 10);
    // The streamed message is evaluated only when the assertion fails, so error() is not asked of
    // a result that holds a value.
    ASSERT_TRUE(muxed.hasValue()) << muxed.error().description().toStdString();

    const Mp4Probe probe = Mp4Probe::read(destination, false);
    ASSERT_TRUE(probe.opened);
    EXPECT_TRUE(probe.hasAudio);
    EXPECT_NEAR(probe.audioDuration, 10, 0.1);
    // As many pictures as were appended: adding sound must neither drop nor repeat a frame.
    EXPECT_EQ(probe.presentationTimes.size(), 20);
    // With the index ahead of the media data, a player can start before it has the whole file.
    EXPECT_TRUE(probe.moovBeforeMdat);
    // Hidden files are listed too, so a temporary file left behind under a dotted name would fail
    // the test. The list comes sorted by name, hence the alphabetical order expected.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"final.mp4", "loop.mp3", "silent.mp4"}));
}

// Each path must be refused twice, by the check alone and by the muxer called directly, because
// the muxer may not rely on its caller having checked first.
TEST(SoundtrackMuxer, UnusableSoundtracksFailBeforeTheDestinationIsTouched)
{
    QTemporaryDir dir;
    const QString silent = dir.filePath("silent.mp4");
    const QString destination = dir.filePath("final.mp4");
    ASSERT_TRUE(writeSilentVideo(silent, 4, 2));
    QFile old(destination);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old export");
    // Closing writes the buffered text out, so the muxer and the later comparison find it on disk.
    old.close();
    QFile text(dir.filePath("notes.mp3"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("these are not the sounds you are looking for");
    text.close();
    // A folder exists under its path just as a file does, so a test for existence alone would let
    // it through.
    QDir(dir.path()).mkdir("folder.mp3");
    // The MP3 reader opens a WAV without complaint; only decoding shows it is no MP3.
    ASSERT_TRUE(SoundFixtures::write(dir.filePath("tone.mp3"), SoundFixtures::sineWav()));
    // An empty file can be found and opened, yet it holds no frame to decode.
    ASSERT_TRUE(SoundFixtures::write(dir.filePath("empty.mp3"), {}));

    for (const QString& path :
         {dir.filePath("missing.mp3"), dir.filePath("notes.mp3"), dir.filePath("folder.mp3"),
          QStringLiteral("relative.mp3"), dir.filePath("tone.mp3"), dir.filePath("empty.mp3")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(SoundtrackMuxer::checkSoundtrack(soundtrack(path)).hasValue());
        EXPECT_FALSE(
            SoundtrackMuxer::muxAudio(soundtrack(path), silent, destination, 2).hasValue());
        // The destination is read again after each path, so the trace names the soundtrack that
        // harmed it.
        QFile kept(destination);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "old export");
    }
    // The folder is absent because only files are listed, and the missing and relative names were
    // never created.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"empty.mp3", "final.mp4", "notes.mp3", "silent.mp4", "tone.mp3"}));
}

// The texts are compared whole, path included, because they have to tell the user which file is
// meant and what to do about it.
TEST(SoundtrackMuxer, TheFileCheckSaysWhyAFileCannotBeTheSoundtrack)
{
    QTemporaryDir dir;
    const QString silence = dir.filePath("silence.mp3");
    ASSERT_TRUE(SoundFixtures::write(silence, SoundFixtures::silentMp3()));
    ASSERT_TRUE(SoundFixtures::write(dir.filePath("tone.mp3"), SoundFixtures::sineWav()));
    // Silence passes: the check asks for frames that decode, not for sound that can be heard.
    EXPECT_TRUE(SoundtrackMuxer::checkSoundtrackFile(silence).hasValue());

    // An accepted file gives an empty string, so a file that passes by mistake shows up as a
    // mismatch with the expected text.
    const auto why = [](const QString& path) {
        const auto checked = SoundtrackMuxer::checkSoundtrackFile(path);
        return checked ? QString() : checked.error().description();
    };
    const QString tone = dir.filePath("tone.mp3");
    EXPECT_EQ(why(tone),
              QString("The soundtrack \u201c%1\u201d holds WAV audio, not MP3. Convert it "
                      "to MP3 to use it.")
                  .arg(tone));
    const QString missing = dir.filePath("missing.mp3");
    EXPECT_EQ(why(missing),
              QString("The soundtrack \u201c%1\u201d could not be found.").arg(missing));
}

namespace {

// A file that cannot be opened reads as empty, so a destination that has vanished fails the
// comparison with its old text.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts what the export category logs while it lives, warnings and debug lines alike.
class ExportLogCount
{
public:
    ExportLogCount()
    {
        // The count is shared by all objects of the class, so it starts again here, before the
        // handler can add to it.
        s_lines = 0;
        // Debug lines of a category may be switched off, and would then never reach the handler to
        // be counted.
        QLoggingCategory::setFilterRules(QStringLiteral("com.brelvo.Brelvo.Export.debug=true"));
        // Installing a handler returns the one it replaces, which the destructor needs to put
        // back.
        m_previous = qInstallMessageHandler(&ExportLogCount::handle);
    }
    ~ExportLogCount()
    {
        // The handler goes first, so nothing is counted once the object is going away; emptying
        // the rules then drops the debug switch set by the constructor.
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules({});
    }
    int lines() const { return s_lines; }

private:
    // Qt takes a plain function pointer, which cannot carry an object, so this is static and so is
    // the count. Messages are not passed on to the previous handler: while the object lives, those
    // of other categories are dropped.
    static void handle(QtMsgType, const QMessageLogContext& context, const QString&)
    {
        // The null test has to come first. The QByteArray makes the comparison one of text, not of
        // two pointers.
        if (context.category && QByteArray(context.category) == "com.brelvo.Brelvo.Export")
            ++s_lines;
    }
    // Atomic because Qt calls the handler on whichever thread logs, and decoding need not stay on
    // the test's own.
    static inline std::atomic<int> s_lines = 0;
    QtMessageHandler m_previous = nullptr;
};

} // namespace

// WAVs as recorders and editors write them, of voices, music and noise, named ".mp3": the MP3
// reader scans them for frame headers and found some, so they were taken and exported as noise.
TEST(SoundtrackMuxer, AWavNamedMp3IsRefusedAndTheSameSoundAsMp3IsTaken)
{
    struct Case
    {
        const char* name;
        Sound sound;
        WavSamples samples;
        bool tagged; // an ID3v2 tag before the RIFF header, as some taggers write
    };
    const Case cases[] = {
        {"speech 8 kHz mono", SoundFixtures::speech(0.4, 8000, 1), WavSamples::pcm16, false},
        {"speech 16 kHz mono", SoundFixtures::speech(2, 16000, 1, 2), WavSamples::pcm16, false},
        {"speech 22 kHz stereo 24-bit", SoundFixtures::speech(3, 22050, 2, 3), WavSamples::pcm24,
         false},
        {"speech 44.1 kHz mono", SoundFixtures::speech(5, 44100, 1, 4), WavSamples::pcm16, true},
        {"speech 48 kHz stereo float", SoundFixtures::speech(1.2, 48000, 2, 5), WavSamples::float32,
         false},
        {"speech 12 kHz stereo", SoundFixtures::speech(6, 12000, 2, 6), WavSamples::pcm16, false},
        {"music 44.1 kHz stereo", SoundFixtures::music(2, 44100, 2), WavSamples::pcm16, false},
        {"music 11 kHz mono 8-bit", SoundFixtures::music(0.7, 11025, 1), WavSamples::pcm8, false},
        {"music 32 kHz stereo", SoundFixtures::music(4, 32000, 2), WavSamples::pcm16, true},
        {"noise 44.1 kHz stereo", SoundFixtures::noiseBursts(1, 44100, 2), WavSamples::pcm16,
         false},
        {"noise 48 kHz mono 24-bit", SoundFixtures::noiseBursts(0.3, 48000, 1, 8),
         WavSamples::pcm24, false},
        {"noise 24 kHz stereo float", SoundFixtures::noiseBursts(2.5, 24000, 2, 9),
         WavSamples::float32, false},
    };
    QTemporaryDir dir;
    const QString silent = dir.filePath("silent.mp4");
    const QString destination = dir.filePath("final.mp4");
    ASSERT_TRUE(writeSilentVideo(silent, 4, 2));
    ASSERT_TRUE(SoundFixtures::write(destination, "old export"));
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString wav = dir.filePath(QString("wav %1.mp3").arg(index));
        // The index moves on only here, so the WAV and the MP3 of one case share a number and no
        // two cases share a file. A result remembered for one path cannot answer for another.
        const QString mp3 = dir.filePath(QString("mp3 %1.mp3").arg(index++));
        QByteArray bytes = SoundFixtures::wav(c.sound, c.samples);
        // The last four bytes of the tag header state 16, the number of filler bytes that follow.
        // With the 10 bytes of the header, RIFF starts at offset 26, so a look at the first bytes
        // alone would miss it. The length is passed because the literal contains zeros.
        if (c.tagged)
            bytes.prepend(QByteArray("ID3\x04\x00\x00\x00\x00\x00\x10", 10) + QByteArray(16, 'T'));
        ASSERT_TRUE(SoundFixtures::write(wav, bytes));
        ASSERT_TRUE(writeMp3(mp3, c.sound));

        const auto refused = SoundtrackMuxer::checkSoundtrackFile(wav);
        ASSERT_FALSE(refused.hasValue());
        EXPECT_EQ(refused.error().description(),
                  QString("The soundtrack \u201c%1\u201d holds WAV audio, not MP3. Convert it to "
                          "MP3 to use it.")
                      .arg(wav));
        // The export refuses it the same way and leaves the destination alone.
        const auto exported = SoundtrackMuxer::muxAudio(soundtrack(wav), silent, destination, 2);
        ASSERT_FALSE(exported.hasValue());
        // The errors are compared as a whole, so the reason has to agree and not just the text.
        EXPECT_EQ(exported.error(), refused.error());
        EXPECT_EQ(readAll(destination), "old export");

        // Both files end in .mp3 and hold the same sound, so only their content can tell them
        // apart.
        const auto taken = SoundtrackMuxer::checkSoundtrackFile(mp3);
        EXPECT_TRUE(taken.hasValue()) << taken.error().description().toStdString();
    }
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    // The soundtracks of all the cases are still there; without them only the video and the
    // destination may be left.
    left.removeIf([](const QString& name) { return name.endsWith(".mp3"); });
    EXPECT_EQ(left, QStringList({"final.mp4", "silent.mp4"}));
}

// An MP3 whose start is sound but whose frames turn into something else is decoded whole when it
// is checked: a glitch or two pass, more are refused, and FFmpeg's complaint about every frame
// becomes one line of the log.
TEST(SoundtrackMuxer, AnMp3DamagedPastAFewFramesIsRefusedInOneLogLine)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("voice.mp3");
    ASSERT_TRUE(writeMp3(source, SoundFixtures::speech(8, 44100, 2)));
    const QByteArray mp3 = readAll(source);
    const QByteArray pcm =
        SoundFixtures::wav(SoundFixtures::noiseBursts(4, 44100, 2), WavSamples::pcm16);
    const qsizetype middle = mp3.size() / 2;

    QByteArray glitch = mp3;
    // As many bytes go in as come out, so every later frame keeps its place and the damage stays
    // where it was put.
    glitch.replace(middle, 60, QByteArray(60, '\x55'));
    QByteArray overwritten = mp3;
    // The PCM covers the file from one quarter to three quarters: of 100,000 bytes, those from
    // 25,000 to 75,000. The start and the end remain MP3, so looking at either would not reveal
    // it.
    overwritten.replace(middle - mp3.size() / 4, mp3.size() / 2, pcm.left(mp3.size() / 2));
    // Frame headers with nothing sound behind them, as a file of sync bytes holds.
    QByteArray syncTail = mp3.left(middle);
    // This appends 240,000 bytes. The length of 12 is given because the literal contains zeros, at
    // which a plain string would end.
    for (int i = 0; i < 20000; ++i)
        syncTail.append(QByteArray("\xFF\xFB\x90\x64\x00\x00\x00\x00\xFF\xFF\x00\x00", 12));

    const struct
    {
        const char* name;
        QByteArray bytes;
        bool taken;
    } cases[] = {
        {"one glitch", glitch, true},
        {"half overwritten by PCM", overwritten, false},
        {"sync bytes after the voice", syncTail, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString("%1.mp3").arg(c.name));
        ASSERT_TRUE(SoundFixtures::write(path, c.bytes));
        // Made after the file is written and destroyed at the end of each round, so it counts this
        // one check and starts at 0 for the next case.
        const ExportLogCount log;
        const auto checked = SoundtrackMuxer::checkSoundtrackFile(path);
        EXPECT_EQ(checked.hasValue(), c.taken);
        if (!c.taken) {
            ASSERT_FALSE(checked.hasValue());
            // Only the start is fixed; what follows the colon describes the damage and differs
            // between files.
            EXPECT_TRUE(checked.error().description().startsWith(
                QString("The soundtrack \u201c%1\u201d is damaged: ").arg(path)))
                << checked.error().description().toStdString();
        }
        // The glitch that passes must be logged as well, so 0 is as wrong here as one line for
        // each bad frame.
        EXPECT_EQ(log.lines(), 1);
    }
}

// The callback gets the fraction done and returns whether to go on. The order matters: the stopped
// check comes first, so that the next one shows the stop was not remembered as a pass.
TEST(SoundtrackMuxer, TheCheckShowsItsProgressStopsWhenAskedAndSeesTheFileChange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("music.mp3");
    ASSERT_TRUE(writeMp3(path, SoundFixtures::music(5, 44100, 2)));

    const auto stopped = SoundtrackMuxer::checkSoundtrackFile(path, [](double) { return false; });
    ASSERT_FALSE(stopped.hasValue());
    // Stopping has its own reason, so a caller can tell it from a file that is no good.
    EXPECT_EQ(stopped.error().reason, VideoExportError::Reason::cancelled);

    QList<double> seen;
    ASSERT_TRUE(SoundtrackMuxer::checkSoundtrackFile(path, [&](double fraction) {
                    seen.append(fraction);
                    return true;
                }).hasValue());
    // Enough reports to show movement. Equal neighbours count as sorted, but a fraction that falls
    // back does not, and the last need not be exactly 1.
    ASSERT_GE(seen.size(), 3);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.last(), 0.8);
    EXPECT_LE(seen.last(), 1.0);

    // Passed and unchanged, it passes again without decoding; rewritten, it is decoded again.
    seen.clear();
    ASSERT_TRUE(SoundtrackMuxer::checkSoundtrackFile(path, [&](double fraction) {
                    seen.append(fraction);
                    return true;
                }).hasValue());
    // Progress is reported while decoding, so no report at all means that the earlier result was
    // used.
    EXPECT_TRUE(seen.isEmpty());
    QByteArray bytes = readAll(path);
    const QByteArray pcm =
        SoundFixtures::wav(SoundFixtures::speech(4, 44100, 2), WavSamples::pcm16);
    // The middle third gives way to samples taken from behind the 44 bytes of a plain WAV header.
    // The replacement is as long as what it replaces, so the size of the file cannot give the
    // change away, and its beginning is still a good MP3.
    bytes.replace(bytes.size() / 3, bytes.size() / 3, pcm.mid(44, bytes.size() / 3));
    ASSERT_TRUE(SoundFixtures::write(path, bytes));
    EXPECT_FALSE(SoundtrackMuxer::checkSoundtrackFile(path).hasValue());
}

// Some taggers leave room for later edits as zeros after the tag, and some encoders and cutters
// leave zeros before the first frame; others put an APEv2 tag in front, cut the file out of a
// longer one part way into a frame, or state a tag's size a few bytes short. The frames behind
// are the song, taken and muxed as loud as the same song as its encoder wrote it.
TEST(SoundtrackMuxer, AnMp3BehindZerosOrOtherBytesIsTakenAtItsLevel)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain.mp3");
    ASSERT_TRUE(writeMp3(plain, SoundFixtures::music(2, 44100, 2)));
    const QByteArray bytes = readAll(plain);
    // The size is read below from fixed places in an ID3v2 header, which mean nothing without one.
    ASSERT_TRUE(bytes.startsWith("ID3"));
    // Starts with the header's own 10 bytes, which the stated size leaves out. The size has 7 bits
    // in each of four bytes, highest first: 0, 0, 2, 1 is 2 * 128 + 1 = 257, making a tag of 267
    // bytes.
    qint64 tagBytes = 10;
    for (int i = 6; i < 10; ++i)
        tagBytes += qint64(uchar(bytes[i])) << (7 * (9 - i));
    const QByteArray frames = bytes.mid(tagBytes);
    const QByteArray padding(200 * 1024, '\0');
    // The encoder's info frame, then half of the first frame of sound.
    const auto frameBytes = [&frames](qsizetype at) {
        const auto header =
            Mp3Signature::parseFrameHeader(reinterpret_cast<const uchar*>(frames.constData() + at));
        return header ? header->frameBytes : 0;
    };
    // If the first two frames had 417 and 418 bytes, the cut would fall at 417 + 209 = 626, inside
    // the second.
    const qsizetype cut = frameBytes(0) + frameBytes(frameBytes(0)) / 2;
    ASSERT_GT(cut, frameBytes(0));
    QByteArray shortTag = bytes.left(tagBytes);
    // The size field leaves out the 10 bytes of the header, and 3 more are taken off to make it
    // wrong: a tag of 267 bytes then states 254. Its last 3 bytes look like something between the
    // tag and the frames.
    const qint64 stated = tagBytes - 10 - 3;
    // Written back 7 bits to a byte with the top bit clear, as the format asks: 254 becomes 0, 0,
    // 1, 126.
    for (int i = 6; i < 10; ++i)
        shortTag[i] = char((stated >> (7 * (9 - i))) & 0x7F);
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"200 KiB of padding after its tag", bytes.left(tagBytes) + padding + frames},
        {"a zero before its first frame, no tag", QByteArray(1, '\0') + frames},
        // More than FFmpeg's reader looks through for a first frame when it opens the file.
        {"200 KiB of zeros before its first frame, no tag", padding + frames},
        {"an APEv2 tag before its first frame",
         SoundFixtures::apeTag({{"Title", "Walk"}, {"Artist", "Someone"}}) + frames},
        {"cut part way into a frame", frames.mid(cut)},
        {"a tag 3 bytes longer than it says", shortTag + frames},
    };
    // The reference is the decoded MP3 and not the generated sound, so whatever the MP3 encoder
    // changed is on both sides of the comparison.
    const Sound source = ExportTestFixtures::decodeAudio(plain);
    const QString silent = dir.filePath("silent.mp4");
    ASSERT_TRUE(writeSilentVideo(silent, 10, 5));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString zeros = dir.filePath("zeros.mp3");
        ASSERT_TRUE(SoundFixtures::write(zeros, c.bytes));
        const auto checked = SoundtrackMuxer::checkSoundtrackFile(zeros);
        ASSERT_TRUE(checked.hasValue()) << checked.error().description().toStdString();
        // From the second case on the destination already exists, so this also covers writing over
        // a finished export.
        const QString destination = dir.filePath("final.mp4");
        const auto muxed = SoundtrackMuxer::muxAudio(soundtrack(zeros), silent, destination, 2);
        ASSERT_TRUE(muxed.hasValue()) << muxed.error().description().toStdString();

        const Sound written = ExportTestFixtures::decodeAudio(destination);
        EXPECT_NEAR(double(written.frames()) / written.sampleRate, 2, 0.05);
        for (int channel = 0; channel < 2; ++channel) {
            SCOPED_TRACE(channel);
            // 0.2 dB is about 2 % in amplitude, so a stretch of silence or noise in place of the
            // song's start would show.
            EXPECT_NEAR(ExportTestFixtures::rmsDecibels(written, channel),
                        ExportTestFixtures::rmsDecibels(source, channel), 0.2);
        }
    }
}

// A mono soundtrack is one voice for both ears, not a centre channel mixed down 3 dB.
TEST(SoundtrackMuxer, MonoAndStereoSoundtracksKeepTheirLevel)
{
    const struct
    {
        const char* name;
        Sound sound;
    } cases[] = {
        {"mono speech", SoundFixtures::speech(2, 44100, 1)},
        {"stereo music", SoundFixtures::music(2, 48000, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString mp3 = dir.filePath("track.mp3");
        const QString silent = dir.filePath("silent.mp4");
        const QString destination = dir.filePath("final.mp4");
        ASSERT_TRUE(writeMp3(mp3, c.sound));
        ASSERT_TRUE(writeSilentVideo(silent, 10, 5));
        const auto muxed = SoundtrackMuxer::muxAudio(soundtrack(mp3), silent, destination, 2);
        ASSERT_TRUE(muxed.hasValue()) << muxed.error().description().toStdString();

        const Sound source = ExportTestFixtures::decodeAudio(mp3);
        const Sound written = ExportTestFixtures::decodeAudio(destination);
        // Makes sure the mono case is still mono after encoding; as a stereo MP3 it would not test
        // the spreading to two channels.
        ASSERT_EQ(source.channels, c.sound.channels);
        ASSERT_EQ(written.channels, 2);
        EXPECT_NEAR(double(written.frames()) / written.sampleRate, 2, 0.05);
        for (int channel = 0; channel < 2; ++channel) {
            SCOPED_TRACE(channel);
            // A mono source has only channel 0, which both written channels are held against; a
            // stereo source is compared left with left and right with right.
            const double expected =
                ExportTestFixtures::rmsDecibels(source, std::min(channel, source.channels - 1));
            EXPECT_NEAR(ExportTestFixtures::rmsDecibels(written, channel), expected, 0.2);
        }
    }
}
