#include "rendering/SlideRendererServices.h"

#include "rendering/AnalogFilmGrain.h"
#include "rendering/ImageLookRenderer.h"

namespace SlideRendererServices {

QImage applyingProjectSharpening(double amount, const QImage& image)
{
    return ImageLookRenderer::imageByApplyingProjectSharpening(amount, image);
}

QImage applyingLook(const ImageLook& look, const QImage& image, const QString& grainSeedKey,
                    bool appliesGrain)
{
    return ImageLookRenderer::imageApplyingLook(look, image, grainSeedKey, appliesGrain);
}

// pending: the creative effect pipeline.
QImage applyingCreativeEffect(const std::optional<CreativeEffect>&, const QImage& image,
                              const QString&, double)
{
    return image;
}

QImage applyingPanelGrain(const ImageLook& look, const QImage& image, const QString& seedKey)
{
    return AnalogFilmGrain::imageByApplyingAnalogFilmGrain(look.grainAmount, look.grainSize,
                                                           look.grainRoughness, image, seedKey,
                                                           AnalogGrainStyle::classic);
}

} // namespace SlideRendererServices
