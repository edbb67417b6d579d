#include "rendering/ImageLookRenderer.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/TextUtilities.h"
#include "rendering/AnalogFilmGrain.h"
#include "rendering/Filters.h"
#include "rendering/ImageFilterCatalog.h"
#include "rendering/RenderingLogging.h"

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

// The colour stages of a look, in their fixed order, on one band of the picture. Each stage is a
// tight loop of its own over the band (which stays in cache): that vectorises better than one
// loop doing every stage per pixel.
void applyColorStages(const EffectiveImageLook& e, QSize extent, FilterImage& band)
{
    const double gain = e.brightness * e.contrast;
    const double bias = (1 - e.contrast) * 128.0 / 255.0;
    if (gain != 1 || bias != 0) {
        ColorMatrix tone;
        tone.red = {float(gain), 0, 0, 0};
        tone.green = {0, float(gain), 0, 0};
        tone.blue = {0, 0, float(gain), 0};
        tone.bias = {float(bias), float(bias), float(bias), 0};
        Filters::colorMatrix(band, tone);
    }
    const double saturation = std::max(e.saturation * (1 - e.grayscale), 0.0);
    if (saturation != 1)
        Filters::colorControls(band, float(saturation), 0, 1);
    if (e.sepia > 0)
        Filters::sepia(band, float(e.sepia));
    if (e.temperature > 0)
        ImageLookRenderer::compositeColor(1.0, 154 / 255.0, 78 / 255.0,
                                          std::min(e.temperature / 360, 0.22), band,
                                          BlendMode::softLight);
    else if (e.temperature < 0)
        ImageLookRenderer::compositeColor(70 / 255.0, 130 / 255.0, 1.0,
                                          std::min(-e.temperature / 420, 0.18), band,
                                          BlendMode::multiply);
    if (e.fade > 0)
        ImageLookRenderer::compositeColor(246 / 255.0, 239 / 255.0, 225 / 255.0,
                                          e.fade / 100 * 0.28, band, BlendMode::sourceOver);
    if (e.vignette > 0)
        Filters::vignette(band, float(std::min(e.vignette, 100.0) / 100 * 1.85),
                          float(std::max(extent.width(), extent.height()) * 0.68));
}

QImage blurred(const QImage& image, double radius, bool& failed)
{
    FilterImage pixels = FilterImage::fromImage(image, precisionFor(image));
    if (pixels.isNull()) {
        qCInfo(lcRendering) << "Look blur skipped, no memory for" << image.size();
        failed = true;
        return image;
    }
    Filters::gaussianBlur(pixels, float(radius));
    QImage result = pixels.toImage();
    if (result.isNull()) {
        qCInfo(lcRendering) << "Look blur skipped, no memory for" << image.size();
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
    // The seed only shapes grain: without grain, every seed gives the same pixels and shares
    // one entry.
    const bool grains = effectiveLook(look, appliesGrain).grainAmount > 0;
    QStringList parts;
    parts.reserve(24);
    parts << QStringLiteral("image-%1").arg(image.cacheKey())
          << QStringLiteral("%1x%2").arg(image.width()).arg(image.height())
          << (grains ? grainSeedKey : QString())
          << (grains ? QStringLiteral("grain") : QStringLiteral("no-grain")) << look.filterPreset;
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

void compositeColor(double red, double green, double blue, double alpha, FilterImage& image,
                    BlendMode mode)
{
    Filters::composite(
        image, FilterLayer::constant(Filters::colorFromSRGB(red, green, blue, alpha)), mode);
}

namespace {

// The look's pixels over `image`, which is handed over when nothing else holds it; `degraded`
// when a step could not run for want of memory.
QImage lookedPixels(const ImageLook& look, const EffectiveImageLook& e, bool colorNeutral,
                    QImage image, const QString& grainSeedKey, bool& degraded, bool& handedOver)
{
    // Held alone, the source is gone once coloured: no later call can ask for this key.
    handedOver = Filters::canApplyPointwiseInPlace(image);
    QImage current = std::move(image);
    // A neutral colour chain would hand back the same pixels: skip the pass.
    if (!colorNeutral) {
        const QSize extent = current.size();
        const auto chain = [&](FilterImage& band) { applyColorStages(e, extent, band); };
        if (handedOver) {
            // A band that could not be had stays uncoloured; the result is then not kept.
            if (!Filters::applyPointwiseInPlace(current, chain, FilterPrecision::float32)) {
                qCInfo(lcRendering) << "Look colour stages incomplete, no memory for" << extent;
                degraded = true;
            }
        } else if (QImage colored =
                       Filters::applyPointwise(current, chain, FilterPrecision::float32);
                   colored.isNull()) {
            qCInfo(lcRendering) << "Look colour stages skipped, no memory for" << extent;
            degraded = true;
        } else
            current = std::move(colored);
    }
    // The colour stages' output, or an image handed over, belongs to this call alone, so the
    // grain goes over it in place; an image the caller still holds is grained into a copy.
    if (e.grainAmount > 0 &&
        !AnalogFilmGrain::applyAnalogFilmGrain(e.grainAmount, look.grainSize, look.grainRoughness,
                                               current, grainSeedKey, AnalogGrainStyle::classic)) {
        qCInfo(lcRendering) << "Look grain skipped, no memory for" << current.size();
        degraded = true;
    }
    if (look.blurRadius > 0)
        current = blurred(current, look.blurRadius, degraded);
    return current;
}

bool colorIsNeutral(const EffectiveImageLook& e)
{
    return e.brightness == 1 && e.contrast == 1 && e.saturation == 1 && e.sepia == 0 &&
           e.grayscale == 0 && e.temperature == 0 && e.fade == 0 && e.vignette == 0;
}

} // namespace

bool lookChangesPixels(const ImageLook& look, bool appliesGrain)
{
    const EffectiveImageLook e = effectiveLook(look, appliesGrain);
    return !colorIsNeutral(e) || look.blurRadius > 0 || e.grainAmount > 0;
}

QImage imageApplyingLook(const ImageLook& look, QImage image, const QString& grainSeedKey,
                         bool appliesGrain)
{
    const EffectiveImageLook e = effectiveLook(look, appliesGrain);
    const bool colorNeutral = colorIsNeutral(e);
    if ((colorNeutral && !(look.blurRadius > 0) && e.grainAmount == 0) || image.isNull())
        return image;

    RenderedLookCache& cache = RenderedLookCache::shared();
    const QString key = imageLookCacheKey(look, image, grainSeedKey, appliesGrain);
    if (std::optional<QImage> cached = cache.storage.value(key))
        return *cached;

    bool degraded = false;
    bool handedOver = false;
    QImage current =
        lookedPixels(look, e, colorNeutral, std::move(image), grainSeedKey, degraded, handedOver);
    if (!degraded && !handedOver)
        cache.storage.store(current, key, qint64(current.width()) * current.height());
    return current;
}

QImage imageApplyingLookAtSize(const ImageLook& look, const QImage& image, QSize drawnSize,
                               const QString& grainSeedKey, bool appliesGrain)
{
    if (image.isNull() || drawnSize.width() < 1 || drawnSize.height() < 1 ||
        drawnSize.width() >= image.width() || drawnSize.height() >= image.height())
        return imageApplyingLook(look, image, grainSeedKey, appliesGrain);
    const EffectiveImageLook e = effectiveLook(look, appliesGrain);
    const bool colorNeutral = colorIsNeutral(e);
    if (colorNeutral && !(look.blurRadius > 0) && e.grainAmount == 0)
        return image;

    RenderedLookCache& cache = RenderedLookCache::shared();
    const QString key =
        imageLookCacheKey(look, image, grainSeedKey, appliesGrain) +
        QStringLiteral("|drawn-%1x%2").arg(drawnSize.width()).arg(drawnSize.height());
    if (std::optional<QImage> cached = cache.storage.value(key))
        return *cached;

    QImage scaled = image.scaled(drawnSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (scaled.isNull()) {
        qCInfo(lcRendering) << "Look at drawn size skipped, no memory for" << drawnSize;
        return imageApplyingLook(look, image, grainSeedKey, appliesGrain);
    }
    // The blur reaches as far across the picture as it would over the whole photo.
    ImageLook drawnLook = look;
    drawnLook.blurRadius = look.blurRadius * double(drawnSize.width()) / double(image.width());
    bool degraded = false;
    bool handedOver = false;
    QImage current = lookedPixels(drawnLook, e, colorNeutral, std::move(scaled), grainSeedKey,
                                  degraded, handedOver);
    if (!degraded)
        cache.storage.store(current, key, qint64(current.width()) * current.height());
    return current;
}

QImage imageByApplyingProjectSharpening(double amount, const QImage& image)
{
    if (!(amount > 0) || image.isNull())
        return image;
    const QImage result = Filters::sharpenedLuminance(image, float(std::min(amount, 1.0) * 0.85));
    if (result.isNull())
        qCInfo(lcRendering) << "Sharpening skipped, no memory for" << image.size();
    return result.isNull() ? image : result;
}

} // namespace ImageLookRenderer
