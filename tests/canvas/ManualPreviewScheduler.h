#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "canvas/PreviewTaskScheduler.h"

// Runs nothing until told: background work and main-thread posts queue up, delayed calls wait
// for the manual clock to pass their time.
class ManualPreviewScheduler final : public PreviewTaskScheduler
{
public:
    void runInBackground(std::function<void()> work) override
    {
        background.push_back(std::move(work));
    }
    void runOnMainThread(std::function<void()> work) override { main.push_back(std::move(work)); }
    void runOnMainThreadAfter(std::chrono::milliseconds delay, std::function<void()> work) override
    {
        delayed.push_back({now + delay, std::move(work)});
    }

    // Runs one background job (oldest first); false when none waits.
    bool runNextBackground()
    {
        if (background.empty())
            return false;
        auto work = std::move(background.front());
        background.pop_front();
        work();
        return true;
    }
    void runAllBackground()
    {
        while (runNextBackground()) {
        }
    }
    void deliverMain()
    {
        while (!main.empty()) {
            auto work = std::move(main.front());
            main.pop_front();
            work();
        }
    }
    // Background, then the results, then every delayed call due by now + step.
    void advance(std::chrono::milliseconds step)
    {
        now += step;
        std::vector<Delayed> due;
        for (auto it = delayed.begin(); it != delayed.end();) {
            if (it->at <= now) {
                due.push_back(std::move(*it));
                it = delayed.erase(it);
            } else {
                ++it;
            }
        }
        for (Delayed& call : due)
            call.work();
    }
    // Until nothing is left: work, results, then the delayed calls they scheduled.
    void settle()
    {
        while (!background.empty() || !main.empty() || !delayed.empty()) {
            runAllBackground();
            deliverMain();
            advance(std::chrono::milliseconds(1000));
        }
    }

    struct Delayed
    {
        std::chrono::milliseconds at;
        std::function<void()> work;
    };
    std::chrono::milliseconds now{0};
    std::deque<std::function<void()>> background;
    std::deque<std::function<void()>> main;
    std::vector<Delayed> delayed;
};
