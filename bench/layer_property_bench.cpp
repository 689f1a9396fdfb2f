// The layer dialogs' hot paths: the halftone dialog rebuilding a layer's
// screen cells per keystroke (SetHalftone without resizing) at 600 and 1200
// dpi for 5 to 80 lines and at 10000 dpi, where 5 lines hit the 1024-pixel
// cell cap; and the property dialog's thumbnail of a 10000 × 14000 32-bit
// layer with content (the work of Initialize), which must stay below 100 ms.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/brushlayer/layer_property_draw.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"

namespace {

void BM_HalftoneKey(benchmark::State& state) {
  neet::CMangaSystem system;
  neet::CMangaEngine doc(nullptr, &system);
  doc.Initialize(512, 512);
  doc.SetDpi(int(state.range(0)));
  int index = 0;
  neet::CMangaLayer* layer = doc.AddLayer8(&index, false);
  const int lines = int(state.range(1));
  for (auto _ : state) {
    // Two keys: the first digit, then the whole count, as typing gives; a
    // one-digit count follows the count above it (typed over it), since a
    // count that keeps the cell side keeps the cells.
    layer->SetHalftone(neet::halftoneCircle, lines >= 10 ? lines / 10 : lines + 1, false);
    layer->SetHalftone(neet::halftoneCircle, lines, false);
    benchmark::ClobberMemory();
  }
  state.counters["ms_per_key"] =
      benchmark::Counter(double(state.iterations()) * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HalftoneKey)
    ->ArgsProduct({{600, 1200}, {5, 10, 20, 40, 60, 80}})
    ->Args({10000, 5})
    ->ArgNames({"dpi", "lines"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_PropertyThumb(benchmark::State& state) {
  constexpr int kW = 10000, kH = 14000;
  neet::CMangaSystem system;
  neet::CMangaEngine doc(nullptr, &system);
  doc.Initialize(kW, kH);
  int index = 0;
  neet::CMangaLayer* layer = doc.AddLayer32(&index, false);
  // Content in every fourth band of 512 rows: enough tiles to make the
  // reduced levels real without a 560 MB layer.
  for (int y = 0; y < kH; y += 2048)
    for (int yy = y; yy < y + 512 && yy < kH; ++yy)
      for (int x = 0; x < kW; ++x)
        layer->Image32().PixelSet(x, yy, neet::TBpp32{uint8_t(x), uint8_t(yy), uint8_t(x ^ yy), 255});
  layer->OnUpdate();
  neet::CImage32 thumb;
  for (auto _ : state) {
    layer_property::BuildThumb(layer, kW, kH, thumb);
    benchmark::DoNotOptimize(thumb.PixelAddress(0, 0));
  }
}
BENCHMARK(BM_PropertyThumb)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
