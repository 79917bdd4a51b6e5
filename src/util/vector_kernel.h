#pragma once
// Marks a hot numeric loop to be built twice, for AVX2 and for the baseline
// processor; the loader picks the one the processor runs. The loops keep their
// exact arithmetic (no fused multiply-adds), only the vector width changes.
// GCC only: clang 14 names the dispatcher of such a function apart from the
// function, so calls from other files find no symbol; clang builds the baseline.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define RUDEVI_VECTOR_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define RUDEVI_VECTOR_KERNEL
#endif

// Marks a function built for AVX2 with fused multiply-adds (explicit intrinsics).
// Such a function may only be called where ProcessorHasAvx2Fma() holds; the
// caller picks between it and a baseline version once, at run time, so that a
// test can run the baseline one on any processor.
#if defined(__GNUC__) && defined(__x86_64__)
#define RUDEVI_HAS_AVX2_FMA 1
#define RUDEVI_AVX2_FMA_KERNEL __attribute__((target("avx2,fma")))
inline bool ProcessorHasAvx2Fma() {
    __builtin_cpu_init();  // may run before the start-up code has read the features
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}
#else
#define RUDEVI_HAS_AVX2_FMA 0
#define RUDEVI_AVX2_FMA_KERNEL
inline bool ProcessorHasAvx2Fma() { return false; }
#endif
