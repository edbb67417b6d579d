#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "model/ThreadBudget.h"
#include "rendering/Filters.h"

namespace {

thread_local bool t_insideParallelWork = false;

// One parallelFor call: its parts are claimed by an atomic counter, by workers and caller alike.
struct Job
{
    const std::function<void(int, int)>* body = nullptr;
    int count = 0;
    int partSize = 1;
    int partCount = 0;
    std::atomic<int> nextPart{0};
    std::atomic<int> finishedParts{0};
    std::mutex lock;
    std::condition_variable finished;
    std::exception_ptr failure;

    // Runs parts until none is left; true when this call finished the last one.
    bool work()
    {
        bool finishedLast = false;
        for (;;) {
            const int part = nextPart.fetch_add(1);
            if (part >= partCount)
                break;
            const int begin = part * partSize;
            const int end = std::min(begin + partSize, count);
            try {
                (*body)(begin, end);
            } catch (...) {
                std::lock_guard guard(lock);
                if (!failure)
                    failure = std::current_exception();
            }
            if (finishedParts.fetch_add(1) + 1 == partCount)
                finishedLast = true;
        }
        return finishedLast;
    }
};

class WorkerPool
{
public:
    WorkerPool()
    {
        m_threadCount = ThreadBudget::threads(ThreadUse::filters);
        for (int i = 1; i < m_threadCount; ++i)
            m_workers.emplace_back([this] { serve(); });
    }

    ~WorkerPool()
    {
        {
            std::lock_guard guard(m_lock);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& worker : m_workers)
            worker.join();
    }

    int threadCount() const { return m_threadCount; }

    void run(const std::shared_ptr<Job>& job)
    {
        {
            std::lock_guard guard(m_lock);
            m_jobs.push_back(job);
        }
        m_wake.notify_all();
        t_insideParallelWork = true;
        const bool finishedLast = job->work();
        t_insideParallelWork = false;
        {
            std::lock_guard guard(m_lock);
            std::erase(m_jobs, job);
        }
        if (!finishedLast) {
            std::unique_lock guard(job->lock);
            job->finished.wait(guard, [&] { return job->finishedParts.load() == job->partCount; });
        }
    }

private:
    void serve()
    {
        t_insideParallelWork = true;
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock guard(m_lock);
                m_wake.wait(guard, [&] { return m_stopping || hasOpenJob(); });
                if (m_stopping)
                    return;
                for (const auto& candidate : m_jobs)
                    if (candidate->nextPart.load() < candidate->partCount) {
                        job = candidate;
                        break;
                    }
            }
            if (job && job->work()) {
                std::lock_guard guard(job->lock);
                job->finished.notify_all();
            }
        }
    }

    bool hasOpenJob() const
    {
        return std::any_of(m_jobs.begin(), m_jobs.end(),
                           [](const auto& job) { return job->nextPart.load() < job->partCount; });
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<Job>> m_jobs;
    std::vector<std::thread> m_workers;
    int m_threadCount = 1;
    bool m_stopping = false;
};

WorkerPool& workerPool()
{
    static WorkerPool pool;
    return pool;
}

constexpr int kBandRows = 16;

} // namespace

namespace Filters {

void parallelFor(int count, const std::function<void(int begin, int end)>& body)
{
    if (count <= 0)
        return;
    if (t_insideParallelWork || count == 1 || workerPool().threadCount() == 1) {
        body(0, count);
        return;
    }
    WorkerPool& pool = workerPool();
    auto job = std::make_shared<Job>();
    job->body = &body;
    job->count = count;
    // A few parts per thread keep the cores busy when parts take unequal time.
    const int wantedParts = std::min(count, pool.threadCount() * 4);
    job->partSize = (count + wantedParts - 1) / wantedParts;
    job->partCount = (count + job->partSize - 1) / job->partSize;
    pool.run(job);
    if (job->failure)
        std::rethrow_exception(job->failure);
}

void forEachRow(FilterImage& image,
                const std::function<void(int y, int count, float* pixels)>& body)
{
    if (image.isNull())
        return;
    const int width = image.width();
    if (image.precision() == FilterPrecision::float32) {
        parallelFor(image.height(), [&](int begin, int end) {
            for (int y = begin; y < end; ++y)
                body(y, width, image.rowData(y));
        });
        return;
    }
    parallelFor(image.height(), [&](int begin, int end) {
        std::vector<float> row(size_t(width) * 4);
        for (int y = begin; y < end; ++y) {
            image.readPixels(0, y, width, row.data());
            body(y, width, row.data());
            image.writePixels(0, y, width, row.data());
        }
    });
}

namespace {

// Runs the chain over each band of `input` and writes the band into `bits` (which may be input's
// own pixels: a band reads and writes only its rows); false when a band could not be had.
bool runBands(const QImage& input, uchar* bits, qsizetype stride,
              const std::function<void(FilterImage& band)>& chain, FilterPrecision precision)
{
    const int bands = (input.height() + kBandRows - 1) / kBandRows;
    std::atomic<bool> failed{false};
    parallelFor(bands, [&](int begin, int end) {
        for (int band = begin; band < end; ++band) {
            const int top = band * kBandRows;
            const QRect rows(0, top, input.width(), std::min(kBandRows, input.height() - top));
            FilterImage pixels = FilterImage::fromImage(input, precision, rows);
            if (pixels.isNull()) {
                failed = true;
                continue;
            }
            chain(pixels);
            pixels.writeInto(bits, stride, input.size());
        }
    });
    return !failed;
}

} // namespace

QImage applyPointwise(const QImage& source, const std::function<void(FilterImage& band)>& chain,
                      FilterPrecision precision)
{
    if (source.isNull())
        return {};
    // Converted once here, not per band.
    const QImage input = FilterImage::readsInPlace(source)
                             ? source
                             : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage result = newPremultipliedImage(source.width(), source.height());
    if (input.isNull() || result.isNull())
        return {};
    uchar* bits = result.bits();
    if (!runBands(input, bits, result.bytesPerLine(), chain, precision))
        return {};
    return result;
}

bool canApplyPointwiseInPlace(const QImage& image)
{
    return !image.isNull() && image.isDetached() && FilterImage::readsInPlace(image);
}

bool applyPointwiseInPlace(QImage& image, const std::function<void(FilterImage& band)>& chain,
                           FilterPrecision precision)
{
    if (!canApplyPointwiseInPlace(image))
        return false;
    // The one writable pointer is taken while the image is held alone, so it never detaches; the
    // bands read through shallow copies of the same pixels.
    uchar* bits = image.bits();
    const bool complete = runBands(image, bits, image.bytesPerLine(), chain, precision);
    image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    return complete;
}

} // namespace Filters
