// Polygon fills of a 1000-vertex self-intersecting polygon on 4096 × 4096:
// plain 32-bit images and 8-bit tiled masks, by both rules, hard-edged,
// anti-aliased and oversampled.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/draw/polygon_fill.h"
#include "engine/draw/polygon_tile_fill.h"
#include "engine/image/image32.h"
#include "engine/image/tiled_image.h"

namespace {

using namespace neet;

constexpr int kSide = 4096;
constexpr int kVertices = 1000;

// A star whose radius jumps between vertices: many crossings per row.
const std::vector<CVector2<double>>& Star() {
  static const std::vector<CVector2<double>> star = [] {
    std::vector<CVector2<double>> p;
    for (int i = 0; i < kVertices; ++i) {
      const double a = i * 2 * M_PI / kVertices * 7;  // winds seven times
      const double r = 600.0 + 1400.0 * std::fabs(std::sin(i * 12.9898));
      p.emplace_back(2048.0 + r * std::cos(a), 2048.0 + r * std::sin(a));
    }
    return p;
  }();
  return star;
}

enum Mode { kHard, kAntiAlias, kOverSample, kBoth };

CPolygonInfo Options(int mode) {
  CPolygonInfo info;
  info.antiAlias = mode == kAntiAlias || mode == kBoth;
  info.overSample = mode == kOverSample || mode == kBoth;
  return info;
}

void Modes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"mode", "nonzero"})->ArgsProduct({{kHard, kAntiAlias, kOverSample, kBoth}, {0, 1}});
  b->Unit(benchmark::kMillisecond);
}

void BM_PolygonPlain32(benchmark::State& state) {
  static CImage32 img(kSide, kSide);
  img.Fill(TBpp32{});
  const bool nonZero = state.range(1) != 0;
  for (auto _ : state) {
    CPolygonInfo info = Options(int(state.range(0)));
    benchmark::DoNotOptimize(nonZero ? FillPolygonNZ(&img, Star(), TBpp32{20, 40, 60, 255}, 200, &info)
                                     : FillPolygon(&img, Star(), TBpp32{20, 40, 60, 255}, 200, &info));
  }
}
BENCHMARK(BM_PolygonPlain32)->Apply(Modes);

void BM_PolygonTile8(benchmark::State& state) {
  static CImageTile8 img;
  img.Resize(kSide, kSide);
  const bool nonZero = state.range(1) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    img.Clear();
    state.ResumeTiming();
    CPolygonInfo info = Options(int(state.range(0)));
    benchmark::DoNotOptimize(nonZero ? FillPolygonNZ_(&img, Star(), TBpp8(255), 255, &info)
                                     : FillPolygon_(&img, Star(), TBpp8(255), 255, &info));
  }
}
BENCHMARK(BM_PolygonTile8)->Apply(Modes);

}  // namespace

namespace {

// A thin 4096-row outline of 200000 vertices going down one side in small
// zigzags and back up the other (the outline of a long pressure stroke
// folded down the page): a row meets a handful of its edges, so the fill
// should cost what those do, not the whole list per band.
void BM_PolygonManyEdges(benchmark::State& state) {
  constexpr int kHalf = 100000;
  std::vector<neet::CVector2<double>> poly;
  poly.reserve(2 * kHalf);
  for (int i = 0; i < kHalf; ++i) poly.push_back({1000.0 + (i % 2) * 3.0, i * (kSide - 1.0) / kHalf});
  for (int i = kHalf - 1; i >= 0; --i) poly.push_back({1012.0 + (i % 2) * 3.0, i * (kSide - 1.0) / kHalf});
  neet::CImage32 image(kSide, kSide);
  for (auto _ : state) {
    neet::CPolygonInfo info;
    info.antiAlias = true;
    neet::FillPolygon(&image, poly, neet::TBpp32{10, 20, 30, 255}, 255, &info);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PolygonManyEdges)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
