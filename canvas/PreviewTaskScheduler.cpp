#include "canvas/PreviewTaskScheduler.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <utility>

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
    // The shared pool waits for the running job and then frees the private one.
    QThreadPool::globalInstance()->start([pool] {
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
