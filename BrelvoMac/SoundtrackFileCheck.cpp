#include "BrelvoMac/SoundtrackFileCheck.h"

#include <QMutex>
#include <QThread>

#include <atomic>

#include "BrelvoMac/WorkspaceSlideCommands.h"

struct SoundtrackFileCheck::Shared
{
    std::atomic<bool> stop = false;
    std::atomic<int> permille = 0;
    QMutex mutex;
    std::optional<QString> problem;
};

SoundtrackFileCheck::SoundtrackFileCheck(const QString& path, QObject* parent)
    : QObject(parent)
    , m_path(path)
    , m_shared(std::make_shared<Shared>())
{
    m_thread = QThread::create([shared = m_shared, path] {
        std::optional<QString> problem =
            WorkspaceSlideCommands::soundtrackFileProblem(path, [&shared](double fraction) {
                shared->permille.store(int(fraction * 1000), std::memory_order_relaxed);
                return !shared->stop.load(std::memory_order_relaxed);
            });
        const QMutexLocker lock(&shared->mutex);
        shared->problem = std::move(problem);
    });
    m_thread->setParent(this);
    // Emitted on the worker thread; the connection queues it to this object's.
    connect(m_thread, &QThread::finished, this, &SoundtrackFileCheck::deliver);
    m_poll.setInterval(100);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        const int permille = m_shared->permille.load(std::memory_order_relaxed);
        if (permille != m_reported) {
            m_reported = permille;
            emit progressed(permille / 1000.0);
        }
    });
    m_poll.start();
    m_thread->start(QThread::LowPriority);
}

SoundtrackFileCheck::~SoundtrackFileCheck()
{
    m_shared->stop = true;
    m_thread->wait();
}

void SoundtrackFileCheck::cancel()
{
    m_shared->stop = true;
}

void SoundtrackFileCheck::deliver()
{
    m_poll.stop();
    std::optional<QString> problem;
    {
        const QMutexLocker lock(&m_shared->mutex);
        problem = m_shared->problem;
    }
    emit finished(problem, m_shared->stop.load());
}
