#include "engine/image/simd_level.h"

namespace neet {

TSimdLevel BestSimdLevel() noexcept {
#if defined(NEET_X86_VECTORS)
  static const TSimdLevel level = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") ? TSimdLevel::avx2 : TSimdLevel::sse2;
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
