#pragma once

#include <QRectF>
#include <QSizeF>

#include "model/ProjectGuides.h"

struct Project;
struct Slide;

// The border rules every renderer and preview shares. Sizes are in canvas points.
namespace SlideBorderGeometry {

// The slide's own border when it has one, else the project's.
BorderSettings effectiveBorder(const Slide& slide, const Project& project);

// The canvas inset by the border width, the inset capped at half the shorter side minus one
// point so that some content always remains; a negative width insets nothing.
QRectF contentRect(const BorderSettings& border, QSizeF canvasSize);

// 0 without a border; otherwise the corner radius capped at half the content's shorter side.
double innerCornerRadius(const BorderSettings& border, QRectF contentRect);

// Width and radius scaled by the smaller of the two size ratios; unchanged unless all four
// dimensions are positive.
BorderSettings scaledBorder(const BorderSettings& border, QSizeF from, QSizeF to);

// The inset that contentRect applies to a canvas of that size.
double borderInset(double borderWidth, QSizeF canvasSize);

} // namespace SlideBorderGeometry
