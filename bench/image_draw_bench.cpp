// Whole-image operations on a 4096 × 4096 plain colour image: rectangle
// fills, checkerboards, merging over a background, filters, premultiplied
// alpha and row blits.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/image/image32.h"

namespace {

constexpr int kSide = 4096;
constexpr neet::TBpp32 kA{10, 20, 30, 255};
constexpr neet::TBpp32 kB{200, 210, 220, 255};

// A half-transparent gradient, refreshed before each timed pass that changes it.
void Paint(neet::CImage32& img) {
  for (int y = 0; y < kSide; ++y) {
    // The address is taken once a row and then indexed, so the image must be at least kSide wide
    // and high.
    neet::TBpp32* row = img.PixelAddress(0, y);
    // The sums wrap at 256: at x 200, y 100 the alpha is 300 − 256 = 44.
    for (int x = 0; x < kSide; ++x) row[x] = neet::TBpp32{uint8_t(x), uint8_t(y), uint8_t(x ^ y), uint8_t(x + y)};
  }
}

// One image serves all the benchmarks and keeps what the last one left in it, so a benchmark whose
// result depends on the pixels must call Paint first.
neet::CImage32& Image() {
  static neet::CImage32 img(kSide, kSide);
  return img;
}

void SetPixels(benchmark::State& state) {
  // Called after the loop, when the iteration count is final.
  state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}

void BM_FillBlend(benchmark::State& state) {
  auto& img = Image();
  Paint(img);
  for (auto _ : state) img.Fill(0, 0, kSide, kSide, neet::TBpp32{1, 2, 3, 200}, 128);
  SetPixels(state);
}

void BM_FillChecker(benchmark::State& state) {
  auto& img = Image();
  for (auto _ : state) img.FillChecker(kA, kB, 16, 3, 5);
  SetPixels(state);
}

void BM_MergeChecker(benchmark::State& state) {
  auto& img = Image();
  for (auto _ : state) {
    state.PauseTiming();
    // Merging writes the checkerboard into the image, so without a repaint the next pass would
    // merge pixels that are already merged.
    Paint(img);
    state.ResumeTiming();
    img.MergeChecker(kA, kB, 16, 0, 0);
  }
  SetPixels(state);
}

void BM_FilterGrey(benchmark::State& state) {
  auto& img = Image();
  Paint(img);
  for (auto _ : state) img.Filter(neet::filterGrey, kA);
  SetPixels(state);
}

void BM_PremultiplyRoundTrip(benchmark::State& state) {
  auto& img = Image();
  Paint(img);
  for (auto _ : state) {
    // The two calls belong together: without the second, each pass would multiply by alpha again
    // and darken the image further.
    img.DoPremultipliedAlpha();
    img.RevertPremultipliedAlpha();
  }
  SetPixels(state);
}

void BM_BltNormal(benchmark::State& state) {
  auto& img = Image();
  static neet::CImage32 src(kSide, kSide);
  Paint(src);
  for (auto _ : state) img.Blt(0, 0, &src, 200);
  SetPixels(state);
}

void BM_BltStrHalf(benchmark::State& state) {
  auto& img = Image();
  // Twice the side means four source pixels for each one written; the item count covers the
  // written pixels only.
  static neet::CImage32 src(kSide * 2, kSide * 2);
  src.Fill(kB);
  for (auto _ : state) img.BltStr(&src);
  SetPixels(state);
}

}  // namespace

BENCHMARK(BM_FillBlend);
BENCHMARK(BM_FillChecker);
BENCHMARK(BM_MergeChecker);
BENCHMARK(BM_FilterGrey);
BENCHMARK(BM_PremultiplyRoundTrip);
BENCHMARK(BM_BltNormal);
BENCHMARK(BM_BltStrHalf);
