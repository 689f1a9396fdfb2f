// What the input hub answers on every pointer move: the cursor in its worst
// cases (the text tool over 200 vector layers of 50 text objects each, and
// the bucket's protected-pixel test on that document) and the anchor hit
// test over 1,024 selected polygons of 64 vertices. Goal: at most 1 ms each.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "bench/bench_input_hub.h"
#include "engine/document/manga_engine.h"
#include "engine/input/anchor_info.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/view/manga_view.h"

namespace {

using namespace neet;

struct Hover : BenchInputHub {
  explicit Hover(int side) : BenchInputHub(side, side, 800, 600) {}
  void PointAt(double ix, double iy) {
    CMangaEventMouse& m = hub.MouseEvent();
    m.pointerImageX = ix;
    m.pointerImageY = iy;
    view.ImageToClient(ix, iy, m.lastX, m.lastY);
  }
};

// 200 vector layers of 50 text objects each, none under the pointer, so every
// object is looked at.
void AddTextLayers(Hover& h) {
  for (int l = 0; l < 200; ++l) {
    int index = -1;
    CMangaLayer* layer = h.doc.AddLayerVector(&index, false);
    for (int i = 0; i < 50 && layer; ++i) {
      CMangaVector* v = h.doc.AddVector(layer, -1);
      v->SetText(L"t");
      v->rect = NRECT(20 * i, 40 + l, 16, 16);
    }
  }
}

void BM_CursorTextTool(benchmark::State& state) {
  Hover h(2000);
  AddTextLayers(h);
  h.tool.SetText();
  h.PointAt(1500.5, 1500.5);
  for (auto _ : state) benchmark::DoNotOptimize(h.hub.Cursor());
}
BENCHMARK(BM_CursorTextTool)->Unit(benchmark::kMicrosecond);

void BM_CursorBucketProtect(benchmark::State& state) {
  Hover h(2000);
  AddTextLayers(h);
  h.doc.SetActive(0);
  h.tool.SetFillBucket();
  h.control.bucketProtect = true;
  h.PointAt(1500.5, 1500.5);
  for (auto _ : state) benchmark::DoNotOptimize(h.hub.Cursor());
}
BENCHMARK(BM_CursorBucketProtect)->Unit(benchmark::kMicrosecond);

void BM_OnAnchorSelectedPolygons(benchmark::State& state) {
  Hover h(4096);
  int index = -1;
  CMangaLayer* layer = h.doc.AddLayerVector(&index, false);
  std::vector<CVector2<double>> points(64);
  for (int i = 0; i < 1024; ++i) {
    const double cx = 64 + (i % 32) * 120, cy = 64 + (i / 32) * 120;
    for (int k = 0; k < 64; ++k) {
      const double a = 2 * std::numbers::pi * k / 64;
      points[k] = {cx + 50 * std::cos(a), cy + 50 * std::sin(a)};
    }
    h.doc.AddVector(layer, -1)->SetPolygon(points, false, 1.0);
  }
  for (int i = 0; i < layer->Vectors().count(); ++i) layer->Vectors().set_selected(i, true);
  double x = 0, y = 0;
  h.view.ImageToClient(5, 5, x, y);  // near nothing: both passes run over every object
  CAnchorInfo info;
  for (auto _ : state) benchmark::DoNotOptimize(OnAnchor(&h.hub, int(x), int(y), &info));
}
BENCHMARK(BM_OnAnchorSelectedPolygons)->Unit(benchmark::kMicrosecond);

}  // namespace
