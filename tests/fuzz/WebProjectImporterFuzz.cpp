// Web-edition exports: an import that passes validation (ranges are left to it) is written
// and read back as the same envelope.
#include "model/ProjectCodec.h"
#include "model/WebProjectImporter.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto imported = WebProjectImporter::decode(Fuzz::bytes(data, size));
    if (!imported)
        return 0;
    const ProjectCodec codec;
    if (!codec.validator.validate(*imported))
        return 0;
    const auto encoded = codec.encode(*imported);
    FUZZ_REQUIRE(encoded.hasValue());
    const auto again = codec.decode(*encoded);
    FUZZ_REQUIRE(again.hasValue());
    FUZZ_REQUIRE(*again == *imported);
    return 0;
}
