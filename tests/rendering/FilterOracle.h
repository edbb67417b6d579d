/*
 * Gives slow, direct reference results for blending and for the generated layers. The blend
 * functions take one premultiplied pixel of four floats, alpha last, and overwrite the background;
 * the version with a runtime mode only selects the matching template. The layer functions compute
 * the colour at one point by reducing its position to a fraction and passing that to mixed, apart
 * from the hard edges, which pick one of the two colours directly.
 */
#pragma once

#include <algorithm>
#include <cmath>

#include "rendering/Filters.h"

// Plain per-pixel forms of the compositing the filters do in row kernels: the references the
// kernels and the generated layers are checked against.
namespace FilterOracle {

// Foreground f composited over background b in place, both premultiplied.
template <BlendMode mode> inline void blend(const float* f, float* b)
{
    // Both alphas are read before anything is written, because b is also the output.
    const float fa = f[3];
    const float ba = b[3];
    // Alpha is written as ba + fa (1 - ba): an opaque background stays exactly opaque.
    if constexpr (mode == BlendMode::sourceOver) {
        for (int c = 0; c < 3; ++c)
            b[c] = f[c] + b[c] * (1 - fa);
        b[3] = ba + fa * (1 - ba);
    } else if constexpr (mode == BlendMode::sourceAtop) {
        // Alpha is left alone: fa * ba + ba * (1 - fa) is ba again.
        for (int c = 0; c < 3; ++c)
            b[c] = f[c] * ba + b[c] * (1 - fa);
    } else if constexpr (mode == BlendMode::multiply) {
        // The last two terms keep each picture where the other does not cover it; with both opaque
        // only f * b remains.
        for (int c = 0; c < 3; ++c)
            b[c] = f[c] * b[c] + f[c] * (1 - ba) + b[c] * (1 - fa);
        b[3] = ba + fa * (1 - ba);
    } else if constexpr (mode == BlendMode::screen) {
        for (int c = 0; c < 3; ++c)
            b[c] = f[c] + b[c] - f[c] * b[c];
        b[3] = ba + fa * (1 - ba);
    } else {
        // Soft light is defined on plain colours, so alpha is divided out first. Zero alpha gives
        // a factor of 0 instead of a division by zero.
        const float inverseFa = fa > 0 ? 1 / fa : 0.0f;
        const float inverseBa = ba == 1 ? 1.0f : (ba > 0 ? 1 / ba : 0.0f);
        for (int c = 0; c < 3; ++c) {
            const float cs = f[c] * inverseFa;
            const float cb = b[c] * inverseBa;
            float blended;
            if (cs <= 0.5f) {
                // At cs = 0.5 the second term vanishes and the background stays as it is, which is
                // also where the other branch begins.
                blended = cb - (1 - 2 * cs) * cb * (1 - cb);
            } else {
                // The two curves meet at cb = 0.25, where both the polynomial and the root give
                // 0.5.
                const float polynomial = ((16 * cb - 12) * cb + 4) * cb;
                // A slightly negative background would otherwise turn the root into NaN.
                const float root = std::sqrt(std::max(cb, 0.0f));
                blended = cb + (2 * cs - 1) * ((cb <= 0.25f ? polynomial : root) - cb);
            }
            b[c] = f[c] * (1 - ba) + b[c] * (1 - fa) + fa * ba * blended;
        }
        b[3] = ba + fa * (1 - ba);
    }
}

inline void blend(BlendMode mode, const float* f, float* b)
{
    switch (mode) {
    case BlendMode::sourceOver:
        blend<BlendMode::sourceOver>(f, b);
        return;
    case BlendMode::sourceAtop:
        blend<BlendMode::sourceAtop>(f, b);
        return;
    case BlendMode::multiply:
        blend<BlendMode::multiply>(f, b);
        return;
    case BlendMode::screen:
        blend<BlendMode::screen>(f, b);
        return;
    case BlendMode::softLight:
        blend<BlendMode::softLight>(f, b);
        return;
    }
}

// The layer kinds evaluated at one picture point, straight from their definitions.
inline LinearColor mixed(LinearColor c0, LinearColor c1, double t)
{
    // Clamped, so points beyond either end keep the end colour.
    const auto f = float(std::clamp(t, 0.0, 1.0));
    return {c0.r + (c1.r - c0.r) * f, c0.g + (c1.g - c0.g) * f, c0.b + (c1.b - c0.b) * f,
            c0.a + (c1.a - c0.a) * f};
}

inline LinearColor radialAt(QPointF p, QPointF centre, double radius0, double radius1,
                            LinearColor color0, LinearColor color1)
{
    const double d = std::hypot(p.x() - centre.x(), p.y() - centre.y());
    // Equal radii mean a hard edge and would divide by zero below; a point exactly on the edge
    // takes color1.
    if (radius1 == radius0)
        return d < radius0 ? color0 : color1;
    return mixed(color0, color1, (d - radius0) / (radius1 - radius0));
}

inline LinearColor linearAt(QPointF p, QPointF point0, QPointF point1, LinearColor color0,
                            LinearColor color1)
{
    const QPointF axis = point1 - point0;
    const double lengthSquared = QPointF::dotProduct(axis, axis);
    // If both points coincide there is no direction, and the whole plane takes color0.
    const double t = lengthSquared > 0 ? QPointF::dotProduct(p - point0, axis) / lengthSquared : 0;
    return mixed(color0, color1, t);
}

inline LinearColor stripesAt(QPointF p, QPointF centre, LinearColor color0, LinearColor color1,
                             double width, double sharpness, const QTransform& transform)
{
    // The point is mapped back into the untransformed pattern, where only x decides the stripe.
    const double u = (transform.inverted().map(p).x() - centre.x()) / width;
    const double phase = u - 2 * std::floor(u / 2); // 0...2: color0, then color1
    // Signed distance (in stripe widths) into the color1 stripe from its nearer edge.
    const double inside = phase < 0.5 ? -phase : std::min(phase - 1, 2 - phase);
    // Half the width of the soft edge, in stripe widths: sharpness 1 gives 0, a hard edge, and
    // sharpness 0 gives 0.5, a blend across the whole stripe.
    const double half = std::clamp((1 - sharpness) / 2, 0.0, 0.5);
    if (half == 0)
        return inside >= 0 ? color1 : color0;
    // With half = 0.5, the middle of a color1 stripe has inside = 0.5 and t = 1, its edge t = 0.5,
    // and the middle of a color0 stripe t = 0.
    const double t = std::clamp((inside + half) / (2 * half), 0.0, 1.0);
    return mixed(color0, color1, t * t * (3 - 2 * t));
}

} // namespace FilterOracle
