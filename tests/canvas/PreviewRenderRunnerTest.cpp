#include "canvas/PreviewRenderRunner.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "ManualPreviewScheduler.h"

using namespace std::chrono_literals;

TEST(PreviewRenderRunner, DeliversOnTheMainThreadOnlyWhileItLives)
{
    const auto scheduler = std::make_shared<ManualPreviewScheduler>();
    std::vector<int> delivered;
    int rendered = 0;
    {
        const PreviewRenderRunner runner(scheduler);
        runner.run([&] { return ++rendered; }, [&](int value) { delivered.push_back(value); });
        runner.runAfter(10ms, [&] { delivered.push_back(-1); });
        scheduler->runAllBackground();
        EXPECT_EQ(rendered, 1);
        EXPECT_TRUE(delivered.empty()); // posted, not yet run on the main thread
        scheduler->deliverMain();
        scheduler->advance(10ms);
        EXPECT_EQ(delivered, (std::vector<int>{1, -1}));

        runner.run([&] { return ++rendered; }, [&](int value) { delivered.push_back(value); });
        runner.runAfter(10ms, [&] { delivered.push_back(-2); });
        scheduler->runAllBackground();
    }
    // The render that was under way finished, but nothing reaches the store that is gone.
    scheduler->deliverMain();
    scheduler->advance(10ms);
    EXPECT_EQ(rendered, 2);
    EXPECT_EQ(delivered, (std::vector<int>{1, -1}));
}
