#include "rendering/RenderOptions.h"

#include <algorithm>

double RenderedCarouselProgress::fractionCompleted() const
{
    if (totalFrames < 1)
        return 0;
    return std::clamp(double(completedFrames) / double(totalFrames), 0.0, 1.0);
}
