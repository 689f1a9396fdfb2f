#include "engine/image/simd_level.h"

namespace neet {

TSimdLevel BestSimdLevel() noexcept {
#if defined(NEET_X86_VECTORS)
  static const TSimdLevel level = [] {
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) return TSimdLevel::sse2;
    // The runtime's test also asks the system whether it saves the vector
    // registers of each level.
    const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq");
    return avx512 ? TSimdLevel::avx512 : TSimdLevel::avx2;
  }();
  return level;
#else
  return TSimdLevel::scalar;
#endif
}

TSimdLevel UsableSimdLevel(TSimdLevel level) noexcept {
  const TSimdLevel best = BestSimdLevel();
  return int(level) > int(best) ? best : level;
}

}  // namespace neet
