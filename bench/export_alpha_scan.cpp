// The opacity scan an export runs before asking about transparency, over
// an opaque 8192 × 8192 layer (the whole image is read): the bar is 40 ms.
#include <benchmark/benchmark.h>

#include "engine/image/opaque_scan.h"

namespace {

void BM_ExportAlphaScan(benchmark::State& state) {
  neet::CImageTile32 image;
  image.Resize(8192, 8192);
  for (int r = 0; r < image.TilesDown(); ++r)
    for (int c = 0; c < image.TilesAcross(); ++c) image.TileAlloc(c, r)->Fill(0, 0, 128, 128, neet::Bpp32(0xff336699u));
  for (auto _ : state) benchmark::DoNotOptimize(neet::IsFullyOpaque(image));
}
BENCHMARK(BM_ExportAlphaScan)->Unit(benchmark::kMillisecond);

}  // namespace
