/*
 * Passes frames to a single worker thread through a bounded queue. One mutex guards the queue and
 * the flags, and one condition variable announces changes in both directions: append waits for
 * room, run for work, and finish for an empty queue and an idle worker. The worker calls the
 * writer without holding the lock; finish touches the writer only after joining the worker.
 */
#include "export/BackgroundFrameEncoder.h"

#include <algorithm>

#include "export/ExportLogging.h"

BackgroundFrameEncoder::BackgroundFrameEncoder(std::unique_ptr<Mp4VideoWriter> writer, int depth)
    : m_writer(std::move(writer))
    , m_depth(std::max(depth, 1))
{
    // Started in the body, when every member is initialised, because run uses them at once.
    m_worker = std::thread([this] { run(); });
}

BackgroundFrameEncoder::~BackgroundFrameEncoder()
{
    stopWorker();
}

void BackgroundFrameEncoder::stopWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    // After finish the thread is already joined, so the destructor's call does nothing here.
    if (m_worker.joinable())
        m_worker.join();
}

void BackgroundFrameEncoder::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        const auto waiting = std::chrono::steady_clock::now();
        m_changed.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_started && !m_queue.empty())
            m_idleSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - waiting).count();
        m_started = true;
        // Stopping is tested before the queue, so frames still waiting are dropped; finish
        // therefore drains the queue first.
        if (m_stopping || m_failure)
            return; // finished (nothing left), abandoned, or after a failure
        Yuv420Frame frame = std::move(m_queue.front());
        m_queue.pop_front();
        // Tells finish that a frame already taken from the queue is still being written.
        m_busy = true;
        lock.unlock();
        m_changed.notify_all();
        auto appended = m_writer->append(frame);
        frame = Yuv420Frame();
        lock.lock();
        m_busy = false;
        if (!appended) {
            m_failure = appended.error();
            m_queue.clear();
        }
        m_changed.notify_all();
        if (m_failure)
            return;
    }
}

Expected<void, VideoExportError> BackgroundFrameEncoder::append(Yuv420Frame frame)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock,
                   [this] { return m_failure || m_stopping || int(m_queue.size()) < m_depth; });
    if (m_failure)
        return Unexpected(*m_failure);
    if (m_stopping)
        return Unexpected(VideoExportError{VideoExportError::Reason::renderFailed, {}});
    m_queue.push_back(std::move(frame));
    lock.unlock();
    m_changed.notify_all();
    return {};
}

Expected<void, VideoExportError> BackgroundFrameEncoder::finish()
{
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_failure || (m_queue.empty() && !m_busy); });
    }
    // Once the worker is joined, the failure, the idle time and the writer can be used without the
    // lock.
    stopWorker();
    if (m_failure)
        return Unexpected(*m_failure);
    qCDebug(lcExport) << "The encoder waited" << m_idleSeconds << "s for frames over"
                      << m_writer->framesWritten() << "frames";
    return m_writer->finish();
}

double BackgroundFrameEncoder::idleSeconds() const
{
    std::lock_guard lock(m_mutex);
    return m_idleSeconds;
}
