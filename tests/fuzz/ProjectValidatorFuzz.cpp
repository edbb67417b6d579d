// Envelopes as the JSON decoder gives them, before any check: the validator's verdict and its
// diagnostics agree, and an envelope it passes can be written.
#include <algorithm>

#include "model/JsonCoding.h"
#include "model/ProjectCodec.h"
#include "model/ProjectEnvelope.h"
#include "model/ProjectValidator.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parsed = parseJsonDocument(Fuzz::bytes(data, size));
    if (!parsed)
        return 0;
    const auto envelope = decodeJson<ProjectEnvelope>(*parsed);
    if (!envelope)
        return 0;
    const ProjectValidator validator;
    const auto verdict = validator.validate(*envelope);
    const QList<ProjectValidationDiagnostic> diagnostics = validator.diagnostics(*envelope);
    const auto blocking = std::find_if(diagnostics.cbegin(), diagnostics.cend(),
                                       [](const auto& d) { return d.isBlocking(); });
    FUZZ_REQUIRE(verdict.hasValue() == (blocking == diagnostics.cend()));
    if (!verdict) {
        FUZZ_REQUIRE(blocking->validationError.has_value());
        FUZZ_REQUIRE(*blocking->validationError == verdict.error());
        return 0;
    }
    FUZZ_REQUIRE(ProjectCodec().encode(*envelope).hasValue());
    return 0;
}
