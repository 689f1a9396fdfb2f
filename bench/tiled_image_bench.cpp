// Tiled images: whole-image fills, single-pixel and serial writes, mipmap
// builds and stroke-sized updates, and layer blits.
#include <benchmark/benchmark.h>

#include "engine/image/mipmap.h"
#include "engine/image/tile_blit.h"
#include "engine/image/tiled_image.h"
#include "platform/os/random.h"
#include "platform/os/workers.h"

namespace neet {
namespace {

constexpr int kSide = 5000;

TBpp32 Value(TBpp32) { return Bpp32(0xffff0000); }
TBpp8 Value(TBpp8) { return TBpp8(200); }
TBpp1 Value(TBpp1) { return TBpp1(1); }

// Every tile created and filled through the row pattern (span fill kind 0).
template <class Tile>
void BM_FillOnce(benchmark::State& state) {
  Tile image;
  image.Resize(kSide, kSide);
  CFillInfo<typename Tile::PixelType> info;
  info.colour = Value(typename Tile::PixelType{});
  for (auto _ : state) {
    image.Clear();
    image.Fill(&info, 0, 0, kSide, kSide);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}
BENCHMARK(BM_FillOnce<CImageTile32>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillOnce<CImageTile8>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillOnce<CImageTile1>)->Unit(benchmark::kMillisecond);

// Every pixel, row by row, through the ordinary per-pixel write.
template <class Tile>
void BM_PixelWrites(benchmark::State& state) {
  Tile image;
  image.Resize(kSide, kSide);
  const auto v = Value(typename Tile::PixelType{});
  for (auto _ : state) {
    image.Clear();
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) image.PixelSet(x, y, v);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}
BENCHMARK(BM_PixelWrites<CImageTile32>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixelWrites<CImageTile8>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixelWrites<CImageTile1>)->Unit(benchmark::kMillisecond);

// Every pixel, row by row, through serial-write slot 0.
template <class Tile>
void BM_SerialWrites(benchmark::State& state) {
  Tile image;
  image.Resize(kSide, kSide);
  image.AllocateSerialSlots(4);
  const auto v = Value(typename Tile::PixelType{});
  for (auto _ : state) {
    image.Clear();
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) image.PixelSetSerial(0, x, y, v);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}
BENCHMARK(BM_SerialWrites<CImageTile32>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerialWrites<CImageTile8>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerialWrites<CImageTile1>)->Unit(benchmark::kMillisecond);

// A filled 5000 × 5000 image with a 7-level mipmap; non-flat content so that
// the reductions do real work.
template <class Tile>
struct MipmapFixture {
  Tile image;
  CMipmapTile<Tile, 7> mip;
  MipmapFixture() {
    image.Resize(kSide, kSide);
    CFillInfo<typename Tile::PixelType> info;
    info.colour = Value(typename Tile::PixelType{});
    image.Fill(&info, 0, 0, kSide, kSide);
    for (int y = 0; y < kSide; y += 3)
      for (int x = y % 7; x < kSide; x += 5) image.PixelSet(x, y, typename Tile::PixelType{});
    mip.SetSource(&image);
    mip.Resize();
  }
};

// The whole chain: every level from the next larger, tile by tile.
template <class Tile>
void BM_MipmapChain(benchmark::State& state) {
  MipmapFixture<Tile> f;
  for (auto _ : state) {
    UpdateMipmapFast(f.mip);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MipmapChain<CImageTile32>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MipmapChain<CImageTile8>)->Unit(benchmark::kMillisecond);

// The whole chain by CreateMipmap level by level.
template <class Tile>
void BM_MipmapCreateLevels(benchmark::State& state) {
  MipmapFixture<Tile> f;
  for (auto _ : state) {
    for (int k = 1; k <= 7; ++k) f.mip.CreateMipmap(f.mip.Level(k), f.mip.Level(k - 1));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MipmapCreateLevels<CImageTile32>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MipmapCreateLevels<CImageTile8>)->Unit(benchmark::kMillisecond);

// After a stroke-sized edit (a 180 × 60 segment across a tile corner): the
// fast update while drawing, and the exact update after it.
template <class Tile>
void BM_MipmapStrokeUpdateFast(benchmark::State& state) {
  MipmapFixture<Tile> f;
  UpdateMipmapFast(f.mip);
  for (auto _ : state) {
    UpdateMipmapFast(f.mip, 2500, 2530, 180, 60);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MipmapStrokeUpdateFast<CImageTile32>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MipmapStrokeUpdateFast<CImageTile8>)->Unit(benchmark::kMicrosecond);

template <class Tile>
void BM_MipmapStrokeUpdate(benchmark::State& state) {
  MipmapFixture<Tile> f;
  UpdateMipmapFast(f.mip);
  for (auto _ : state) {
    f.mip.Update(2500, 2530, 180, 60, 7);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MipmapStrokeUpdate<CImageTile32>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MipmapStrokeUpdate<CImageTile8>)->Unit(benchmark::kMicrosecond);

// A 4096 × 4096 layer with half-transparent content in every tile.
struct LayerFixture {
  static constexpr int kLayer = 4096;
  CImageTile32 layer;
  LayerFixture() {
    layer.Resize(kLayer, kLayer);
    CFillInfo<TBpp32> info;
    info.colour = Bpp32(0x80336699);
    layer.Fill(&info, 0, 0, kLayer, kLayer);
  }
};

// Layer onto a plain image (the view's compositing), on the calling thread
// and in 12 bands on worker slots 0–11.
void BM_BltPLayer(benchmark::State& state) {
  LayerFixture f;
  CImage32 screen(LayerFixture::kLayer, LayerFixture::kLayer);
  const int bands = int(state.range(0));
  for (auto _ : state) {
    platform::RunBands(bands, [&](int k) {
      CBltInfo<TBpp32> info;
      info.type = bltNormalDA;
      info.slot = bands == 1 ? -1 : k;
      const int r0 = LayerFixture::kLayer * k / bands, r1 = LayerFixture::kLayer * (k + 1) / bands;
      BltP(&info, &screen, 0, r0, f.layer, 0, r0, LayerFixture::kLayer, r1 - r0);
    });
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(LayerFixture::kLayer) * LayerFixture::kLayer);
}
BENCHMARK(BM_BltPLayer)->Arg(1)->Arg(12)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Layer onto a tiled image of the same size.
void BM_BltTTLayer(benchmark::State& state) {
  LayerFixture f;
  CImageTile32 target;
  target.Resize(LayerFixture::kLayer, LayerFixture::kLayer);
  target.TileAllocPosRect(0, 0, LayerFixture::kLayer, LayerFixture::kLayer);
  CBltInfo<TBpp32> info;
  info.type = bltNormalDA;
  for (auto _ : state) {
    BltTT(&info, target, 0, 0, f.layer, 0, 0, LayerFixture::kLayer, LayerFixture::kLayer);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(LayerFixture::kLayer) * LayerFixture::kLayer);
}
BENCHMARK(BM_BltTTLayer)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond);

// 4096 × 4096 images of layer-like content (runs of transparent, opaque and
// translucent pixels), as plain and as tiled images.
struct LayerPair {
  static constexpr int kSide = 4096;
  CImage32 plain{kSide, kSide};
  CImageTile32 tiled;
  explicit LayerPair(uint32_t seed) {
    Srand(seed);
    TBpp32* p = plain.PixelAddressNC(0, 0);
    const size_t n = size_t(kSide) * kSide;
    for (size_t i = 0; i < n;) {
      const int style = Rand() % 3, run = 1 + Rand() % 64;
      for (int k = 0; k < run && i < n; ++k, ++i) {
        const uint8_t a = style == 0 ? 0 : style == 1 ? 255 : uint8_t(1 + Rand() % 254);
        p[i] = TBpp32{uint8_t(Rand()), uint8_t(Rand()), uint8_t(Rand()), a};
      }
    }
    tiled.Copy(&plain);
  }
};

// Codes 6 and 28 of a whole layer onto a layer, between tiled images (tile
// by tile) and between plain images (the yardstick); the destination is put
// back before each run, untimed. state.range(0): the code.
template <bool kTiled>
void BM_LayerBlit(benchmark::State& state) {
  static const LayerPair source(21), destination(22);
  constexpr int side = LayerPair::kSide;
  CImage32 plain(side, side);
  CImageTile32 tiled;
  CBltInfo<TBpp32> info;
  info.type = TBltType(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    if (kTiled)
      tiled.Copy(destination.tiled);
    else
      plain.Copy(destination.plain);
    state.ResumeTiming();
    if (kTiled)
      BltTT(&info, tiled, 0, 0, const_cast<CImageTile32&>(source.tiled), 0, 0, side, side);
    else
      BltPP(&info, &plain, 0, 0, &source.plain, 0, 0, side, side);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(side) * side);
}
BENCHMARK(BM_LayerBlit<true>)->ArgName("code")->Arg(bltNormal)->Arg(bltNormalDA)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerBlit<false>)->ArgName("code")->Arg(bltNormal)->Arg(bltNormalDA)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace neet
