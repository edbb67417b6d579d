#include "export/OrderedFrameComposer.h"

#include <algorithm>
#include <exception>

namespace {

VideoExportError pixelBufferFailure()
{
    return {VideoExportError::Reason::cannotCreatePixelBuffer, {}};
}

} // namespace

OrderedFrameComposer::OrderedFrameComposer(QSize size, int threads, int heldDownstream,
                                           Deliver deliver, bool limitedRange)
    : m_size(size)
    , m_threads(std::max(threads, 1))
    , m_maximumInFlight(size_t(m_threads) + 1)
    , m_maximumBuffers(m_maximumInFlight + size_t(std::max(heldDownstream, 0)))
    , m_deliver(std::move(deliver))
    , m_limitedRange(limitedRange)
{
    m_workers.reserve(size_t(m_threads));
    for (int i = 0; i < m_threads; ++i)
        m_workers.emplace_back([this] { run(); });
}

OrderedFrameComposer::~OrderedFrameComposer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_toDraw.clear();
    }
    m_changed.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

int OrderedFrameComposer::threadsFor(int cores)
{
    // A quarter of the cores: drawing and converting a frame costs a fraction of encoding it, so
    // two keep up with eight cores' worth of encoder, and every thread here holds a canvas and
    // two transition sides.
    return std::clamp((cores + 2) / 4, 1, 4);
}

void OrderedFrameComposer::run()
{
    QImage canvas; // this thread's, drawn on again for every frame
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || !m_toDraw.empty(); });
        if (m_stopping)
            return;
        const std::shared_ptr<Job> job = std::move(m_toDraw.front());
        m_toDraw.pop_front();
        lock.unlock();
        std::optional<VideoExportError> error;
        try {
            if (job->draw) {
                if (canvas.isNull())
                    canvas = QImage(m_size, QImage::Format_ARGB32_Premultiplied);
                canvas.fill(Qt::black);
                QPainter painter(&canvas);
                if (painter.isActive())
                    job->draw(painter);
                else
                    error = pixelBufferFailure();
            }
            if (!error &&
                !job->buffer->frame.assign(job->draw ? canvas : job->image, m_limitedRange))
                error = pixelBufferFailure();
        } catch (const std::exception&) {
            error = VideoExportError{VideoExportError::Reason::renderFailed, {}};
        }
        job->draw = nullptr; // lets go of what it drew from
        job->image = QImage();
        lock.lock();
        job->error = std::move(error);
        job->done = true;
        m_changed.notify_all();
    }
}

OrderedFrameComposer::Buffer* OrderedFrameComposer::freeBuffer()
{
    for (const std::unique_ptr<Buffer>& buffer : m_buffers)
        if (!buffer->drawing && (buffer->frame.isNull() || buffer->frame.isDetached()))
            return buffer.get();
    if (m_buffers.size() >= m_maximumBuffers) {
        // Every buffer not being drawn is still held downstream, which frees it when done.
        const auto held = std::find_if(m_buffers.begin(), m_buffers.end(),
                                       [](const auto& buffer) { return !buffer->drawing; });
        if (held != m_buffers.end())
            m_buffers.erase(held);
    }
    m_buffers.push_back(std::make_unique<Buffer>()); // its planes come with the first frame
    return m_buffers.back().get();
}

Expected<bool, VideoExportError> OrderedFrameComposer::handOnOldest(bool wait)
{
    if (m_inFlight.empty())
        return false;
    const std::shared_ptr<Job> job = m_inFlight.front();
    if (job->buffer) {
        std::unique_lock lock(m_mutex);
        if (!job->done && !wait)
            return false;
        m_changed.wait(lock, [&] { return job->done; });
        if (job->error) {
            m_failure = job->error;
            return Unexpected(*m_failure);
        }
        job->frame = job->buffer->frame;
        job->buffer->drawing = false;
    } else if (job->sameAs) {
        job->frame = job->sameAs->frame;
        job->sameAs.reset();
    }
    m_inFlight.pop_front();
    if (auto delivered = m_deliver(job->frame); !delivered) {
        m_failure = delivered.error();
        return Unexpected(*m_failure);
    }
    return true;
}

Expected<void, VideoExportError> OrderedFrameComposer::makeRoom()
{
    if (m_failure)
        return Unexpected(*m_failure);
    while (m_inFlight.size() >= m_maximumInFlight) {
        if (auto handed = handOnOldest(true); !handed)
            return Unexpected(handed.error());
    }
    return {};
}

Expected<void, VideoExportError> OrderedFrameComposer::enqueue(std::shared_ptr<Job> job)
{
    const bool drawn = bool(job->buffer);
    m_inFlight.push_back(job);
    if (drawn) {
        {
            std::lock_guard lock(m_mutex);
            m_toDraw.push_back(std::move(job));
        }
        m_changed.notify_all();
    }
    // Whatever is ready goes on at once, so the receiver never waits on a later frame.
    for (;;) {
        auto handed = handOnOldest(false);
        if (!handed)
            return Unexpected(handed.error());
        if (!*handed)
            return {};
    }
}

Expected<void, VideoExportError> OrderedFrameComposer::append(QImage image)
{
    if (auto room = makeRoom(); !room)
        return room;
    auto job = std::make_shared<Job>();
    if (m_still && image.cacheKey() == m_stillKey) {
        job->sameAs = m_still;
        job->done = true;
        return enqueue(std::move(job));
    }
    Buffer* buffer = freeBuffer();
    buffer->drawing = true;
    job->buffer = buffer;
    m_stillKey = image.cacheKey();
    m_still = job; // keeps its frame from going back to the pool while the still lasts
    job->image = std::move(image);
    return enqueue(std::move(job));
}

Expected<void, VideoExportError> OrderedFrameComposer::appendDrawn(Draw draw)
{
    if (auto room = makeRoom(); !room)
        return room;
    m_still.reset(); // lets the last still's frame go back to the pool
    Buffer* buffer = freeBuffer();
    buffer->drawing = true;
    auto job = std::make_shared<Job>();
    job->buffer = buffer;
    job->draw = std::move(draw);
    return enqueue(std::move(job));
}

Expected<void, VideoExportError> OrderedFrameComposer::flush()
{
    if (m_failure)
        return Unexpected(*m_failure);
    while (!m_inFlight.empty()) {
        if (auto handed = handOnOldest(true); !handed)
            return Unexpected(handed.error());
    }
    return {};
}
