#pragma once
// Marks a hot numeric loop to be built twice, for AVX2 and for the baseline
// processor; the loader picks the one the processor runs. The loops keep their
// exact arithmetic (no fused multiply-adds), only the vector width changes.
#if defined(__GNUC__) && defined(__x86_64__)
#define RUDEVI_VECTOR_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define RUDEVI_VECTOR_KERNEL
#endif
