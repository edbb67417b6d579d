#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include <optional>

#include "model/CostAwareCache.h"
#include "model/IconOverlay.h"

// Finished, coloured, transparent images of icon overlays at a pixel size, kept in one
// process-wide cache: symbols through the symbol mapping, emoji through the emoji renderer,
// everything else from the vector catalogs. Failures are not cached, so the next call tries
// again.
namespace IconOverlayImageRenderer {

inline constexpr qint64 imageCacheMaximumCost = 64'000'000;

// Keyed by cacheKey; an entry costs its pixel count.
CostAwareCache<QString, QImage>& imageCache();

// Provider raw value, trimmed symbol name, upper-cased colour, width × 100 and height × 100
// (each rounded half away from zero), joined by "|".
QString cacheKey(const IconOverlay& icon, QSizeF size);

std::optional<QImage> renderedImage(const IconOverlay& icon, QSizeF size);

// The symbol (the question mark for an unknown name) tinted with the icon's colour, or the
// label colour when the colour does not read. Not cached by itself.
std::optional<QImage> renderedSystemSymbolImage(const IconOverlay& icon, QSizeF size);

} // namespace IconOverlayImageRenderer
