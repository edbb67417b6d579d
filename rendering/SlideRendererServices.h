#pragma once

#include <QImage>
#include <QString>

#include <optional>

#include "model/ImageLook.h"

// The calls the slide renderer makes into the looks and effects, gathered in one place.
namespace SlideRendererServices {

QImage applyingProjectSharpening(double amount, const QImage& image);
QImage applyingLook(const ImageLook& look, const QImage& image, const QString& grainSeedKey,
                    bool appliesGrain);
QImage applyingCreativeEffect(const std::optional<CreativeEffect>& effect, const QImage& image,
                              const QString& seedKey, double mediaTime);
// The plain-look grain of a finished panel.
QImage applyingPanelGrain(const ImageLook& look, const QImage& image, const QString& seedKey);

} // namespace SlideRendererServices
