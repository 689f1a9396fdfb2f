// A pen stroke on a document layer, one dab per iteration with the layer's
// per-update bookkeeping: the anti-aliased dab (radius 20, a dab every tenth
// of the radius along lines across the layer) into a 4096 × 4096 32-bit layer
// that holds painted content in every tile, then the stroke refresh of the
// dab's rectangle (mip levels, edge effect) and the document's dirty
// rectangle. Every tile exists beforehand, so first touches of memory are not
// timed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/document/manga_layer.h"
#include "engine/draw/circle_threads.h"

namespace {

using namespace neet;

constexpr int kSide = 4096;

TBpp32 Painted(int x, int y) {
  return TBpp32{uint8_t(x / 64 * 40), uint8_t(y / 8), uint8_t((x + y) / 24), uint8_t(128 + (x / 80 + y / 80) % 128)};
}

// Dab i of radius r on the stroke path (a dab every tenth of the radius
// along lines 3 r apart): its centre and the rectangle it touches.
struct TDab {
  double x, y;
  int left, top, side;
};
TDab DabAt(int i, double r) {
  const int perLine = int((kSide - 4 * r) / (0.1 * r));
  const int line = (i / perLine) % int(kSide / (3 * r));
  const double x = 2 * r + (i % perLine) * 0.1 * r, y = 2 * r + line * 3 * r + 0.37;
  return TDab{x, y, int(std::floor(x - r)) - 1, int(std::floor(y - r)) - 1, int(2 * r) + 3};
}

// A document of one layer of the type, every pixel set by paint(layer, x, y)
// and its levels built.
template <class Paint>
CMangaLayer* PaintedLayer(CMangaEngine& doc, TLayerType type, Paint paint) {
  doc.Initialize(kSide, kSide, type);
  CMangaLayer* layer = doc.LayerAt(0);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) paint(*layer, x, y);
  layer->OnUpdate();
  return layer;
}
void Paint32(CMangaLayer& layer, int x, int y) { layer.Image32().PixelSet(x, y, Painted(x, y)); }

void BM_PenStrokeDab32(benchmark::State& state) {
  const double r = double(state.range(0));
  static CMangaEngine doc{nullptr, nullptr};
  static CMangaLayer* const layer = PaintedLayer(doc, layerType32, Paint32);
  CCircleInfo<TBpp32> info;
  info.color = TBpp32{30, 60, 90, 255};
  info.alpha = 200;
  int i = 0;
  for (auto _ : state) {
    const TDab dab = DabAt(i, r);
    FillCircleAA32_Auto(&layer->Image32(), nullptr, 0, 0, dab.x, dab.y, r, &info);
    layer->OnUpdateBrush(dab.left, dab.top, dab.side, dab.side);
    doc.Merged().AddDirty(dab.left, dab.top, dab.side, dab.side);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PenStrokeDab32)->ArgName("radius")->Arg(5)->Arg(20)->Arg(60)->MinWarmUpTime(0.2);

// The bookkeeping alone, per dab of radius 20 on the same path: the stroke
// refresh and the dirty rectangle, and with "frame" 16 the view at zoom 0.25
// reading level 2 after every 16 dabs (a frame's worth of a fast stroke).
void BM_PenStrokeBookkeeping32(benchmark::State& state) {
  constexpr double r = 20;
  const int frame = int(state.range(0));
  static CMangaEngine doc{nullptr, nullptr};
  static CMangaLayer* const layer = PaintedLayer(doc, layerType32, Paint32);
  int i = 0;
  for (auto _ : state) {
    const auto [x, y, left, top, side] = DabAt(i, r);
    layer->OnUpdateBrush(left, top, side, side);
    doc.Merged().AddDirty(left, top, side, side);
    if (frame > 0 && ++i % frame == 0) benchmark::DoNotOptimize(layer->Mip32().Level(2));
    if (frame == 0) ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PenStrokeBookkeeping32)->ArgName("frame")->Arg(0)->Arg(16)->MinWarmUpTime(0.2);

// The same bookkeeping on a 1-bit layer (screen-tone dots in every tile):
// "frame" as above, and -1 for rebuilding the dab's rectangle on every level
// at once (Update with a rectangle, the form that marks nothing stale).
void BM_PenStrokeBookkeeping1(benchmark::State& state) {
  constexpr double r = 20;
  const int frame = int(state.range(0));
  static CMangaEngine doc{nullptr, nullptr};
  static CMangaLayer* const layer = PaintedLayer(doc, layerType1, [](CMangaLayer& l, int x, int y) {
    l.Image1().PixelSet(x, y, TBpp1(uint8_t((x % 6 < 3) != (y % 6 < 3))));
  });
  int i = 0;
  for (auto _ : state) {
    const auto [x, y, left, top, side] = DabAt(i, r);
    if (frame < 0)
      layer->Mip1().Update(left, top, side, side, CMangaLayer::kMipLevels);
    else
      layer->OnUpdateBrush(left, top, side, side);
    doc.Merged().AddDirty(left, top, side, side);
    if (frame > 0 && ++i % frame == 0) benchmark::DoNotOptimize(layer->Mip1().Level(2));
    if (frame <= 0) ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PenStrokeBookkeeping1)->ArgName("frame")->Arg(-1)->Arg(0)->Arg(16)->MinWarmUpTime(0.2);

}  // namespace
