#pragma once

#include <QImage>
#include <QPainter>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "export/VideoExportTypes.h"
#include "model/Expected.h"

// Draws video frames on a few threads of its own and hands them on in the order they were
// appended, so drawing keeps pace with a multi-threaded encoder. Its memory is bounded: at most
// `threads + 1` frames are being drawn or wait to be handed on, and it keeps at most that many
// frame buffers plus `heldDownstream` (the frames the receiver may still hold) for reuse.
class OrderedFrameComposer
{
public:
    // Draws one frame onto an opaque black buffer of the frame size. Runs on a drawing thread:
    // it must own (or share read-only) everything it reads.
    using Draw = std::function<void(QPainter&)>;
    // Receives each frame in order, on the thread that appends. The image is shared with the
    // composer's pool, which paints on it again only once the receiver has let it go.
    using Deliver = std::function<Expected<void, VideoExportError>(QImage)>;

    OrderedFrameComposer(QSize size, int threads, int heldDownstream, Deliver deliver);
    ~OrderedFrameComposer(); // abandons what was not handed on
    OrderedFrameComposer(const OrderedFrameComposer&) = delete;
    OrderedFrameComposer& operator=(const OrderedFrameComposer&) = delete;

    // Both may hand on earlier frames, and return the first failure of a drawing or of the
    // receiver; after one, nothing more is drawn or handed on.
    Expected<void, VideoExportError> append(QImage image); // handed on as it is
    Expected<void, VideoExportError> appendDrawn(Draw draw);
    // Hands on every frame appended so far.
    Expected<void, VideoExportError> flush();

    // Drawing threads beside an encoder that takes a frame thread a core.
    static int threadsFor(int cores);

private:
    struct Buffer
    {
        QImage image;
        bool drawing = false;
    };
    struct Job
    {
        Buffer* buffer = nullptr; // drawn into; null for a frame appended as it is
        QImage image;
        Draw draw;
        bool done = false;
        std::optional<VideoExportError> error;
    };

    Buffer* freeBuffer();
    // Hands on the oldest frames until fewer than the most in flight remain.
    Expected<void, VideoExportError> makeRoom();
    Expected<void, VideoExportError> enqueue(std::shared_ptr<Job> job);
    // Hands on the oldest frame, waiting for its drawing when `wait` is set; false when it is
    // not drawn yet (without waiting) or there is none.
    Expected<bool, VideoExportError> handOnOldest(bool wait);
    void run();

    const QSize m_size;
    const int m_threads;
    const size_t m_maximumInFlight;
    const size_t m_maximumBuffers;
    const Deliver m_deliver;
    std::vector<std::unique_ptr<Buffer>> m_buffers; // only the appending thread touches the list
    std::deque<std::shared_ptr<Job>> m_inFlight;    // in order; the appending thread's
    std::optional<VideoExportError> m_failure;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::shared_ptr<Job>> m_toDraw;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};
