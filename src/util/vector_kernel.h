#pragma once
// Hot numeric loops built twice, for AVX2 and for the baseline processor; the
// version the processor runs is picked at run time. A loop is written once, as
// a function marked RUDEVI_VECTOR_LOOP, and called as RunVectorLoop<Loop>(...):
// the compiler inlines it into both versions. The loops keep their exact
// arithmetic (no fused multiply-adds), only the vector width changes.
//
// The two versions are plain functions chosen by a test, not target_clones:
// Clang 14 names a cloned function's entry so that no other file can call it,
// and gives the entries of cloned functions in unnamed namespaces one global
// name per signature, which clash at link time.
#if defined(__GNUC__) && defined(__x86_64__)
#define RUDEVI_VECTOR_LOOP __attribute__((always_inline)) inline

inline bool ProcessorHasAvx2() {
    __builtin_cpu_init();  // may run before the start-up code has read the features
    return __builtin_cpu_supports("avx2");
}

inline bool VectorLoopsUseAvx2() {
    static const bool avx2 = ProcessorHasAvx2();
    return avx2;
}

template <auto Loop, typename... Args>
__attribute__((target("avx2"))) auto RunVectorLoopOnAvx2(Args... args) {
    return Loop(args...);
}

template <auto Loop, typename... Args>
auto RunVectorLoop(Args... args) {
    return VectorLoopsUseAvx2() ? RunVectorLoopOnAvx2<Loop>(args...) : Loop(args...);
}
#else
#define RUDEVI_VECTOR_LOOP inline

template <auto Loop, typename... Args>
auto RunVectorLoop(Args... args) {
    return Loop(args...);
}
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
