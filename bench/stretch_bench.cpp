// Area-average reduction of an 8192 × 8192 image to 1024 × 1024 (a
// thumbnail of a large canvas), from a plain and from a tiled source, and
// the halving of a 4096 × 4096 image (a mip step of the view) on the calling
// thread and on worker bands.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/stretch.h"
#include "engine/image/tiled_image.h"

namespace {

constexpr int kSource = 8192;
constexpr int kThumb = 1024;

const neet::CImage32& Plain() {
  static const neet::CImage32 image = [] {
    neet::CImage32 i(kSource, kSource);
    for (int y = 0; y < kSource; ++y)
      for (int x = 0; x < kSource; ++x)
        i.PixelSetNC(x, y, neet::TBpp32{uint8_t(x), uint8_t(y), uint8_t(x ^ y), uint8_t(128 + (x + y) % 128)});
    return i;
  }();
  return image;
}

void BM_AverageFromPlain(benchmark::State& state) {
  const neet::CImage32& src = Plain();
  neet::CImage32 dst(kThumb, kThumb);
  for (auto _ : state) {
    neet::Stretch32(&dst, &src, 0, 0, kThumb, kThumb, neet::stretchAverage, nullptr);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kSource) * kSource);
}

void BM_AverageFromTiles(benchmark::State& state) {
  static neet::CImageTile32 src;
  if (src.Width() != kSource) src.Copy(&Plain());
  neet::CImage32 dst(kThumb, kThumb);
  for (auto _ : state) {
    neet::Stretch32(&dst, &src, 0, 0, kThumb, kThumb, neet::stretchAverage, nullptr);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kSource) * kSource);
}

// A progress report keeps the stretch on the calling thread.
bool Quiet(neet::CProgressCallbackInfo) { return true; }

// state.range(0): 0 plain source, 1 tiled; state.range(1): 0 calling thread,
// 1 worker bands.
void BM_Halve(benchmark::State& state) {
  constexpr int kSide = 4096;
  static const neet::CImage32 plain = [] {
    neet::CImage32 i(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        i.PixelSetNC(x, y, neet::TBpp32{uint8_t(x * 7), uint8_t(y * 3), uint8_t(x ^ y), uint8_t((x * y) % 256)});
    return i;
  }();
  static neet::CImageTile32 tiled;
  if (tiled.Width() != kSide) tiled.Copy(&plain);
  neet::CImage32 dst(kSide / 2, kSide / 2);
  const neet::ProgressCallback callback = state.range(1) ? nullptr : &Quiet;
  for (auto _ : state) {
    if (state.range(0))
      neet::Stretch32(&dst, &tiled, 0, 0, kSide / 2, kSide / 2, neet::stretchAverage, callback);
    else
      neet::Stretch32(&dst, &plain, 0, 0, kSide / 2, kSide / 2, neet::stretchAverage, callback);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}

// The 40 × 40 thumbnail of a 100000² tiled image holding one band of 128
// painted rows across its width and a diagonal of single tiles: the cost
// follows the tiles there are, not the declared area.
// state.range(0): 0 colour, 1 monochrome into grey.
void BM_ThumbOfSparseHugeImage(benchmark::State& state) {
  constexpr int kSide = 100000, kThumbSide = 40;
  static neet::CImageTile32 colour;
  static neet::CImageTile1 bits;
  if (colour.Width() != kSide) {
    colour.Resize(kSide, kSide);
    bits.Resize(kSide, kSide);
    for (int x = 0; x < kSide; ++x) {
      colour.PixelSet(x, 5, neet::TBpp32{uint8_t(x), 40, 90, 255});
      colour.PixelSet(x, x, neet::TBpp32{9, uint8_t(x), 90, 200});
      for (int y = 0; y < 128; ++y) bits.PixelSet(x, y, neet::TBpp1(1));
      bits.PixelSet(x, x, neet::TBpp1(1));
    }
  }
  neet::CImage32 thumb(kThumbSide, kThumbSide);
  neet::CImage8 grey(kThumbSide, kThumbSide);
  for (auto _ : state) {
    if (state.range(0))
      neet::Stretch1to8(&grey, &bits, 0, 0, kThumbSide, kThumbSide, neet::stretchAverage, nullptr);
    else
      neet::Stretch32(&thumb, &colour, 0, 0, kThumbSide, kThumbSide, neet::stretchAverage, nullptr);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_AverageFromPlain)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AverageFromTiles)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThumbOfSparseHugeImage)->ArgName("mono")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Halve)
    ->ArgNames({"tiled", "bands"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->MinWarmUpTime(0.2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
