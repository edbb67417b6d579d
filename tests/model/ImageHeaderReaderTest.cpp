/*
 * Checks that pixel sizes are read correctly from image headers and that damaged data never yields
 * a wrong answer where one can be told. One shared table of valid images feeds three tests: the
 * whole image, each shorter prefix of it, and randomly corrupted copies. A second table holds
 * hand-made headers aimed at single rules of each format. The images come from the fixture
 * builders, so the byte offsets patched here depend on the layout those builders write.
 */
#include "model/ImageHeaderReader.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>

#include "tests/model/ImageFixtures.h"

using namespace ImageFixtures;

namespace {

// The image is built by a function, so a table row costs nothing until a test asks for its bytes.
// An empty expected size means the reader must refuse the data.
struct SizeCase
{
    const char* name;
    std::function<QByteArray()> make;
    std::optional<ImageHeaderSize> expected;
};

const std::vector<SizeCase>& validImages()
{
    // Several rows sit at the limit of their format: 16384 is 2^14 and 16777216 is 2^24, which fit
    // their 14-bit and 24-bit fields only because WebP stores the side minus one.
    static const std::vector<SizeCase> cases = {
        {"png", [] { return png(640, 480); }, ImageHeaderSize{640, 480}},
        {"png largest side", [] { return png(0x7fffffff, 1); }, ImageHeaderSize{0x7fffffff, 1}},
        {"jpeg baseline", [] { return jpeg(1080, 1350); }, ImageHeaderSize{1080, 1350}},
        {"jpeg progressive", [] { return jpeg(4032, 3024, 0xC2); }, ImageHeaderSize{4032, 3024}},
        {"jpeg extended", [] { return jpeg(7, 9, 0xC1); }, ImageHeaderSize{7, 9}},
        {"jpeg lossless", [] { return jpeg(65535, 65535, 0xC3); }, ImageHeaderSize{65535, 65535}},
        {"gif logical screen", [] { return gif(480, 270, 100, 50); }, ImageHeaderSize{480, 270}},
        {"gif zero screen uses first frame", [] { return gif(0, 0, 100, 50); },
         ImageHeaderSize{100, 50}},
        {"webp lossy", [] { return webpLossy(1200, 628); }, ImageHeaderSize{1200, 628}},
        {"webp lossless", [] { return webpLossless(16384, 3); }, ImageHeaderSize{16384, 3}},
        {"webp extended", [] { return webpExtended(16777216, 2); }, ImageHeaderSize{16777216, 2}},
        {"tiff little endian short", [] { return tiff(true, 300, 200, false); },
         ImageHeaderSize{300, 200}},
        {"tiff big endian short", [] { return tiff(false, 300, 200, false); },
         ImageHeaderSize{300, 200}},
        {"tiff big endian long", [] { return tiff(false, 100000, 70000, true); },
         ImageHeaderSize{100000, 70000}},
    };
    return cases;
}

// Overwrites as many bytes as it is given, so the total length and all later offsets stay as they
// were. The array is taken by value, which leaves the caller's data alone.
QByteArray replaced(QByteArray data, qsizetype at, const QByteArray& with)
{
    data.replace(at, with.size(), with);
    return data;
}

} // namespace

TEST(ImageHeaderReader, ReadsTheStoredSizeOfEachFormat)
{
    for (const SizeCase& c : validImages()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageHeaderReader::readPixelSize(c.make()), c.expected);
    }
}

TEST(ImageHeaderReader, EveryTruncationGivesNoSizeOrTheRightOne)
{
    // Sanitizer builds turn any read past the end into a failure here.
    for (const SizeCase& c : validImages()) {
        SCOPED_TRACE(c.name);
        const QByteArray whole = c.make();
        // Starts at the empty prefix and stops one byte short of the whole image, which the test
        // above covers.
        for (qsizetype length = 0; length < whole.size(); ++length) {
            const QByteArray prefix = whole.first(length); // a copy, so the end is the end
            const auto size = ImageHeaderReader::readPixelSize(prefix);
            // A prefix may already contain the full size fields, so a result is allowed, but a
            // half-read field must not surface as a smaller number.
            if (size) {
                EXPECT_EQ(size, c.expected) << "prefix of " << length << " bytes";
            }
        }
    }
}

TEST(ImageHeaderReader, RejectsMalformedAndHostileHeaders)
{
    const SizeCase cases[] = {
        {"empty", [] { return QByteArray(); }, std::nullopt},
        {"bmp is not read",
         [] {
             return QByteArray("BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x02\0\0\0\x02\0\0\0", 26);
         },
         std::nullopt},
        {"png zero width", [] { return png(0, 10); }, std::nullopt},
        {"png side beyond 2^31 - 1", [] { return png(0x80000000u, 10); }, std::nullopt},
        {"png first chunk not IHDR", [] { return replaced(png(5, 5), 12, "IDAT"); }, std::nullopt},
        {"png IHDR of wrong length",
         [] {
             // Offset 8 is the length of the first chunk, right after the 8-byte signature; IHDR
             // must declare exactly 13.
             return replaced(png(5, 5), 8, bytes({0, 0, 0, 12}));
         },
         std::nullopt},
        {"jpeg segment length 0 does not loop",
         [] {
             // A JPEG segment length counts its own two bytes, so 2 is the least valid value.
             // Advancing by 0 would never move on.
             return bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 0, 0xFF, 0xC0});
         },
         std::nullopt},
        {"jpeg segment length 1",
         [] {
             return bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 1, 0xFF, 0xC0});
         },
         std::nullopt},
        {"jpeg segment running past the end",
         [] {
             // The declared 65535 bytes run past the data. The 1 × 1 frame header inside that
             // stretch is bait for a reader that resumes searching instead of giving up.
             return bytes({0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xFF, 0xFF, 0xC0, 0, 17, 8, 0, 1, 0, 1});
         },
         std::nullopt},
        {"jpeg scan before any frame",
         [] {
             // The frame header after the scan is complete and says 1 × 1, yet it must not count,
             // since a frame has to come before its scan.
             return bytes({0xFF, 0xD8, 0xFF, 0xDA, 0,  8, 1, 1, 0, 0, 0x3F,
                           0,    0xFF, 0xC0, 0,    11, 8, 0, 1, 0, 1, 1});
         },
         std::nullopt},
        {"jpeg zero height (set later by DNL)", [] { return jpeg(10, 0); }, std::nullopt},
        {"jpeg frame header cut short",
         [] {
             // Precision, height and width need 5 bytes plus the 2 of the length, so 7 at least.
             // With 6, the last byte of the width lies outside the segment even though the data go
             // on.
             return bytes({0xFF, 0xD8, 0xFF, 0xC0, 0, 6, 8, 0, 1, 0, 1, 0});
         },
         std::nullopt},
        {"jpeg fill bytes and stray bytes before markers",
         [] {
             // Extra 0xFF bytes may pad a marker, and here two stray bytes also follow the first
             // segment; the reader has to skip both to reach the frame.
             QByteArray data = bytes({0xFF, 0xD8, 0xFF, 0xFF, 0xFF, 0xE0, 0, 4, 0, 0, 0x12, 0x34});
             appendJpegSegment(data, 0xC2, jpegFrameHeader(33, 44));
             return data;
         },
         ImageHeaderSize{33, 44}},
        {"jpeg DHT and DAC markers are no frames",
         [] {
             // 0xC4 and 0xCC lie within the range of frame markers but mean other things. Their
             // bodies are shaped like frame headers of 1 × 1 and 2 × 2, so mistaking either gives
             // a visibly wrong size.
             QByteArray data = bytes({0xFF, 0xD8});
             appendJpegSegment(data, 0xC4, jpegFrameHeader(1, 1));
             appendJpegSegment(data, 0xCC, jpegFrameHeader(2, 2));
             appendJpegSegment(data, 0xC0, jpegFrameHeader(3, 4));
             return data;
         },
         ImageHeaderSize{3, 4}},
        {"gif without any image", [] { return QByteArray("GIF87a\x01\0\x01\0\0\0\0\x3b", 14); },
         std::nullopt},
        {"gif zero screen and zero frame", [] { return gif(0, 0, 0, 0); }, std::nullopt},
        {"gif colour table larger than the file",
         [] { return QByteArray("GIF89a\x01\0\x01\0\xf7\0\0\x2c", 14); }, std::nullopt},
        {"gif extension sub-block past the end",
         [] { return QByteArray("GIF89a\x01\0\x01\0\0\0\0\x21\xfe\xff\x01\x02", 17); },
         std::nullopt},
        {"gif garbage block", [] { return QByteArray("GIF89a\x01\0\x01\0\0\0\0\x99", 14); },
         std::nullopt},
        {"webp lossy bad start code", [] { return replaced(webpLossy(5, 5), 23, "\x9d\x01\x2b"); },
         std::nullopt},
        {"webp lossy interframe", [] { return replaced(webpLossy(5, 5), 20, "\x31"); },
         std::nullopt},
        {"webp lossy zero width", [] { return webpLossy(0, 5); }, std::nullopt},
        {"webp lossless bad signature", [] { return replaced(webpLossless(5, 5), 20, "\x2e"); },
         std::nullopt},
        {"webp lossless unknown version",
         [] { return replaced(webpLossless(5, 5), 24, bytes({0x20})); }, std::nullopt},
        {"webp unknown first chunk", [] { return replaced(webpLossy(5, 5), 12, "ALPH"); },
         std::nullopt},
        {"tiff IFD offset past the end",
         [] {
             // Bytes 4 to 7 hold the offset of the IFD; this value is the largest 32 bits can
             // hold, so adding to it in 32 bits would wrap round.
             return replaced(tiff(true, 5, 5, false), 4, bytes({0xFF, 0xFF, 0xFF, 0xFF}));
         },
         std::nullopt},
        {"tiff entry count beyond the data",
         [] {
             // The fixture puts the IFD at offset 16, and it begins with its two-byte entry count.
             return replaced(tiff(true, 5, 5, false), 16, bytes({0xFF, 0xFF}));
         },
         std::nullopt},
        {"tiff without height",
         [] {
             // Entries are 12 bytes each from offset 18, so the third, the height, starts at 42.
             // Its tag 257 becomes 0x0102 = 258, which leaves no height at all.
             return replaced(tiff(true, 5, 5, false), 42, bytes({0x02, 0x01}));
         },
         std::nullopt},
        {"tiff size of another type",
         [] { return replaced(tiff(true, 5, 5, false), 32, bytes({5})); }, std::nullopt},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageHeaderReader::readPixelSize(c.make()), c.expected);
    }
}

TEST(ImageHeaderReader, SurvivesRandomCorruption)
{
    // Not a result check: under sanitizers this shows no mutation reads out of bounds or hangs.
    std::mt19937 random(20240601);
    // The fixed seed repeats the same corruptions on every run, so a failure can be reproduced.
    // One generator serves all images, so adding a row changes the mutations of those after it.
    for (const SizeCase& c : validImages()) {
        const QByteArray original = c.make();
        for (int round = 0; round < 300; ++round) {
            QByteArray data = original;
            const int flips = 1 + int(random() % 4);
            for (int i = 0; i < flips; ++i)
                data[qsizetype(random() % data.size())] = char(random());
            // The modulus is size + 1, so the cut can leave anything from no bytes to all of them.
            data.truncate(qsizetype(random() % (data.size() + 1)));
            const auto size = ImageHeaderReader::readPixelSize(data);
            // A changed size field can still be a valid one, so the original size cannot be
            // expected; only a zero side is ruled out.
            if (size) {
                EXPECT_GE(size->width, 1u);
                EXPECT_GE(size->height, 1u);
            }
        }
    }
}
