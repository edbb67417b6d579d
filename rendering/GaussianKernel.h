#pragma once

#include <vector>

// Below this sigma the blurs convolve with the exact kernel; wider ones take three box passes,
// which are cheaper there and close enough.
constexpr double kExactGaussianKernelBelow = 2.0;

// The normalised taps of a Gaussian of this sigma out to three sigmas on each side.
std::vector<float> gaussianKernel(double sigma);
