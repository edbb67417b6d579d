// Project files, native or web-edition exports: whatever decodes is valid, and writing it out and
// reading it back gives the same envelope.
#include "model/ProjectCodec.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ProjectCodec codec;
    const auto decoded = codec.decode(Fuzz::bytes(data, size));
    if (!decoded)
        return 0;
    FUZZ_REQUIRE(codec.validator.validate(*decoded).hasValue());
    const auto encoded = codec.encode(*decoded);
    FUZZ_REQUIRE(encoded.hasValue());
    const auto again = codec.decode(*encoded);
    FUZZ_REQUIRE(again.hasValue());
    FUZZ_REQUIRE(*again == *decoded);
    FUZZ_REQUIRE(codec.encode(*again).value() == *encoded);
    return 0;
}
