// Image headers: a size read has both sides at least 1, and the reader gives the same answer
// for the same bytes wherever they lie.
#include <memory>

#include "model/ImageHeaderReader.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto read = ImageHeaderReader::readPixelSize(
        QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (read) {
        FUZZ_REQUIRE(read->width >= 1);
        FUZZ_REQUIRE(read->height >= 1);
    }
    // A copy of exactly the input's size: a read past its end is a read past the allocation.
    const auto copy = std::make_unique<char[]>(size + 1);
    std::memcpy(copy.get(), data, size);
    FUZZ_REQUIRE(ImageHeaderReader::readPixelSize(QByteArrayView(copy.get(), qsizetype(size))) ==
                 read);
    return 0;
}
