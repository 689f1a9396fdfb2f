// Layer refreshes and conversions on large layers: the screen tone of a
// fully painted 4096² 8-bit layer (60 lines at 600 dpi) whole and over a
// stroke-sized 512² rectangle, the whole refresh of a 4096² 32-bit layer,
// the stroke refresh of a 256² rectangle with the water-colour edge on,
// TypeOptimize of a 4096² single-colour layer, moving a full 4000 × 3000
// 32-bit layer by 10 pixels, and a click from one fully painted layer of a
// 600 dpi page (4299 × 6071) to another (the backup copy of the active
// layer taken again).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/document/manga_document_base.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"

namespace {

using neet::CMangaLayer;

constexpr int kSide = 4096;

// Soft gradients with an edge every 96 pixels, as painted tones look.
uint8_t Grey(int x, int y) { return uint8_t(20 + (x / 96 * 37 + y / 3 + (x ^ y) % 9) % 220); }

neet::TBpp32 Colour(int x, int y) {
  return neet::TBpp32{uint8_t(x / 64 * 40), uint8_t(y / 8), uint8_t((x + y) / 24), uint8_t(128 + (x / 80 + y / 80) % 128)};
}

void PaintGrey(CMangaLayer& layer) {
  for (int y = 0; y < layer.Height(); ++y)
    for (int x = 0; x < layer.Width(); ++x) layer.Image8().PixelSet(x, y, neet::TBpp8(Grey(x, y)));
}

void PaintColour(CMangaLayer& layer) {
  for (int y = 0; y < layer.Height(); ++y)
    for (int x = 0; x < layer.Width(); ++x) layer.Image32().PixelSet(x, y, Colour(x, y));
}

void BM_UpdateHalftone(benchmark::State& state) {
  const int side = int(state.range(0));
  CMangaLayer layer;
  layer.SetType(neet::layerType8);
  layer.Initialize(kSide, kSide);
  layer.SetHalftone(neet::halftoneCircle, 60, true);
  PaintGrey(layer);
  for (auto _ : state) {
    if (side == kSide)
      layer.UpdateHalftone();
    else
      layer.UpdateHalftone(1000, 1000, side, side);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(side) * side);
}
BENCHMARK(BM_UpdateHalftone)->Arg(kSide)->Arg(512)->ArgName("side")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OnUpdate32(benchmark::State& state) {
  CMangaLayer layer;
  layer.Initialize(kSide, kSide);
  layer.ResizeThumb();
  PaintColour(layer);
  for (auto _ : state) {
    layer.OnUpdate();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}
BENCHMARK(BM_OnUpdate32)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OnUpdateBrushWcEdge(benchmark::State& state) {
  CMangaLayer layer;
  layer.Initialize(kSide, kSide);
  layer.SetEffectType(neet::layerEffectWcEdge);
  layer.SetEffectWcPixel(5);
  PaintColour(layer);
  layer.OnUpdate();
  for (auto _ : state) {
    layer.OnUpdateBrush(1500, 1500, 256, 256);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BM_OnUpdateBrushWcEdge)->Unit(benchmark::kMillisecond);

void BM_TypeOptimize(benchmark::State& state) {
  CMangaLayer layer;
  for (auto _ : state) {
    state.PauseTiming();
    layer.SetType(neet::layerType32);
    layer.Initialize(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) layer.Image32().PixelSet(x, y, neet::Bpp32(0xff2040c0));
    state.ResumeTiming();
    benchmark::DoNotOptimize(layer.TypeOptimize());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}
BENCHMARK(BM_TypeOptimize)->Unit(benchmark::kMillisecond);

void BM_Move(benchmark::State& state) {
  neet::CMangaDocumentBase document;
  document.SetCanvasSize(4000, 3000);
  CMangaLayer layer;
  layer.SetOwner(&document);
  layer.Initialize(4000, 3000);
  layer.ResizeThumb();
  PaintColour(layer);
  int step = -10;
  for (auto _ : state) {
    // Back and forth, so every iteration moves the same content.
    benchmark::DoNotOptimize(layer.Move(step, 0));
    step = -step;
  }
  state.SetItemsProcessed(state.iterations() * 4000 * 3000);
}
BENCHMARK(BM_Move)->Unit(benchmark::kMillisecond);

void BM_ActivateFullLayer(benchmark::State& state) {
  neet::CMangaEngine document(nullptr, nullptr);
  document.Initialize(4299, 6071, neet::layerType32);
  int index = 0;
  document.AddLayer32(&index, false);
  for (int i = 0; i < 2; ++i) PaintColour(*document.LayerAt(i));
  int next = 0;
  for (auto _ : state) {
    document.SetActive(next);
    next = 1 - next;
  }
}
BENCHMARK(BM_ActivateFullLayer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
