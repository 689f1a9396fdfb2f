// The colour picker's per-move work at 400 × 300 (a square of 376 × 300):
// a step of a hue drag (the whole square rendered again, the marked copies
// and the composed view, as the window redraws after every move) and a
// colour search of the bar layout (five squares rendered and scanned).
// Goal: at most 4 ms each, as the picker redraws on every pointer move.
// The layer list's redraw with 1,024 listed layers in a 300 × 800 list with
// the detail rows, the pointer moving over it: at most 4 ms, as the list
// redraws on every pointer move.
//
// The navigator's reduction of a 3000-pixel document's 375 × 375 render
// into a 320 × 320 preview, smooth against the fast stretch. Goal: at most
// 2 ms smooth, as it runs after every dab's dirty rectangle while the
// navigator is open.
//
// The object window's raster panel (200 × 600) over a 32-bit 8000 × 6000
// layer and over a 1-bit 10000 × 10000 layer without reduced levels (the
// full image is scaled down), the pointer moving over it. Goal: at most
// 8 ms, as the panel redraws on every pointer move.
//
// The brush list's redraw with 1,000 brushes in 50 open groups at 300 × 800,
// the pointer moving over it: at most 2 ms, as the list redraws on every
// pointer move.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/page_layers.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/panels/brush_list_view.h"
#include "engine/panels/colour_palette.h"
#include "engine/panels/layer_list_view.h"
#include "engine/view/manga_view.h"
#include "engine/panels/navi_view.h"
#include "engine/panels/object_list_view.h"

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

// 1,024 layers of every kind, a folder holding each run of 16, all open;
// with pageLong each name is a whole page of text (32,767 characters).
void LayerListRedraw(benchmark::State& state, bool pageLong) {
  const std::wstring page(32767, L'W');
  CMangaSystem system;
  CMangaEngine doc(nullptr, &system);
  doc.Initialize(256, 256);
  const TLayerType kinds[] = {layerType32, layerType8, layerType1, layerTypeVector};
  int id = 1;
  for (int block = 0; block < 64; ++block) {
    const int folder = id + 15;
    for (int i = 0; i < 15; ++i) {
      CMangaLayer* layer = bench_page::Append(doc, kinds[i % 4], id++, folder);
      layer->SetName(pageLong ? page : L"Layer " + std::to_wstring(id));
      layer->SetClipping(i % 5 == 1);
      layer->ResizeThumb();
      layer->ClearThumb();
    }
    bench_page::Append(doc, layerTypeFolder, id++, -1)->SetName(L"Folder");
  }
  doc.SetActive(500);
  CMangaView view;
  view.Initialize(&doc);
  CMangaViewLayer list;
  list.SetDetailView(true);
  list.OnResize(&view, 300, 800);
  int step = 0;
  for (auto _ : state) {
    step = (step + 37) % 800;
    list.OnMouseMove(&view, 150, step);
    list.UpdateView(nullptr, &view);
    benchmark::DoNotOptimize(list.Image().PixelGet(150, step));
  }
}
void BM_LayerListRedraw(benchmark::State& state) { LayerListRedraw(state, false); }
BENCHMARK(BM_LayerListRedraw)->Unit(benchmark::kMillisecond);
// A pasted page as every name: a redraw must cost about what short names do.
void BM_LayerListRedrawPageLongNames(benchmark::State& state) { LayerListRedraw(state, true); }
BENCHMARK(BM_LayerListRedrawPageLongNames)->Unit(benchmark::kMillisecond);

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

// A document of w × h whose one layer of the kind is painted with a
// diagonal pattern, active and refreshed.
void RasterPanel(benchmark::State& state, TLayerType kind, int w, int h, bool levels) {
  CMangaSystem system;
  CMangaEngine doc(nullptr, &system);
  doc.Initialize(w, h);
  CMangaLayer* layer = bench_page::Append(doc, kind, 1, -1);
  for (int y = 0; y < h; y += 3)
    for (int x = y % 7; x < w; x += 5) {
      if (kind == layerType1)
        layer->Image1().PixelSet(x, y, Bpp1(1));
      else
        layer->Image32().PixelSet(x, y, Bpp32(0xff000000u | uint32_t(x * 31 + y * 17)));
    }
  layer->OnUpdate();
  if (!levels) layer->Mip1().FreeMipmap();
  doc.SetActive(0);
  CMangaView view;
  view.Initialize(&doc);
  CMangaViewObject panel;
  panel.OnResize(nullptr, &view, 200, 600);
  int step = 0;
  for (auto _ : state) {
    step = (step + 37) % 600;
    panel.OnMouseMove(nullptr, &view, 100, step);
    benchmark::DoNotOptimize(panel.Image().PixelGet(100, 300));
  }
}

void BM_RasterPanel32(benchmark::State& state) { RasterPanel(state, layerType32, 8000, 6000, true); }
BENCHMARK(BM_RasterPanel32)->Unit(benchmark::kMillisecond);

void BM_RasterPanel1NoLevels(benchmark::State& state) { RasterPanel(state, layerType1, 10000, 10000, false); }
BENCHMARK(BM_RasterPanel1NoLevels)->Unit(benchmark::kMillisecond);
void BM_BrushListRedraw(benchmark::State& state) {
  BrushList brushes;
  CMangaBrushListView list;
  for (int g = 0; g < 50; ++g) list.groups.push_back({true, L"Group " + std::to_wstring(g)});
  for (int i = 0; i < 1000; ++i) {
    auto b = std::make_shared<CBrushInfo>();
    b->name = L"Brush " + std::to_wstring(i);
    b->group = i % 50;
    b->curR = 1 + i % 300;
    brushes.push_back(b);
  }
  list.Initialize(nullptr, 0, &brushes);
  list.previewOn = false;
  list.OnResize(300, 800, 170, 64);
  list.SetActiveIndex(7);
  int step = 0;
  for (auto _ : state) {
    step = (step + 7) % 800;
    list.OnMouseMove(150, step, btnLeft);
    list.UpdateViewList(nullptr, false);
    benchmark::DoNotOptimize(list.listImage.PixelGet(150, step));
  }
}
BENCHMARK(BM_BrushListRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
