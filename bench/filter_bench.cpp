// Image filters on 4096 × 4096 layers: Gaussian blur (sigma 2, 10, 20) on 32-
// and 8-bit images, motion blur of length 50, radial blur of strength 256,
// levels, hue/saturation/value and a 16-pixel mosaic on 32-bit images. Every
// image is fully opaque and covered with tiles, the worst case for the
// filters. The Gaussian and radial blurs run on worker threads: their times
// are wall-clock times.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "engine/draw/blur_gaussian.h"
#include "engine/draw/blur_motion.h"
#include "engine/draw/blur_radial.h"
#include "engine/draw/colour_filter.h"
#include "engine/draw/filter_info.h"
#include "engine/draw/mosaic.h"
#include "engine/draw/tone_filter.h"
#include "engine/image/tiled_image.h"

namespace {

constexpr int kSize = 4096;

// A smooth colour field with some fine structure, every pixel opaque.
std::unique_ptr<neet::CImageTile32> MakeImage32() {
  auto image = std::make_unique<neet::CImageTile32>();
  image->Resize(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      image->PixelSet(x, y, neet::TBpp32{uint8_t(x >> 4), uint8_t(y >> 4), uint8_t((x ^ y) & 255), 255});
  return image;
}

std::unique_ptr<neet::CImageTile8> MakeImage8() {
  auto image = std::make_unique<neet::CImageTile8>();
  image->Resize(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) image->PixelSet(x, y, neet::TBpp8(uint8_t(1 + ((x * 3 + y) & 127))));
  return image;
}

neet::CFilterInfo WholeImage() {
  neet::CFilterInfo info;
  info.rect = neet::NRECT(0, 0, kSize, kSize);
  return info;
}

void BM_Gauss32(benchmark::State& state) {
  auto image = MakeImage32();
  const neet::CFilterInfo info = WholeImage();
  for (auto _ : state) neet::GaussBlur(&info, image.get(), double(state.range(0)));
  state.SetItemsProcessed(state.iterations() * int64_t(kSize) * kSize);
}
BENCHMARK(BM_Gauss32)->Arg(2)->Arg(10)->Arg(20)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Gauss8(benchmark::State& state) {
  auto image = MakeImage8();
  const neet::CFilterInfo info = WholeImage();
  for (auto _ : state) neet::GaussBlur(&info, image.get(), double(state.range(0)));
  state.SetItemsProcessed(state.iterations() * int64_t(kSize) * kSize);
}
BENCHMARK(BM_Gauss8)->Arg(2)->Arg(10)->Arg(20)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Length 50 at 0 degrees (along rows) and at 30 degrees.
void BM_MotionBlur32(benchmark::State& state) {
  auto image = MakeImage32();
  const neet::CFilterInfo info = WholeImage();
  const double angle = double(state.range(0)) * 3.14159265358979 / 180.0;
  for (auto _ : state) neet::MotionBlur(&info, image.get(), 50.0, angle);
  state.SetItemsProcessed(state.iterations() * int64_t(kSize) * kSize);
}
BENCHMARK(BM_MotionBlur32)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);

// The radial blur at its strongest (256) about the centre: the corners take
// about a thousand samples per pixel. Runs on worker threads.
void BM_RadialBlur32(benchmark::State& state) {
  auto image = MakeImage32();
  const neet::CFilterInfo info = WholeImage();
  for (auto _ : state) neet::RadialBlur(&info, image.get(), 256.0, kSize / 2, kSize / 2, 0);
  state.SetItemsProcessed(state.iterations() * int64_t(kSize) * kSize);
}
BENCHMARK(BM_RadialBlur32)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Levels32(benchmark::State& state) {
  auto image = MakeImage32();
  const neet::CFilterInfo info = WholeImage();
  neet::TLevelTableInfo level{20, 128, 230, 10, 250, 1.2};
  for (auto _ : state) neet::FilterLevel(&info, image.get(), &level, &level, &level);
  state.SetItemsProcessed(state.iterations() * int64_t(kSize) * kSize);
}
BENCHMARK(BM_Levels32)->Unit(benchmark::kMillisecond);

void BM_HSV32(benchmark::State& state) {
  auto image = MakeImage32();
  const neet::CFilterInfo info = WholeImage();
  for (auto _ : state) neet::FilterHSV(&info, image.get(), 30.0, 1.1, 0.95);
  state.SetItemsProcessed(state.iterations() * int64_t(kSize) * kSize);
}
BENCHMARK(BM_HSV32)->Unit(benchmark::kMillisecond);

void BM_Mosaic32(benchmark::State& state) {
  auto source = MakeImage32();
  auto target = std::make_unique<neet::CImageTile32>();
  target->Copy(*source);
  const neet::CFilterInfo info = WholeImage();
  for (auto _ : state) neet::Mosaic(&info, source.get(), target.get(), 16, 16, 0);
  state.SetItemsProcessed(state.iterations() * int64_t(kSize) * kSize);
}
BENCHMARK(BM_Mosaic32)->Unit(benchmark::kMillisecond);

}  // namespace
