#include "rendering/SlideRendererServices.h"

namespace SlideRendererServices {

// pending: project sharpening of the filter library.
QImage applyingProjectSharpening(double, const QImage& image)
{
    return image;
}

// pending: image look application of the filter library.
QImage applyingLook(const ImageLook&, const QImage& image, const QString&, bool)
{
    return image;
}

// pending: the creative effect pipeline.
QImage applyingCreativeEffect(const std::optional<CreativeEffect>&, const QImage& image,
                              const QString&, double)
{
    return image;
}

// pending: analog film grain of the filter library.
QImage applyingPanelGrain(const ImageLook&, const QImage& image, const QString&)
{
    return image;
}

} // namespace SlideRendererServices
