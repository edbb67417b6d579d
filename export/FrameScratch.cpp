/*
 * Each thread has its own pictures, so no lock is needed; image() marks a slot as used, and
 * endFrame() frees the unmarked ones and clears the marks.
 */
#include "export/FrameScratch.h"

#include <array>
#include <cstddef>

namespace {

// Taken from the last enumerator, so maskLayer has to stay last.
constexpr std::size_t kSlots = std::size_t(FrameScratch::Slot::maskLayer) + 1;

struct Store
{
    std::array<QImage, kSlots> images;
    std::array<bool, kSlots> used{};
};

Store& store()
{
    thread_local Store value;
    return value;
}

} // namespace

QImage& FrameScratch::image(Slot slot)
{
    Store& s = store();
    s.used[std::size_t(slot)] = true;
    return s.images[std::size_t(slot)];
}

void FrameScratch::endFrame()
{
    Store& s = store();
    for (std::size_t i = 0; i < kSlots; ++i) {
        if (!s.used[i])
            s.images[i] = QImage();
        s.used[i] = false;
    }
}
