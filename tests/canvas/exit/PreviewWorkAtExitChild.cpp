#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <memory>

#include "canvas/PreviewRenderRunner.h"

namespace {

// What the decodes did, as the end of main sees it.
std::atomic<int> g_started = 0;
std::atomic<int> g_running = 0;

// A decode of `milliseconds`; `began` is released once it runs.
auto decode(int milliseconds, QSemaphore* began = nullptr)
{
    return [milliseconds, began] {
        ++g_started;
        ++g_running;
        if (began)
            began->release();
        QThread::msleep(milliseconds);
        --g_running;
        return milliseconds;
    };
}

} // namespace

// Quits with decodes under way in two stores' schedulers: one whose store is gone while a
// finished decode's queued result still holds the scheduler, with a slow decode running and more
// queued behind it; and one whose store is still open. With "after-application" the application
// object goes first, so that it drops the queued result and keeps the scheduler. Once the
// preview work is finished, nothing may run or start. Exit code 0 when so, else the number of
// the check that failed.
int main(int argc, char** argv)
{
    const bool afterApplication = argc > 1 && qstrcmp(argv[1], "after-application") == 0;
    auto application = std::make_unique<QCoreApplication>(argc, argv);

    QSemaphore slowBegan;
    auto closed = std::make_unique<PreviewRenderRunner>(nullptr);
    closed->run(decode(0), [](int) {});
    closed->run(decode(600, &slowBegan), [](int) {});
    for (int i = 0; i < 3; ++i)
        closed->run(decode(50), [](int) {});
    // The first decode has posted its result by the time the second runs.
    if (!slowBegan.tryAcquire(1, 30000))
        return 10;
    closed.reset();

    QSemaphore openBegan;
    const auto open = std::make_unique<PreviewRenderRunner>(nullptr);
    open->run(decode(600, &openBegan), [](int) {});
    for (int i = 0; i < 3; ++i)
        open->run(decode(50), [](int) {});
    if (!openBegan.tryAcquire(1, 30000))
        return 11;

    if (afterApplication)
        application.reset();
    finishPreviewWorkBeforeExit();
    if (g_running != 0) {
        std::fprintf(stderr, "%d decodes still run after the preview work was finished\n",
                     g_running.load());
        return 1;
    }
    if (g_started != 3) {
        std::fprintf(stderr, "%d decodes started, not the 3 under way\n", g_started.load());
        return 2;
    }
    // Work handed over from now on is refused at once, not left to run past main.
    auto sentinel = std::make_shared<int>(0);
    open->run([sentinel] { return *sentinel; }, [](int) {});
    if (sentinel.use_count() != 1)
        return 3;
    return 0;
}
