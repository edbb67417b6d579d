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

namespace {

struct ChildEnd
{
    bool ended = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QByteArray errors;
};

// Runs a child with a home and XDG folders of its own, killed if it hangs.
ChildEnd runChild(const QString& program, const QStringList& arguments = {})
{
    const QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    for (const char* name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        environment.insert(name, home.path());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(program, arguments);
    ChildEnd end;
    if (!child.waitForStarted(30000))
        return end;
    end.ended = child.waitForFinished(60000);
    if (!end.ended) {
        child.kill();
        child.waitForFinished(30000);
    }
    end.status = child.exitStatus();
    end.code = child.exitCode();
    end.errors = child.readAllStandardError();
    return end;
}

} // namespace

// Quitting while a render's queued call holds the last reference to its scheduler: the
// application deletes that call under its event lock, and the process must still end.
TEST(PreviewRenderRunner, TheApplicationEndsWhileARenderStillHoldsItsScheduler)
{
    for (int round = 0; round < 3; ++round) {
        const ChildEnd end = runChild(QStringLiteral(SCHEDULER_EXIT_CHILD));
        ASSERT_TRUE(end.ended) << "the child hung on its way out";
        EXPECT_EQ(end.status, QProcess::NormalExit);
        EXPECT_EQ(end.code, 0);
    }
}

// Quitting with a slow decode running and more queued, in a scheduler whose store is gone and
// in one whose store is open: by the end of main the running decodes have finished, the queued
// ones never start and nothing new does, whether the application object is still there or
// already gone (and kept the first scheduler).
TEST(PreviewRenderRunner, NoDecodeRunsPastTheEndOfMain)
{
    for (const QStringList& arguments : {QStringList(), QStringList{"after-application"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ChildEnd end = runChild(QStringLiteral(PREVIEW_WORK_EXIT_CHILD), arguments);
        ASSERT_TRUE(end.ended) << "the child hung on its way out";
        EXPECT_EQ(end.status, QProcess::NormalExit);
        EXPECT_EQ(end.code, 0) << end.errors.toStdString();
    }
}
