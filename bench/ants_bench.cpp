// Marching-ants outlines of 6000 × 4000 selection masks: a lasso (one
// anti-aliased wobbly loop; mostly uniform tiles) and a 50 % ordered dither
// (two edges per pixel, beyond the outline bound). The dither is run with the
// default bound, where it is counted and refused, and without a bound, where
// its 48 million edges are stored.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/draw/ants.h"
#include "engine/draw/dither.h"
#include "engine/draw/polygon_tile_fill.h"
#include "engine/image/tiled_image.h"

namespace {

using namespace neet;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

const CImageTile8& Lasso() {
  static const CImageTile8 mask = [] {
    CImageTile8 m;
    m.Resize(kWidth, kHeight);
    std::vector<CVector2<double>> loop;
    for (int i = 0; i < 2000; ++i) {
      const double a = i * 2 * M_PI / 2000;
      const double r = 1700.0 + 150.0 * std::sin(a * 9) + 40.0 * std::sin(a * 57);
      loop.emplace_back(3000.0 + 1.5 * r * std::cos(a), 2000.0 + r * std::sin(a));
    }
    CPolygonInfo info;
    info.antiAlias = true;
    FillPolygon_(&m, loop, TBpp8(255), 255, &info);
    return m;
  }();
  return mask;
}

const CImageTile8& Dither() {
  static const CImageTile8 mask = [] {
    CImageTile8 m;
    m.Resize(kWidth, kHeight);
    CDither dither;
    dither.SetType(ditherBayer);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (dither.Exists(x, y, 128)) m.PixelSet(x, y, TBpp8(255));
    return m;
  }();
  return mask;
}

void Run(benchmark::State& state, const CImageTile8& mask, size_t maxEdges) {
  CAnts<CImageTile8> ants;
  for (auto _ : state) {
    ants.GetRegion(mask, maxEdges);
    benchmark::DoNotOptimize(ants.edges.data());
  }
  state.counters["edges"] = double(ants.edges.size());
}

void BM_AntsLasso(benchmark::State& state) { Run(state, Lasso(), CAnts<CImageTile8>::kMaxEdges); }
void BM_AntsDitherRefused(benchmark::State& state) { Run(state, Dither(), CAnts<CImageTile8>::kMaxEdges); }
void BM_AntsDitherStored(benchmark::State& state) { Run(state, Dither(), SIZE_MAX); }

BENCHMARK(BM_AntsLasso)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AntsDitherRefused)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AntsDitherStored)->Unit(benchmark::kMillisecond);

}  // namespace
