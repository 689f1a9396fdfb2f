// Committing a transform of a 4096 × 4096 colour layer: turned by 30
// degrees and scaled by 0.7 with bicubic sampling, and a perspective free
// transform. Lifting the pixels is not timed.
#include <benchmark/benchmark.h>

#include "bench/bench_edit_hub.h"
#include "engine/document/manga_layer.h"
#include "engine/edit/layer_transform.h"
#include "engine/view/manga_view_floating.h"

namespace neet {
namespace {

constexpr int kSide = 4096;

// The loop bounds rely on the document being kSide on both sides, and each pixel is written
// opaque, so the transform has no empty area to skip.
void Paint(BenchEditHub& hub) {
  hub.doc.Initialize(kSide, kSide, layerType32);
  CImageTile32& image = hub.doc.ActiveLayer()->Image32();
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) image.PixelSet(x, y, TBpp32{uint8_t(x), uint8_t(y), 50, 255});
}

void BM_TransformRotateScale(benchmark::State& state) {
  BenchEditHub hub;
  Paint(hub);
  for (auto _ : state) {
    // Starting the transform and setting its values stay off the clock, so only the commit is
    // measured. Paint ran once before the loop, so the second pass starts from what the first
    // commit left.
    state.PauseTiming();
    CMangaViewFloating& floating = *hub.view.floating;
    floating.BeginTransform();
    // π/6 in radians, which is 30 degrees.
    floating.rot = 0.5235987755982988;
    floating.zoomX = floating.zoomY = 0.7;
    state.ResumeTiming();
    benchmark::DoNotOptimize(EventLayerTransform(&hub, 2));
  }
}
// The count is fixed because paused time does not count towards the library's minimum run time, so
// a free count could repeat the costly untimed set-up many times.
BENCHMARK(BM_TransformRotateScale)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_TransformPerspective(benchmark::State& state) {
  BenchEditHub hub;
  Paint(hub);
  for (auto _ : state) {
    state.PauseTiming();
    CMangaViewFloating& floating = *hub.view.floating;
    floating.BeginTransformFree();
    *floating.TransformV(0) = CVector2<double>(600, 300);
    *floating.TransformV(1) = CVector2<double>(3500, 0);
    state.ResumeTiming();
    benchmark::DoNotOptimize(EventLayerTransform(&hub, 1));
  }
}
BENCHMARK(BM_TransformPerspective)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace neet
