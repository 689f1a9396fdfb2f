// Marching ants drawn into a 1920 × 1080 view picture: a 20 k-edge outline
// (the border of a 5000 × 5000 selection) and a 2 M-edge one (a dithered
// 1000 × 1000 selection: two edges per pixel), upright at zoom 0.25, 1 and 3
// and turned by 30° at zoom 1. One iteration is one tick of the ants timer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "engine/view/ants_draw.h"

namespace {

using namespace neet;

using Ants = CAnts<CImageTile8>;

Ants Outline(int side) {
  Ants ants;
  ants.maskW = ants.maskH = side;
  for (int i = 0; i < side; ++i) {
    ants.edges.push_back({i, 0, false});
    ants.edges.push_back({i, side, false});
    ants.edges.push_back({0, i, true});
    ants.edges.push_back({side, i, true});
  }
  return ants;
}

// A checkerboard selection: every pixel has a left and a top edge.
Ants Dithered(int side) {
  Ants ants;
  ants.maskW = ants.maskH = side;
  ants.edges.reserve(size_t(side) * side * 2);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      ants.edges.push_back({x, y, true});
      ants.edges.push_back({x, y, false});
    }
  return ants;
}

const Ants& Edges(int which) {
  static const Ants outline = Outline(5000);
  static const Ants dithered = Dithered(1000);
  return which == 0 ? outline : dithered;
}

void BM_PutRegionFast(benchmark::State& state) {
  Ants ants = Edges(static_cast<int>(state.range(0)));
  ants.zoom = state.range(1) / 100.0;
  ants.angle = -state.range(2) * std::numbers::pi / 180;
  ants.clipX = ants.clipY = 20;
  ants.clipW = 1900;
  ants.clipH = 1060;
  CImage32 view(1920, 1080);
  view.Fill(Bpp32(0xff808080));
  // The outline's centre at the view's centre.
  const double half = ants.maskW * 0.5 * ants.zoom;
  const double c = std::cos(ants.angle), s = std::sin(ants.angle);
  const int ox = static_cast<int>(960 - half * (c - s)), oy = static_cast<int>(540 - half * (s + c));
  int phase = 0;
  for (auto _ : state) {
    PutRegionFast(ants, view, phase++, Bpp32(0xffffffff), Bpp32(0xff000000), ox, oy);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(ants.edges.size()));
  state.SetLabel(std::to_string(ants.edges.size()) + " edges");
}
BENCHMARK(BM_PutRegionFast)
    ->ArgNames({"kind", "zoom%", "deg"})
    ->Args({0, 25, 0})
    ->Args({0, 100, 0})
    ->Args({0, 300, 0})
    ->Args({0, 100, 30})
    ->Args({1, 25, 0})
    ->Args({1, 100, 0})
    ->Args({1, 300, 0})
    ->Args({1, 100, 30})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
