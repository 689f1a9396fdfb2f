// Pixel reads and writes and row access on 4096 × 4096 plain images of each
// depth: the checked forms, the unchecked (NC) forms and whole rows.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"

namespace {

// Measures the cost of touching every pixel of a large image, one pixel at a time through the
// accessors or a row at a time through a pointer. The pixel and row benchmarks of one depth all
// work on the same image from Shared(), so each finds whatever the earlier ones left there. The
// writers take their values from ValueOf() and the readers fold theirs through Sum(), which keeps
// the loop bodies alike across depths. BM_IsNULL stands apart with an image of its own.
constexpr int kSide = 4096;

template <class Image>
Image& Shared() {
  // One image per Image type, built on the first call and kept until exit. Callers fetch it before
  // their timed loop, so neither the allocation nor the first fill is measured.
  static Image img = [] {
    Image i(kSide, kSide);
    i.Fill(typename Image::Pixel{});
    return i;
  }();
  return img;
}

template <class Pixel>
Pixel ValueOf(int x, int y);
// The value changes with every step in x or y, so the writes cannot shrink to filling with a
// constant.
template <>
neet::TBpp32 ValueOf<neet::TBpp32>(int x, int y) { return neet::Bpp32(uint32_t(x * 31 + y)); }
// The sum wraps at 256: x = 200, y = 100 gives 44.
template <>
neet::TBpp8 ValueOf<neet::TBpp8>(int x, int y) { return neet::TBpp8(uint8_t(x + y)); }
// A checkerboard: the result is 1 where exactly one of x and y is odd, so (3, 1) gives 0 and (3,
// 2) gives 1.
template <>
neet::TBpp1 ValueOf<neet::TBpp1>(int x, int y) { return neet::TBpp1(uint8_t((x ^ y) & 1)); }

uint32_t Sum(neet::TBpp32 p) { return p.Value(); }
uint32_t Sum(uint8_t v) { return v; }

template <class Image>
void BM_PixelSetChecked(benchmark::State& state) {
  Image& img = Shared<Image>();
  for (auto _ : state) {
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) img.PixelSet(x, y, ValueOf<typename Image::Pixel>(x, y));
    // Makes the compiler assume the pixels are read here; otherwise it could drop passes that
    // store the same values again.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}

template <class Image>
void BM_PixelSetNC(benchmark::State& state) {
  Image& img = Shared<Image>();
  for (auto _ : state) {
    // The loops stay within 0 to kSide - 1, which the unchecked setter relies on.
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) img.PixelSetNC(x, y, ValueOf<typename Image::Pixel>(x, y));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}

template <class Image>
void BM_PixelGetChecked(benchmark::State& state) {
  const Image& img = Shared<Image>();
  for (auto _ : state) {
    // The sum may wrap, which is well defined for unsigned values; it exists only so that the
    // reads have a used result.
    uint32_t sum = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) sum += Sum(img.PixelGet(x, y));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}

template <class Image>
void BM_PixelGetNC(benchmark::State& state) {
  const Image& img = Shared<Image>();
  for (auto _ : state) {
    uint32_t sum = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) sum += Sum(img.PixelGetNC(x, y));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}

template <class Image>
void BM_PixelGetLoop(benchmark::State& state) {
  const Image& img = Shared<Image>();
  for (auto _ : state) {
    uint32_t sum = 0;
    // The offsets push some reads outside the image: x + 77 reaches 4172 and y - 5 starts at -5,
    // so both the right and the top edge are crossed.
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) sum += Sum(img.PixelGetLoop(x + 77, y - 5));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}

// Row access: one address per row, then the row as an array.
void BM_Row32(benchmark::State& state) {
  neet::CImage32& img = Shared<neet::CImage32>();
  for (auto _ : state) {
    for (int y = 0; y < kSide; ++y) {
      neet::TBpp32* row = img.PixelAddress(0, y);
      // Alpha is derived from the red of the same pixel, so each step is a read and a write; red
      // 255 gives alpha 0.
      for (int x = 0; x < kSide; ++x) row[x].a = uint8_t(row[x].r + 1);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(kSide) * kSide * 4);
}

void BM_Row8(benchmark::State& state) {
  neet::CImage8& img = Shared<neet::CImage8>();
  for (auto _ : state) {
    for (int y = 0; y < kSide; ++y) {
      neet::TBpp8* row = img.PixelAddress(0, y);
      for (int x = 0; x < kSide; ++x) row[x].v = uint8_t(row[x].v + 1);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(kSide) * kSide);
}

void BM_Row1(benchmark::State& state) {
  neet::CImage1& img = Shared<neet::CImage1>();
  for (auto _ : state) {
    for (int y = 0; y < kSide; ++y) {
      neet::TBpp1* row = img.PixelAddressY(y);
      const int bytes = img.LineBytes();
      // Each step flips a whole byte, eight pixels at once, and a second pass restores the row.
      for (int i = 0; i < bytes; ++i) row[i].v = uint8_t(~row[i].v);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(kSide) * kSide / 8);
}

// The whole block is read: the image is all zero.
template <class Image>
void BM_IsNULL(benchmark::State& state) {
  // Not the shared image: the writers leave set pixels in that one, and a scan may stop at the
  // first it finds.
  Image img(kSide, kSide);
  img.Fill(typename Image::Pixel{});
  for (auto _ : state) benchmark::DoNotOptimize(img.IsNULL());
  state.SetBytesProcessed(state.iterations() * int64_t(img.BlockBytes()));
}

}  // namespace

// Benchmarks run in the order registered, so in a full run the getters read the pattern the
// setters wrote; with a filter that picks getters alone they read zeros.
BENCHMARK_TEMPLATE(BM_PixelSetChecked, neet::CImage32);
BENCHMARK_TEMPLATE(BM_PixelSetChecked, neet::CImage8);
BENCHMARK_TEMPLATE(BM_PixelSetChecked, neet::CImage1);
BENCHMARK_TEMPLATE(BM_PixelSetNC, neet::CImage32);
BENCHMARK_TEMPLATE(BM_PixelSetNC, neet::CImage8);
BENCHMARK_TEMPLATE(BM_PixelSetNC, neet::CImage1);
BENCHMARK_TEMPLATE(BM_PixelGetChecked, neet::CImage32);
BENCHMARK_TEMPLATE(BM_PixelGetChecked, neet::CImage8);
BENCHMARK_TEMPLATE(BM_PixelGetChecked, neet::CImage1);
BENCHMARK_TEMPLATE(BM_PixelGetNC, neet::CImage32);
BENCHMARK_TEMPLATE(BM_PixelGetNC, neet::CImage8);
BENCHMARK_TEMPLATE(BM_PixelGetNC, neet::CImage1);
BENCHMARK_TEMPLATE(BM_PixelGetLoop, neet::CImage32);
BENCHMARK_TEMPLATE(BM_PixelGetLoop, neet::CImage8);
BENCHMARK_TEMPLATE(BM_PixelGetLoop, neet::CImage1);
BENCHMARK(BM_Row32);
BENCHMARK(BM_Row8);
BENCHMARK(BM_Row1);
BENCHMARK_TEMPLATE(BM_IsNULL, neet::CImage32);
BENCHMARK_TEMPLATE(BM_IsNULL, neet::CImage8);
BENCHMARK_TEMPLATE(BM_IsNULL, neet::CImage1);
