#pragma once

// The four-lane helpers of the filters' hand-vectorised row kernels: one premultiplied pixel is
// one vector of four lanes (r, g, b, a).
#if defined(__SSE2__)
#include <emmintrin.h>

namespace PixelLanes {

inline __m128 lane(float value)
{
    return _mm_set1_ps(value);
}

inline __m128 alphaOf(__m128 pixel)
{
    return _mm_shuffle_ps(pixel, pixel, _MM_SHUFFLE(3, 3, 3, 3));
}

inline __m128 select(__m128 mask, __m128 whenTrue, __m128 whenFalse)
{
    return _mm_or_ps(_mm_and_ps(mask, whenTrue), _mm_andnot_ps(mask, whenFalse));
}

// f / a, or 0 where a is not above 0.
inline __m128 unpremultiplied(__m128 pixel, __m128 alpha)
{
    const __m128 positive = _mm_cmpgt_ps(alpha, _mm_setzero_ps());
    return _mm_and_ps(positive, _mm_div_ps(pixel, _mm_max_ps(alpha, lane(1e-30f))));
}

} // namespace PixelLanes

#endif
