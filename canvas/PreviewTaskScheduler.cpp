#include "canvas/PreviewTaskScheduler.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QTimer>

#include <utility>
#include <vector>

namespace {

// Waits for the last job of schedulers that are gone, apart from the shared pool: those jobs
// scale and draw images, which Qt splits into tasks on the shared pool, so shared threads
// waiting for them could wait for themselves once every one of them waits (seen on two cores).
QThreadPool& teardownPool()
{
    static QThreadPool pool;
    static const bool waitsForItsJobs = [] {
        // As the application waits for its shared pool: no job outlives the application.
        qAddPostRoutine([] { teardownPool().waitForDone(); });
        return true;
    }();
    Q_UNUSED(waitsForItsJobs);
    return pool;
}

// The private pool of every scheduler, for the end of the process; never freed, since a
// scheduler may still start or end during the static destructors.
struct PoolRegistry
{
    QMutex mutex;
    std::vector<std::weak_ptr<QThreadPool>> pools;
    bool closed = false; // from the end of main on, no work starts
};

PoolRegistry& poolRegistry()
{
    static auto* registry = new PoolRegistry;
    return *registry;
}

} // namespace

void keepPreviewSchedulerUntilExit(std::shared_ptr<PreviewTaskScheduler> scheduler)
{
    // Never freed, so nothing ends them after the application has gone; their pools stay in
    // the registry, where the end of main finishes their work.
    static QMutex mutex;
    static auto* kept = new std::vector<std::shared_ptr<PreviewTaskScheduler>>;
    const QMutexLocker locker(&mutex);
    kept->push_back(std::move(scheduler));
}

void finishPreviewWorkBeforeExit()
{
    std::vector<std::shared_ptr<QThreadPool>> pools;
    {
        PoolRegistry& registry = poolRegistry();
        const QMutexLocker locker(&registry.mutex);
        registry.closed = true;
        for (const std::weak_ptr<QThreadPool>& pool : registry.pools)
            if (std::shared_ptr<QThreadPool> held = pool.lock())
                pools.push_back(std::move(held));
    }
    // Every queue first, so that nothing starts anywhere while the running jobs are waited for.
    for (const std::shared_ptr<QThreadPool>& pool : pools)
        pool->clear();
    for (const std::shared_ptr<QThreadPool>& pool : pools)
        pool->waitForDone();
    teardownPool().waitForDone();
}

QtPreviewTaskScheduler::QtPreviewTaskScheduler(int maximumThreadCount)
    : m_pool(std::make_shared<QThreadPool>())
    , m_mainContext(std::make_unique<QObject>())
{
    m_pool->setMaxThreadCount(std::max(1, maximumThreadCount));
    if (QCoreApplication* application = QCoreApplication::instance())
        m_mainContext->moveToThread(application->thread());
    PoolRegistry& registry = poolRegistry();
    const QMutexLocker locker(&registry.mutex);
    std::erase_if(registry.pools,
                  [](const std::weak_ptr<QThreadPool>& pool) { return pool.expired(); });
    registry.pools.push_back(m_pool);
}

void QtPreviewTaskScheduler::finishRunningWork()
{
    m_pool->clear();
    m_pool->waitForDone();
}

QtPreviewTaskScheduler::~QtPreviewTaskScheduler()
{
    m_pool->clear();
    // Another pool waits for the running job; the private one goes with its last holder.
    teardownPool().start([pool = std::move(m_pool)] { pool->waitForDone(); });
}

void QtPreviewTaskScheduler::runInBackground(std::function<void()> work)
{
    PoolRegistry& registry = poolRegistry();
    // Started under the lock, so the end of main either sees the job or refuses it.
    const QMutexLocker locker(&registry.mutex);
    if (!registry.closed)
        m_pool->start(std::move(work));
}

void QtPreviewTaskScheduler::runOnMainThread(std::function<void()> work)
{
    QMetaObject::invokeMethod(m_mainContext.get(), std::move(work), Qt::QueuedConnection);
}

void QtPreviewTaskScheduler::runOnMainThreadAfter(std::chrono::milliseconds delay,
                                                  std::function<void()> work)
{
    QTimer::singleShot(delay, m_mainContext.get(), std::move(work));
}
