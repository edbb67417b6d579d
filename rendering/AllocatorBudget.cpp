#include "rendering/AllocatorBudget.h"

#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void AllocatorBudget::apply()
{
    static std::once_flag once;
    std::call_once(once, [] {
#if defined(__GLIBC__)
        // A fixed threshold also stops glibc from moving it (and the trim threshold) upwards.
        mallopt(M_MMAP_THRESHOLD, kMappedFromBytes);
        mallopt(M_ARENA_MAX, kMaximumHeaps);
#endif
    });
}
