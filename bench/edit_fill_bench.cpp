// The mask fills of the edit helpers over a full A4 page at 600 dpi: a
// colour fill through a selection, and the screened 1-bit fill with and
// without one.
#include <benchmark/benchmark.h>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/edit/manga_after.h"

namespace neet {
namespace {

constexpr int kW = 4961;
constexpr int kH = 7016;

struct Page {
  explicit Page(TLayerType type, bool selected) {
    doc.Initialize(kW, kH, type);
    mask.Resize(kW, kH);
    mask.Fill(TBpp8(200));
    if (selected) {
      CImageTile8& sel = doc.ActiveSelect()->Mask();
      for (int y = 500; y < kH - 500; ++y)
        for (int x = 500; x < kW - 500; ++x) sel.PixelSet(x, y, TBpp8(255));
    }
  }
  CMangaEngine doc{nullptr, nullptr};
  CImageTile8 mask;
};

void BM_Fill32ThroughSelection(benchmark::State& state) {
  Page page(layerType32, true);
  for (auto _ : state)
    benchmark::DoNotOptimize(CMangaAfter::Fill32_(TBpp32{40, 80, 160, 255}, page.mask, &page.doc, nullptr, "Fill"));
}
BENCHMARK(BM_Fill32ThroughSelection)->Unit(benchmark::kMillisecond);

void BM_Fill1Screened(benchmark::State& state) {
  Page page(layerType1, state.range(0) != 0);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        CMangaAfter::Fill1HT_(TBpp32{0, 0, 0, 255}, page.mask, 60, 600, &page.doc, nullptr, "Tone"));
}
BENCHMARK(BM_Fill1Screened)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace neet
