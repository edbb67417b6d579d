#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

#include "model/ImageLook.h"
#include "rendering/AnalogFilmGrain.h"
#include "rendering/CreativeEffectCatalog.h"
#include "rendering/CreativeImage.h"

// The five strengths of one creative-look render, all 0...1.
struct CreativeEffectPipelineControls
{
    double amount = 0;
    double intensity = 0; // always equal to amount
    double halation = 0;
    double texture = 0; // from the print control
    double motion = 0;

    static CreativeEffectPipelineControls make(const CreativeEffect& effect);

    bool operator==(const CreativeEffectPipelineControls&) const = default;
};

// Renders creative looks onto images. Pure functions of their arguments; any thread.
namespace CreativeEffectRenderer {

// The look's stages for a picture of `extent`, before the mix with the untouched source; the
// input picture itself when the effect, its id or its amount leaves nothing to do.
CreativeImage pipeline(const CreativeEffect& effect, QSize extent, double mediaTime);

// The look applied to `image`, or `image` itself when there is no effect, its id is not in the
// catalog, its amount is 0 or below, or the render fails. mediaTime (seconds) moves the looks
// that drift in video.
QImage imageByApplying(const std::optional<CreativeEffect>& effect, const QImage& image,
                       double mediaTime);

// What a finished panel goes through: the look, then its film grain seeded from
// seedKey + "-creative-" + the effect id.
// With a grain memory, its grain takes what it can of the last one's (AnalogFilmGrain).
QImage imageByApplyingCreativeEffect(const std::optional<CreativeEffect>& effect,
                                     const QImage& image, const QString& seedKey, double mediaTime,
                                     AnalogFilmGrain::GrainMemory* grainMemory = nullptr);

} // namespace CreativeEffectRenderer
