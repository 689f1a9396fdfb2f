// Anti-aliased and hard circle fills on tiled images: 50 circles of radius
// 500 on an empty 5000 × 5000 image at 32, 8 and 1 bits for every variant,
// and brush-dab-sized circles (radius 1 to 50) per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "engine/draw/circle_fill.h"
#include "engine/draw/circle_threads.h"
#include "engine/draw/dither_table.h"
#include "engine/image/tiled_image.h"

namespace {

using namespace neet;

constexpr int kSide = 5000;
constexpr int kCircles = 50;
constexpr double kRadius = 500.0;

enum Variant { kAntiAlias, kHardEdge, kFade, kThreaded, kFast };

// Centres spread over the image on a fixed pseudo-random walk.
void Centre(int i, double& x, double& y) {
  x = 300.0 + std::fmod(i * 937.31, kSide - 600.0);
  y = 300.0 + std::fmod(i * 611.77, kSide - 600.0);
}

template <class Pixel>
CCircleInfo<Pixel> Request(Variant v, Pixel colour) {
  CCircleInfo<Pixel> info;
  info.color = colour;
  info.alpha = 200;
  info.antiAlias = v != kHardEdge;
  info.fade = v == kFade;
  return info;
}

bool Draw(CImageTile32& img, Variant v, double x, double y, double r, const CCircleInfo<TBpp32>& info) {
  switch (v) {
    case kThreaded:
      return FillCircleAA32_MT(&img, nullptr, 0, 0, x, y, r, &info);
    case kFast:
      return FillCircle32_Fast(&img, x, y, r, &info);
    default:
      return FillCircleAA32(&img, nullptr, 0, 0, x, y, r, &info);
  }
}
bool Draw(CImageTile8& img, Variant v, double x, double y, double r, const CCircleInfo<TBpp8>& info) {
  switch (v) {
    case kThreaded:
      return FillCircleAA8_MT(&img, nullptr, 0, 0, x, y, r, &info);
    case kFast:
      return FillCircle8Fast_Test(&img, x, y, r, &info);
    default:
      return FillCircleAA8(&img, nullptr, 0, 0, x, y, r, &info);
  }
}
bool Draw(CImageTile1& img, Variant v, double x, double y, double r, const CCircleInfo<TBpp1>& info) {
  switch (v) {
    case kThreaded:
      return FillCircle1_MT(&img, nullptr, 0, 0, x, y, r, &info);
    case kFast:
      return FillCircle1Fast(&img, x, y, r, &info);
    default:
      return FillCircle1(&img, nullptr, 0, 0, x, y, r, &info);
  }
}

template <class Tile, class Pixel>
void BigCircles(benchmark::State& state, Pixel colour) {
  const Variant v = Variant(state.range(0));
  static Tile img;
  img.Resize(kSide, kSide);
  DitherTableUpdate();
  const CCircleInfo<Pixel> info = Request(v, colour);
  for (auto _ : state) {
    state.PauseTiming();
    img.Clear();
    state.ResumeTiming();
    for (int i = 0; i < kCircles; ++i) {
      double x, y;
      Centre(i, x, y);
      benchmark::DoNotOptimize(Draw(img, v, x, y, kRadius, info));
    }
  }
  state.SetItemsProcessed(state.iterations() * kCircles);
}

void BM_Circles32(benchmark::State& state) { BigCircles<CImageTile32>(state, TBpp32{30, 60, 90, 255}); }
void BM_Circles8(benchmark::State& state) { BigCircles<CImageTile8>(state, TBpp8(255)); }
void BM_Circles1(benchmark::State& state) { BigCircles<CImageTile1>(state, TBpp1(1)); }

void Variants(benchmark::internal::Benchmark* b) {
  b->ArgName("variant")->DenseRange(kAntiAlias, kFast)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Circles32)->Apply(Variants);
BENCHMARK(BM_Circles8)->Apply(Variants);
BENCHMARK(BM_Circles1)->Apply(Variants);

// Brush dabs along a stroke on an 8-bit and a 32-bit layer through the
// automatic fill the brushes call.
template <class Tile, class Pixel>
void Dabs(benchmark::State& state, Pixel colour, bool raiseOnly = false) {
  const double r = double(state.range(0));
  static Tile img;
  img.Resize(2048, 2048);
  CCircleInfo<Pixel> info;
  info.color = colour;
  info.alpha = 180;
  info.above = raiseOnly;
  int i = 0;
  for (auto _ : state) {
    const double x = 100.0 + (i * 7.3 - std::floor(i * 7.3 / 1800.0) * 1800.0);
    const double y = 100.0 + (i % 1800) * 0.93;
    if constexpr (std::is_same_v<Pixel, TBpp8>)
      benchmark::DoNotOptimize(FillCircleAA8_Auto(&img, nullptr, 0, 0, x, y, r, &info));
    else
      benchmark::DoNotOptimize(FillCircleAA32_Auto(&img, nullptr, 0, 0, x, y, r, &info));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Dab8(benchmark::State& state) { Dabs<CImageTile8>(state, TBpp8(255)); }
void BM_Dab32(benchmark::State& state) { Dabs<CImageTile32>(state, TBpp32{30, 60, 90, 255}); }
// The pen's dabs: anti-aliased discs raising a stroke's 8-bit coverage, a
// dab every tenth of the radius along lines across a 4096 × 4096 image, as a
// pen stroke lays them (each dab mostly over the one before). Every tile
// exists beforehand, so that first touches of memory are not timed.
void BM_PenDab8(benchmark::State& state) {
  const double r = double(state.range(0));
  static CImageTile8 img;
  if (img.Width() != 4096) {
    img.Resize(4096, 4096);
    img.TileAllocPosRect(0, 0, 4096, 4096);
  }
  CCircleInfo<TBpp8> info;
  info.color = TBpp8(255);
  info.above = true;
  const int perLine = int((4096 - 4 * r) / (0.1 * r));
  int i = 0;
  for (auto _ : state) {
    const int line = (i / perLine) % int(4096 / (3 * r));
    const double x = 2 * r + (i % perLine) * 0.1 * r, y = 2 * r + line * 3 * r + 0.37;
    benchmark::DoNotOptimize(FillCircleAA8_Auto(&img, nullptr, 0, 0, x, y, r, &info));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_Dab8)->ArgName("radius")->Arg(1)->Arg(3)->Arg(10)->Arg(20)->Arg(25)->Arg(50)->MinWarmUpTime(0.1);
BENCHMARK(BM_PenDab8)->ArgName("radius")->Arg(20)->MinWarmUpTime(0.1);
BENCHMARK(BM_Dab32)->ArgName("radius")->Arg(1)->Arg(3)->Arg(10)->Arg(20)->Arg(25)->Arg(50)->MinWarmUpTime(0.1);

}  // namespace
