#include "export/SoundtrackLoop.h"

#include <gtest/gtest.h>
#include <vector>

TEST(SoundtrackLoop, FadeGainClampsEachRampToTheAudibleLength)
{
    struct Case
    {
        double time, fadeIn, fadeOut, expected;
    };
    const Case cases[] = {
        {0, 2, 3, 0},     {1, 2, 3, 0.5}, {5, 2, 3, 1},    {8.5, 2, 3, 0.5},
        {10, 2, 3, 0},    {5, 0, 0, 1},   {5, 12, 0, 0.5}, {5, 12, 6, 0.5 * (5.0 / 6.0)},
        {0.5, -1, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_NEAR(SoundtrackLoop::fadeGain(c.time, 10, c.fadeIn, c.fadeOut), c.expected, 1e-9);
    }
}

TEST(SoundtrackLoop, RestartsUntilTheVideoEndsWithTheFadesOnEverySample)
{
    // Three frames of audio at 4 frames a second under a 10-frame (2.5 s) video, 1 s fades.
    const SoundtrackLoop loop({1, -1, 2, -2, 3, -3}, 10, 4, 1, 1);
    std::vector<float> left(12, 99), right(12, 99);
    // Read in pieces that do not line up with the loop, past the end.
    int read = loop.read(0, 4, left.data(), right.data());
    read += loop.read(4, 8, left.data() + 4, right.data() + 4);
    ASSERT_EQ(read, 10);
    const float gain[] = {0, 0.25f, 0.5f, 0.75f, 1, 1, 1, 0.75f, 0.5f, 0.25f};
    const float source[] = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(left[size_t(i)], source[i] * gain[i]);
        EXPECT_FLOAT_EQ(right[size_t(i)], -source[i] * gain[i]);
    }
    EXPECT_EQ(left[10], 99); // nothing beyond the video is written
    EXPECT_EQ(loop.read(10, 4, left.data(), right.data()), 0);
    EXPECT_EQ(loop.read(-1, 4, left.data(), right.data()), 0);

    // No decoded audio gives silence rather than a division by zero.
    const SoundtrackLoop silent({}, 3, 4, 0, 0);
    EXPECT_EQ(silent.read(0, 3, left.data(), right.data()), 3);
    EXPECT_EQ(left[0], 0);
    EXPECT_EQ(right[2], 0);
}
