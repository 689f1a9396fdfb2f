// One frame of the 3D scene editor, as every drag move redraws it: the view
// (UpdateView), the object list, the tool strip and their showing, at the
// designed client size (view 485 × 467) and a large one (1600 × 1000), with
// the stage, 50 boxes and a 50 000-triangle mesh. Goal: 16 ms. Then the
// canvas backdrop of the overlay switch: a 10000 × 7000 page scaled into a
// 1200 × 900 picture (GetOverlay3D). Goal: 30 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "bench/page_layers.h"
#include "engine/3d/objects3d_list.h"
#include "engine/3d/scene3d.h"
#include "engine/3d/scene3d_view.h"
#include "engine/document/manga_engine.h"
#include "engine/image/image_view.h"
#include "engine/panels/object3d_list_view.h"

namespace {

using namespace neet;

// A window surface in memory: Show copies the pixels as the widget does.
class MemoryDisplay : public platform::ImageDisplay {
 public:
  MemoryDisplay(int w, int h) : w_(w), h_(h), pixels_(size_t(w) * h) {}
  void Show(const platform::PixelSource& s, const platform::CopyArea& a) override {
    for (int row = 0; row < a.h; ++row) {
      const int y = a.y + row, sy = a.sy + row;
      if (y < 0 || y >= h_ || sy < 0 || sy >= s.height) continue;
      const int w = std::min(a.w, std::min(w_ - a.x, s.width - a.sx));
      if (w <= 0 || a.x < 0 || a.sx < 0) continue;
      std::memcpy(&pixels_[size_t(y) * w_ + a.x], s.pixels + (size_t(sy) * s.width + a.sx) * 4, size_t(w) * 4);
    }
  }
  void Read(uint8_t*, int, int) override {}

 private:
  int w_, h_;
  std::vector<uint32_t> pixels_;
};

// A 158 × 158 height field: 2 × 157 × 157 ≈ 49 300 triangles.
void Mesh(CVertices3D& v, CMesh3D& m) {
  constexpr int n = 158;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) v.Add(j - n / 2.0, 3 * std::sin(i * 0.3) * std::cos(j * 0.2), i - n / 2.0);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const int k = i * (n + 1) + j;
      m.Add(k, k + 1, k + n + 2);
      m.Add(k, k + n + 2, k + n + 1);
    }
}

struct Editor {
  CObjects3DList list;
  CScene3D scene;
  CScene3DView view{&scene};
  CMangaViewList3D listView;
  CImageViewWin32 strip{196, 20};
  CImage32 icons[3];
  CImage32 shade{24, 20};
  MemoryDisplay display;
  int width, height;

  Editor(int w, int h) : display(w, h), width(w), height(h) {
    scene.Initialize(&list);
    CObject3D* stage = SceneAddPlane(list, CObject3D::ColorDefault());
    stage->SetPlaneXZ(364, 273, 1, 1);
    stage->SetDivision(4, 3);
    stage->stage = true;
    for (int i = 0; i < 50; ++i) {
      CObject3D* box = SceneAddBox(list, CObject3D::ColorDefault());
      box->position.x = (i % 10 - 4.5) * 90;
      box->position.z = (i / 10 - 2) * 90;
      box->ry = i * 0.1;
    }
    CVertices3D v;
    CMesh3D m;
    Mesh(v, m);
    CObject3D* mesh = list.Add(nullptr);
    mesh->SetObj(&v, &m, 300, 30, 300);
    mesh->SetBottom(0);
    listView.Initialize(nullptr, 153);
    listView.objects = &list;
    listView.scene = &scene;
    listView.left = w - 196;
    listView.OnResize(179, h - 19 - 187);
    for (CImage32& icon : icons) icon.Resize(24, 20);
    shade.Fill(Bpp32(0xff000000u));
    view.OnResize(&display, w - 196, h - 19);
  }

  void Frame() {
    view.UpdateView(&display);
    listView.UpdateView(&display);
    strip.FillChecker(Bpp32(0xffffffffu), Bpp32(0xffe8e8e8u), 8);
    for (int k = 0; k < 3; ++k) {
      strip.Blt(k * 24, 0, &icons[k]);
      if (k != view.mode) strip.Blt(k * 24, 0, &shade, 64);
    }
    strip.Display(&display, width - 196, 0);
  }
};

void BM_EditorFrame(benchmark::State& state) {
  Editor editor(int(state.range(0)), int(state.range(1)));
  for (auto _ : state) editor.Frame();
}
BENCHMARK(BM_EditorFrame)->Args({681, 486})->Args({1796, 1019})->Unit(benchmark::kMillisecond);

void BM_OverlayBackdrop(benchmark::State& state) {
  static CMangaEngine* page = [] {
    auto* doc = new CMangaEngine(nullptr, nullptr);
    doc->Initialize(10000, 7000);
    bench_page::PaintLines(bench_page::Append(*doc, layerType1, 1, -1), 17);
    return doc;
  }();
  CImage32 backdrop;
  const NRECT src(0, 0, 10000, 7000);
  const NRECT dst(0, 0, 1200, 900);
  for (auto _ : state) {
    page->GetOverlay3D(src, dst, backdrop);
    benchmark::DoNotOptimize(backdrop.PixelAddress(0, 0));
  }
}
BENCHMARK(BM_OverlayBackdrop)->Unit(benchmark::kMillisecond);

}  // namespace
