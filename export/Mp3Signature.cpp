#include "export/Mp3Signature.h"

#include <QByteArray>

#include <algorithm>
#include <optional>

namespace {

// Kilobits per second by bit-rate index; index 0 (free format) and 15 are refused.
constexpr int kMpeg1BitRates[3][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0}, // Layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},    // Layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},     // Layer III
};
constexpr int kMpeg2BitRates[3][16] = {
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0}, // Layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},      // Layers II, III
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
};
constexpr int kMpeg1SampleRates[3] = {44100, 48000, 32000};

// The longest frame there is: MPEG-2.5 Layer II at 160 kbit/s and 8 kHz.
constexpr int kLongestFrame = 2881;
constexpr int kMaxTags = 8;
// Some taggers leave room for later edits as zeros past the size they write, up to megabytes
// for cover art; decoders skip any amount of it. Past this much nothing is taken for a song,
// before the first frame or after a tag.
constexpr qint64 kMaxPadding = 16 * 1024 * 1024;
constexpr qint64 kPaddingPiece = 64 * 1024;

QByteArray readAt(QIODevice& device, qint64 offset, qint64 length)
{
    if (!device.seek(offset))
        return {};
    return device.read(length);
}

// The size of an ID3v2 tag starting at `bytes` (10 of them), header and footer included.
qint64 id3v2TagBytes(const QByteArray& bytes)
{
    if (bytes.size() < 10 || !bytes.startsWith("ID3"))
        return 0;
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
    if (b[3] == 0xFF || b[4] == 0xFF || ((b[6] | b[7] | b[8] | b[9]) & 0x80))
        return 0;
    const qint64 size = (qint64(b[6]) << 21) | (qint64(b[7]) << 14) | (qint64(b[8]) << 7) | b[9];
    const bool footer = b[5] & 0x10;
    return 10 + size + (footer ? 10 : 0);
}

// What a file that ends its frames here may carry after them.
bool isTrailingTag(const QByteArray& bytes, qsizetype at)
{
    const QByteArray rest = bytes.mid(at, 9);
    return rest.startsWith("TAG") || rest.startsWith("APETAGEX") || rest.startsWith("LYRICS") ||
           rest.startsWith("ID3");
}

// The offset of the first byte at or after `at` that is not zero, reading in pieces; `at`
// itself when nothing but zeros follows for more than the bound.
qint64 pastZeros(QIODevice& device, qint64 at)
{
    for (qint64 skipped = 0; skipped < kMaxPadding; skipped += kPaddingPiece) {
        const QByteArray piece = readAt(device, at + skipped, kPaddingPiece);
        qsizetype zeros = 0;
        while (zeros < piece.size() && piece[zeros] == '\0')
            ++zeros;
        if (zeros < piece.size() || piece.size() < kPaddingPiece)
            return at + skipped + zeros;
    }
    return at;
}

QString wellKnownFormat(const QByteArray& head)
{
    const auto at = [&head](qsizetype offset, const char* tag) {
        return head.mid(offset, qsizetype(qstrlen(tag))) == tag;
    };
    if ((at(0, "RIFF") || at(0, "RF64")) && at(8, "WAVE"))
        return QStringLiteral("WAV");
    // Video containers whose interleaved audio may well be MP3 frames.
    if (at(0, "RIFF") && at(8, "AVI "))
        return QStringLiteral("AVI");
    if (at(0, "\x1A\x45\xDF\xA3"))
        return QStringLiteral("Matroska");
    if (at(0, "FORM") && (at(8, "AIFF") || at(8, "AIFC")))
        return QStringLiteral("AIFF");
    if (at(0, "fLaC"))
        return QStringLiteral("FLAC");
    if (at(0, "OggS"))
        return QStringLiteral("Ogg");
    // The box size before "ftyp" starts with zeros, which the reading may have passed.
    for (qsizetype offset = 1; offset <= 4; ++offset)
        if (at(offset, "ftyp"))
            return QStringLiteral("MPEG-4");
    if (at(0, "#!AMR"))
        return QStringLiteral("AMR");
    // ADTS shares MPEG audio's sync word, with the layer bits that MPEG audio reserves.
    if (head.size() >= 2 && uchar(head[0]) == 0xFF && (uchar(head[1]) & 0xF6) == 0xF0)
        return QStringLiteral("AAC");
    return {};
}

// Enough bytes for the frames in sequence at their longest, and the start of what follows.
constexpr qint64 kChainWindow = qint64(Mp3Signature::kFramesInSequence) * kLongestFrame + 16;

struct Chain
{
    int frames = 0;        // headers in sequence, at most kFramesInSequence
    bool endsHere = false; // the last of them ends the file or comes before a trailing tag
};

// The frame headers following each other from `from` in `bytes`, which start at `offset` in a
// file of `size` bytes and hold kChainWindow bytes past `from` unless the file ends first.
Chain chainAt(const QByteArray& bytes, qsizetype from, qint64 offset, qint64 size)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    std::optional<Mp3Signature::FrameHeader> first;
    qsizetype at = from;
    Chain chain;
    while (chain.frames < Mp3Signature::kFramesInSequence && at + 4 <= bytes.size()) {
        const std::optional<Mp3Signature::FrameHeader> header =
            Mp3Signature::parseFrameHeader(data + at);
        // One stream keeps its version, layer and sample rate from frame to frame.
        if (!header ||
            (first && (header->version != first->version || header->layer != first->layer ||
                       header->sampleRate != first->sampleRate)))
            break;
        if (!first)
            first = header;
        at += header->frameBytes;
        ++chain.frames;
    }
    chain.endsHere = chain.frames > 0 && at <= bytes.size() &&
                     (offset + at == size || (at < bytes.size() && isTrailingTag(bytes, at)));
    return chain;
}

} // namespace

namespace Mp3Signature {

std::optional<FrameHeader> parseFrameHeader(const uchar* b)
{
    if (b[0] != 0xFF || (b[1] & 0xE0) != 0xE0)
        return std::nullopt;
    const int versionBits = (b[1] >> 3) & 3;
    const int layerBits = (b[1] >> 1) & 3;
    const int bitRateIndex = b[2] >> 4;
    const int sampleRateIndex = (b[2] >> 2) & 3;
    if (versionBits == 1 || layerBits == 0 || sampleRateIndex == 3)
        return std::nullopt;
    FrameHeader header;
    header.version = versionBits == 3 ? 10 : versionBits == 2 ? 20 : 25;
    header.layer = 4 - layerBits;
    const int(*table)[16] = header.version == 10 ? kMpeg1BitRates : kMpeg2BitRates;
    header.bitRate = table[header.layer - 1][bitRateIndex] * 1000;
    if (header.bitRate == 0)
        return std::nullopt;
    header.sampleRate = kMpeg1SampleRates[sampleRateIndex] / (header.version == 10   ? 1
                                                              : header.version == 20 ? 2
                                                                                     : 4);
    const int padding = (b[2] >> 1) & 1;
    if (header.layer == 1)
        header.frameBytes = (12 * header.bitRate / header.sampleRate + padding) * 4;
    else if (header.layer == 3 && header.version != 10)
        header.frameBytes = 72 * header.bitRate / header.sampleRate + padding;
    else
        header.frameBytes = 144 * header.bitRate / header.sampleRate + padding;
    return header;
}

Recognition recognise(QIODevice& device)
{
    Recognition result;
    const qint64 size = device.size();
    // Some encoders and cutters leave zeros before the first frame too; decoders skip them
    // like the padding after a tag.
    qint64 at = pastZeros(device, 0);
    // Each tag by the size it states, and the padding after it.
    for (int tags = 0; tags < kMaxTags; ++tags) {
        const qint64 tag = id3v2TagBytes(readAt(device, at, 10));
        if (tag == 0)
            break;
        at = pastZeros(device, at + tag);
    }

    const QByteArray window = readAt(device, at, kChainWindow);
    result.otherFormat = wellKnownFormat(window.left(16));
    if (!result.otherFormat.isEmpty())
        return result;
    const Chain chain = chainAt(window, 0, at, size);
    if (chain.frames >= kFramesInSequence || chain.endsHere) {
        result.isMp3 = true;
        result.firstFrame = at;
        return result;
    }

    // Other bytes before the first frame: an APEv2 tag, the end of a frame the file was cut out
    // of, the last of an ID3v2 tag that states too small a size. Decoders look further for a
    // frame; one counts here only with a frame header after it where its length says.
    for (qint64 skipped = 0; skipped < kMaxPadding; skipped += kPaddingPiece) {
        const QByteArray piece = readAt(device, at + skipped, kPaddingPiece + kChainWindow);
        const qsizetype candidates = std::min<qsizetype>(piece.size() - 3, kPaddingPiece);
        for (qsizetype i = 0; i < candidates; ++i) {
            if (uchar(piece[i]) != 0xFF)
                continue;
            const Chain found = chainAt(piece, i, at + skipped, size);
            if (found.frames >= kFramesInSequence || (found.endsHere && found.frames >= 2)) {
                result.isMp3 = true;
                result.firstFrame = at + skipped + i;
                return result;
            }
        }
        if (piece.size() < kPaddingPiece + kChainWindow)
            break;
    }
    return result;
}

} // namespace Mp3Signature
