// The colour picker's per-move work at 400 × 300 (a square of 376 × 300):
// a step of a hue drag (the whole square rendered again, the marked copies
// and the composed view, as the window redraws after every move) and a
// colour search of the bar layout (five squares rendered and scanned).
// Goal: at most 4 ms each, as the picker redraws on every pointer move.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/panels/colour_palette.h"

namespace {

using namespace neet;

void Lay(CColorPalette& p) {
  p.SetType(0);
  p.Initialize();
  p.OnResize(400, 300);
}

// Press at (x, y), then one move per iteration along the drag's axis (hue
// bar: rows; square: columns) with the view composed again.
void DragSteps(benchmark::State& state, int x, int y, bool alongRows) {
  CColorPalette p;
  Lay(p);
  p.OnMouseDown(x, y, btnLeft);
  int step = 0;
  for (auto _ : state) {
    step = (step + 7) % 300;
    p.OnMouseMove(alongRows ? x : step, alongRows ? step : y, btnLeft);
    p.UpdateView(Bpp32(0xfff0f0f0));
    benchmark::DoNotOptimize(p.GetColor());
  }
}

void BM_HueDragStep(benchmark::State& state) { DragSteps(state, 390, 0, true); }
BENCHMARK(BM_HueDragStep)->Unit(benchmark::kMillisecond);

void BM_SquareDragStep(benchmark::State& state) { DragSteps(state, 100, 150, false); }
BENCHMARK(BM_SquareDragStep)->Unit(benchmark::kMillisecond);

void BM_Spoit(benchmark::State& state) {
  CColorPalette p;
  Lay(p);
  uint32_t c = 0x3366cc;
  for (auto _ : state) {
    c = c * 1103515245u + 12345u;
    p.OnSpoit(Bpp32(0xff000000u | (c & 0xffffffu)));
    benchmark::DoNotOptimize(p.GetColor());
  }
}
BENCHMARK(BM_Spoit)->Unit(benchmark::kMillisecond);

}  // namespace
