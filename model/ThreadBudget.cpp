#include "model/ThreadBudget.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <sched.h>
#include <thread>

int ThreadBudget::usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return count;
    }
    return std::max(int(std::thread::hardware_concurrency()), 1);
}

int ThreadBudget::threads(ThreadUse use, int cores)
{
    cores = std::max(cores, 1);
    switch (use) {
    case ThreadUse::carouselRendering:
        // Twice the cores: a slide's filters fan out onto the filter threads and its thread
        // waits for them, and the other slides keep the cores busy meanwhile.
        return 2 * cores;
    case ThreadUse::imageExport:
        // One beyond the cores, so that a job waiting for its file to reach the disk leaves none
        // idle.
        return cores + 1;
    case ThreadUse::imageDrawing:
        return cores;
    case ThreadUse::filters: {
        // BRELVO_FILTER_THREADS caps the threads, for measurements (1 runs everything inline).
        bool capped = false;
        const int wanted = qEnvironmentVariableIntValue("BRELVO_FILTER_THREADS", &capped);
        return capped && wanted > 0 ? std::min(cores, wanted) : cores;
    }
    case ThreadUse::videoFrameComposing:
        // The square root of the cores: drawing and converting a frame costs a fraction of
        // encoding it, so two keep up with four to eight cores' worth of encoder (one leaves
        // x264 waiting at transitions), and every thread holds a canvas, and while a
        // transition runs two sides and its mask (about 19 MB in all at 1080x1350).
        return std::clamp(int(std::sqrt(double(cores))), 1, 4);
    case ThreadUse::componentThumbnails:
        return std::min(cores, 2);
    }
    return 1;
}
