#pragma once
// Pixels for comparing a span kernel's vector levels with its scalar one:
// colour bytes that hit the edges of the blend formulas (0, 1, 127/128 where
// overlay turns, 255) a quarter of the time, and the first pixel where two
// results differ, named with its source and destination.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/image/blend_ops.h"
#include "platform/os/random.h"

namespace neet::span_test {

inline uint8_t Byte() {
  static const uint8_t kEdges[] = {0, 1, 2, 127, 128, 129, 254, 255};
  const int r = Rand();
  return (r & 3) == 0 ? kEdges[(r >> 2) & 7] : uint8_t(Rand() & 255);
}

inline TBpp32 Pixel(uint8_t alpha) { return TBpp32{Byte(), Byte(), Byte(), alpha}; }

// A row as layers hold them: runs of 1–12 transparent, opaque or
// translucent pixels.
inline std::vector<TBpp32> LayerRuns(int n) {
  std::vector<TBpp32> row(static_cast<size_t>(n));
  for (int i = 0; i < n;) {
    const int style = Rand() % 3, run = 1 + Rand() % 12;
    for (int k = 0; k < run && i < n; ++k, ++i)
      row[size_t(i)] = Pixel(style == 0 ? uint8_t(0) : style == 1 ? uint8_t(255) : Byte());
  }
  return row;
}

inline std::string FirstDifference(const std::vector<TBpp32>& got, const std::vector<TBpp32>& want,
                                   const std::vector<TBpp32>& src, const std::vector<TBpp32>& before) {
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i] != want[i]) {
      char buf[128];
      std::snprintf(buf, sizeof buf, "pixel %zu: src %08X dst %08X got %08X want %08X", i, unsigned(src[i].Value()),
                    unsigned(before[i].Value()), unsigned(got[i].Value()), unsigned(want[i].Value()));
      return buf;
    }
  return {};
}

}  // namespace neet::span_test
