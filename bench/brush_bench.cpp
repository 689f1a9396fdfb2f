// Pen strokes through the whole brush engine (stroke, dab loop, circle fills,
// compositing), fed sample by sample as the brush events feed them:
//   - a pen of radius 500 along a 200-point three-quarter circle of radius
//     1200 on a 3000 × 3000 colour layer at 600 dpi;
//   - a round pen of radius 20 over a 1000-point stroke on 4096 × 4096, with
//     its dab rate. The rate counts one dab per tenth of the radius along
//     the stroke, the spacing at which the pen draws;
//   - the blur brush at its largest (diameter 2000, amount 100: a Gaussian
//     of sigma 167) over a short stroke on a 7000 × 10000 colour layer
//     painted where the stroke goes: each drawn dab blurs the new part of
//     its 2800-pixel square.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/brush/manga_brush.h"
#include "engine/brush/stroke_target.h"

namespace {

using namespace neet;

struct Sample {
  double x, y, pressure;
};

std::vector<Sample> ThreeQuarterCircle() {
  std::vector<Sample> s;
  const int n = 200;
  for (int k = 0; k < n; ++k) {
    const double a = 1.5 * kPi * k / (n - 1);
    s.push_back({1500.0 + 1200.0 * std::cos(a), 1500.0 + 1200.0 * std::sin(a), 1.0});
  }
  return s;
}

// A wave across the image, about 4 pixels between samples.
std::vector<Sample> Wave() {
  std::vector<Sample> s;
  for (int k = 0; k < 1000; ++k) s.push_back({150.0 + 3.8 * k, 2048.0 + 900.0 * std::sin(k * 0.006), 1.0});
  return s;
}

double Length(const std::vector<Sample>& s) {
  double len = 0.0;
  for (size_t k = 1; k < s.size(); ++k) len += Distance(s[k].x - s[k - 1].x, s[k].y - s[k - 1].y);
  return len;
}

void RunStroke(benchmark::State& state, int side, double diameter, const std::vector<Sample>& samples) {
  CStrokeBuffers buffers;
  if (!buffers.Resize(32, side, side, side, side)) {
    state.SkipWithError("cannot allocate the layer");
    return;
  }
  CBrushInfo brush;
  CBrushStroke stroke;
  stroke.SetInfo(&brush);
  CMangaBrushUpdateInfo info;
  info.size = diameter;
  info.antiAlias = true;
  info.color = Bpp32(0xff203040);
  CMangaBrush engine;
  engine.canvasWidth = side;
  engine.canvasHeight = side;
  engine.canvasDpi = 600;
  for (auto _ : state) {
    state.PauseTiming();
    buffers.RestartStroke();
    stroke.Clear();
    state.ResumeTiming();
    engine.SetType(brushPen);
    BindStrokeTarget(engine, &stroke, buffers);
    for (const Sample& s : samples) {
      TStrokePoint p;
      InitStrokePoint(p);
      p.x = s.x;
      p.y = s.y;
      p.pressure = s.pressure;
      NRECT rect;
      if (stroke.Add(p, 1.0, true, false)) engine.Update(&stroke, &rect, &info, true);
    }
    benchmark::DoNotOptimize(buffers.Layer32()->TileGet(0, 0));
  }
}

void BM_PenRadius500ThreeQuarterCircle(benchmark::State& state) {
  RunStroke(state, 3000, 1000.0, ThreeQuarterCircle());
}
BENCHMARK(BM_PenRadius500ThreeQuarterCircle)->Unit(benchmark::kMillisecond);

void BM_RoundPenRadius20(benchmark::State& state) {
  const std::vector<Sample> samples = Wave();
  RunStroke(state, 4096, 40.0, samples);
  const double dabs = Length(samples) / (0.1 * 20.0);
  state.counters["dabs/s"] = benchmark::Counter(dabs * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RoundPenRadius20)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond);

void BM_BlurBrushLargest(benchmark::State& state) {
  const int w = 7000, h = 10000;
  CStrokeBuffers buffers;
  if (!buffers.Resize(32, w, h, w, h)) {
    state.SkipWithError("cannot allocate the layer");
    return;
  }
  for (int y = 1500; y < 5000; ++y)
    for (int x = 500; x < 4500; ++x)
      buffers.Layer32()->PixelSet(x, y, TBpp32{uint8_t(x), 90, 200, uint8_t(120 + x % 100)});
  CBrushInfo brush;
  brush.SetType(brushBlur);
  brush.curR = brush.R = 2000.0;
  brush.prop.values[0] = 100;
  CBrushStroke stroke;
  stroke.SetInfo(&brush);
  CMangaBrushUpdateInfo info;
  info.size = brush.Width(1.0);
  info.antiAlias = true;
  CMangaBrush engine;
  for (auto _ : state) {
    state.PauseTiming();
    buffers.BeginStroke();
    stroke.Clear();
    state.ResumeTiming();
    engine.SetType(brushBlur);
    for (int k = 0; k < 12; ++k) {
      TStrokePoint p;
      InitStrokePoint(p);
      p.x = 2000.0 + 60.0 * k;
      p.y = 3000.0 + 30.0 * k;
      p.pressure = 1.0;
      BindStrokeTarget(engine, &stroke, buffers);
      NRECT rect;
      if (stroke.Add(p, 1.0, true, false)) engine.Update(&stroke, &rect, &info, true);
    }
  }
}
BENCHMARK(BM_BlurBrushLargest)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
