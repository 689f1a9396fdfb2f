// A quarter turn of an 8000 × 8000 8-bit layer with its reduced levels and
// screen tone, against the plain tile turn plus the level rebuild it
// cannot do without.
#include <benchmark/benchmark.h>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/edit/layer_turn.h"
#include "engine/image/mipmap.h"
#include "engine/image/rotate.h"

namespace neet {
namespace {

constexpr int kSide = 8000;

void Paint(CImageTile8& image) {
  for (int y = 0; y < kSide; y += 3)
    for (int x = (y * 7) % 5; x < kSide; x += 2) image.PixelSet(x, y, TBpp8(uint8_t(40 + (x ^ y) % 180)));
}

void BM_TurnLayer8WithTone(benchmark::State& state) {
  CMangaSystem system;
  CMangaEngine doc(nullptr, &system);
  doc.Initialize(kSide, kSide, layerType8);
  CMangaLayer& layer = *doc.ActiveLayer();
  Paint(layer.Image8());
  layer.SetHalftone(halftoneCircle, 60, true);
  layer.OnUpdate();
  for (auto _ : state) TurnLayer(layer, layerTurnRight, nullptr);
}
BENCHMARK(BM_TurnLayer8WithTone)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();

void BM_PlainTurnAndLevels8(benchmark::State& state) {
  CImageTile8 image;
  image.Resize(kSide, kSide);
  Paint(image);
  CMipmapTile<CImageTile8, 7> levels;
  levels.SetSource(&image);
  levels.Resize();
  for (auto _ : state) {
    CImageTile8 work;
    RotRightTile(image, work, nullptr);
    levels.Resize();
    UpdateMipmapFast(levels);
  }
}
BENCHMARK(BM_PlainTurnAndLevels8)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();

}  // namespace
}  // namespace neet
