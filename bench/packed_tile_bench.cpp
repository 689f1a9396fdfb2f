// Tile streams of documents: writing and reading a fully painted 4096²
// 32-bit layer (1024 tiles, 64 MiB of pixels) with zlib and with snappy.
#include <benchmark/benchmark.h>

#include <cstring>

#include "engine/files/packed_tile.h"

namespace neet {
namespace {

constexpr int kSide = 4096;

// Every tile allocated: smooth colour ramps with a little grain, opaque, as
// a painted layer compresses.
void Paint(CImageTile32& image) {
  image.Resize(kSide, kSide);
  uint32_t s = 12345;
  for (int r = 0; r < image.TilesDown(); ++r)
    for (int c = 0; c < image.TilesAcross(); ++c) {
      CImage32* tile = image.TileAlloc(c, r);
      for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
          s = s * 1103515245u + 12345u;
          const uint32_t grain = (s >> 28) & 3;
          const uint32_t red = uint32_t(c * 128 + x) / 16 + grain;
          const uint32_t green = uint32_t(r * 128 + y) / 16 + grain;
          const uint32_t blue = uint32_t(x + y) + grain;
          tile->PixelSetNC(x, y, Bpp32(0xff000000u | (red & 255) << 16 | (green & 255) << 8 | (blue & 255)));
        }
    }
}

void BM_GetPackedTile2(benchmark::State& state) {
  const bool zlib = state.range(0) != 0;
  CImageTile32 image;
  Paint(image);
  for (auto _ : state) {
    CBitStream out(1 << 20);
    benchmark::DoNotOptimize(GetPackedTile2(image, &out, zlib));
    state.counters["packed MiB"] = double(out.Position()) / (1 << 20);
  }
  state.SetBytesProcessed(state.iterations() * int64_t(kSide) * kSide * 4);
}
BENCHMARK(BM_GetPackedTile2)->Arg(1)->Arg(0)->ArgName("zlib")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExtractPackedTile2(benchmark::State& state) {
  const bool zlib = state.range(0) != 0;
  CImageTile32 image;
  Paint(image);
  CBitStream packed(1 << 20);
  GetPackedTile2(image, &packed, zlib);
  CImageTile32 back;
  back.Resize(kSide, kSide);
  for (auto _ : state) {
    back.Clear();
    benchmark::DoNotOptimize(ExtractPackedTile2(back, packed.Buffer(), packed.Position()));
  }
  state.SetBytesProcessed(state.iterations() * int64_t(kSide) * kSide * 4);
}
BENCHMARK(BM_ExtractPackedTile2)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("zlib")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace neet
