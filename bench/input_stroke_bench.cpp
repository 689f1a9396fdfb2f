// Brush strokes through the input hub on a 4096 × 4096 32-bit layer: time per
// pen sample (renderer, layer update, merged-image dirt and the window part;
// goal at most 2 ms), the close of a 2,000-point stroke with and without the
// taper re-render, the parallel snap redraw of a 200-point stroke, and one
// sample snapped to a curve of 5,000 subdivisions.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/bench_input_hub.h"
#include "engine/brush/manga_tool.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/view/manga_view.h"
#include "platform/os/image_display.h"

namespace {

using namespace neet;

class NullDisplay : public platform::ImageDisplay {
 public:
  void Show(const platform::PixelSource&, const platform::CopyArea&) override { ++shown; }
  void Read(uint8_t*, int, int) override {}
  int shown = 0;
};

struct Canvas : BenchInputHub {
  NullDisplay display;

  Canvas() : BenchInputHub(4096, 4096, 1600, 1000, false) {
    // The brush code reads the program-wide tool.
    MangaTool().SetBrushNormal();
    control.normalBrush.curR = 20;
    hub.Initialize(&view, &MangaTool(), &undo, &control, nullptr);
    hub.MouseEvent().pressed = true;
    hub.MouseEvent().button = 1;
  }
  TStrokePoint At(double x, double y) {
    TStrokePoint p;
    InitStrokePoint(p);
    p.x = x;
    p.y = y;
    p.pressure = 0.8;
    return p;
  }
  // Samples force past the merge filter: the bench has no clock between them.
  void Draw(int n, double step) {
    for (int i = 0; i < n; ++i)
      hub.BrushEvent().BrushDraw(&display, At(100 + step * i, 1500 + 300 * std::sin(i * 0.02)), true);
  }
};

void BM_PenSample(benchmark::State& state) {
  Canvas c;
  int samples = 0;
  for (auto _ : state) {
    c.Draw(500, 6.0);
    samples += 500;
    state.PauseTiming();
    c.hub.BrushEvent().BrushClose(&c.display, c.At(0, 0));
    state.ResumeTiming();
  }
  state.counters["per_sample_us"] =
      benchmark::Counter(double(samples), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PenSample)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Close(benchmark::State& state) {
  Canvas c;
  c.control.taperIn = c.control.taperOut = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    c.Draw(2000, 1.5);
    state.ResumeTiming();
    c.hub.BrushEvent().BrushClose(&c.display, c.At(0, 0));
  }
}
BENCHMARK(BM_Close)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ParallelSnapRedraw(benchmark::State& state) {
  Canvas c;
  c.align.SetBrush(alignBrushParallel);
  c.hub.MouseEvent().pressImageX = 100;
  c.hub.MouseEvent().pressImageY = 1500;
  c.hub.BrushEvent().snapRedrawDone = true;  // paint the 200 points free first
  c.Draw(200, 4.0);
  for (auto _ : state) c.hub.BrushEvent().BrushSnapRedraw(&c.display);
}
BENCHMARK(BM_ParallelSnapRedraw)->Unit(benchmark::kMillisecond);

void BM_CurveSnapSample(benchmark::State& state) {
  Canvas c;
  c.align.SetBrush(alignBrushCurve);
  c.align.curve = {{0, 0}, {4000, 4000}};
  for (int i = 0; i < 5000; ++i) c.align.curveShown.push_back({i * 0.3, 100 + i * 0.1});
  for (auto _ : state) {
    c.align.curveMatch = -1;  // a fresh match searches every subdivision
    double x = 700, y = 500;
    c.hub.BrushEvent().SnapSample(&c.display, x, y);
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_CurveSnapSample)->Unit(benchmark::kMicrosecond);

}  // namespace
