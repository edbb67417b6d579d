#include "rendering/AllocatorBudget.h"

#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/prctl.h>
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
#if defined(__linux__)
        // Normal pages for the whole process; a failure only leaves the kernel's default.
        prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
#endif
    });
}
