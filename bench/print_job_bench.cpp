// Printing one page: flattening and cutting it into 256-row pieces for the
// printer, measured into a sink that only counts, so the printer driver's
// own time is left out. Budget (about three times the first measurement,
// medians 174 ms and 101 ms on a loaded machine): band path 2480 × 3508 at
// 350 dpi on A4 at 600 dpi under 500 ms, slice path 4960 × 7016 at 600 dpi
// under 300 ms.
#include <benchmark/benchmark.h>

#include "app/shell/print_job.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/image/image32.h"
#include "engine/image/span_fill.h"

namespace {

class CountingSink : public print_job::Sink {
 public:
  bool Begin() override { return true; }
  void Draw(int, int, const neet::CImage32& image) override { pixels += int64_t(image.Width()) * image.Height(); }
  bool End() override { return true; }
  void Abort() override {}
  int64_t pixels = 0;
};

// A page with line art over every band: nothing is skipped as white.
void PrintPage(benchmark::State& state, int w, int h, int dpi) {
  neet::CMangaEngine document(nullptr, nullptr);
  if (!document.Initialize(w, h, neet::layerType8)) {
    state.SkipWithError("no engine");
    return;
  }
  document.SetDpi(dpi);
  const neet::CFillInfo<neet::TBpp8> ink{0, 255, neet::TBpp8{255}};
  for (int y = 0; y < h; y += 97) document.ActiveLayer()->Image8().Fill(&ink, 0, y, w, 3);
  document.ActiveLayer()->OnUpdate();
  const print_job::Page a4{600, 600, 4760, 6816, 100, 100, 4960, 7016};
  for (auto _ : state) {
    CountingSink sink;
    print_job::Print(sink, document, a4, 1, nullptr);
    benchmark::DoNotOptimize(sink.pixels);
  }
}

}  // namespace

static void BM_PrintBandPath(benchmark::State& state) { PrintPage(state, 2480, 3508, 350); }
BENCHMARK(BM_PrintBandPath)->Unit(benchmark::kMillisecond);

static void BM_PrintSlicePath(benchmark::State& state) { PrintPage(state, 4960, 7016, 600); }
BENCHMARK(BM_PrintSlicePath)->Unit(benchmark::kMillisecond);
