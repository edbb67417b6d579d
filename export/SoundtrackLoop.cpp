#include "export/SoundtrackLoop.h"

#include <algorithm>
#include <cmath>

SoundtrackLoop::SoundtrackLoop(std::vector<float> interleavedStereo, qint64 totalFrames,
                               int sampleRate, double fadeIn, double fadeOut)
    : m_samples(std::move(interleavedStereo))
    , m_loopFrames(qint64(m_samples.size() / 2))
    , m_totalFrames(std::max<qint64>(totalFrames, 0))
    , m_sampleRate(std::max(sampleRate, 1))
    , m_length(double(m_totalFrames) / double(m_sampleRate))
    , m_fadeIn(fadeIn)
    , m_fadeOut(fadeOut)
{}

int SoundtrackLoop::read(qint64 at, int count, float* left, float* right) const
{
    if (at < 0 || count <= 0 || at >= m_totalFrames)
        return 0;
    const int n = int(std::min<qint64>(count, m_totalFrames - at));
    for (int i = 0; i < n; ++i) {
        const qint64 frame = at + i;
        if (m_loopFrames == 0) {
            left[i] = right[i] = 0;
            continue;
        }
        const auto from = size_t(frame % m_loopFrames) * 2;
        const auto gain =
            float(fadeGain(double(frame) / double(m_sampleRate), m_length, m_fadeIn, m_fadeOut));
        left[i] = m_samples[from] * gain;
        right[i] = m_samples[from + 1] * gain;
    }
    return n;
}

double SoundtrackLoop::fadeGain(double time, double audibleLength, double fadeIn, double fadeOut)
{
    if (!(audibleLength > 0))
        return 1;
    const double in = std::clamp(std::isfinite(fadeIn) ? fadeIn : 0.0, 0.0, audibleLength);
    const double out = std::clamp(std::isfinite(fadeOut) ? fadeOut : 0.0, 0.0, audibleLength);
    double gain = 1;
    if (in > 0 && time < in)
        gain *= std::clamp(time / in, 0.0, 1.0);
    const double outStart = std::max(audibleLength - out, 0.0);
    if (out > 0 && time > outStart)
        gain *= std::clamp((audibleLength - time) / out, 0.0, 1.0);
    return gain;
}
