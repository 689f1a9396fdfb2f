#pragma once
// Which vector forms of the pixel kernels this processor runs. Kernels with
// vector forms give the same bytes at every level; the level only picks the
// fastest, and tests run each level against the scalar one.
//
// On x86-64 the AVX2 and AVX-512 forms are compiled function by function for
// their target (NEET_AVX2, NEET_AVX512 in the .cpp files), so the program
// keeps the SSE2 baseline and runs on any x86-64 processor; elsewhere only
// the scalar forms exist. A kernel without a form at some level runs its form
// of the next level below.

#if defined(__SSE2__)
#define NEET_X86_VECTORS 1
#define NEET_AVX2 __attribute__((target("avx2,fma")))
#define NEET_AVX512 __attribute__((target("avx2,fma,avx512f,avx512bw,avx512vl,avx512dq")))
#endif

namespace neet {

enum class TSimdLevel : int {
  scalar = 0,
  sse2 = 1,  // the x86-64 baseline
  avx2 = 2,  // with FMA
  avx512 = 3,  // F, BW, VL and DQ, with AVX2 and FMA
};

// The best level this processor runs, found once.
TSimdLevel BestSimdLevel() noexcept;

// level, or BestSimdLevel() when level is above it.
TSimdLevel UsableSimdLevel(TSimdLevel level) noexcept;

}  // namespace neet
