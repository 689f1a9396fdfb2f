// Area-average reduction of an 8192 × 8192 image to 1024 × 1024 (a
// thumbnail of a large canvas), from a plain and from a tiled source.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/image/image32.h"
#include "engine/image/stretch.h"
#include "engine/image/tiled_image.h"

namespace {

constexpr int kSource = 8192;
constexpr int kThumb = 1024;

const neet::CImage32& Plain() {
  static const neet::CImage32 image = [] {
    neet::CImage32 i(kSource, kSource);
    for (int y = 0; y < kSource; ++y)
      for (int x = 0; x < kSource; ++x)
        i.PixelSetNC(x, y, neet::TBpp32{uint8_t(x), uint8_t(y), uint8_t(x ^ y), uint8_t(128 + (x + y) % 128)});
    return i;
  }();
  return image;
}

void BM_AverageFromPlain(benchmark::State& state) {
  const neet::CImage32& src = Plain();
  neet::CImage32 dst(kThumb, kThumb);
  for (auto _ : state) {
    neet::Stretch32(&dst, &src, 0, 0, kThumb, kThumb, neet::stretchAverage, nullptr);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kSource) * kSource);
}

void BM_AverageFromTiles(benchmark::State& state) {
  static neet::CImageTile32 src;
  if (src.Width() != kSource) src.Copy(&Plain());
  neet::CImage32 dst(kThumb, kThumb);
  for (auto _ : state) {
    neet::Stretch32(&dst, &src, 0, 0, kThumb, kThumb, neet::stretchAverage, nullptr);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kSource) * kSource);
}

BENCHMARK(BM_AverageFromPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AverageFromTiles)->Unit(benchmark::kMillisecond);

}  // namespace
