#include <QCoreApplication>
#include <QMetaObject>
#include <QSemaphore>
#include <QThreadPool>

#include <memory>

#include "canvas/PreviewRenderRunner.h"

namespace {

// Like the application's scheduler, posts to a context object of its own on the main thread;
// holds the posting of a result until let go, so the runner can go meanwhile.
class HeldScheduler final : public PreviewTaskScheduler
{
public:
    explicit HeldScheduler(QThreadPool& pool)
        : m_pool(pool)
        , m_context(std::make_unique<QObject>())
    {}

    void runInBackground(std::function<void()> work) override { m_pool.start(std::move(work)); }
    void runOnMainThread(std::function<void()> work) override
    {
        posting.release();
        letGo.acquire();
        post(std::move(work));
    }
    void runOnMainThreadAfter(std::chrono::milliseconds, std::function<void()>) override {}

    void post(std::function<void()> work)
    {
        QMetaObject::invokeMethod(m_context.get(), std::move(work), Qt::QueuedConnection);
    }

    QSemaphore posting;
    QSemaphore letGo;

private:
    QThreadPool& m_pool;
    std::unique_ptr<QObject> m_context;
};

} // namespace

// Ends the application while a finished render's queued call holds the last reference to its
// scheduler, with more work queued behind it for the scheduler's own context: the state a
// window leaves when the user quits during a render. Must return, not hang.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QThreadPool pool;
    auto scheduler = std::make_shared<HeldScheduler>(pool);
    HeldScheduler* const held = scheduler.get();
    auto runner = std::make_unique<PreviewRenderRunner>(std::move(scheduler));
    runner->run([] { return 1; }, [](int) {});
    if (!held->posting.tryAcquire(1, 30000))
        return 2;
    runner.reset();
    held->letGo.release();
    if (!pool.waitForDone(30000))
        return 3;
    held->post([] {});
    return 0;
}
