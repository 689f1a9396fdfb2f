// Rotated blits of a 3000 × 3000 image into a 3000 × 3000 destination at ten
// angles and scale 1.5: nearest and smoothed on the calling thread, and both
// on the 16 worker bands; and the smoothed enlargement by two without
// turning (the view's zoom-in) of a 2048 × 2048 image to 4096 × 4096.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/image/image32.h"
#include "engine/image/rotate.h"

namespace {

constexpr int kSide = 3000;
constexpr int kAngles = 10;

const neet::CImage32& Source() {
  static const neet::CImage32 image = [] {
    neet::CImage32 i(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        // Soft gradients with edges every 64 pixels: blocks of equal and of
        // differing neighbours, as in drawn artwork.
        i.PixelSetNC(x, y, neet::TBpp32{uint8_t(x / 64 * 40), uint8_t(y / 8), uint8_t((x + y) / 24), 255});
    return i;
  }();
  return image;
}

template <bool kThreads>
void BM_BltRot32(benchmark::State& state) {
  const bool smooth = state.range(0) != 0;
  const neet::CImage32& src = Source();
  neet::CImage32 dst(kSide, kSide);
  dst.Fill(neet::TBpp32{});
  for (auto _ : state) {
    for (int i = 0; i < kAngles; ++i) {
      const double angle = 0.1 + i * 0.6;
      if (kThreads)
        neet::BltRot32MT(&dst, &src, angle, 1.5, smooth, nullptr, kSide / 2, kSide / 2);
      else
        neet::BltRot32(&dst, &src, angle, 1.5, smooth, nullptr, kSide / 2, kSide / 2);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kAngles) * kSide * kSide);
}

BENCHMARK(BM_BltRot32<false>)->Arg(0)->Arg(1)->ArgName("smooth")->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BltRot32<true>)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("smooth")
    ->MinWarmUpTime(0.2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SmoothScale2x(benchmark::State& state) {
  constexpr int kFrom = 2048, kTo = 4096;
  static const neet::CImage32 src = [] {
    neet::CImage32 i(kFrom, kFrom);
    for (int y = 0; y < kFrom; ++y)
      for (int x = 0; x < kFrom; ++x)
        i.PixelSetNC(x, y, neet::TBpp32{uint8_t(x / 64 * 40), uint8_t(y / 8), uint8_t((x * 7 + y * 3) / 5), 255});
    return i;
  }();
  neet::CImage32 dst(kTo, kTo);
  dst.Fill(neet::TBpp32{});
  for (auto _ : state) {
    neet::BltRot32(&dst, &src, 0.0, 2.0, true, nullptr, kFrom / 2, kFrom / 2);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kTo) * kTo);
}
BENCHMARK(BM_SmoothScale2x)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond);

}  // namespace
