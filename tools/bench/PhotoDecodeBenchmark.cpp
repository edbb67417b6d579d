// Decoding a 12-megapixel phone photo (4000 × 3000 JPEG) tagged with a Display P3 profile beside
// the same photo untagged, through the one decoding path every picture takes (orientation,
// colour conversion, damage check). The tagged decode may cost at most 1.2 times the untagged.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include "model/MediaIntakePolicy.h"
#include "rendering/AssetImageDecoding.h"
#include "rendering/ColorProfileConverter.h"
#include "tools/bench/BenchmarkSupport.h"

namespace {

// Smooth gradients with fine detail, so the JPEG costs what a photo costs to decode.
QImage photoLikePicture()
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The unsigned arithmetic wraps modulo 2^32, and the fixed starting seed gives the
            // same grain, and so the same picture, in every run.
            seed = seed * 1664525u + 1013904223u;
            // The top four bits are 0 to 15, so the grain runs from -8 to 7.
            const int grain = int(seed >> 28) - 8;
            // Grain can carry a channel out of range: at x = 0 with grain -8, red would be -8 and
            // is clamped to 0. Blue changes in blocks of 40 pixels, which adds hard edges to the
            // two gradients.
            line[x] = qRgb(std::clamp(x * 255 / 4000 + grain, 0, 255),
                           std::clamp(y * 255 / 3000 + grain, 0, 255),
                           std::clamp(((x / 40) ^ (y / 40)) * 3 % 256 + grain, 0, 255));
        }
    }
    return image;
}

QByteArray jpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.write(image);
    return bytes;
}

QByteArray displayP3Profile()
{
    // Type 4 takes gamma, a, b, c and d: (a * x + b)^gamma from d upwards and c * x below it, here
    // the sRGB transfer curve.
    const cmsFloat64Number parameters[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, parameters);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    // All three channels point at this one curve, so it is freed once.
    cmsFreeToneCurve(curve);
    cmsUInt32Number size = 0;
    // Without a buffer the call only reports the size needed; the second call writes the profile.
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray icc(qsizetype(size), 0);
    cmsSaveProfileToMem(profile, icc.data(), &size);
    cmsCloseProfile(profile);
    return icc;
}

// Puts the profile into an APP2 segment without touching the compressed pixels. The JPEG is taken
// by value, so the caller's bytes stay untagged.
QByteArray tagged(QByteArray jpeg, const QByteArray& icc)
{
    QByteArray segment("\xFF\xE2", 2);
    // The length counts its own two bytes and the 14-byte header, but not the marker. A 500-byte
    // profile gives 516, stored high byte first as 02 04. The field has 16 bits, so a single
    // segment holds at most 65519 profile bytes.
    const int length = int(icc.size()) + 16;
    segment.append(char(length >> 8)).append(char(length & 0xFF));
    // The explicit 14 keeps the zero byte inside the identifier and the two bytes after it: chunk
    // 1 of 1.
    segment.append(QByteArray("ICC_PROFILE\0\x01\x01", 14)).append(icc);
    // Offset 2 is just behind the start-of-image marker, which must stay first.
    jpeg.insert(2, segment);
    return jpeg;
}

const QByteArray& untaggedPhoto()
{
    // Built on the first call and kept, so generating and encoding stay outside the timed loop.
    static const QByteArray bytes = jpeg(photoLikePicture());
    return bytes;
}

const QByteArray& taggedPhoto()
{
    static const QByteArray bytes = tagged(untaggedPhoto(), displayP3Profile());
    return bytes;
}

void decode(benchmark::State& state, const QByteArray& bytes)
{
    const MediaIntakePolicy policy = MediaIntakePolicy::projectAsset();
    for (auto _ : state) {
        auto image = AssetImageDecoding::decodeStillImage(bytes, policy);
        if (!image) {
            state.SkipWithError("decode failed");
            // The loop must be left after SkipWithError.
            return;
        }
        benchmark::DoNotOptimize(image->constBits());
    }
}

void BM_DecodeUntaggedPhoto(benchmark::State& state)
{
    decode(state, untaggedPhoto());
}

void BM_DecodeDisplayP3Photo(benchmark::State& state)
{
    decode(state, taggedPhoto());
}

// The conversion alone, in place on a decoded photo, for reading the two above.
void BM_ConvertDisplayP3InPlace(benchmark::State& state)
{
    const QByteArray icc = displayP3Profile();
    QImage image = photoLikePicture();
    for (auto _ : state) {
        // Each pass converts the previous pass's result; moving the image in avoids holding a
        // second reference to its pixels.
        image = ColorProfileConverter::convertedToSRGB(std::move(image), icc);
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

// Wall-clock time also counts work done on other threads.
BENCHMARK(BM_ConvertDisplayP3InPlace)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeUntaggedPhoto)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeDisplayP3Photo)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return BenchmarkSupport::run<QGuiApplication>(
        argc, argv, [] { return !untaggedPhoto().isEmpty() && !taggedPhoto().isEmpty(); });
}
