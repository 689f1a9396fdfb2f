// The colour picker's per-move work at 400 × 300 (a square of 376 × 300):
// a step of a hue drag (the whole square rendered again, the marked copies
// and the composed view, as the window redraws after every move) and a
// colour search of the bar layout (five squares rendered and scanned).
// Goal: at most 4 ms each, as the picker redraws on every pointer move.
//
// The navigator's reduction of a 3000-pixel document's 375 × 375 render
// into a 320 × 320 preview, smooth against the fast stretch. Goal: at most
// 2 ms smooth, as it runs after every dab's dirty rectangle while the
// navigator is open.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/panels/colour_palette.h"
#include "engine/panels/navi_view.h"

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

// 320 × 320 is the largest preview the navigator always scales smoothly;
// the fast run times the nearest-pixel stretch it uses above that size.
void NaviDraw(benchmark::State& state, bool smooth) {
  CImage32 render(375, 375);
  for (int y = 0; y < render.Height(); ++y)
    for (int x = 0; x < render.Width(); ++x)
      render.PixelSet(x, y, Bpp32(0xff000000u | uint32_t(x * 677 + y * 131) * 2654435761u >> 8));
  CImage32 preview(320, 320);
  for (auto _ : state) {
    if (smooth)
      CMangaNaviView::Draw(&preview, &render, true);
    else
      preview.BltStr(&render);
    benchmark::DoNotOptimize(preview.PixelGet(160, 160));
  }
}

void BM_NaviDrawSmooth(benchmark::State& state) { NaviDraw(state, true); }
BENCHMARK(BM_NaviDrawSmooth)->Unit(benchmark::kMillisecond);

void BM_NaviDrawFast(benchmark::State& state) { NaviDraw(state, false); }
BENCHMARK(BM_NaviDrawFast)->Unit(benchmark::kMillisecond);

}  // namespace
