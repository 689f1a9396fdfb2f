// The copy stamp's previews are redrawn every 250 ms and at each pick: they
// must cost the preview's pixels, not the layer's.
#include <benchmark/benchmark.h>

#include "app/windows/stamp_preview.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/image/image32.h"

static void BM_CopyStampPreviewOnLargeLayer(benchmark::State& state) {
  neet::CMangaEngine engine(nullptr, nullptr);
  if (!engine.Initialize(8192, 8192, neet::layerType32)) {
    state.SkipWithError("no engine");
    return;
  }
  neet::CMangaLayer* layer = engine.ActiveLayer();
  for (int y = 4000; y < 4200; ++y)
    for (int x = 4000; x < 4200; ++x) layer->Image32().PixelSet(x, y, neet::Bpp32(0xff336699));
  neet::CImage32 one(50, 50), two(50, 50);
  stamp_preview::CopySource copy{layer, 4100, 4100, true, 7, -3};
  for (auto _ : state) {
    stamp_preview::Draw(&one, &two, 0, {}, &copy);
    benchmark::DoNotOptimize(one.PixelGet(25, 25));
  }
}
BENCHMARK(BM_CopyStampPreviewOnLargeLayer)->Unit(benchmark::kMicrosecond);
