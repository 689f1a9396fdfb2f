// Flattening a document for the rasterize commands: a 1000 × 1000
// selection of an 8000 × 8000 document, where only the selection's box is
// composited, against the whole document flattened. The
// first must stay at least ten times faster than the second.
//
// The document: a painted colour layer over the whole canvas, a grey
// multiply layer over half of it, and line art; about 350 MB.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/page_layers.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_select.h"
#include "engine/edit/selected_part.h"

namespace {

using neet::CMangaEngine;

constexpr int kSide = 8000;
constexpr int kSelect = 1000;
constexpr int kSelectAt = 3500;

CMangaEngine& Document() {
  static std::unique_ptr<CMangaEngine> doc = [] {
    auto d = std::make_unique<CMangaEngine>(nullptr, nullptr);
    d->Initialize(kSide, kSide);
    neet::CMangaLayer* colour = bench_page::Append(*d, neet::layerType32, 1, -1);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        colour->Image32().PixelSet(x, y, neet::TBpp32{uint8_t(x / 31), uint8_t(y / 29), uint8_t((x + y) / 60), 255});
    neet::CMangaLayer* grey = bench_page::Append(*d, neet::layerType8, 2, -1);
    bench_page::PaintGrey(grey, 0, kSide / 2, kSide, kSide);
    grey->SetMode(neet::layerModeMul);
    bench_page::PaintLines(bench_page::Append(*d, neet::layerType1, 3, -1), 13);
    return d;
  }();
  return *doc;
}

// The selection on (a square with a soft one-pixel rim) or off.
void Select(CMangaEngine& doc, bool on) {
  neet::CImageTile8& mask = doc.ActiveSelect()->Mask();
  mask.Clear();
  if (!on) return;
  for (int y = 0; y < kSelect; ++y)
    for (int x = 0; x < kSelect; ++x) {
      const bool rim = x == 0 || y == 0 || x == kSelect - 1 || y == kSelect - 1;
      mask.PixelSet(kSelectAt + x, kSelectAt + y, neet::TBpp8(uint8_t(rim ? 128 : 255)));
    }
}

void Run(benchmark::State& state, bool selection) {
  CMangaEngine& doc = Document();
  Select(doc, selection);
  neet::CRasterizeOption option;
  option.background = neet::Bpp32(0xffffffffu);
  {
    // Warm-up outside the timing: the allocator has seen the sizes.
    neet::CImageTile32 out;
    neet::FlattenSelected(doc, option, out, nullptr);
  }
  for (auto _ : state) {
    neet::CImageTile32 out;
    if (!neet::FlattenSelected(doc, option, out, nullptr)) state.SkipWithError("nothing flattened");
    benchmark::DoNotOptimize(out.TileGet(0, 0));
  }
}

void BM_FlattenSelection1000In8000(benchmark::State& state) { Run(state, true); }
void BM_FlattenWhole8000(benchmark::State& state) { Run(state, false); }

BENCHMARK(BM_FlattenSelection1000In8000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FlattenWhole8000)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
