#include "canvas/PreviewRenderRunner.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <atomic>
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

namespace {

// Runs work on a thread of its own pool and holds the posting of a result until the test lets
// it go; remembers the thread it ended on.
class HeldScheduler final : public PreviewTaskScheduler
{
public:
    HeldScheduler(QThreadPool& pool, std::atomic<QThread*>& endedOn)
        : m_pool(pool)
        , m_endedOn(endedOn)
    {}
    ~HeldScheduler() override { m_endedOn = QThread::currentThread(); }

    void runInBackground(std::function<void()> work) override { m_pool.start(std::move(work)); }
    void runOnMainThread(std::function<void()> work) override
    {
        posting.release();
        letGo.acquire();
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work),
                                  Qt::QueuedConnection);
    }
    void runOnMainThreadAfter(std::chrono::milliseconds, std::function<void()>) override {}

    QSemaphore posting;
    QSemaphore letGo;

private:
    QThreadPool& m_pool;
    std::atomic<QThread*>& m_endedOn;
};

} // namespace

// The store and its runner go while the render's thread holds the scheduler to post the result:
// the scheduler still ends on the main thread, where its objects live.
TEST(PreviewRenderRunner, ASchedulerLastHeldByARenderEndsOnTheMainThread)
{
    QThreadPool pool;
    std::atomic<QThread*> endedOn = nullptr;
    auto scheduler = std::make_shared<HeldScheduler>(pool, endedOn);
    HeldScheduler& held = *scheduler;
    bool delivered = false;
    auto runner = std::make_unique<PreviewRenderRunner>(std::move(scheduler));
    runner->run([] { return 1; }, [&](int) { delivered = true; });
    ASSERT_TRUE(held.posting.tryAcquire(1, 30000));
    runner.reset();
    held.letGo.release();
    ASSERT_TRUE(pool.waitForDone(30000));
    for (QDeadlineTimer deadline(30000); !endedOn && !deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(endedOn.load(), QCoreApplication::instance()->thread());
    EXPECT_FALSE(delivered);
}

// Quitting while a render's queued call holds the last reference to its scheduler: the
// application deletes that call under its event lock, and the process must still end.
TEST(PreviewRenderRunner, TheApplicationEndsWhileARenderStillHoldsItsScheduler)
{
    const QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    for (const char* name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        environment.insert(name, home.path());
    for (int round = 0; round < 3; ++round) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QStringLiteral(SCHEDULER_EXIT_CHILD), {});
        ASSERT_TRUE(child.waitForStarted(30000));
        const bool ended = child.waitForFinished(60000);
        if (!ended) {
            child.kill();
            child.waitForFinished(30000);
        }
        ASSERT_TRUE(ended) << "the child hung on its way out";
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0);
    }
}
