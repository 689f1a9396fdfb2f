// Mirroring the selected part of a 4096 × 4096 colour layer through a
// lasso-shaped (disc) selection, and the whole layer.
#include <benchmark/benchmark.h>

#include "bench/bench_edit_hub.h"
#include "engine/document/manga_layer.h"
#include "engine/edit/layer_mirror.h"

namespace neet {
namespace {

constexpr int kSide = 4096;

void BM_MirrorSelected32(benchmark::State& state) {
  CImageTile32 image;
  CImageTile8 mask;
  image.Resize(kSide, kSide);
  mask.Resize(kSide, kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      image.PixelSet(x, y, TBpp32{uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255});
      const int dx = x - kSide / 2, dy = y - kSide / 2;
      if (dx * dx + dy * dy < (kSide / 3) * (kSide / 3)) mask.PixelSet(x, y, TBpp8(255));
    }
  const NRECT box = mask.AllocatedRectDetail();
  for (auto _ : state) MirrorSelected32(image, mask, box, 0, 0, true);
}
BENCHMARK(BM_MirrorSelected32)->Unit(benchmark::kMillisecond);

// The Mirror command on a whole 4096 × 4096 colour layer, nothing selected.
void BM_MirrorLayer32(benchmark::State& state) {
  BenchEditHub hub;
  if (!hub.doc.Initialize(kSide, kSide, layerType32)) {
    state.SkipWithError("no document");
    return;
  }
  CImageTile32& image = hub.doc.ActiveLayer()->Image32();
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) image.PixelSet(x, y, TBpp32{uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255});
  for (auto _ : state) EventLayerMirror(&hub);
}
BENCHMARK(BM_MirrorLayer32)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace neet
