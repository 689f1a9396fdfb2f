// Materials of one 4000 × 4000 layer: 20 placed 1024 × 1024 pictures (every
// second one scaled and rotated, so texture-mapped from a mipmap level; the
// others blitted) and 20 frames, 10 rectangles and 10 polygons. The full
// redraw, and the quick redraw while dragging at zoom 0.25.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/document/manga_layer_overlay.h"
#include "engine/image/image32.h"

namespace {

using namespace neet;

// Times two redraws of one shared overlay. Materials builds it on the first call and hands the
// same object to both benchmarks, which fetch it before their loops, so building it is not timed.
// Neither loop adds or removes anything, so both redraws work on the same pictures and frames.
constexpr int kSide = 4000;
constexpr int kPicture = 1024;
constexpr int kCount = 20;

CMangaLayerOverlay& Materials() {
  static const std::unique_ptr<CMangaLayerOverlay> list = [] {
    auto overlay = std::make_unique<CMangaLayerOverlay>();
    overlay->Resize(kSide, kSide);
    CImage32 picture(kPicture, kPicture);
    // Alpha runs from 128 to 255, so no pixel is fully transparent.
    for (int y = 0; y < kPicture; ++y)
      for (int x = 0; x < kPicture; ++x)
        picture.PixelSetNC(x, y, TBpp32{uint8_t(x), uint8_t(y), uint8_t(x ^ y), uint8_t(128 + (x + y) % 128)});
    for (int i = 0; i < kCount; ++i) {
      CMangaLayerOverlayProp prop;
      // Five columns by four rows, with a drift that gives fractional positions: i = 7 lands at x
      // = 400 + 1600 + 23.1 = 2023.1 and y = 400 + 1000 + 11.9 = 1411.9.
      prop.x = 400 + (i % 5) * 800 + i * 3.3;
      prop.y = 400 + (i / 5) * 1000 + i * 1.7;
      if (i % 2) {
        prop.mulx = 0.6 + 0.05 * i;
        prop.muly = 0.5 + 0.04 * i;
        prop.rot = 0.1 * i;
      }
      overlay->AddImg(picture, prop, false);

      CMangaLayerOverlayProp frame;
      frame.fw = 2 + i % 7;
      frame.color = TBpp32{0, 0, 0, 255};
      // The last cell starts at 3210, 2990 and ends at 3970, 3930, so every frame's corners stay
      // inside the 4000 side.
      const double fx = 50 + (i % 5) * 790, fy = 50 + (i / 5) * 980;
      frame.x0 = fx;
      frame.y0 = fy;
      frame.x1 = fx + 760;
      frame.y1 = fy + 940;
      if (i % 2)
        frame.points = {{fx, fy}, {fx + 760, fy + 40}, {fx + 700, fy + 940}, {fx + 30, fy + 900}};
      overlay->AddFrame(frame, i % 2 == 0, false);
    }
    return overlay;
  }();
  return *list;
}

void BM_MaterialsUpdate(benchmark::State& state) {
  CMangaLayerOverlay& list = Materials();
  for (auto _ : state) list.Update();
}
BENCHMARK(BM_MaterialsUpdate)->Unit(benchmark::kMillisecond);

void BM_MaterialsUpdateMoving(benchmark::State& state) {
  CMangaLayerOverlay& list = Materials();
  for (auto _ : state) list.UpdateMoving(0.25);
}
BENCHMARK(BM_MaterialsUpdateMoving)->Unit(benchmark::kMillisecond);

}  // namespace
