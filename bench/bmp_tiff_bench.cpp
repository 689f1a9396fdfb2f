// Writing and reading a 4096 × 4096 colour layer as a 24-bit BMP and as a
// 24-bit TIFF, through the files' temporary-file writers and the tiled
// readers; the layer has every tile, with partly transparent pixels so the
// writers composite over white.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/base/file_access.h"
#include "engine/files/bmp_files.h"
#include "engine/files/tiff_files.h"
#include "engine/image/bmp_file.h"
#include "engine/image/tiff_file.h"

namespace {

constexpr int kSide = 4096;

// The picture is a function-local static, so it is built once on the first call and every
// benchmark here shares the same pixels.
neet::CImageTile32& Layer() {
  static neet::CImageTile32 layer = [] {
    neet::CImageTile32 image;
    image.Resize(kSide, kSide);
    // Alpha is the low byte of x + y, so it runs through 0 to 255 along each row; the colour is a
    // wrapping 32-bit product cut to 24 bits, which varies from pixel to pixel. For x = 1, y = 0
    // the pixel is 0x013779b1.
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        image.PixelSet(x, y, neet::Bpp32((uint32_t((x + y) & 255) << 24) | ((uint32_t(x) * 2654435761u ^ uint32_t(y)) & 0xffffffu)));
    return image;
  }();
  return layer;
}

std::wstring TempFile(const wchar_t* name) { return neet::NTempPath() + name; }

void SetBytes(benchmark::State& state) {
  // Counts three bytes per pixel, 50,331,648 per iteration, leaving out alpha and file headers.
  // The cast comes first because the product would no longer fit a 32-bit int from 43 iterations
  // on.
  state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 3);
}

void BM_SaveBitmap24(benchmark::State& state) {
  const std::wstring path = TempFile(L"zarnip_bench.bmp");
  for (auto _ : state) benchmark::DoNotOptimize(neet::SaveBitmap24(Layer(), path, 350, nullptr));
  SetBytes(state);
  neet::NRemoveFile(path);
}
BENCHMARK(BM_SaveBitmap24)->Unit(benchmark::kMillisecond);

void BM_OpenBitmap24(benchmark::State& state) {
  const std::wstring path = TempFile(L"zarnip_bench_read.bmp");
  // The input file is written before the timed loop, under a name of its own, because the save
  // benchmark deletes its file when it ends.
  neet::SaveBitmap24(Layer(), path, 350, nullptr);
  neet::CImageTile32 image;
  int dpi = 0;
  for (auto _ : state) benchmark::DoNotOptimize(neet::OpenBitmap24(image, path, &dpi, nullptr));
  SetBytes(state);
  neet::NRemoveFile(path);
}
BENCHMARK(BM_OpenBitmap24)->Unit(benchmark::kMillisecond);

void BM_SaveTiff24(benchmark::State& state) {
  const std::wstring path = TempFile(L"zarnip_bench.tif");
  for (auto _ : state) benchmark::DoNotOptimize(neet::SaveTiff24(&Layer(), 350, path, nullptr));
  SetBytes(state);
  neet::NRemoveFile(path);
}
BENCHMARK(BM_SaveTiff24)->Unit(benchmark::kMillisecond);

void BM_OpenTiff24(benchmark::State& state) {
  const std::wstring path = TempFile(L"zarnip_bench_read.tif");
  neet::SaveTiff24(&Layer(), 350, path, nullptr);
  // The reader is handed a destination for each of the three image types, and they are reused
  // across iterations.
  neet::CImageTile32 colour;
  neet::CImageTile8 grey;
  neet::CImageTile1 mono;
  int dpi = 0, depth = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(neet::OpenTiff(&colour, &grey, &mono, &dpi, &depth, path, nullptr));
  SetBytes(state);
  neet::NRemoveFile(path);
}
BENCHMARK(BM_OpenTiff24)->Unit(benchmark::kMillisecond);

}  // namespace
