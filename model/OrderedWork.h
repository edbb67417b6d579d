#pragma once

#include <QtGlobal>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

#include "model/Expected.h"

// Runs jobs on a few threads of its own and gives their outcomes back in the order the jobs were
// submitted. At most `bound` jobs are submitted and not yet taken, so a slow taker holds the
// workers back instead of letting results pile up. After the first failure (a failed outcome or
// an exception) or a cancel, no queued job starts. Submitting and taking belong to one thread.
template <class Result, class Error> class OrderedWork
{
public:
    using Outcome = Expected<Result, Error>;
    using Job = std::function<Outcome()>;

    OrderedWork(int threads, int bound)
        : m_bound(size_t(std::max(bound, 1)))
    {
        const int count = std::max(threads, 1);
        m_workers.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            m_workers.emplace_back([this] { serve(); });
    }
    // Jobs not started are dropped; those running finish first.
    ~OrderedWork()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
            skipQueued();
        }
        m_changed.notify_all();
        for (std::thread& worker : m_workers)
            worker.join();
    }
    OrderedWork(const OrderedWork&) = delete;
    OrderedWork& operator=(const OrderedWork&) = delete;

    qsizetype outstanding() const { return qsizetype(m_outstanding.size()); }
    // Take before submitting again.
    bool full() const { return m_outstanding.size() >= m_bound; }

    // Never runs once the work has failed or was cancelled; its outcome is then skipped.
    void submit(Job job)
    {
        auto slot = std::make_shared<Slot>();
        slot->job = std::move(job);
        m_outstanding.push_back(slot);
        {
            std::lock_guard lock(m_mutex);
            if (m_halted)
                slot->state = State::skipped;
            else
                m_queue.push_back(std::move(slot));
        }
        m_changed.notify_one();
    }

    // Whether take() would return at once.
    bool ready() const
    {
        if (m_outstanding.empty())
            return false;
        std::lock_guard lock(m_mutex);
        return finished(*m_outstanding.front());
    }

    // The oldest outstanding job's outcome, once it is there; nullopt when the job was skipped
    // (or none is outstanding). An exception of the job is thrown again here.
    std::optional<Outcome> take()
    {
        if (m_outstanding.empty())
            return std::nullopt;
        const std::shared_ptr<Slot> slot = std::move(m_outstanding.front());
        m_outstanding.pop_front();
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return finished(*slot); });
        if (slot->exception)
            std::rethrow_exception(slot->exception);
        return std::move(slot->outcome);
    }

    // No queued job starts any more; those running finish.
    void cancel()
    {
        {
            std::lock_guard lock(m_mutex);
            m_halted = true;
            skipQueued();
        }
        m_changed.notify_all();
    }

private:
    enum class State { queued, running, done, skipped };
    struct Slot
    {
        Job job;
        State state = State::queued;
        std::optional<Outcome> outcome;
        std::exception_ptr exception;
    };

    static bool finished(const Slot& slot)
    {
        return slot.state == State::done || slot.state == State::skipped;
    }

    void skipQueued()
    {
        for (const std::shared_ptr<Slot>& slot : m_queue) {
            slot->state = State::skipped;
            slot->job = nullptr;
        }
        m_queue.clear();
    }

    void serve()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            const std::shared_ptr<Slot> slot = std::move(m_queue.front());
            m_queue.pop_front();
            slot->state = State::running;
            Job job = std::exchange(slot->job, nullptr);
            lock.unlock();
            std::optional<Outcome> outcome;
            std::exception_ptr exception;
            try {
                outcome.emplace(job());
            } catch (...) {
                exception = std::current_exception();
            }
            job = nullptr; // lets go of what the job held before the taker sees it done
            lock.lock();
            if (exception || !*outcome) {
                m_halted = true;
                skipQueued();
            }
            slot->outcome = std::move(outcome);
            slot->exception = exception;
            slot->state = State::done;
            m_changed.notify_all();
        }
    }

    const size_t m_bound;
    std::deque<std::shared_ptr<Slot>> m_outstanding; // in order; the submitting thread's

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::shared_ptr<Slot>> m_queue;
    bool m_halted = false;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};

// Runs job(i) for every i below `count` on up to `threads` threads and hands each result to
// consume(i, result) (consume(i) for void) on this thread, in order, with at most `bound` jobs
// ahead of the consumer. Stops at the first failure in order, which it returns, or when consume
// returns false; no later job starts then.
template <class Result, class Error, class MakeOutcome, class Consume>
Expected<void, Error> runOrdered(qsizetype count, int threads, int bound, const MakeOutcome& job,
                                 const Consume& consume)
{
    if (count <= 0)
        return {};
    OrderedWork<Result, Error> work(int(std::min<qsizetype>(std::max(threads, 1), count)), bound);
    qsizetype next = 0; // the index of the next result to consume
    // False when the run is over: a failure (left in `failure`) or the consumer stopped.
    std::optional<Error> failure;
    const auto consumeOldest = [&]() -> bool {
        std::optional<Expected<Result, Error>> outcome = work.take();
        if (!outcome)
            return false; // skipped: only after a failure or a stop, handled before
        if (!*outcome) {
            failure = outcome->error();
            return false;
        }
        const qsizetype index = next++;
        bool goOn = false;
        if constexpr (std::is_void_v<Result>)
            goOn = consume(index);
        else
            goOn = consume(index, std::move(*outcome).value());
        if (!goOn)
            work.cancel();
        return goOn;
    };
    for (qsizetype index = 0; index < count; ++index) {
        while (work.full())
            if (!consumeOldest())
                return failure ? Expected<void, Error>(Unexpected(*failure))
                               : Expected<void, Error>();
        work.submit([&job, index] { return job(index); });
    }
    while (work.outstanding() > 0)
        if (!consumeOldest())
            return failure ? Expected<void, Error>(Unexpected(*failure)) : Expected<void, Error>();
    return {};
}
