#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <chrono>
#include <memory>
#include <utility>

#include "canvas/PreviewTaskScheduler.h"

// The work a preview store hands to its scheduler: a render in the background whose result
// comes back to the main thread, and delayed calls on the main thread. Neither reaches the
// store once its runner is gone, or the scheduler with it, so a store may go while its render
// still runs. Main thread only, like the stores that own one.
class PreviewRenderRunner
{
public:
    // Without a scheduler, a QtPreviewTaskScheduler with one thread.
    explicit PreviewRenderRunner(std::shared_ptr<PreviewTaskScheduler> scheduler)
        : m_scheduler(scheduler ? std::move(scheduler)
                                : std::make_shared<QtPreviewTaskScheduler>(1))
    {}
    PreviewRenderRunner(const PreviewRenderRunner&) = delete;
    PreviewRenderRunner& operator=(const PreviewRenderRunner&) = delete;

    // `render` runs in the background and must hold nothing of the store; `deliver` takes its
    // result on the main thread.
    template <typename Render, typename Deliver> void run(Render render, Deliver deliver) const
    {
        std::weak_ptr<const bool> alive = m_alive;
        std::weak_ptr<PreviewTaskScheduler> weakScheduler = m_scheduler;
        m_scheduler->runInBackground([alive, weakScheduler, render, deliver] {
            auto result = render();
            if (auto scheduler = weakScheduler.lock()) {
                scheduler->runOnMainThread([alive, deliver, result = std::move(result)]() mutable {
                    if (alive.lock())
                        deliver(std::move(result));
                });
                releaseOnMainThread(std::move(scheduler));
            }
        });
    }

    template <typename Work> void runAfter(std::chrono::milliseconds delay, Work work) const
    {
        std::weak_ptr<const bool> alive = m_alive;
        m_scheduler->runOnMainThreadAfter(delay, [alive, work] {
            if (alive.lock())
                work();
        });
    }

private:
    // Carries a scheduler to the main thread and drops it there. An application that ends
    // with the call still queued deletes it under its event lock, where ending the scheduler
    // would wait for that same lock: the scheduler is then kept until the process ends.
    struct MainThreadRelease
    {
        explicit MainThreadRelease(std::shared_ptr<PreviewTaskScheduler> held)
            : scheduler(std::move(held))
        {}
        MainThreadRelease(MainThreadRelease&&) = default;
        MainThreadRelease(const MainThreadRelease&) = delete;
        MainThreadRelease& operator=(const MainThreadRelease&) = delete;
        MainThreadRelease& operator=(MainThreadRelease&&) = delete;
        ~MainThreadRelease()
        {
            if (scheduler)
                keepPreviewSchedulerUntilExit(std::move(scheduler));
        }
        void operator()() { scheduler.reset(); }

        std::shared_ptr<PreviewTaskScheduler> scheduler;
    };

    // The runner may have gone while this thread held the scheduler: the scheduler and its
    // main-thread objects then end on the main thread, not here.
    static void releaseOnMainThread(std::shared_ptr<PreviewTaskScheduler> scheduler)
    {
        QCoreApplication* application = QCoreApplication::instance();
        if (!application || application->thread() == QThread::currentThread())
            return;
        QMetaObject::invokeMethod(application, MainThreadRelease(std::move(scheduler)),
                                  Qt::QueuedConnection);
    }

    std::shared_ptr<PreviewTaskScheduler> m_scheduler;
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true); // gone with this
};
