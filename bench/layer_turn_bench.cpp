// A quarter turn of an 8000 × 8000 8-bit layer with its reduced levels and
// screen tone, against the plain tile turn plus the level rebuild it
// cannot do without. Compare the two from the same run (medians of
// --benchmark_repetitions): the machine's load moves both.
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

// Each run starts with a turn outside the timing: the first turn after
// painting grows the heap by the work copy, a page-fault cost that a layer
// turned again does not pay.
struct TonedLayer {
  CMangaSystem system;
  CMangaEngine doc{nullptr, &system};
  CMangaLayer* layer = nullptr;
  TonedLayer() {
    doc.Initialize(kSide, kSide, layerType8);
    layer = doc.ActiveLayer();
    Paint(layer->Image8());
    layer->SetHalftone(halftoneCircle, 60, true);
    layer->OnUpdate();
  }
};

void BM_TurnLayer8WithTone(benchmark::State& state) {
  TonedLayer toned;
  CMangaLayer& layer = *toned.layer;
  TurnLayer(layer, layerTurnRight, nullptr);
  for (auto _ : state) TurnLayer(layer, layerTurnRight, nullptr);
}
BENCHMARK(BM_TurnLayer8WithTone)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();

struct PlainImage {
  CImageTile8 image;
  CMipmapTile<CImageTile8, 7> levels;
  PlainImage() {
    image.Resize(kSide, kSide);
    Paint(image);
    levels.SetSource(&image);
    levels.Resize();
  }
  void Turn() {
    CImageTile8 work;
    RotRightTile(image, work, nullptr);
    levels.Resize();
    UpdateMipmapFast(levels);
  }
};

void BM_PlainTurnAndLevels8(benchmark::State& state) {
  PlainImage plain;
  plain.Turn();
  for (auto _ : state) plain.Turn();
}
BENCHMARK(BM_PlainTurnAndLevels8)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();

}  // namespace
}  // namespace neet
