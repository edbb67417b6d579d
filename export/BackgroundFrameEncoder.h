#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "export/Mp4VideoWriter.h"
#include "export/VideoExportTypes.h"
#include "export/Yuv420Frame.h"
#include "model/Expected.h"

// Feeds a writer from its own thread, so the next frames are composed while the last one is
// encoded. At most `depth` frames wait; append blocks beyond that. The first failure of the
// writer is returned by the next append or by finish, and stops the encoding.
class BackgroundFrameEncoder
{
public:
    // x264 copies each picture into its own lookahead as it takes it, so one frame waiting keeps
    // it fed; more would only lie beside x264's buffers.
    static constexpr int kDefaultDepth = 1;
    // What the encoder side holds at most: the frames waiting and the one being taken, whose
    // planes go back once the writer returns.
    static constexpr int kHeldFrames = kDefaultDepth + 1;

    explicit BackgroundFrameEncoder(std::unique_ptr<Mp4VideoWriter> writer,
                                    int depth = kDefaultDepth);
    ~BackgroundFrameEncoder(); // abandons what still waits; the file is then incomplete
    BackgroundFrameEncoder(const BackgroundFrameEncoder&) = delete;
    BackgroundFrameEncoder& operator=(const BackgroundFrameEncoder&) = delete;

    // The frame is shared, not copied: the caller must not write to it afterwards.
    Expected<void, VideoExportError> append(Yuv420Frame frame);
    // Waits for every queued frame, then flushes the encoder and writes the index.
    Expected<void, VideoExportError> finish();
    // How long the writer's thread waited for a frame, from the first frame on: the time the
    // encoder was kept waiting by the drawing and the conversion.
    double idleSeconds() const;

private:
    void run();
    void stopWorker();

    std::unique_ptr<Mp4VideoWriter> m_writer;
    const int m_depth;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Yuv420Frame> m_queue;
    bool m_busy = false;
    bool m_stopping = false;
    bool m_started = false;
    double m_idleSeconds = 0;
    std::optional<VideoExportError> m_failure;
    std::thread m_worker;
};
