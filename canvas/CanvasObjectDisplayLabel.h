#pragma once

#include <QString>

#include <optional>

#include "model/Asset.h"
#include "model/IconOverlay.h"
#include "model/MediaOverlay.h"
#include "model/ShapeOverlay.h"

// One-line titles of canvas objects in the inspectors' pickers: the user's own name, else a
// title from the content, else a numbered fallback. The index is the position counted from 1.
namespace CanvasObjectDisplayLabel {

constexpr qsizetype kContentTitleLength = 28; // characters as the user perceives them

// Line feeds become spaces, then white space is trimmed at both ends.
QString normalized(const QString& candidate);

QString title(const std::optional<QString>& customName, const QString& fallbackValue,
              const QString& fallback);
QString shapeOverlay(const ShapeOverlay& shape, qsizetype fallbackIndex);
QString mediaOverlay(const MediaOverlay& overlay, const Asset* asset, qsizetype fallbackIndex);
QString iconOverlay(const IconOverlay& icon, const QString& iconTitle, qsizetype fallbackIndex);

} // namespace CanvasObjectDisplayLabel
