// The 3D view redraws and picks on every mouse move: a 640 × 480 scene of a
// 10 × 10 stage, 50 boxes with grids and an imported 20 000-triangle mesh,
// drawn with and without shadows, with culling on and off, and picked.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/3d/objects3d_list.h"
#include "engine/3d/scene3d.h"
#include "engine/image/image32.h"

namespace {

using namespace neet;

// A wavy 100 × 100 height field of two triangles per cell.
void WavyMesh(CVertices3D& v, CMesh3D& m) {
  constexpr int n = 100;
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j <= n; ++j) v.Add(j - n / 2.0, 3 * std::sin(i * 0.3) * std::cos(j * 0.2), i - n / 2.0);
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const int k = i * (n + 1) + j;
      m.Add(k, k + 1, k + n + 2);
      m.Add(k, k + n + 2, k + n + 1);
    }
  }
}

struct Scene {
  CObjects3DList list;
  CScene3D scene;
  CImage32 picture{640, 480};
  CImage32 shadows{640, 480};
  NRECT rect{0, 0, 640, 480};

  explicit Scene(bool meshActive) {
    scene.Initialize(&list);
    CObject3D* stage = SceneAddPlane(list, CObject3D::ColorStage());
    stage->stage = true;
    stage->SetPlaneXZ(1000, 1000, 10, 10);
    for (int i = 0; i < 50; ++i) {
      CObject3D* box = SceneAddBox(list, CObject3D::ColorDefault());
      box->position.x = (i % 10 - 4.5) * 90;
      box->position.z = (i / 10 - 2) * 90;
      box->ry = i * 0.1;
      box->divlong = 4;
      box->divshort = 3;
    }
    CVertices3D v;
    CMesh3D m;
    WavyMesh(v, m);
    CObject3D* mesh = list.Add(nullptr);
    mesh->SetObj(&v, &m, 300, 30, 300);
    mesh->SetBottom(0);
    if (!meshActive) list.SelectOnly(1);
  }

  void Draw() {
    picture.Fill(Bpp32(0xffffffff));
    shadows.Fill(Bpp32(0xffff0000));
    scene.Rasterlize(&picture, &shadows, &rect);
  }
};

void BM_Rasterlize(benchmark::State& state) {
  Scene s(state.range(0) != 0);
  s.scene.culling = state.range(1) != 0;
  s.scene.shadowing = state.range(2) != 0;
  for (auto _ : state) {
    s.Draw();
    benchmark::DoNotOptimize(s.picture.PixelAddress(0, 0));
  }
}
// (mesh active, culling, shadows)
BENCHMARK(BM_Rasterlize)
    ->Args({0, 0, 1})
    ->Args({1, 0, 1})
    ->Args({1, 1, 1})
    ->Args({1, 0, 0})
    ->Unit(benchmark::kMillisecond);

void BM_ObjectIndex(benchmark::State& state) {
  Scene s(true);
  int x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.scene.ObjectIndex(&s.rect, 100 + x, 240));
    x = (x + 37) % 440;
  }
}
BENCHMARK(BM_ObjectIndex)->Unit(benchmark::kMillisecond);

}  // namespace
