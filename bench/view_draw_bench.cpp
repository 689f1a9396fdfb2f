// Canvas compositing of a 20-layer 4096 × 4096 page into a 1920 × 1080
// view: the single-threaded and the 12-band composite at zoom 0.25, 1 and 3
// (the shown rectangle at its mip level), the document's own flattening of
// the same rectangle at zoom 1 as the baseline, and the scroll cache's hit
// stage (all 54 tiles of a 1920 × 1080 view already cached).
//
// The page: twelve 32-bit layers in every blend mode, three 8-bit layers
// (one with a screen tone), two 1-bit layers, a pass-through folder, a
// normal folder and a clipping group with a mask. Layers are painted over
// parts of the page, as on a real page, which keeps the set-up near 600 MB.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/page_layers.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/image/tile_blit.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_draw.h"
#include "engine/view/manga_view_sc.h"

namespace {

using bench_page::Append;
using bench_page::PaintGrey;
using bench_page::PaintLines;

using neet::CImage32;
using neet::CMangaEngine;
using neet::CMangaLayer;
using neet::NRECT;

constexpr int kPageW = 4096;
constexpr int kPageH = 4096;
constexpr int kViewW = 1920;
constexpr int kViewH = 1080;

// A colour patch with soft alpha, copied into the layer over the rectangle.
void PaintColour(CMangaLayer* layer, int x0, int y0, int w, int h, uint32_t seed) {
  CImage32 patch(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      patch.PixelSetNC(x, y, neet::TBpp32{uint8_t(x / 64 * 40 + seed), uint8_t(y / 8), uint8_t((x + y) / 24),
                                          uint8_t(128 + (x / 80 + y / 80 + seed) % 128)});
  neet::CBltInfo<neet::TBpp32> info;
  neet::BltT(&info, layer->Image32(), x0, y0, &patch, 0, 0, w, h);
}

// The 20-layer page, built once, with a view bound to it.
struct Page {
  CMangaEngine doc{nullptr, nullptr};
  neet::CMangaView view;
};

Page& ThePage() {
  static std::unique_ptr<Page> page = [] {
    auto p = std::make_unique<Page>();
    CMangaEngine& doc = p->doc;
    doc.Initialize(kPageW, kPageH);
    doc.SetCheckerBG(false);
    const neet::TLayerMode modes[] = {neet::layerModeNormal, neet::layerModeMul,    neet::layerModeAdd,
                                      neet::layerModeInverse, neet::layerModeOverlay, neet::layerModeScreen,
                                      neet::layerModeLight,  neet::layerModeDark,   neet::layerModeDiff,
                                      neet::layerModeDodge,  neet::layerModeBurn,   neet::layerModeNormal};
    int id = 1;
    for (int k = 0; k < 9; ++k) {  // 9 top-level colour layers
      CMangaLayer* layer = Append(doc, neet::layerType32, id++, -1);
      layer->SetMode(modes[k]);
      PaintColour(layer, (k * 431) % (kPageW / 2), (k * 277) % (kPageH / 2), kPageW / 2, kPageH / 2, uint32_t(k * 17));
    }
    CMangaLayer* tone = Append(doc, neet::layerType8, id++, -1);
    PaintGrey(tone, 0, kPageH / 2, kPageW, kPageH);
    tone->SetHalftone(neet::halftoneCircle, 60, true);
    tone->UpdateHalftone();
    PaintLines(Append(doc, neet::layerType1, id++, -1), 11);
    // Pass-through folder 100 over a colour layer and a grey layer.
    CMangaLayer* inner = Append(doc, neet::layerType32, id++, 100);
    inner->SetMode(modes[9]);
    PaintColour(inner, kPageW / 4, kPageH / 3, kPageW / 2, kPageH / 3, 40);
    CMangaLayer* grey = Append(doc, neet::layerType8, id++, 100);
    PaintGrey(grey, 0, 0, kPageW / 2, kPageH / 4);
    grey->SetMode(neet::layerModeMul);
    Append(doc, neet::layerTypeFolder, 100, -1)->SetMode(neet::layerModeThrough);
    // Normal folder 200 holding a clipping group with a mask.
    CMangaLayer* base = Append(doc, neet::layerType32, id++, 200);
    PaintColour(base, 0, kPageH / 3, kPageW, kPageH / 2, 90);
    CMangaLayer* clipped = Append(doc, neet::layerType32, id++, 200);
    PaintColour(clipped, kPageW / 4, kPageH / 4, kPageW / 2, kPageH / 2, 7);
    clipped->SetClipping(true);
    clipped->SetMode(modes[10]);
    CMangaLayer* mask = Append(doc, neet::layerType8, id++, 200);
    PaintGrey(mask, kPageW / 2, kPageH / 3, kPageW, kPageH);
    mask->SetMasking(true);
    Append(doc, neet::layerTypeFolder, 200, -1)->SetAlpha(220);
    PaintLines(Append(doc, neet::layerType1, id++, -1), 29);
    CMangaLayer* top = Append(doc, neet::layerType32, id++, -1);
    top->SetMode(modes[11]);
    PaintColour(top, 100, 100, 800, 600, 3);
    for (int i = 0; i < doc.LayerNum(); ++i) doc.LayerAt(i)->OnUpdate();
    p->view.Initialize(&doc);
    return p;
  }();
  return *page;
}

// The shown rectangle of a 1920 × 1080 view centred on the page at the
// zoom: the mip level and reduction, and the image rectangle.
struct Shown {
  int level;
  double g;
  NRECT S;
};

Shown ShownAt(double zoom) {
  Shown s{0, 1.0, {}};
  if (zoom <= 0.5)
    for (int k = 1; k <= 6; ++k)
      if (zoom > 1.0 / (2 << k)) {
        s.level = k;
        s.g = 1.0 / (1 << k);
        break;
      }
  const int w = std::min(kPageW, int(kViewW / zoom));
  const int h = std::min(kPageH, int(kViewH / zoom));
  s.S = NRECT((kPageW - w) / 2, (kPageH - h) / 2, w, h);
  return s;
}

const double kZooms[] = {0.25, 1.0, 3.0};

void BM_DrawCanvas(benchmark::State& state) {
  Page& page = ThePage();
  const Shown s = ShownAt(kZooms[state.range(0)]);
  CImage32 shown(int(s.S.w * s.g), int(s.S.h * s.g));
  for (auto _ : state) {
    page.view.draw->DrawCanvas(&shown, true, s.S, s.level, s.g, false, -1, 0);
    benchmark::DoNotOptimize(shown.PixelAddress(0, 0));
  }
  state.SetItemsProcessed(state.iterations() * int64_t(shown.Width()) * shown.Height());
  state.SetLabel(state.range(0) == 0 ? "zoom 0.25" : state.range(0) == 1 ? "zoom 1" : "zoom 3");
}
BENCHMARK(BM_DrawCanvas)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawCanvasMT(benchmark::State& state) {
  Page& page = ThePage();
  const Shown s = ShownAt(kZooms[state.range(0)]);
  CImage32 shown(int(s.S.w * s.g), int(s.S.h * s.g));
  for (auto _ : state) {
    page.view.draw->DrawCanvasMT(&shown, s.S, s.level, s.g, false);
    benchmark::DoNotOptimize(shown.PixelAddress(0, 0));
  }
  state.SetItemsProcessed(state.iterations() * int64_t(shown.Width()) * shown.Height());
  state.SetLabel(state.range(0) == 0 ? "zoom 0.25" : state.range(0) == 1 ? "zoom 1" : "zoom 3");
}
BENCHMARK(BM_DrawCanvasMT)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the document's flattening of the zoom-1 rectangle (rows 1080 …
// 2159, the second slice of 1080 rows).
void BM_FlattenSameRectangle(benchmark::State& state) {
  Page& page = ThePage();
  neet::CRasterizeOption option;
  option.background = page.doc.BGColor();
  CImage32 slice(kViewW, kViewH);
  for (auto _ : state) {
    page.doc.Raster().RasterizeSlice(&slice, &option, 1, -(kPageW - kViewW) / 2);
    benchmark::DoNotOptimize(slice.PixelAddress(0, 0));
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kViewW) * kViewH);
}
BENCHMARK(BM_FlattenSameRectangle)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every tile already cached: lookups and blits only.
void BM_ScrollCacheHitStage(benchmark::State& state) {
  Page& page = ThePage();
  neet::CMangaViewSC& sc = page.view.sc;
  sc.InitScrollCache(6 * (kViewW / 256 + 2) * (kViewH / 256 + 2));
  const bool threaded = state.range(0) != 0;
  const NRECT S((kPageW - kViewW) / 2, (kPageH - kViewH) / 2, kViewW, kViewH);
  CImage32 shown(kViewW, kViewH);
  sc.DrawShown(page.view, &shown, S, 0, 1.0, threaded);
  for (auto _ : state) {
    sc.DrawShown(page.view, &shown, S, 0, 1.0, threaded);
    benchmark::DoNotOptimize(shown.PixelAddress(0, 0));
  }
  if (sc.hitRate != 100) state.SkipWithError("tiles were not all cached");
  state.SetItemsProcessed(state.iterations() * int64_t(kViewW) * kViewH);
}
BENCHMARK(BM_ScrollCacheHitStage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Every tile missing (the cache emptied before each run, untimed): the whole
// 1920 × 1080 view composited tile by tile, on one thread or on the band
// threads, at zoom 0.25 and 1.
void BM_ScrollCacheMissStage(benchmark::State& state) {
  Page& page = ThePage();
  neet::CMangaViewSC& sc = page.view.sc;
  const Shown s = ShownAt(kZooms[state.range(0)]);
  const bool threaded = state.range(1) != 0;
  sc.InitScrollCache(6 * (kViewW / 256 + 2) * (kViewH / 256 + 2));
  CImage32 shown(kViewW, kViewH);
  for (auto _ : state) {
    state.PauseTiming();
    sc.ClearScrollCache();
    state.ResumeTiming();
    sc.DrawShown(page.view, &shown, s.S, s.level, s.g, threaded);
    benchmark::DoNotOptimize(shown.PixelAddress(0, 0));
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kViewW) * kViewH);
  state.SetLabel(state.range(0) == 0 ? "zoom 0.25" : "zoom 1");
}
BENCHMARK(BM_ScrollCacheMissStage)
    ->ArgNames({"zoom", "threaded"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
