#pragma once

#include <QImage>
#include <QString>

#include "model/CostAwareCache.h"
#include "model/ImageLook.h"
#include "rendering/FilterImage.h"
#include "rendering/FilterLayer.h"

// The numbers a look works with once its colour preset is blended in at its intensity.
struct EffectiveImageLook
{
    double intensity = 0;
    double brightness = 1; // factor B, at least 0.05
    double contrast = 1;   // factor C, at least 0.05
    double saturation = 1; // factor S, at least 0
    double sepia = 0;
    double grayscale = 0;
    double temperature = 0;
    double fade = 0;
    double vignette = 0;
    double grainAmount = 0;

    bool operator==(const EffectiveImageLook&) const = default;
};

// Finished looked images by key (source identity and every value of the look); the cost of an
// entry is its pixel count.
class RenderedLookCache
{
public:
    explicit RenderedLookCache(qint64 maximumCost);
    // The process-wide cache of 96,000,000 pixels.
    static RenderedLookCache& shared();

    CostAwareCache<QString, QImage> storage;
};

// Turns the photo-look settings of a document into pixels. Pure functions, safe on any thread.
namespace ImageLookRenderer {

EffectiveImageLook effectiveLook(const ImageLook& look, bool appliesGrain);

// Applies the look's colour preset at its intensity, the user's tone, saturation, temperature,
// fade and vignette, then (with appliesGrain) its classic grain, then its blur. A neutral look
// returns `image` itself. Results are cached in RenderedLookCache::shared(), except those of a
// step that could not run (kept unchanged, so a later call tries again). An image handed over
// alone (moved in, nothing else holding it) is coloured in place.
QImage imageApplyingLook(const ImageLook& look, QImage image, const QString& grainSeedKey,
                         bool appliesGrain);
// The same look over `image` resampled to drawnSize first, when that is smaller on both sides:
// the look and its grain then run on the pixels shown, the grain's scale following that size
// and the blur's radius scaled with the picture. Cached under the source's identity and the
// drawn size, so the same picture drawn at two sizes keeps both.
QImage imageApplyingLookAtSize(const ImageLook& look, const QImage& image, QSize drawnSize,
                               const QString& grainSeedKey, bool appliesGrain);
// Whether the look changes any pixel (with appliesGrain, its grain counts).
bool lookChangesPixels(const ImageLook& look, bool appliesGrain);
// The cache key: 24 components joined with "|", the first being the image's cacheKey(), a
// serial number never reused in the process (never a memory address).
QString imageLookCacheKey(const ImageLook& look, const QImage& image, const QString& grainSeedKey,
                          bool appliesGrain);
// Composites a constant colour (unpremultiplied sRGB components and alpha) over the buffer
// with the blend mode.
void compositeColor(double red, double green, double blue, double alpha, FilterImage& image,
                    BlendMode mode);
// Sharpens the luminance of a finished panel by the project's amount (0...1, more counts as 1);
// returns `image` itself for an amount of 0 or below or when no buffer can be made.
QImage imageByApplyingProjectSharpening(double amount, const QImage& image);

} // namespace ImageLookRenderer
