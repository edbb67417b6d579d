#pragma once

#include <QtGlobal>

#include <vector>

// The audio laid under a video: the decoded soundtrack restarts from its beginning until the
// video's length, and the fades are applied sample by sample. Pure: no file, no codec.
class SoundtrackLoop
{
public:
    // `interleavedStereo` holds left, right, left, right... at `sampleRate`; an empty one gives
    // silence. The fades are in seconds and clamped to the video's length each on its own.
    SoundtrackLoop(std::vector<float> interleavedStereo, qint64 totalFrames, int sampleRate,
                   double fadeIn, double fadeOut);

    qint64 totalFrames() const { return m_totalFrames; }
    // Writes the frames [at, at + count) that lie inside the video into two planes and returns
    // how many that was.
    int read(qint64 at, int count, float* left, float* right) const;

    // The gain of the fades at a time, both ramps clamped to the audible length on their own.
    static double fadeGain(double time, double audibleLength, double fadeIn, double fadeOut);

private:
    std::vector<float> m_samples;
    qint64 m_loopFrames;
    qint64 m_totalFrames;
    int m_sampleRate;
    double m_length;
    double m_fadeIn;
    double m_fadeOut;
};
