// Selecting every pixel of the foreground colour on an A4 page at 600 dpi
// with three layers.
#include <benchmark/benchmark.h>

#include "bench/bench_edit_hub.h"

#include "engine/brush/manga_control.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/edit/edit_hub.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/select_edit.h"
#include "engine/view/manga_view.h"

namespace neet {
namespace {

void BM_SelectForeColor(benchmark::State& state) {
  BenchEditHub hub;
  hub.doc.Initialize(4961, 7016, layerType32);
  for (int i = 0; i < 2; ++i) {
    int index = -1;
    CMangaLayer* layer = hub.doc.AddLayer32(&index, false);
    for (int y = i * 1000; y < i * 1000 + 2000; ++y)
      for (int x = 0; x < 4961; x += 3) layer->Image32().PixelSet(x, y, TBpp32{0, 0, 0, 255});
  }
  hub.control.SetColor(TBpp32{0, 0, 0, 255});
  for (auto _ : state) EventSelectForeColor(&hub);
}
BENCHMARK(BM_SelectForeColor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace neet
