#include "rendering/SlideBorderGeometry.h"

#include <algorithm>

#include "model/Project.h"
#include "model/Slide.h"

namespace SlideBorderGeometry {

BorderSettings effectiveBorder(const Slide& slide, const Project& project)
{
    return slide.border.value_or(project.border);
}

double borderInset(double borderWidth, QSizeF canvasSize)
{
    const double shorter = std::min(canvasSize.width(), canvasSize.height());
    return std::min(std::max(shorter * 0.5 - 1, 0.0), std::max(borderWidth, 0.0));
}

QRectF contentRect(const BorderSettings& border, QSizeF canvasSize)
{
    const double inset = borderInset(border.width, canvasSize);
    return QRectF(0, 0, canvasSize.width(), canvasSize.height())
        .adjusted(inset, inset, -inset, -inset);
}

double innerCornerRadius(const BorderSettings& border, QRectF contentRect)
{
    if (!(border.width > 0))
        return 0;
    const double half = std::max(std::min(contentRect.width(), contentRect.height()) * 0.5, 0.0);
    return std::min(half, std::max(border.cornerRadius, 0.0));
}

BorderSettings scaledBorder(const BorderSettings& border, QSizeF from, QSizeF to)
{
    if (!(from.width() > 0 && from.height() > 0 && to.width() > 0 && to.height() > 0))
        return border;
    const double factor = std::min(to.width() / from.width(), to.height() / from.height());
    BorderSettings scaled = border;
    scaled.width *= factor;
    scaled.cornerRadius *= factor;
    return scaled;
}

} // namespace SlideBorderGeometry
