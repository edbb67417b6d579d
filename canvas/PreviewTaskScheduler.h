#pragma once

#include <QObject>
#include <QThreadPool>

#include <chrono>
#include <functional>
#include <memory>

// How the preview stores hand work between threads: background work, results posted back to
// the main thread, and delayed main-thread calls for coalesced notices. Tests drive a manual
// scheduler with its own clock; the application uses QtPreviewTaskScheduler.
class PreviewTaskScheduler
{
public:
    virtual ~PreviewTaskScheduler() = default;

    virtual void runInBackground(std::function<void()> work) = 0;
    // Callable from any thread; the work runs later on the main thread.
    virtual void runOnMainThread(std::function<void()> work) = 0;
    // Main thread only.
    virtual void runOnMainThreadAfter(std::chrono::milliseconds delay,
                                      std::function<void()> work) = 0;
};

// Holds a scheduler that cannot end where it was let go, without ending it, until the process
// ends; any thread. finishPreviewWorkBeforeExit() still ends its work.
void keepPreviewSchedulerUntilExit(std::shared_ptr<PreviewTaskScheduler> scheduler);

// Ends the work of every QtPreviewTaskScheduler for good, kept ones and those finishing their
// last job included: drops what is queued, waits for what runs, and refuses work from then on.
// Every main has it done before its application object goes (PreviewWorkExitGuard), so no
// decode runs beside the application's teardown or the static destructors.
void finishPreviewWorkBeforeExit();

// Made right after the application object, it ends before it on every way out of main and then
// finishes the preview work.
class PreviewWorkExitGuard
{
public:
    PreviewWorkExitGuard() = default;
    PreviewWorkExitGuard(const PreviewWorkExitGuard&) = delete;
    PreviewWorkExitGuard& operator=(const PreviewWorkExitGuard&) = delete;
    ~PreviewWorkExitGuard() { finishPreviewWorkBeforeExit(); }
};

// A private thread pool (one thread for a serial queue) and a context object on the main
// thread; queued calls to it are dropped once the scheduler is gone. Destruction drops work not
// yet started and lets the running one finish off the main thread, so closing a view never
// waits for a render.
class QtPreviewTaskScheduler final : public PreviewTaskScheduler
{
public:
    explicit QtPreviewTaskScheduler(int maximumThreadCount = 1);
    ~QtPreviewTaskScheduler() override;

    void runInBackground(std::function<void()> work) override;
    void runOnMainThread(std::function<void()> work) override;
    void runOnMainThreadAfter(std::chrono::milliseconds delay, std::function<void()> work) override;
    // Drops work not yet started and waits for the running one: for a scheduler that lives
    // until the process ends, whose work must not outlive the application object.
    void finishRunningWork();

private:
    // Shared with the job that waits for it once the scheduler is gone, and seen by
    // finishPreviewWorkBeforeExit() until the last of them lets it go.
    std::shared_ptr<QThreadPool> m_pool;
    std::unique_ptr<QObject> m_mainContext;
};
