// The conversion of phone photos at import: any bytes give a picture or a reason, never a crash
// or a read past the input. A picture holds no more pixels than the limit allows, passes the
// still-image intake, decodes to the size it states, and comes out the same for the same bytes.
// The seeds are small HEIC and AVIF files written by heif-enc (libheif-examples), with and
// without alpha and full chroma, and one cut short.
#include <QImage>

#include "model/MediaIntakePolicy.h"
#include "rendering/HeifPhotoConversion.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// The import's own limits with a smaller pixel ceiling, so the fuzzer spends its time in the
// parser and the decoders rather than on filling large pictures.
const MediaIntakePolicy& policy()
{
    static const MediaIntakePolicy small = [] {
        MediaIntakePolicy policy = MediaIntakePolicy::stillImage();
        policy.maxPixels = 1 << 20;
        return policy;
    }();
    return small;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = Fuzz::bytes(data, size);
    const auto converted = HeifPhotoConversion::convert(bytes, policy());
    if (!converted) {
        FUZZ_REQUIRE(!converted.error().isEmpty());
        return 0;
    }
    FUZZ_REQUIRE(converted->width >= 1 && converted->height >= 1);
    FUZZ_REQUIRE(converted->width * converted->height <= *policy().maxPixels);
    FUZZ_REQUIRE(converted->extension == QStringLiteral("jpg") ||
                 converted->extension == QStringLiteral("png"));
    FUZZ_REQUIRE(MediaIntakePolicy::stillImage().validate(converted->data).hasValue());
    const QImage picture = QImage::fromData(converted->data);
    FUZZ_REQUIRE(picture.width() == converted->width && picture.height() == converted->height);
    const auto again = HeifPhotoConversion::convert(bytes, policy());
    FUZZ_REQUIRE(again.hasValue() && again->data == converted->data);
    return 0;
}
