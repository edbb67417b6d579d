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

} // namespace

void keepPreviewSchedulerUntilExit(std::shared_ptr<PreviewTaskScheduler> scheduler)
{
    // Never freed, so nothing ends them after the application has gone.
    static QMutex mutex;
    static auto* kept = new std::vector<std::shared_ptr<PreviewTaskScheduler>>;
    const QMutexLocker locker(&mutex);
    kept->push_back(std::move(scheduler));
}

QtPreviewTaskScheduler::QtPreviewTaskScheduler(int maximumThreadCount)
    : m_pool(new QThreadPool)
    , m_mainContext(std::make_unique<QObject>())
{
    m_pool->setMaxThreadCount(std::max(1, maximumThreadCount));
    if (QCoreApplication* application = QCoreApplication::instance())
        m_mainContext->moveToThread(application->thread());
}

void QtPreviewTaskScheduler::finishRunningWork()
{
    m_pool->clear();
    m_pool->waitForDone();
}

QtPreviewTaskScheduler::~QtPreviewTaskScheduler()
{
    m_pool->clear();
    QThreadPool* pool = m_pool;
    // Another pool waits for the running job and then frees the private one.
    teardownPool().start([pool] {
        pool->waitForDone();
        delete pool;
    });
}

void QtPreviewTaskScheduler::runInBackground(std::function<void()> work)
{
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
