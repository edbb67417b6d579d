#pragma once

#include <QIODevice>
#include <QString>

#include <optional>

// Tells MP3 audio from other bytes by what an MP3 file is made of: optional zeros and ID3v2 tags,
// then MPEG audio frames, each header saying how long its frame is and the next header starting
// where it ends. FFmpeg's MP3 reader scans nearly any bytes for something like a frame (a WAV, say)
// and its decoder turns them into noise, so a file is recognised here before it is decoded.
namespace Mp3Signature {

// One MPEG audio frame header, as far as its length and its stream are concerned.
struct FrameHeader
{
    int version = 0; // 10 for MPEG-1, 20 for MPEG-2, 25 for MPEG-2.5
    int layer = 0;   // 1 to 3
    int bitRate = 0; // bits per second
    int sampleRate = 0;
    int frameBytes = 0;
    bool operator==(const FrameHeader&) const = default;
};

// The header at `bytes` (at least 4), or nothing when those 4 bytes are not one: a free-format
// or reserved bit rate, a reserved version, layer or sample rate are not.
std::optional<FrameHeader> parseFrameHeader(const uchar* bytes);

// At least this many frames must follow each other without a gap, unless the file (or its
// trailing tag) ends first: after one frame, or after two where other bytes come before them.
inline constexpr int kFramesInSequence = 4;

struct Recognition
{
    bool isMp3 = false;
    qint64 firstFrame = -1; // offset of the first frame header, when isMp3
    // The format the bytes are instead, when they are a well-known one ("WAV", "FLAC", ...).
    QString otherFormat;
};

// Reads the device from its start in small pieces, reading through the zeros before the first
// frame or tag and those that pad each tag (at most 16 MiB of them each) and seeking past the
// tags. Other bytes where the first frame should be (an APEv2 tag, the end of a frame the file was
// cut out of, a tag longer than it says) are searched for a frame header, at most 16 MiB of them,
// and one counts where at least one more header follows where its length says.
Recognition recognise(QIODevice& device);

} // namespace Mp3Signature
