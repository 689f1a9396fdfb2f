// The bucket tool on an A4 page at 600 dpi of line art: a grid of black
// panel borders, filled from the merged picture with an extension of 8.
#include <benchmark/benchmark.h>

#include "bench/bench_edit_hub.h"

#include "engine/brush/manga_control.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/edit/edit_hub.h"
#include "engine/edit/fill_bucket.h"
#include "engine/edit/manga_undo.h"
#include "engine/view/manga_view.h"

namespace neet {
namespace {

constexpr int kW = 4961;
constexpr int kH = 7016;

void BM_FillBucketMerged(benchmark::State& state) {
  BenchEditHub hub;
  hub.doc.Initialize(kW, kH, layerType1);
  int index = -1;
  CMangaLayer* lines = hub.doc.LayerAt(0);
  for (int y = 0; y < kH; y += 700)
    for (int t = 0; t < 8; ++t)
      for (int x = 0; x < kW; ++x) lines->Image1().PixelSet(x, y + t, TBpp1(1));
  for (int x = 0; x < kW; x += 1200)
    for (int t = 0; t < 8; ++t)
      for (int y = 0; y < kH; ++y) lines->Image1().PixelSet(x + t, y, TBpp1(1));
  hub.doc.AddLayer32(&index, false);
  for (auto _ : state) EventFillBucket(&hub, 600, 350, TBpp32{0, 0, 255, 255}, 255, 8, nullptr);
}
BENCHMARK(BM_FillBucketMerged)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace neet
