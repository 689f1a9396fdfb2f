// The colour window's repaint at its layout size (client 196 × 159): the
// picker composed at that size in both layouts, with the swatch pair and the
// transparent swatch, as the window repaints after every pointer move over
// it. Goal: under 1 ms.
//
// The palette window's grid redrawn with 10,000 swatches in a 205 × 300
// grid, the pointer moving over it, as it redraws after every pointer move.
// Goal: under 2 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/panels/colour_palette.h"
#include "engine/panels/palette_view.h"

namespace {

using namespace neet;

void ColourWindowRepaint(benchmark::State& state, int type) {
  CColorPalette picker;
  picker.SetType(type);
  picker.Initialize();
  picker.OnResize(196, 159);
  CImageViewWin32 pair(35, 35), transparent(35, 25);
  const TBpp32 background = Bpp32(0xfff0f0f0);
  int step = 0;
  for (auto _ : state) {
    step = (step + 7) % 159;
    picker.OnMouseMove(40, step, btnLeft);  // a move without a drag
    picker.UpdateView(background);
    pair.Fill(background);
    CColorPalette::DrawForeBG(&pair, Bpp32(0xff000000), Bpp32(0xffffffff), 35, 25, true);
    transparent.Fill(background);
    CColorPalette::DrawToumei(&transparent, 2, false);
    benchmark::DoNotOptimize(picker.View().PixelGet(10, 10));
  }
}

void BM_ColourWindowRepaintBar(benchmark::State& state) { ColourWindowRepaint(state, 0); }
BENCHMARK(BM_ColourWindowRepaintBar)->Unit(benchmark::kMicrosecond);

void BM_ColourWindowRepaintWheel(benchmark::State& state) { ColourWindowRepaint(state, 1); }
BENCHMARK(BM_ColourWindowRepaintWheel)->Unit(benchmark::kMicrosecond);

void BM_PaletteGrid10000(benchmark::State& state) {
  std::vector<CMangaPalette> entries(10000);
  for (size_t i = 0; i < entries.size(); ++i) entries[i].color = Bpp32(0xff000000u | uint32_t(i * 2654435761u >> 8));
  CMangaPaletteView grid;
  grid.Initialize(25, &entries);
  grid.OnResize(205, 300);
  grid.SetActiveIndex(5000);
  int x = 0;
  for (auto _ : state) {
    x = (x + 14) % 205;
    grid.OnMouseMove(x, 100, btnLeft);
    grid.Draw();
    benchmark::DoNotOptimize(grid.Image().PixelGet(1, 1));
  }
}
BENCHMARK(BM_PaletteGrid10000)->Unit(benchmark::kMicrosecond);

}  // namespace
