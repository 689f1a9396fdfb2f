#pragma once
// Which vector forms of the pixel kernels this processor runs. Kernels with
// vector forms give the same bytes at every level; the level only picks the
// fastest, and tests run each level against the scalar one.
//
// On x86-64 the AVX2 forms are compiled function by function for that target
// (NEET_AVX2 in the .cpp files), so the program keeps the SSE2 baseline and
// runs on any x86-64 processor; elsewhere only the scalar forms exist.

#if defined(__SSE2__)
#define NEET_X86_VECTORS 1
#define NEET_AVX2 __attribute__((target("avx2,fma")))
#endif

namespace neet {

enum class TSimdLevel : int {
  scalar = 0,
  sse2 = 1,  // the x86-64 baseline
  avx2 = 2,  // with FMA
};

// The best level this processor runs, found once.
TSimdLevel BestSimdLevel() noexcept;

// level, or BestSimdLevel() when level is above it.
TSimdLevel UsableSimdLevel(TSimdLevel level) noexcept;

}  // namespace neet
