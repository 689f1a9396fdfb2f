// Flattening a document: RasterizeSlice over a whole A4 page at 600 dpi
// (4960 × 7016) with 12 layers (three painted 32-bit layers, an 8-bit layer
// with a screen tone, 1-bit line art, a pass-through folder and a normal
// folder, a clipping group with a mask), slice by slice into a plain
// 256-row image and into a tiled image; building the whole merged-image
// cache of a 4096² document; the onion skins of the A4 page.
//
// Layers are painted over parts of the page, as on a real page, which keeps
// the set-up near 250 MB.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/page_layers.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/document/manga_engine_raster.h"

namespace {

using bench_page::Append;
using bench_page::PaintGrey;
using bench_page::PaintLines;

using neet::CMangaEngine;
using neet::CMangaLayer;

constexpr int kPageW = 4960;
constexpr int kPageH = 7016;

void PaintColour(CMangaLayer* layer, int x0, int y0, int x1, int y1, uint32_t seed) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      layer->Image32().PixelSet(x, y,
                                neet::TBpp32{uint8_t(x / 64 * 40 + seed), uint8_t(y / 8), uint8_t((x + y) / 24),
                                             uint8_t(128 + (x / 80 + y / 80 + seed) % 128)});
}

// The 12-layer page, built once.
CMangaEngine& Page() {
  static std::unique_ptr<CMangaEngine> page = [] {
    auto doc = std::make_unique<CMangaEngine>(nullptr, nullptr);
    doc->Initialize(kPageW, kPageH);
    PaintColour(Append(*doc, neet::layerType32, 1, -1), 0, 0, kPageW, kPageH / 3, 0);
    CMangaLayer* tone = Append(*doc, neet::layerType8, 2, -1);
    PaintGrey(tone, 0, kPageH / 2, kPageW, kPageH);
    tone->SetHalftone(neet::halftoneCircle, 60, true);
    tone->UpdateHalftone();
    PaintLines(Append(*doc, neet::layerType1, 3, -1), 11);
    // Pass-through folder 5 over a painted layer and a grey layer.
    PaintColour(Append(*doc, neet::layerType32, 4, 5), kPageW / 4, kPageH / 3, kPageW, 2 * kPageH / 3, 40);
    CMangaLayer* grey = Append(*doc, neet::layerType8, 6, 5);
    PaintGrey(grey, 0, 0, kPageW / 2, kPageH / 4);
    grey->SetMode(neet::layerModeMul);
    Append(*doc, neet::layerTypeFolder, 5, -1)->SetMode(neet::layerModeThrough);
    // Normal folder 10 holding a clipping group with a mask.
    PaintColour(Append(*doc, neet::layerType32, 7, 10), 0, 2 * kPageH / 3, kPageW, kPageH, 90);
    CMangaLayer* clipped = Append(*doc, neet::layerType32, 8, 10);
    PaintColour(clipped, 0, 3 * kPageH / 4, kPageW / 2, kPageH, 7);
    clipped->SetClipping(true);
    clipped->SetMode(neet::layerModeScreen);
    CMangaLayer* mask = Append(*doc, neet::layerType8, 9, 10);
    PaintGrey(mask, kPageW / 2, 2 * kPageH / 3, kPageW, kPageH);
    mask->SetMasking(true);
    Append(*doc, neet::layerTypeFolder, 10, -1)->SetAlpha(220);
    PaintLines(Append(*doc, neet::layerType1, 11, -1), 29);
    Append(*doc, neet::layerType32, 12, -1);  // an empty layer on top
    return doc;
  }();
  return *page;
}

void BM_RasterizeSlicePage(benchmark::State& state) {
  CMangaEngine& doc = Page();
  neet::CRasterizeOption option;
  option.background = neet::Bpp32(0xffffffffu);
  neet::CImage32 slice(kPageW, neet::CMangaEngineRaster::kSliceHeight);
  for (auto _ : state)
    for (int i = 0; i * neet::CMangaEngineRaster::kSliceHeight < kPageH; ++i) {
      doc.Raster().RasterizeSlice(&slice, &option, i, 0);
      benchmark::DoNotOptimize(slice.PixelAddress(0, 0));
    }
  state.SetItemsProcessed(state.iterations() * int64_t(kPageW) * kPageH);
}
// 1023 folders nested one in the other over one 4096² layer painted over a
// 600 × 400 patch, flattened whole into a plain image: each folder is
// composed only over what its members draw.
void BM_RasterizeDeepFolders(benchmark::State& state) {
  constexpr int kSide = 4096, kDepth = 1023;
  static std::unique_ptr<CMangaEngine> doc = [] {
    auto d = std::make_unique<CMangaEngine>(nullptr, nullptr);
    d->Initialize(kSide, kSide);
    PaintColour(Append(*d, neet::layerType32, 1, 100 + kDepth - 1), 1700, 1900, 2300, 2300, 3);
    for (int k = kDepth - 1; k >= 0; --k) Append(*d, neet::layerTypeFolder, 100 + k, k > 0 ? 100 + k - 1 : -1);
    return d;
  }();
  neet::CRasterizeOption option;
  option.background = neet::Bpp32(0xffffffffu);
  neet::CImage32 flat(kSide, kSide);
  for (auto _ : state) {
    doc->Raster().Rasterize(&flat, &option, nullptr);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_RasterizeSlicePage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RasterizeDeepFolders)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_RasterizeTiledPage(benchmark::State& state) {
  CMangaEngine& doc = Page();
  neet::CRasterizeOption option;
  neet::CImageTile32 tiles;
  tiles.Resize(kPageW, kPageH);
  for (auto _ : state) {
    tiles.Clear();
    doc.Raster().Rasterize(&tiles, &option);
    benchmark::DoNotOptimize(tiles.TileGet(0, 0));
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kPageW) * kPageH);
}
BENCHMARK(BM_RasterizeTiledPage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UpdateOnionPage(benchmark::State& state) {
  CMangaEngine& doc = Page();
  neet::CMangaEngineAnimation& animation = doc.Animation();
  // Folder 5 (index 5) is a frame with neighbours on both sides.
  for (auto _ : state) animation.UpdateOnion(5);
  state.SetItemsProcessed(state.iterations() * 2 * int64_t(kPageW) * kPageH);
}
BENCHMARK(BM_UpdateOnionPage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BuildMergedComplete(benchmark::State& state) {
  constexpr int kSide = 4096;
  CMangaEngine doc(nullptr, nullptr);
  doc.Initialize(kSide, kSide);
  PaintColour(Append(doc, neet::layerType32, 1, -1), 0, 0, kSide, kSide / 2, 3);
  CMangaLayer* grey = Append(doc, neet::layerType8, 2, -1);
  PaintGrey(grey, 0, kSide / 4, kSide, kSide);
  PaintLines(Append(doc, neet::layerType1, 3, -1), 13);
  neet::CMangaEngineMerged& merged = doc.Merged();
  merged.SetEnabled(true);
  int percent = 0;
  for (auto _ : state) {
    merged.UpdateMerged();
    while (!merged.BuildMerged(&percent)) {
    }
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}
BENCHMARK(BM_BuildMergedComplete)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
