// Flattening a 4000 × 3000 document whose top layer is a vector layer of 200
// pressure strokes (60 points each, spread over the page) above a 32-bit
// layer: plain (slice by slice into a full-size image) and tiled. Also the
// vector layer alone rendered into a tiled image in 256-row bands.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"

namespace {

using neet::CMangaEngine;
using neet::CMangaLayer;

constexpr int kW = 4000;
constexpr int kH = 3000;
constexpr int kStrokes = 200;

// The document, built once.
CMangaEngine& Page() {
  // Built on the first call and shared by the benchmarks here, so a benchmark that changes the
  // page has to put it back before it returns.
  static std::unique_ptr<CMangaEngine> page = [] {
    auto doc = std::make_unique<CMangaEngine>(nullptr, nullptr);
    doc->Initialize(kW, kH, neet::layerType32);
    CMangaLayer* base = doc->LayerAt(0);
    // Only even rows of the left half are painted, so the strokes lie over both coloured and
    // untouched parts of the base layer.
    for (int y = 0; y < kH; y += 2)
      for (int x = 0; x < kW / 2; ++x) base->Image32().PixelSet(x, y, neet::Bpp32(0xffe0d0c0u));
    base->OnUpdate();
    int index = 0;
    CMangaLayer* layer = doc->AddLayerVector(&index, false);
    layer->SetAA(neet::layerAAOn);
    for (int s = 0; s < kStrokes; ++s) {
      std::vector<neet::CStrokePoint> points;
      // The moduli keep strokes on the page: x reaches at most 3599 + 6 * 59 = 3953, and y stays
      // between 28 and 2871.
      const double x0 = (s * 397) % (kW - 400), y0 = (s * 211) % (kH - 300);
      // Ten-point runs alternate upwards and downwards, each moving up to 72 pixels from its base
      // line, while pressure climbs from 0.1 to 0.985.
      for (int i = 0; i < 60; ++i)
        points.push_back({x0 + 6.0 * i, y0 + 80.0 * ((i / 10) % 2 ? 1 : -1) * (i % 10) / 10.0 + 100, 0.1 + 0.015 * i});
      doc->AddVector(layer, s)->SetStroke(points, 4 + s % 12, 0.2, true);
    }
    return doc;
  }();
  return *page;
}

void BM_FlattenVectorPagePlain(benchmark::State& state) {
  CMangaEngine& doc = Page();
  neet::CImage32 image;
  // Sized before the loop, so allocating the full-size image is not timed.
  image.Resize(kW, kH);
  neet::CRasterizeOption option;
  for (auto _ : state) benchmark::DoNotOptimize(doc.Raster().Rasterize(&image, &option, nullptr));
  state.SetItemsProcessed(state.iterations() * int64_t(kW) * kH);
}
BENCHMARK(BM_FlattenVectorPagePlain)->Unit(benchmark::kMillisecond);

void BM_FlattenVectorHidden(benchmark::State& state) {
  CMangaEngine& doc = Page();
  neet::CImage32 image;
  image.Resize(kW, kH);
  neet::CRasterizeOption option;
  // With the vector layer hidden, the same flattening gives the cost of the base layer alone, to
  // set against the plain run.
  doc.LayerAt(1)->SetVisible(false);
  for (auto _ : state) benchmark::DoNotOptimize(doc.Raster().Rasterize(&image, &option, nullptr));
  doc.LayerAt(1)->SetVisible(true);
}
BENCHMARK(BM_FlattenVectorHidden)->Unit(benchmark::kMillisecond);

void BM_FlattenVectorPageTiled(benchmark::State& state) {
  CMangaEngine& doc = Page();
  neet::CRasterizeOption option;
  for (auto _ : state) {
    // A new tiled image each pass keeps earlier tiles from being reused; creating and freeing it
    // is part of the time.
    neet::CImageTile32 tiles;
    tiles.Resize(kW, kH);
    doc.Raster().Rasterize(&tiles, &option);
    benchmark::DoNotOptimize(tiles);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kW) * kH);
}
BENCHMARK(BM_FlattenVectorPageTiled)->Unit(benchmark::kMillisecond);

void BM_VectorLayerRenderTiled(benchmark::State& state) {
  // Index 1 is the vector layer, rendered directly without flattening the document.
  CMangaLayer* layer = Page().LayerAt(1);
  for (auto _ : state) {
    neet::CImageTile32 tiles;
    tiles.Resize(kW, kH);
    layer->RenderObjects(&tiles, nullptr);
    benchmark::DoNotOptimize(tiles);
  }
}
BENCHMARK(BM_VectorLayerRenderTiled)->Unit(benchmark::kMillisecond);

}  // namespace
