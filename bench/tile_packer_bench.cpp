// Undo tile packer: packing (Inflate) and restoring (Deflate) a whole layer
// whose tiles are a third missing, a third flat and a third noise: a 4096²
// 32-bit layer and 8192² 8-bit and 1-bit layers. Bytes are the layer's
// pixel bytes.
#include <benchmark/benchmark.h>

#include <cstring>

#include "engine/edit/tile_packer.h"

namespace neet {
namespace {

// Tile kinds follow the running index k across rows: 0, 3, 6 stay unallocated, 1, 4, 7 are flat
// and 2, 5, 8 noise.
template <class Tile>
void Thirds(Tile& image, int side) {
  image.Resize(side, side);
  // The xorshift state must start nonzero, or it would stay zero. It carries on from tile to tile,
  // and the fixed seed gives each run the same noise.
  uint32_t s = 2463534242u;
  int k = 0;
  for (int r = 0; r < image.TilesDown(); ++r)
    for (int c = 0; c < image.TilesAcross(); ++c, ++k) {
      if (k % 3 == 0) continue;
      auto* bytes = reinterpret_cast<uint8_t*>(image.TileAlloc(c, r)->PixelAddress(0, 0));
      if (k % 3 == 1) {
        std::memset(bytes, 0xff, Tile::kTileBytes);
        continue;
      }
      for (size_t i = 0; i < Tile::kTileBytes; ++i) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        bytes[i] = uint8_t(s);
      }
    }
}

template <class Tile>
int64_t LayerBytes(int side) {
  // Multiplying before dividing keeps the 1-bit case exact: its eighth of a byte per pixel would
  // truncate to 0, while 8192² pixels give 8 MiB.
  return int64_t(side) * side * Tile::kRowBytes / Tile::kTileSize;
}

template <class Tile>
void BM_Inflate(benchmark::State& state) {
  const int side = int(state.range(0));
  Tile image;
  Thirds(image, side);
  for (auto _ : state) {
    // A new packer each pass starts empty; its construction and destruction are timed too.
    CTilePacker<Tile> packer;
    benchmark::DoNotOptimize(packer.Inflate(image, nullptr));
    state.counters["packed MiB"] = double(packer.Length()) / (1 << 20);
  }
  state.SetBytesProcessed(state.iterations() * LayerBytes<Tile>(side));
}
// 4096² at 32 bits and 8192² at 8 bits are both 64 MiB, so their times compare directly.
BENCHMARK(BM_Inflate<CImageTile32>)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Inflate<CImageTile8>)->Arg(8192)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Inflate<CImageTile1>)->Arg(8192)->Unit(benchmark::kMillisecond)->UseRealTime();

template <class Tile>
void BM_Deflate(benchmark::State& state) {
  const int side = int(state.range(0));
  Tile image;
  Thirds(image, side);
  CTilePacker<Tile> packer;
  // Packed once, untimed; each pass restores from it, relying on Deflate to leave the packed data
  // reusable.
  packer.Inflate(image, nullptr);
  for (auto _ : state) {
    // Timed as well; without it, later passes would restore over tiles already filled.
    image.Clear();
    benchmark::DoNotOptimize(packer.Deflate(image));
  }
  state.SetBytesProcessed(state.iterations() * LayerBytes<Tile>(side));
}
BENCHMARK(BM_Deflate<CImageTile32>)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Deflate<CImageTile8>)->Arg(8192)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Deflate<CImageTile1>)->Arg(8192)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace neet
