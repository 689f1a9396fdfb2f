// Canvas overlays and the floating selection on large documents: lifting a
// selected 3000 × 2000 part of a fully painted 4000 × 3000 32-bit layer for a
// transform (copy, backup, masking, cut and the seven reduced levels) and
// putting it back, and the pixel-by-pixel grid over a 1600 × 1200 redraw at
// zoom 8.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_aux.h"
#include "engine/view/manga_view_floating.h"

namespace {

using namespace neet;

struct Document {
  CMangaSystem system;
  CMangaAlign align;
  CMangaEngine doc{&align, &system};
  CMangaView view;
  Document(int w, int h) {
    doc.Initialize(w, h, layerType32);
    view.Initialize(&doc);
  }
};

void BM_FloatingLiftAndRestore(benchmark::State& state) {
  Document d(4000, 3000);
  CMangaLayer& layer = *d.doc.ActiveLayer();
  for (int y = 0; y < 3000; ++y)
    for (int x = 0; x < 4000; ++x)
      layer.Image32().PixelSet(x, y, TBpp32{uint8_t(x), uint8_t(y), uint8_t(x + y), uint8_t(128 + (x / 80) % 128)});
  CImageTile8& mask = d.doc.ActiveSelect()->Mask();
  for (int y = 500; y < 2500; ++y)
    for (int x = 500; x < 3500; ++x) mask.PixelSet(x, y, TBpp8(255));
  CMangaViewFloating& f = *d.view.floating;
  for (auto _ : state) {
    f.BeginTransform();
    f.RestoreFloating(&layer);
    f.EndTransform();
  }
}
BENCHMARK(BM_FloatingLiftAndRestore)->Unit(benchmark::kMillisecond);

void BM_PixelGrid(benchmark::State& state) {
  Document d(400, 300);
  d.view.info->zoom = 8;
  d.view.cz = 8;
  CImage32 image(1600, 1200);
  image.Fill(TBpp32{128, 128, 128, 255});
  for (auto _ : state) {
    d.view.aux->DrawGrid(&image, NRECT(0, 0, 1600, 1200), false);
    benchmark::DoNotOptimize(image.PixelAddress(0, 0));
  }
}
BENCHMARK(BM_PixelGrid)->Unit(benchmark::kMillisecond);

}  // namespace
