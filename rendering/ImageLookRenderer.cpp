#include "rendering/ImageLookRenderer.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

#include "model/TextUtilities.h"
#include "rendering/AnalogFilmGrain.h"
#include "rendering/FilterPixels.h"
#include "rendering/Filters.h"
#include "rendering/ImageFilterCatalog.h"

namespace {

constexpr qint64 kSharedLookCacheCost = 96'000'000;
// Above this many pixels a whole-picture buffer keeps half-float samples (8 bytes a pixel).
constexpr qint64 kFullPrecisionPixelLimit = 16'000'000;

double clampTo(double v, double lo, double hi)
{
    if (v <= lo)
        return lo;
    if (v > hi)
        return hi;
    return v;
}

FilterPrecision precisionFor(const QImage& image)
{
    return qint64(image.width()) * image.height() > kFullPrecisionPixelLimit
               ? FilterPrecision::float16
               : FilterPrecision::float32;
}

// The colour stages of a look, in their fixed order: tone matrix, saturation, sepia,
// temperature, fade, vignette. Built once per picture and applied pixel by pixel, all stages
// at once, to each band.
class LookColorStages
{
public:
    LookColorStages(const EffectiveImageLook& e, QSize extent)
    {
        const double gain = e.brightness * e.contrast;
        const double bias = (1 - e.contrast) * 128.0 / 255.0;
        m_tone = gain != 1 || bias != 0;
        m_matrix.red = {float(gain), 0, 0, 0};
        m_matrix.green = {0, float(gain), 0, 0};
        m_matrix.blue = {0, 0, float(gain), 0};
        m_matrix.bias = {float(bias), float(bias), float(bias), 0};
        m_saturation = float(std::max(e.saturation * (1 - e.grayscale), 0.0));
        m_saturates = m_saturation != 1;
        m_sepia = float(e.sepia);
        if (e.temperature > 0) {
            m_temperature = BlendMode::softLight;
            m_temperatureColor = Filters::colorFromSRGB(1.0, 154 / 255.0, 78 / 255.0,
                                                        std::min(e.temperature / 360, 0.22));
        } else if (e.temperature < 0) {
            m_temperature = BlendMode::multiply;
            m_temperatureColor = Filters::colorFromSRGB(70 / 255.0, 130 / 255.0, 1.0,
                                                        std::min(-e.temperature / 420, 0.18));
        }
        m_fades = e.fade > 0;
        m_fadeColor =
            Filters::colorFromSRGB(246 / 255.0, 239 / 255.0, 225 / 255.0, e.fade / 100 * 0.28);
        if (e.vignette > 0)
            m_vignette.emplace(float(std::min(e.vignette, 100.0) / 100 * 1.85),
                               float(std::max(extent.width(), extent.height()) * 0.68), extent);
    }

    void apply(FilterImage& band) const
    {
        const QPoint origin = band.origin();
        Filters::forEachRow(band, [&](int y, int count, float* pixels) {
            for (int i = 0; i < count; ++i)
                applyToPixel(pixels + 4 * i, origin.x() + i, origin.y() + y);
        });
    }

private:
    void applyToPixel(float* p, int x, int y) const
    {
        if (m_tone || m_saturates || m_sepia > 0)
            FilterPixels::unpremultiplied(p, [&](float* c, float& a) {
                if (m_tone)
                    FilterPixels::colorMatrix(m_matrix, c, a);
                if (m_saturates)
                    FilterPixels::colorControls(m_saturation, 0, 1, c);
                if (m_sepia > 0)
                    FilterPixels::sepia(m_sepia, c);
            });
        if (m_temperature) {
            const float layer[4] = {m_temperatureColor.r, m_temperatureColor.g,
                                    m_temperatureColor.b, m_temperatureColor.a};
            FilterPixels::blend(*m_temperature, layer, p);
        }
        if (m_fades) {
            const float layer[4] = {m_fadeColor.r, m_fadeColor.g, m_fadeColor.b, m_fadeColor.a};
            FilterPixels::blend<BlendMode::sourceOver>(layer, p);
        }
        if (m_vignette) {
            const float factor = m_vignette->factor(x, y);
            p[0] *= factor;
            p[1] *= factor;
            p[2] *= factor;
        }
    }

    bool m_tone = false;
    ColorMatrix m_matrix;
    bool m_saturates = false;
    float m_saturation = 1;
    float m_sepia = 0;
    std::optional<BlendMode> m_temperature;
    LinearColor m_temperatureColor;
    bool m_fades = false;
    LinearColor m_fadeColor;
    std::optional<FilterPixels::VignetteProfile> m_vignette;
};

QImage blurred(const QImage& image, double radius, bool& failed)
{
    FilterImage pixels = FilterImage::fromImage(image, precisionFor(image));
    if (pixels.isNull()) {
        failed = true;
        return image;
    }
    Filters::gaussianBlur(pixels, float(radius));
    QImage result = pixels.toImage();
    if (result.isNull()) {
        failed = true;
        return image;
    }
    return result;
}

} // namespace

RenderedLookCache::RenderedLookCache(qint64 maximumCost)
    : storage(maximumCost)
{}

RenderedLookCache& RenderedLookCache::shared()
{
    static RenderedLookCache cache(kSharedLookCacheCost);
    return cache;
}

namespace ImageLookRenderer {

EffectiveImageLook effectiveLook(const ImageLook& look, bool appliesGrain)
{
    const ImageFilterDefinition p = ImageFilterCatalog::definition(look.filterPreset);
    EffectiveImageLook e;
    const double k = clampTo(look.filterIntensity / 100, 0, 1);
    e.intensity = k;
    e.brightness =
        std::max(1 + (p.brightness - 1) * k + clampTo(look.brightness / 180, -1, 1), 0.05);
    e.contrast = std::max(1 + (p.contrast - 1) * k + (look.contrast - 1), 0.05);
    e.saturation = std::max(1 + (p.saturation - 1) * k + (look.saturation - 1), 0.0);
    e.sepia = clampTo(p.sepia * k, 0, 1);
    e.grayscale = clampTo(p.grayscale * k, 0, 1);
    e.temperature = clampTo(p.temperature * k + look.temperature, -100, 100);
    e.fade = clampTo(p.fade * k + look.fade, 0, 100);
    e.vignette = clampTo(p.vignette * k + look.vignette, 0, 100);
    e.grainAmount = appliesGrain ? clampTo(look.grainAmount, 0, 100) : 0;
    return e;
}

QString imageLookCacheKey(const ImageLook& look, const QImage& image, const QString& grainSeedKey,
                          bool appliesGrain)
{
    const CreativeEffect effect = look.creativeEffect.value_or(CreativeEffect{});
    QStringList parts;
    parts.reserve(24);
    parts << QStringLiteral("image-%1").arg(image.cacheKey())
          << QStringLiteral("%1x%2").arg(image.width()).arg(image.height()) << grainSeedKey
          << (appliesGrain ? QStringLiteral("grain") : QStringLiteral("no-grain"))
          << look.filterPreset;
    for (double value : {look.filterIntensity, look.brightness, look.contrast, look.saturation,
                         look.temperature, look.fade, look.vignette, look.grainAmount,
                         look.grainSize, look.grainRoughness, look.blurRadius})
        parts << defaultNumberText(value);
    parts << (look.creativeEffect ? effect.id : QString());
    for (double value : {effect.amount, effect.exposure, effect.contrast, effect.grain,
                         effect.halation, effect.print, effect.motion})
        parts << defaultNumberText(value);
    return parts.join(QLatin1Char('|'));
}

bool compositeColor(double red, double green, double blue, double alpha, FilterImage& image,
                    QStringView blendFilterName)
{
    const std::optional<BlendMode> mode = Filters::blendModeNamed(blendFilterName);
    if (!mode)
        return false;
    Filters::composite(
        image, FilterLayer::constant(Filters::colorFromSRGB(red, green, blue, alpha)), *mode);
    return true;
}

QImage imageApplyingLook(const ImageLook& look, const QImage& image, const QString& grainSeedKey,
                         bool appliesGrain)
{
    const EffectiveImageLook e = effectiveLook(look, appliesGrain);
    const bool colorNeutral = e.brightness == 1 && e.contrast == 1 && e.saturation == 1 &&
                              e.sepia == 0 && e.grayscale == 0 && e.temperature == 0 &&
                              e.fade == 0 && e.vignette == 0;
    const bool blurs = look.blurRadius > 0;
    if ((colorNeutral && !blurs && e.grainAmount == 0) || image.isNull())
        return image;

    RenderedLookCache& cache = RenderedLookCache::shared();
    const QString key = imageLookCacheKey(look, image, grainSeedKey, appliesGrain);
    if (std::optional<QImage> cached = cache.storage.value(key))
        return *cached;

    bool degraded = false;
    QImage current = image;
    // A neutral colour chain would hand back the same pixels: skip the pass.
    if (!colorNeutral) {
        const LookColorStages stages(e, image.size());
        QImage colored = Filters::applyPointwise(
            image, [&](FilterImage& band) { stages.apply(band); }, FilterPrecision::float32);
        if (colored.isNull())
            degraded = true;
        else
            current = colored;
    }
    if (e.grainAmount > 0) {
        const QImage grained = AnalogFilmGrain::imageByApplyingAnalogFilmGrain(
            e.grainAmount, look.grainSize, look.grainRoughness, current, grainSeedKey,
            AnalogGrainStyle::classic);
        // A grain that ran always makes a new image; getting the input back means it could not.
        if (grained.cacheKey() == current.cacheKey())
            degraded = true;
        current = grained;
    }
    if (blurs)
        current = blurred(current, look.blurRadius, degraded);

    if (!degraded)
        cache.storage.store(current, key, qint64(current.width()) * current.height());
    return current;
}

QImage imageByApplyingProjectSharpening(double amount, const QImage& image)
{
    if (!(amount > 0) || image.isNull())
        return image;
    FilterImage pixels = FilterImage::fromImage(image, precisionFor(image));
    if (pixels.isNull())
        return image;
    Filters::sharpenLuminance(pixels, float(std::min(amount, 1.0) * 0.85));
    QImage result = pixels.toImage();
    return result.isNull() ? image : result;
}

} // namespace ImageLookRenderer
