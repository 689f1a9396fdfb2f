// Redraws of the canvas view into a 1920 × 1080 client: a whole UpdateView
// of a 4000 × 3000 document at zoom 0.5 and 1; a 600 dpi page (4299 × 6071)
// with 20 layers (32-bit, a toned 8-bit, 1-bit, a folder with a clip group,
// a vector layer) at zoom 0.25, 1 and 3 and turned by 30°; the partial
// update of one 64 × 64 dab at zoom 1 and 3; the whole redraw of a page
// inked with 1000 vector strokes; undo and redo of a large pen
// stroke; and one ants tick of a 2 M-edge
// outline (the view's part around PutRegionFast). Layers hold content in
// blocks, not over the whole page, to keep the memory of the shared machine
// bounded. The view runs with the multi-thread switch on.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/undo_redo_act.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_event.h"

namespace {

using namespace neet;

constexpr int kClientW = 1920;
constexpr int kClientH = 1080;

// Paints a block of the layer's own image, so that tiles exist.
void Paint(CMangaLayer* layer, int x, int y, int w, int h) {
  for (int row = y; row < y + h; ++row) {
    switch (layer->Type()) {
      case layerType32:
        layer->Image32().DrawXLine(x, x + w - 1, row, Bpp32(0xff000000u | uint32_t(row * 2654435761u >> 8)), 200);
        break;
      case layerType8:
        layer->Image8().DrawXLine(x, x + w - 1, row, TBpp8(row & 0xff), 255);
        break;
      case layerType1:
        if (row % 3 == 0) layer->Image1().DrawXLine(x, x + w - 1, row, TBpp1(1), 255);
        break;
      default:
        break;
    }
  }
}

struct Scene {
  Scene(int w, int h, bool page) {
    system.multiThread = true;
    system.rulerShow = true;
    document = std::make_unique<CMangaEngine>(&align, &system);
    document->Initialize(w, h, layerType32);
    document->SetCheckerBG(false);
    Paint(document->LayerAt(0), 0, 0, std::min(w, 2048), std::min(h, 2048));
    if (page) {
      int index = 0;
      for (int i = 0; i < 14; ++i) {
        CMangaLayer* layer = document->AddLayer32(&index, false);
        Paint(layer, (i * 331) % (w - 1024), (i * 587) % (h - 1024), 1024, 1024);
      }
      CMangaLayer* tone = document->AddLayer8(&index, false);
      tone->SetHalftone(halftoneCircle, 60, true);
      Paint(tone, 500, 500, 1500, 1500);
      tone->UpdateHalftone();
      Paint(document->AddLayer1(&index, false), 1000, 2000, 2000, 1000);
      document->AddLayerFolder(&index, false);
      CMangaLayer* base = document->AddLayer32(&index, true);
      Paint(base, 200, 3000, 1500, 1500);
      CMangaLayer* clipped = document->AddLayer32(&index, true);
      clipped->SetClipping(true);
      Paint(clipped, 0, 2800, 2000, 1000);
      document->AddLayerVector(&index, false);
    }
    for (int i = 0; i < document->LayerNum(); ++i) {
      CMangaLayer* layer = document->LayerAt(i);
      layer->Mip32().Update(0, 0, w, h, CMangaLayer::kMipLevels);
      layer->Mip8().Update(0, 0, w, h, CMangaLayer::kMipLevels);
    }
    view.Initialize(document.get());
    view.ResizeView(kClientW, kClientH);
  }
  CMangaSystem system;
  CMangaAlign align;
  std::unique_ptr<CMangaEngine> document;
  CMangaView view;
};

Scene& Document4000() {
  static Scene scene(4000, 3000, false);
  return scene;
}

Scene& Page600() {
  static Scene scene(4299, 6071, true);
  return scene;
}

void Whole(benchmark::State& state, Scene& scene, double zoom, double degrees) {
  scene.view.info->SetZoom(zoom);
  scene.view.info->SetRot(degrees * std::numbers::pi / 180);
  scene.view.SetViewCenter();
  for (auto _ : state) scene.view.UpdateView(nullptr);
  scene.view.info->SetRot(0);
}

void BM_Whole4000(benchmark::State& state) { Whole(state, Document4000(), state.range(0) / 100.0, 0); }
BENCHMARK(BM_Whole4000)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_WholePage(benchmark::State& state) {
  Whole(state, Page600(), state.range(0) / 100.0, double(state.range(1)));
}
BENCHMARK(BM_WholePage)->Args({25, 0})->Args({100, 0})->Args({300, 0})->Args({100, 30})->Unit(benchmark::kMillisecond);

// A whole redraw of an inked page after a change elsewhere (a layer shown
// or hidden, an opacity, an undo): the 600 dpi page with a vector layer of
// 1000 pressure strokes of 60 points over it, at zoom 0.25 and 1. Every
// whole redraw renders every object again, so the strokes' outlines are
// what such a redraw can least afford to build again.
Scene& InkedPage() {
  static Scene scene(4299, 6071, false);
  static const bool inked = [] {
    int index = 0;
    CMangaLayer* ink = scene.document->AddLayerVector(&index, false);
    for (int k = 0; k < 1000; ++k) {
      std::vector<CStrokePoint> points;
      const double x0 = (k * 397) % (4299 - 400), y0 = (k * 211) % (6071 - 300);
      for (int i = 0; i < 60; ++i) points.push_back({x0 + 6.0 * i, y0 + 40 * std::sin(i / 6.0) + 100, 0.3 + 0.01 * i});
      scene.document->AddVector(ink, k)->SetStroke(points, 4 + k % 12, 0.2, true);
    }
    return true;
  }();
  (void)inked;
  return scene;
}

void BM_WholeInkedPage(benchmark::State& state) {
  Scene& scene = InkedPage();
  scene.view.info->SetZoom(state.range(0) / 100.0);
  scene.view.SetViewCenter();
  for (auto _ : state) {
    scene.view.AddDirty();
    scene.view.UpdateView(nullptr);
  }
}
BENCHMARK(BM_WholeInkedPage)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

// One dab: a 64 × 64 image rectangle marked dirty and redrawn.
void BM_PartialDab(benchmark::State& state) {
  Scene& scene = Page600();
  scene.view.info->SetZoom(state.range(0) / 100.0);
  scene.view.SetViewAt(2000, 3000, kClientW / 2.0, kClientH / 2.0);
  scene.view.UpdateView(nullptr);
  for (auto _ : state) {
    scene.view.AddDirty(1990, 2990, 64, 64);
    CUpdateViewState request;
    scene.view.UpdateViewPart(nullptr, 1990, 2990, 64, 64, request);
  }
}
BENCHMARK(BM_PartialDab)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

// Undo and redo of one 3636 × 3043 pen stroke on the page's bottom layer,
// the view at zoom 0.25: each undo restores the pixels and captures the redo
// image, each redo restores them again; both refresh the layer's mip levels
// and redraw the stroke's area.
void BM_UndoRedoStroke(benchmark::State& state) {
  Scene& scene = Page600();
  scene.view.info->SetZoom(0.25);
  scene.view.SetViewCenter();
  scene.view.UpdateView(nullptr);
  CMangaLayer* layer = scene.document->LayerAt(0);
  const NRECT stroke(300, 500, 3636, 3043);
  CMangaUndo undo;
  undo.PushUndoRect(layer->Image32(), &stroke, 0, "Pen");
  for (int row = stroke.y; row < stroke.y + stroke.h; ++row) {
    const int x = stroke.x + (row - stroke.y) * (stroke.w - 40) / stroke.h;
    layer->Image32().DrawXLine(x, x + 39, row, Bpp32(0xff2040c0u), 255);
  }
  UndoRedoAct(undoModeUndo, nullptr, scene.document.get(), &scene.view, &undo, nullptr);
  UndoRedoAct(undoModeRedo, nullptr, scene.document.get(), &scene.view, &undo, nullptr);
  for (auto _ : state) {
    UndoRedoAct(undoModeUndo, nullptr, scene.document.get(), &scene.view, &undo, nullptr);
    UndoRedoAct(undoModeRedo, nullptr, scene.document.get(), &scene.view, &undo, nullptr);
  }
}
BENCHMARK(BM_UndoRedoStroke)->Unit(benchmark::kMillisecond)->UseRealTime();

// One ants tick of a dithered 1000 × 1000 selection (two edges per pixel).
void BM_AntsTick2M(benchmark::State& state) {
  Scene& scene = Document4000();
  scene.view.info->SetZoom(1);
  scene.view.SetViewCenter();
  scene.view.UpdateView(nullptr);
  CMangaSelect::Outline& ants = scene.document->ActiveSelect()->Ants();
  ants.maskW = 4000;
  ants.maskH = 3000;
  ants.edges.clear();
  for (int y = 0; y < 1000; ++y)
    for (int x = 0; x < 1000; ++x) {
      ants.edges.push_back({1500 + x, 1000 + y, true});
      ants.edges.push_back({1500 + x, 1000 + y, false});
    }
  int phase = 0;
  for (auto _ : state) scene.view.event->OnAnts(nullptr, phase++, 0, 0, false, false);
  ants.edges.clear();
}
BENCHMARK(BM_AntsTick2M)->Unit(benchmark::kMillisecond);

}  // namespace
