// The soundtrack check: any bytes give an answer, an MP3 answer points at a frame header inside
// the bytes, and the answer is the same for the same bytes read again.
#include <QBuffer>

#include "export/Mp3Signature.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

Mp3Signature::Recognition recognised(const QByteArray& bytes)
{
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    return Mp3Signature::recognise(device);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = Fuzz::bytes(data, size);
    const Mp3Signature::Recognition first = recognised(bytes);
    if (first.isMp3) {
        FUZZ_REQUIRE(first.otherFormat.isEmpty());
        FUZZ_REQUIRE(first.firstFrame >= 0 && first.firstFrame + 4 <= bytes.size());
        FUZZ_REQUIRE(Mp3Signature::parseFrameHeader(
                         reinterpret_cast<const uchar*>(bytes.constData() + first.firstFrame))
                         .has_value());
    }
    const Mp3Signature::Recognition again = recognised(bytes);
    FUZZ_REQUIRE(again.isMp3 == first.isMp3 && again.firstFrame == first.firstFrame &&
                 again.otherFormat == first.otherFormat);
    return 0;
}
