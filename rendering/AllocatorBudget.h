#pragma once

// The process's allocator limits for rendering and export. Without them glibc keeps up to eight
// heaps a core, each holding on to freed picture buffers, and raises its mapping threshold to the
// size of the largest buffer freed, so that every later picture comes from a heap and its memory
// is never given back. And libx264 asks for transparent huge pages on its frame buffers; a huge
// page is resident whole, so every buffer would be rounded up to 2 MB pages.
namespace AllocatorBudget {

// Buffers from this size on are mapped on their own and returned to the system when freed.
inline constexpr int kMappedFromBytes = 1 << 20;
// At most this many heaps, however many threads allocate.
inline constexpr int kMaximumHeaps = 4;

// Applies the limits once per process; later calls do nothing. Safe from any thread.
void apply();

} // namespace AllocatorBudget
