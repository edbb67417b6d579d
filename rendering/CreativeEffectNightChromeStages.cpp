#include <algorithm>
#include <cmath>
#include <vector>

#include "rendering/CreativeEffectStages.h"

namespace CreativeEffectRenderer {

namespace {

const CurveRow kNightChromeCurve{{-0.006, 0.94, 0.035, -0.006},
                                 {-0.006, 0.99, 0.026, -0.004},
                                 {0.006, 1.035, 0.018, 0.004},
                                 -0.015,
                                 1.08,
                                 0.95};

const EdgeShadeRow kBlueEdges{0.5, 0.45, 0.3, 0.84, {0, 0.018, 0.1}, 0.13, 0.16};

const GlowLayerRow kNightChromeGlows[] = {
    {0.16, +1, 0.72, 0.54, {0.02, 0.58, 1.0}, 0.085},
    {0.92, -1, 0.28, 0.48, {0.7, 0.1, 1.0}, 0.055},
};

constexpr float kRedFringeOpacity = 0.22f;
constexpr float kBlueFringeOpacity = 0.18f;
constexpr double kLargestOffset = 6;

ColorMatrix channelOnly(int channel)
{
    ColorMatrix matrix;
    matrix.red = {channel == 0 ? 1.0f : 0.0f, 0, 0, 0};
    matrix.green = {0, 0, 0, 0};
    matrix.blue = {0, 0, channel == 2 ? 1.0f : 0.0f, 0};
    return matrix;
}

// One channel of `row` (premultiplied, so the channel alone with the pixel's alpha) at x - shift,
// linearly between pixels, transparent beyond the row's ends.
void shiftedChannel(const float* row, int count, int channel, double shift, float* out)
{
    const auto whole = int(std::floor(shift));
    const auto fraction = float(shift - whole);
    const auto sample = [&](int x, float* pixel) {
        if (x < 0 || x >= count) {
            pixel[0] = pixel[1] = 0;
            return;
        }
        pixel[0] = row[4 * x + channel];
        pixel[1] = row[4 * x + 3];
    };
    for (int x = 0; x < count; ++x) {
        // Position x - shift lies between source pixels x - whole - 1 and x - whole.
        float near[2], far[2];
        sample(x - whole, near);
        sample(x - whole - 1, far);
        float* p = out + 4 * x;
        p[0] = p[1] = p[2] = 0;
        p[channel] = near[0] + (far[0] - near[0]) * fraction;
        p[3] = near[1] + (far[1] - near[1]) * fraction;
    }
}

void screenOnto(float* background, const float* layer, int count, float opacity)
{
    for (int i = 0; i < count * 4; ++i) {
        const float f = layer[i] * opacity;
        background[i] = f + background[i] - f * background[i];
    }
}

} // namespace

CreativeImage imageByApplyingNightChromeCurve(const CreativeImage& image, double intensity)
{
    return imageByApplyingCurve(image, kNightChromeCurve, intensity);
}

CreativeImage imageByApplyingBlueEdgeDensity(const CreativeImage& image, double amount)
{
    return imageByApplyingEdgeShade(image, kBlueEdges, amount);
}

CreativeImage imageByApplyingNightChromeOptics(const CreativeImage& image, double texture,
                                               double motion, double mediaTime)
{
    const double sway = std::sin(mediaTime * 0.72) * 0.018 * motion;
    return imageByApplyingGlowLayers(image, kNightChromeGlows, texture, sway);
}

CreativeImage imageByApplyingFineScanlineWash(const CreativeImage& image, double texture)
{
    const double alpha = texture * 0.006;
    if (alpha == 0)
        return image;
    const double width = std::max(0.0022 * image.longerSide(), 1.0);
    return imageByCompositing(FilterLayer::stripes(image.point(0.5, 0.5),
                                                   layerColor({0.12, 0.42, 1.0}, alpha),
                                                   layerColor({0, 0, 0.06}, alpha), width, 0.24),
                              image, BlendMode::softLight);
}

CreativeImage imageByRedChannel(const CreativeImage& image)
{
    return image.applying([](FilterImage& band) { Filters::colorMatrix(band, channelOnly(0)); });
}

CreativeImage imageByBlueChannel(const CreativeImage& image)
{
    return image.applying([](FilterImage& band) { Filters::colorMatrix(band, channelOnly(2)); });
}

CreativeImage imageByApplyingChromaticOffset(double amount, const CreativeImage& image)
{
    const double offset = std::isnan(amount) ? 0 : std::clamp(amount, 0.0, kLargestOffset);
    if (offset == 0)
        return image;
    // Both fringes are copies of the input; the shift is horizontal, so each row is on its own.
    return image.applying([offset](FilterImage& band) {
        Filters::forEachRow(band, [offset](int, int count, float* pixels) {
            thread_local std::vector<float> input, fringe;
            input.assign(pixels, pixels + size_t(count) * 4);
            fringe.resize(size_t(count) * 4);
            shiftedChannel(input.data(), count, 0, offset, fringe.data());
            screenOnto(pixels, fringe.data(), count, kRedFringeOpacity);
            shiftedChannel(input.data(), count, 2, -offset, fringe.data());
            screenOnto(pixels, fringe.data(), count, kBlueFringeOpacity);
        });
    });
}

} // namespace CreativeEffectRenderer
