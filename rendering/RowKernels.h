#pragma once

// Marks a function whose plain loops over a row the vectoriser should also build for wider
// registers: on x86-64 with GCC an AVX-512 and an AVX2 copy sit beside the baseline, and the
// loader picks the widest the processor runs. The renderer's pixel sources are built without
// contraction into fused multiply-adds, so every copy does the same roundings in the same
// order and gives the same bytes. Sanitised builds keep one copy, which their runtime needs.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) &&                             \
    !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define BRELVO_ROW_KERNEL __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define BRELVO_ROW_KERNEL
#endif
