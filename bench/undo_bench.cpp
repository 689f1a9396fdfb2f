// Undo snapshots of a whole comic page: an A4 page at 600 dpi with 10
// layers (1-bit ink, 8-bit tone and 32-bit colour layers in turn), each
// with a band of a sixth of the page painted, half of its tiles flat and
// half noise, so the set-up stays near 130 MiB. Packing the whole document
// (Inflate), restoring it (Deflate), and a whole-document undo step with
// its redo capture. Bytes are the painted tiles' pixel bytes.
#include <benchmark/benchmark.h>

#include <cstring>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/edit/manga_engine_packed.h"
#include "engine/edit/manga_undo.h"

namespace neet {
namespace {

constexpr int kPageWidth = 4961;   // 210 mm at 600 dpi
constexpr int kPageHeight = 7016;  // 297 mm
constexpr int kLayers = 10;

template <class Tile>
int64_t PaintBand(Tile& image, int band) {
  uint32_t s = 2463534242u + uint32_t(band);
  const int rows = image.TilesDown() / 6;
  const int top = (band % 6) * rows;
  int64_t bytes = 0;
  for (int r = top; r < top + rows; ++r)
    for (int c = 0; c < image.TilesAcross(); ++c) {
      auto* p = reinterpret_cast<uint8_t*>(image.TileAlloc(c, r)->PixelAddress(0, 0));
      bytes += int64_t(Tile::kTileBytes);
      if ((r + c) % 2 == 0) {
        std::memset(p, 0xff, Tile::kTileBytes);
        continue;
      }
      for (size_t i = 0; i < Tile::kTileBytes; ++i) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        p[i] = uint8_t(s);
      }
    }
  return bytes;
}

// The page, built once for every benchmark of this program.
struct TPage {
  CMangaEngine doc{nullptr, nullptr};
  int64_t bytes = 0;

  TPage() {
    doc.Initialize(kPageWidth, kPageHeight, layerType1);
    bytes += PaintBand(doc.LayerAt(0)->Image1(), 0);
    for (int i = 1; i < kLayers; ++i) {
      int index = 0;
      if (i % 3 == 0) bytes += PaintBand(doc.AddLayer1(&index, false)->Image1(), i);
      if (i % 3 == 1) bytes += PaintBand(doc.AddLayer8(&index, false)->Image8(), i);
      if (i % 3 == 2) bytes += PaintBand(doc.AddLayer32(&index, false)->Image32(), i);
    }
  }
};

TPage& Page() {
  static TPage page;
  return page;
}

void BM_DocumentInflate(benchmark::State& state) {
  TPage& page = Page();
  for (auto _ : state) {
    CMangaEnginePacked packed;
    benchmark::DoNotOptimize(packed.Inflate(page.doc));
    state.counters["packed MiB"] = double(packed.Size()) / (1 << 20);
  }
  state.SetBytesProcessed(state.iterations() * page.bytes);
}
BENCHMARK(BM_DocumentInflate)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DocumentDeflate(benchmark::State& state) {
  TPage& page = Page();
  CMangaEnginePacked packed;
  packed.Inflate(page.doc);
  CMangaEngine target(nullptr, nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(packed.Deflate(target));
  state.SetBytesProcessed(state.iterations() * page.bytes);
}
BENCHMARK(BM_DocumentDeflate)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole-document step pushed and undone: the push packs the page, the
// undo packs it again for the redo.
void BM_DocumentUndoStep(benchmark::State& state) {
  TPage& page = Page();
  CMangaUndo undo;
  for (auto _ : state) {
    undo.PushUndoCore(page.doc, "Canvas Size");
    benchmark::DoNotOptimize(undo.PopUndo(page.doc));
  }
  state.SetBytesProcessed(state.iterations() * 2 * page.bytes);
}
BENCHMARK(BM_DocumentUndoStep)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace neet
