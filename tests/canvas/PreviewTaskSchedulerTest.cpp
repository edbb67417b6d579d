#include "canvas/PreviewTaskScheduler.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>
#include <memory>

namespace {

// Large enough that Qt scales it in several tasks on the shared pool.
QImage scaledDown()
{
    QImage image(1600, 1600, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::darkCyan);
    return image.scaled(800, 800, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

// Schedulers closed while their jobs still run, as many as the shared pool has threads: the
// jobs' image work still gets the shared pool's threads, and so does the main thread's.
TEST(QtPreviewTaskScheduler, ClosedSchedulersLeaveTheSharedPoolFree)
{
    QThreadPool* shared = QThreadPool::globalInstance();
    const int sharedThreads = shared->maxThreadCount();
    shared->setMaxThreadCount(2);

    QSemaphore go;
    QSemaphore done;
    {
        std::unique_ptr<QtPreviewTaskScheduler> schedulers[2];
        for (auto& scheduler : schedulers) {
            scheduler = std::make_unique<QtPreviewTaskScheduler>();
            scheduler->runInBackground([&go, &done] {
                go.acquire();
                (void)scaledDown();
                done.release();
            });
        }
    }
    // Whatever waits for the closed schedulers' jobs has started by now.
    QDeadlineTimer settle(200);
    while (shared->activeThreadCount() < 2 && !settle.hasExpired())
        QThread::msleep(5);

    go.release(2);
    ASSERT_TRUE(done.tryAcquire(2, 20'000)) << "the jobs wait for the shared pool";
    EXPECT_FALSE(scaledDown().isNull());
    shared->setMaxThreadCount(sharedThreads);
}
