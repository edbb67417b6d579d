#pragma once

// What a pool of threads is for; each count follows from the cores this process may run on.
// x264's own frame threads follow from the frame size too (VideoEncoderSettings::encoderBudget).
enum class ThreadUse {
    carouselRendering, // whole slides at once, for a series of frames
    imageExport,       // rendering, encoding and writing one image per job
    imageDrawing,      // of those, the jobs that may hold a picture at once
    filters,           // rows of one picture's filters
    videoFrameComposing,
    componentThumbnails,
};

namespace ThreadBudget {

// The cores in this process's CPU affinity (so `taskset -c 0,1` gives 2), at least 1.
int usableCores();

// The threads for `use` on `cores` cores, at least 1.
int threads(ThreadUse use, int cores);
inline int threads(ThreadUse use)
{
    return threads(use, usableCores());
}

} // namespace ThreadBudget
