/*
 * Runs jobs on worker threads and checks that their results reach the consumer in the order of
 * submission. Most tests go through runOrdered, which takes the number of jobs, the number of
 * threads, the bound on jobs ahead of the consumer, the job and the consumer. A job gives a value
 * or a Failure, and the consumer returns whether to go on. The cancel test drives OrderedWork
 * directly through submit, cancel and take.
 */
#include "model/OrderedWork.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct Failure
{
    int index = 0;
};

TEST(OrderedWork, KeepsSubmissionOrderWhenJobsFinishOutOfOrder)
{
    std::vector<int> results;
    const auto run = runOrdered<int, Failure>(
        8, 4, 8,
        [](qsizetype i) -> Expected<int, Failure> {
            // Earlier jobs sleep longer, 16 ms for job 0 and 2 ms for job 7, so later ones tend to
            // finish first and their results have to wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(2 * (8 - i)));
            return int(i) * 10;
        },
        [&](qsizetype i, int value) {
            EXPECT_EQ(i, qsizetype(results.size()));
            results.push_back(value);
            return true;
        });
    ASSERT_TRUE(run);
    EXPECT_EQ(results, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70}));
}

TEST(OrderedWork, NeverRunsMoreThanTheBoundAheadOfASlowConsumer)
{
    constexpr int kBound = 3;
    std::atomic<int> started{0};
    int consumed = 0;
    const auto run = runOrdered<void, Failure>(
        24, 4, kBound,
        [&](qsizetype) -> Expected<void, Failure> {
            ++started;
            return {};
        },
        [&](qsizetype i) {
            std::this_thread::sleep_for(2ms); // workers would race ahead without the bound
            // When result i is handed over, the i before it are done with, and at most kBound jobs
            // from i on may have started. For i = 0 that is 3, for i = 5 it is 8.
            EXPECT_LE(started.load(), int(i) + kBound);
            ++consumed;
            return true;
        });
    ASSERT_TRUE(run);
    EXPECT_EQ(consumed, 24);
    EXPECT_EQ(started.load(), 24);
}

// With a bound of 6, jobs 4 and 5 may already be queued when job 3 fails, and neither may start. A
// thrown exception must stop the run just as a returned failure does, but it reaches the caller as
// an exception.
TEST(OrderedWork, NoQueuedJobStartsAfterTheFirstFailure)
{
    for (const bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "exception" : "failed outcome");
        std::vector<int> started; // one thread: no lock needed, and runs are in order
        std::vector<qsizetype> consumed;
        const auto run = [&] {
            return runOrdered<int, Failure>(
                20, 1, 6,
                [&](qsizetype i) -> Expected<int, Failure> {
                    started.push_back(int(i));
                    if (i == 3 && throws)
                        throw std::runtime_error("broken");
                    if (i == 3)
                        return Unexpected(Failure{3});
                    return int(i);
                },
                [&](qsizetype i, int) {
                    consumed.push_back(i);
                    return true;
                });
        };
        if (throws) {
            EXPECT_THROW(run(), std::runtime_error);
        } else {
            const auto result = run();
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error().index, 3);
        }
        // The failing job itself has started but its result is not consumed, so the two lists
        // differ by the 3.
        EXPECT_EQ(started, (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(consumed, (std::vector<qsizetype>{0, 1, 2}));
    }
}

TEST(OrderedWork, EarliestFailureInOrderComesBack)
{
    // The later job fails first; the earlier one, already running, fails after it.
    const auto result = runOrdered<int, Failure>(
        2, 2, 2,
        [](qsizetype i) -> Expected<int, Failure> {
            if (i == 0)
                std::this_thread::sleep_for(20ms);
            return Unexpected(Failure{int(i)});
        },
        [](qsizetype, int) { return true; });
    // Job 1 fails at once and job 0 only after 20 ms, yet the error must be that of job 0: order
    // of submission decides, not time.
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().index, 0);
}

TEST(OrderedWork, CancelDropsQueuedJobsAndLetsTheRunningOneFinish)
{
    // The gate holds the first job in its running state until the test opens it. These objects are
    // declared before the work, so they are destroyed after it and outlive the jobs that refer to
    // them.
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    std::atomic<int> started{0};
    OrderedWork<int, Failure> work(1, 4);
    work.submit([&]() -> Expected<int, Failure> {
        ++started;
        gate.wait();
        return 7;
    });
    for (int i = 0; i < 3; ++i)
        work.submit([&]() -> Expected<int, Failure> {
            ++started;
            return 0;
        });
    // The running job counts towards the bound too: one running and three queued make 4.
    EXPECT_TRUE(work.full());
    // The first job must be running before the cancel, or it could be dropped along with the
    // queued ones.
    while (started.load() == 0)
        std::this_thread::yield();
    // Cancelling comes before the release, otherwise the worker could finish the first job and
    // start the next. It must not wait for the running job, which is still held by the gate.
    work.cancel();
    release.set_value();
    const auto first = work.take();
    // Two layers are checked: the optional is empty for a dropped job, and the outcome inside it
    // tells success from failure.
    ASSERT_TRUE(first && *first);
    EXPECT_EQ(first->value(), 7);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(work.take().has_value());
    EXPECT_EQ(started.load(), 1);
    EXPECT_EQ(work.outstanding(), 0);
}

TEST(OrderedWork, ConsumerStopEndsTheRunWithoutError)
{
    std::vector<qsizetype> consumed;
    const auto run = runOrdered<int, Failure>(
        50, 2, 4, [](qsizetype i) -> Expected<int, Failure> { return int(i); },
        [&](qsizetype i, int) {
            consumed.push_back(i);
            // Returning false for i = 2 ends the run after that result has been consumed, so 2 is
            // still in the list.
            return i < 2;
        });
    EXPECT_TRUE(run);
    EXPECT_EQ(consumed, (std::vector<qsizetype>{0, 1, 2}));
}

TEST(OrderedWork, ZeroJobsRunNothing)
{
    bool called = false;
    const auto run = runOrdered<int, Failure>(
        0, 4, 4,
        [&](qsizetype) -> Expected<int, Failure> {
            called = true;
            return 0;
        },
        [&](qsizetype, int) {
            called = true;
            return true;
        });
    EXPECT_TRUE(run);
    EXPECT_FALSE(called);
}

} // namespace
