// Media payloads: an accepted medium is within the policy's limits and of an allowed type, for
// each of the policies the application uses.
#include <QUrl>

#include "model/MediaIntakePolicy.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks a declared type; the rest is the payload.
    static const char* const kDeclared[] = {nullptr,     "image/png",  "IMAGE/JPEG; q=1",
                                            "image/gif", "image/webp", "video/mp4",
                                            "text/plain"};
    const char* declared = kDeclared[data[0] % std::size(kDeclared)];
    const QByteArray payload = Fuzz::bytes(data + 1, size - 1);
    for (const MediaIntakePolicy& policy :
         {MediaIntakePolicy::projectAsset(), MediaIntakePolicy::stillImage(),
          MediaIntakePolicy::animatedImage(), MediaIntakePolicy::animatedPreview()}) {
        const auto result = policy.validate(
            payload,
            declared ? std::optional<QString>(QString::fromLatin1(declared)) : std::nullopt,
            QUrl(QStringLiteral("file:///fuzz.png")));
        if (!result)
            continue;
        FUZZ_REQUIRE(!payload.isEmpty());
        FUZZ_REQUIRE(payload.size() <= policy.maxBytes);
        FUZZ_REQUIRE(result->byteCount == payload.size());
        FUZZ_REQUIRE(policy.allowedMIMETypes.contains(result->mimeType));
        if (policy.requireImageMetadata)
            FUZZ_REQUIRE(result->pixelDimensions.has_value());
        if (result->pixelDimensions) {
            FUZZ_REQUIRE(result->pixelDimensions->width >= 1);
            FUZZ_REQUIRE(result->pixelDimensions->height >= 1);
            if (policy.maxPixels)
                FUZZ_REQUIRE(result->pixelDimensions->width <=
                             *policy.maxPixels / result->pixelDimensions->height);
        }
    }
    return 0;
}
