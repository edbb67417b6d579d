#include "model/ThreadBudget.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <thread>

namespace {

TEST(ThreadBudget, CountsTheCoresOfTheAffinityNotOfTheMachine)
{
    cpu_set_t own;
    CPU_ZERO(&own);
    ASSERT_EQ(::sched_getaffinity(0, sizeof(own), &own), 0);
    EXPECT_EQ(ThreadBudget::usableCores(), CPU_COUNT(&own));

    int first = 0;
    while (!CPU_ISSET(first, &own))
        ++first;
    int seen = 0;
    // A thread of its own, pinned to one core, so the rest of the process keeps its cores.
    std::thread pinned([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        if (::pthread_setaffinity_np(::pthread_self(), sizeof(one), &one) == 0)
            seen = ThreadBudget::usableCores();
    });
    pinned.join();
    EXPECT_EQ(seen, 1);
}

TEST(ThreadBudget, EveryUseGetsAtLeastOneThreadAndTheComposerTheRootOfTheCores)
{
    struct Case
    {
        ThreadUse use;
        int cores;
        int expected;
    };
    const Case cases[] = {
        {ThreadUse::imageExport, 2, 3},         {ThreadUse::carouselRendering, 0, 2},
        {ThreadUse::carouselRendering, 4, 8},   {ThreadUse::videoFrameComposing, 1, 1},
        {ThreadUse::videoFrameComposing, 3, 1}, {ThreadUse::videoFrameComposing, 4, 2},
        {ThreadUse::videoFrameComposing, 8, 2}, {ThreadUse::videoFrameComposing, 64, 4},
        {ThreadUse::componentThumbnails, 8, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.use));
        SCOPED_TRACE(c.cores);
        EXPECT_EQ(ThreadBudget::threads(c.use, c.cores), c.expected);
    }
}

} // namespace
