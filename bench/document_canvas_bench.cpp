// Whole-canvas work of a document: a quarter turn of a document of four full
// 4000 × 3000 colour layers (tile-by-tile turns, offsets, levels and
// thumbnails rebuilt), and the first miss of the flood fill's row cache on a
// 4000-wide document of 20 layers (one 64-row band flattened and kept).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "engine/document/manga_engine.h"

namespace {

using neet::CMangaEngine;
using neet::CMangaLayer;

constexpr int kW = 4000;
constexpr int kH = 3000;

CMangaLayer* AppendColour(CMangaEngine& doc, int id) {
  CMangaLayer proto;
  proto.SetType(neet::layerType32);
  proto.SetID(id);
  CMangaLayer* layer = doc.AddLayer(doc.LayerNum() - 1, &proto);
  layer->Initialize(doc.Width(), doc.Height());
  return layer;
}

// The tiles of an area filled with a pattern of the seed: tile
// columns c0 .. c1 − 1 and rows r0 .. r1 − 1 of tiles; the rest left empty.
void PaintTiles(CMangaLayer* layer, int c0, int r0, int c1, int r1, uint32_t seed) {
  neet::CImageTile32& image = layer->Image32();
  for (int r = r0; r < r1 && r < image.TilesDown(); ++r)
    for (int c = c0; c < c1 && c < image.TilesAcross(); ++c) {
      neet::CImage32* tile = image.TileAlloc(c, r);
      if (tile == nullptr) continue;
      for (int y = 0; y < tile->Height(); ++y)
        for (int x = 0; x < tile->Width(); ++x)
          tile->PixelSetNC(x, y, neet::TBpp32{uint8_t(x + seed), uint8_t(y * 3), uint8_t(c * 7 + r),
                                              uint8_t(128 + (x + y + seed) % 128)});
    }
  layer->OnUpdate();
}

void BM_RotateQuarterFourFullLayers(benchmark::State& state) {
  CMangaEngine doc(nullptr, nullptr);
  doc.Initialize(kW, kH);
  for (int i = 0; i < 4; ++i) PaintTiles(AppendColour(doc, i + 1), 0, 0, 1000, 1000, uint32_t(i * 50));
  doc.SetActive(0);
  for (auto _ : state) benchmark::DoNotOptimize(doc.Rotate(0, nullptr));
  state.SetItemsProcessed(state.iterations() * 4 * int64_t(kW) * kH);
}
BENCHMARK(BM_RotateQuarterFourFullLayers)->Unit(benchmark::kMillisecond);

// 20 layers over parts of the page, as a drawn page has them.
CMangaEngine& TwentyLayers() {
  static std::unique_ptr<CMangaEngine> doc = [] {
    auto d = std::make_unique<CMangaEngine>(nullptr, nullptr);
    d->Initialize(kW, kH);
    for (int i = 0; i < 20; ++i)
      PaintTiles(AppendColour(*d, i + 1), i % 5 * 4, i % 7, i % 5 * 4 + 20, i % 7 + 12, uint32_t(i * 13));
    d->SetActive(0);
    return d;
  }();
  return *doc;
}

void BM_CacheLineFirstMiss(benchmark::State& state) {
  CMangaEngine& doc = TwentyLayers();
  int y = 640;
  for (auto _ : state) {
    doc.ClearCache();
    benchmark::DoNotOptimize(doc.CacheLine(y, false));
    y = (y + 64) % 1600;
  }
  state.SetItemsProcessed(state.iterations() * 64 * int64_t(kW));
}
BENCHMARK(BM_CacheLineFirstMiss)->Unit(benchmark::kMillisecond);

}  // namespace
