#include "export/Mp3Signature.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include "tests/export/SoundFixtures.h"

namespace {

Mp3Signature::Recognition recognise(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return Mp3Signature::recognise(buffer);
}

QByteArray id3(int size, bool footer = false)
{
    QByteArray tag("ID3\x04\x00", 5);
    tag.append(char(footer ? 0x10 : 0));
    for (int shift : {21, 14, 7, 0})
        tag.append(char((size >> shift) & 0x7F));
    return tag + QByteArray(size, 'T') +
           (footer ? QByteArray("3DI\x04\x00\x10\x00\x00\x00\x00", 10) : QByteArray());
}

} // namespace

TEST(Mp3Signature, FrameLengthsOfEachVersionAndLayer)
{
    const struct
    {
        const char* header;
        int version, layer, bitRate, sampleRate, frameBytes;
    } cases[] = {
        {"\xFF\xFB\x90\xC4", 10, 3, 128000, 44100, 417}, // MPEG-1 Layer III
        {"\xFF\xFB\x92\xC4", 10, 3, 128000, 44100, 418}, // padded
        {"\xFF\xF3\x84\xC4", 20, 3, 64000, 24000, 192},  // MPEG-2 Layer III
        {"\xFF\xE3\x48\xC4", 25, 3, 32000, 8000, 288},   // MPEG-2.5 Layer III
        {"\xFF\xFD\xA0\x04", 10, 2, 192000, 44100, 626}, // MPEG-1 Layer II
        {"\xFF\xFF\x10\x04", 10, 1, 32000, 44100, 32},   // MPEG-1 Layer I
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        const auto header =
            Mp3Signature::parseFrameHeader(reinterpret_cast<const uchar*>(c.header));
        ASSERT_TRUE(header);
        EXPECT_EQ(*header, (Mp3Signature::FrameHeader{c.version, c.layer, c.bitRate, c.sampleRate,
                                                      c.frameBytes}));
    }
    // Free format, bit rate 15, reserved sample rate, reserved version, reserved layer.
    for (const char* refused : {"\xFF\xFB\x00\xC4", "\xFF\xFB\xF0\xC4", "\xFF\xFB\x9C\xC4",
                                "\xFF\xEB\x90\xC4", "\xFF\xF9\x90\xC4", "RIFF"})
        EXPECT_FALSE(Mp3Signature::parseFrameHeader(reinterpret_cast<const uchar*>(refused)));
}

TEST(Mp3Signature, TagsThenFramesInSequenceAreMp3)
{
    const QByteArray frames = SoundFixtures::silentMp3(12);
    const QByteArray wav = SoundFixtures::sineWav(0.1);
    const QByteArray ogg = QByteArray("OggS\0\x02", 6) + QByteArray(80, '\x01');
    const QByteArray padding(200 * 1024, '\0');
    const QByteArray ape = SoundFixtures::apeTag(
        {{"Artist", "Someone"}, {"Cover Art (Front)", QByteArray(900, '\xFF')}});
    QByteArray shortTag = id3(300);
    shortTag[9] = char(shortTag[9] - 4); // the last 4 bytes of the tag lie past its stated size
    // Headers each followed by something else where their lengths end.
    QByteArray loneHeaders;
    for (int i = 0; i < 40; ++i)
        loneHeaders += QByteArray("\xFF\xFB\x90\xC4", 4) + QByteArray(500 + i, 'x');
    const QByteArray wavOfFrames = wav.left(44) + frames;
    const QByteArray mp4 = QByteArray("\0\0\0\x20"
                                      "ftypM4A ",
                                      12) +
                           QByteArray(64, '\0');
    const struct
    {
        const char* name;
        QByteArray bytes;
        bool isMp3;
        qint64 firstFrame;
        const char* otherFormat;
    } cases[] = {
        {"bare frames", frames, true, 0, ""},
        {"tag", id3(300) + frames, true, 310, ""},
        {"tag with footer and padding", id3(40, true) + QByteArray(500, '\0') + frames, true, 560,
         ""},
        {"two tags", id3(20) + id3(30) + frames, true, 70, ""},
        {"200 KiB of padding after the tag", id3(300) + padding + frames, true,
         310 + padding.size(), ""},
        {"padding after each of two tags", id3(20, true) + padding + id3(30) + padding + frames,
         true, 80 + 2 * padding.size(), ""},
        {"padding beyond any tagger's", id3(10) + QByteArray(17 * 1024 * 1024, '\0') + frames,
         false, -1, ""},
        {"a zero before the frames", QByteArray(1, '\0') + frames, true, 1, ""},
        {"200 KiB of zeros before the frames", padding + frames, true, padding.size(), ""},
        {"zeros before a tag", padding + id3(300) + frames, true, padding.size() + 310, ""},
        {"zeros beyond any encoder's before the frames",
         QByteArray(17 * 1024 * 1024, '\0') + frames, false, -1, ""},
        {"zeros alone", padding, false, -1, ""},
        {"two frames and an ID3v1 tag", SoundFixtures::silentMp3(2) + "TAG" + QByteArray(125, ' '),
         true, 0, ""},
        {"two frames ending the file", SoundFixtures::silentMp3(2), true, 0, ""},
        {"a gap after the second frame", SoundFixtures::silentMp3(2) + QByteArray(3, '\0') + frames,
         true, 837, ""},
        {"APEv2 tag before the frames", ape + frames, true, ape.size(), ""},
        {"cut part way into a frame", frames.mid(2), true, 415, ""},
        {"tag a few bytes longer than it says", shortTag + frames, true, 310, ""},
        {"other bytes before the frames", QByteArray(7, 'x') + frames, true, 7, ""},
        {"other bytes before two frames ending the file",
         QByteArray(7, 'x') + SoundFixtures::silentMp3(2), true, 7, ""},
        {"other bytes before one frame ending the file",
         QByteArray(7, 'x') + SoundFixtures::silentMp3(1), false, -1, ""},
        {"lone frame headers among other bytes", loneHeaders, false, -1, ""},
        {"other bytes beyond the search before the frames",
         QByteArray(17 * 1024 * 1024, 'x') + frames, false, -1, ""},
        {"WAV of MP3 frames", wavOfFrames, false, -1, "WAV"},
        {"AVI", QByteArray("RIFF\x10\0\0\0AVI LIST", 16) + frames, false, -1, "AVI"},
        {"Matroska", QByteArray("\x1A\x45\xDF\xA3\x9F\x42\x86\x81", 8) + frames, false, -1,
         "Matroska"},
        {"WAV", wav, false, -1, "WAV"},
        {"WAV behind a tag", id3(100) + wav, false, -1, "WAV"},
        {"WAV behind a tag and padding", id3(100) + padding + wav, false, -1, "WAV"},
        {"Ogg", ogg, false, -1, "Ogg"},
        {"Ogg behind a tag and padding", id3(100) + padding + ogg, false, -1, "Ogg"},
        {"WAV behind zeros", QByteArray(1, '\0') + wav, false, -1, "WAV"},
        {"Ogg behind zeros", padding + ogg, false, -1, "Ogg"},
        {"FLAC", QByteArray("fLaC\0\0\0\x22", 8) + QByteArray(64, '\0'), false, -1, "FLAC"},
        {"ADTS", QByteArray("\xFF\xF1\x50\x80\x02\x1F\xFC", 7).repeated(10), false, -1, "AAC"},
        {"MPEG-4", mp4, false, -1, "MPEG-4"},
        {"MPEG-4 behind zeros", padding + mp4, false, -1, "MPEG-4"},
        {"empty", QByteArray(), false, -1, ""},
        {"tag alone", id3(50), false, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Mp3Signature::Recognition seen = recognise(c.bytes);
        EXPECT_EQ(seen.isMp3, c.isMp3);
        EXPECT_EQ(seen.firstFrame, c.firstFrame);
        EXPECT_EQ(seen.otherFormat, QString::fromLatin1(c.otherFormat));
    }
}
