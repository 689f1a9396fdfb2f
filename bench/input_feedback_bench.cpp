// The rubber bands drawn on every pointer move of a shape drag, on a
// 1920 × 1080 canvas window that records what it is sent: a lasso of 10,000
// points, a curve through 200 points, and an ellipse whose box is a million
// pixels wide (a drag far out at a high zoom). Goal: at most 1 ms each.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/bench_input_hub.h"
#include "engine/input/manga_event_display.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/manga_event.h"
#include "engine/view/manga_view.h"
#include "platform/os/image_display.h"

namespace {

using namespace neet;

constexpr int kW = 1920, kH = 1080;

// Keeps the plotted pixels as a window's backing image would take them.
class RecordingWindow : public platform::ImageDisplay {
 public:
  void Show(const platform::PixelSource&, const platform::CopyArea&) override { ++shows; }
  void Read(uint8_t*, int, int) override {}
  void Plot(const int32_t* xy, size_t n, uint32_t rgb) override {
    for (size_t i = 0; i < n; ++i) {
      const int32_t x = xy[2 * i], y = xy[2 * i + 1];
      if (x >= 0 && y >= 0 && x < kW && y < kH) backing[size_t(y) * kW + size_t(x)] = rgb;
    }
    plotted += n;
  }
  std::vector<uint32_t> backing = std::vector<uint32_t>(size_t(kW) * kH);
  size_t shows = 0;
  size_t plotted = 0;
};

struct Feedback : BenchInputHub {
  RecordingWindow window;

  Feedback() : BenchInputHub(kW, kH, kW, kH, false) { view.UpdateView(&window); }
  void Pointer(double ix, double iy) {
    CMangaEventMouse& m = hub.MouseEvent();
    m.pointerImageX = m.snapImageX = ix;
    m.pointerImageY = m.snapImageY = iy;
    view.ImageToClient(ix, iy, m.snapX, m.snapY);
    m.lastX = m.snapX;
    m.lastY = m.snapY;
  }
};

void BM_LassoOf10000Points(benchmark::State& state) {
  Feedback f;
  f.tool.SetSelectRope();
  // A wobbly loop round the canvas, a point every pixel or so.
  for (int i = 0; i < 10000; ++i) {
    const double a = 2 * 3.14159265358979 * i / 10000;
    const double r = 450 + 30 * std::sin(a * 40);
    f.hub.pressPoints.push_back({960 + 1.6 * r * std::cos(a), 540 + r * std::sin(a)});
  }
  f.Pointer(1500, 600);
  for (auto _ : state) f.hub.DisplayEvent().DisplayPolygon(&f.window, false);
  benchmark::DoNotOptimize(f.window.plotted);
}
BENCHMARK(BM_LassoOf10000Points)->Unit(benchmark::kMicrosecond);

void BM_CurveThrough200Points(benchmark::State& state) {
  Feedback f;
  f.tool.SetSelectPolygon();
  for (int i = 0; i < 200; ++i) f.hub.pressPoints.push_back({100 + 8.5 * i, 540 + 400 * std::sin(i * 0.3)});
  f.Pointer(1800, 900);
  for (auto _ : state) f.hub.DisplayEvent().DisplayCurve(&f.window);
  benchmark::DoNotOptimize(f.window.plotted);
}
BENCHMARK(BM_CurveThrough200Points)->Unit(benchmark::kMicrosecond);

void BM_EllipseOfAMillionPixels(benchmark::State& state) {
  Feedback f;
  f.tool.SetSelectEllipse();
  // The box reaches a million pixels left of the window, its right edge in it.
  CMangaEventMouse& m = f.hub.MouseEvent();
  m.snapPressImageX = 1500 - 1000000;
  m.snapPressImageY = 540 - 500000;
  f.Pointer(1500, 540 + 500000);
  for (auto _ : state) f.hub.DisplayEvent().DisplayEllipse(&f.window);
  benchmark::DoNotOptimize(f.window.plotted);
}
BENCHMARK(BM_EllipseOfAMillionPixels)->Unit(benchmark::kMicrosecond);

}  // namespace
