// Copying a 4096 × 4096 colour layer to the clipboard as a packed DIB, and
// reading such a picture back.
#include <benchmark/benchmark.h>

#include "engine/edit/clipboard_dib.h"

namespace neet {
namespace {

constexpr int kSide = 4096;

void Fill(CImageTile32& image) {
  image.Resize(kSide, kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) image.PixelSet(x, y, TBpp32{uint8_t(x), uint8_t(y), 9, 200});
}

void BM_DibBuild32(benchmark::State& state) {
  CImageTile32 image;
  Fill(image);
  for (auto _ : state) benchmark::DoNotOptimize(GetGlobalHandle32(image));
}
BENCHMARK(BM_DibBuild32)->Unit(benchmark::kMillisecond);

void BM_DibParse32(benchmark::State& state) {
  CImageTile32 image;
  Fill(image);
  const std::string file = DibToBmpFile(GetGlobalHandle32(image));
  CImage32 out;
  for (auto _ : state) {
    CMemoryImage picture;
    picture.Open(file, true);
    benchmark::DoNotOptimize(picture.Blt(&out));
  }
}
BENCHMARK(BM_DibParse32)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace neet
