// Component package files: what decodes passes the transfer checks, and re-encodes to bytes
// that decode to the same package.
#include "model/CanvasComponentPackage.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto decoded = CanvasComponentPackageCodec::decode(Fuzz::bytes(data, size));
    if (!decoded)
        return 0;
    FUZZ_REQUIRE(decoded->validateForPortableTransfer().hasValue());
    const auto encoded = CanvasComponentPackageCodec::encode(*decoded);
    FUZZ_REQUIRE(encoded.hasValue());
    const auto again = CanvasComponentPackageCodec::decode(*encoded);
    FUZZ_REQUIRE(again.hasValue());
    FUZZ_REQUIRE(*again == *decoded);
    return 0;
}
