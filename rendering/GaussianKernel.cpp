#include "rendering/GaussianKernel.h"

#include <cmath>

std::vector<float> gaussianKernel(double sigma)
{
    const int radius = int(std::ceil(3 * sigma));
    std::vector<double> weights(size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        weights[size_t(i + radius)] = std::exp(-0.5 * i * i / (sigma * sigma));
        sum += weights[size_t(i + radius)];
    }
    std::vector<float> kernel(weights.size());
    for (size_t i = 0; i < weights.size(); ++i)
        kernel[i] = float(weights[i] / sum);
    return kernel;
}
