// The layer dialogs' hot paths: the halftone dialog rebuilding a layer's
// screen cells per keystroke (SetHalftone without resizing) at 600 and 1200
// dpi for 5 to 80 lines and at 10000 dpi, where 5 lines hit the 1024-pixel
// cell cap (there both keys keep the side after the first iteration: the
// cap's own cost is BM_HalftoneCapFirstKey and BM_HalftoneCapKeys, with CPU
// time beside wall time since the dots are made on several threads), and one
// candidate dot of those screens measured as runs (BM_CandidateDotRuns) beside
// the fill's own count (BM_CandidateDotCount); and the
// property dialog's thumbnail of a 10000 × 14000 32-bit layer with content
// (the work of Initialize), which must stay below 100 ms.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "app/brushlayer/layer_property_draw.h"
#include "engine/draw/circle_plain.h"
#include "engine/draw/halftone.h"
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

// Minor page faults of this process so far.
long PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// The cap case: at 10000 dpi every count up to 6 lines asks for a period of
// more than 1024 pixels / √2, so the cells are 1024 × 1024 (128 KB each).
constexpr int kCapDpi = 10000;

// The user's first key that reaches the cap: a screen that had small cells
// (60 lines) is remade at 5 lines. Every iteration starts from a new screen,
// so the cells' memory is new to the screen each time; the page faults
// taken per key are reported, not hidden by a warm-up.
void BM_HalftoneCapFirstKey(benchmark::State& state) {
  long faults = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto* screen = new neet::CHalftoneData;
    screen->Create(neet::halftoneCircle, 60, kCapDpi);
    const long before = PageFaults();
    state.ResumeTiming();
    screen->Create(neet::halftoneCircle, 5, kCapDpi);
    benchmark::ClobberMemory();
    state.PauseTiming();
    faults += PageFaults() - before;
    delete screen;
    state.ResumeTiming();
  }
  state.counters["faults_per_key"] = double(faults) / double(state.iterations());
}
BENCHMARK(BM_HalftoneCapFirstKey)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Keys after the first on the same screen: 5 and 7 lines alternate (cells of
// 1024 and 1010 pixels), each key remaking every cell.
void BM_HalftoneCapKeys(benchmark::State& state) {
  neet::CHalftoneData screen;
  screen.Create(neet::halftoneCircle, 7, kCapDpi);
  long faults = 0;
  int64_t keys = 0;
  for (auto _ : state) {
    const long before = PageFaults();
    screen.Create(neet::halftoneCircle, 5, kCapDpi);
    screen.Create(neet::halftoneCircle, 7, kCapDpi);
    benchmark::ClobberMemory();
    faults += PageFaults() - before;
    keys += 2;
  }
  state.counters["ms_per_key"] =
      benchmark::Counter(double(keys), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["faults_per_key"] = double(faults) / double(keys);
}
BENCHMARK(BM_HalftoneCapKeys)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// One candidate dot of a capped screen (cell 1024, the radius in tenths of
// the cell side) measured as the screen measures it, as runs, beside the
// pixel count of the fill itself.
neet::CCircleInfo<neet::TBpp1> CandidateDot() {
  neet::CCircleInfo<neet::TBpp1> dot;
  dot.color = neet::TBpp1(1);
  dot.subDiv = 20;
  return dot;
}
void BM_CandidateDotRuns(benchmark::State& state) {
  const neet::CCircleInfo<neet::TBpp1> dot = CandidateDot();
  constexpr int n = neet::CHalftoneData::kMaxCellSide;
  const double r = state.range(0) * 0.1 * n;
  std::vector<neet::TCircleRun> runs;
  for (auto _ : state) benchmark::DoNotOptimize(neet::CircleRunList1(n, n, n * 0.5 + 0.25, n * 0.5 + 1.0 / 6.0, r, &dot, runs));
}
void BM_CandidateDotCount(benchmark::State& state) {
  const neet::CCircleInfo<neet::TBpp1> dot = CandidateDot();
  constexpr int n = neet::CHalftoneData::kMaxCellSide;
  const double r = state.range(0) * 0.1 * n;
  for (auto _ : state) benchmark::DoNotOptimize(neet::CountCircle1(n, n, n * 0.5 + 0.25, n * 0.5 + 1.0 / 6.0, r, &dot));
}
BENCHMARK(BM_CandidateDotRuns)->ArgName("tenths")->Arg(1)->Arg(4)->Arg(7)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CandidateDotCount)->ArgName("tenths")->Arg(1)->Arg(4)->Arg(7)->Unit(benchmark::kMicrosecond);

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
