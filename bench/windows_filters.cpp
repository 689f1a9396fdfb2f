// The filter dialogs' canvas previews: each runs on the view's work image,
// at most a 1920 × 1080 view plus its margins, taken here as a 2048 × 1280
// 32-bit tiled image fully covered and opaque (the worst case).
//   Gauss preview at the largest radius (sigma 20.2): goal under 150 ms.
// Where OpenCV is installed the same work on a plain 2048 × 1280 RGBA
// buffer runs beside it as a yardstick (cv::GaussianBlur).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "engine/draw/blur_gaussian.h"
#include "engine/draw/filter_info.h"
#include "engine/image/tiled_image.h"

#ifdef ZARNIP_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int kWidth = 2048;
constexpr int kHeight = 1280;

neet::TBpp32 Sample(int x, int y) {
  return neet::TBpp32{uint8_t(x >> 3), uint8_t(y >> 3), uint8_t((x ^ y) & 255), 255};
}

std::unique_ptr<neet::CImageTile32> MakeWork32() {
  auto image = std::make_unique<neet::CImageTile32>();
  image->Resize(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) image->PixelSet(x, y, Sample(x, y));
  return image;
}

neet::CFilterInfo Whole() {
  neet::CFilterInfo info;
  info.rect = neet::NRECT(0, 0, kWidth, kHeight);
  return info;
}

void BM_GaussPreview32(benchmark::State& state) {
  const auto source = MakeWork32();
  auto work = std::make_unique<neet::CImageTile32>();
  work->Resize(kWidth, kHeight);
  const neet::CFilterInfo info = Whole();
  const double sigma = state.range(0) / 10.0;
  for (auto _ : state) {
    // A preview starts from a fresh copy of the layer, as WorkUpdate does.
    state.PauseTiming();
    work->Copy(*source);
    state.ResumeTiming();
    neet::GaussBlur(&info, work.get(), sigma);
  }
}
BENCHMARK(BM_GaussPreview32)->Arg(6)->Arg(202)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef ZARNIP_HAVE_OPENCV
cv::Mat MakeMat() {
  cv::Mat mat(kHeight, kWidth, CV_8UC4);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const neet::TBpp32 p = Sample(x, y);
      mat.at<cv::Vec4b>(y, x) = cv::Vec4b(p.b, p.g, p.r, p.a);
    }
  return mat;
}

void BM_OpenCvGauss(benchmark::State& state) {
  const cv::Mat source = MakeMat();
  cv::Mat out;
  const double sigma = state.range(0) / 10.0;
  // The same support as the engine's kernel: radius floor(3 sigma).
  const int radius = int(3 * sigma);
  for (auto _ : state) cv::GaussianBlur(source, out, cv::Size(2 * radius + 1, 2 * radius + 1), sigma);
}
BENCHMARK(BM_OpenCvGauss)->Arg(6)->Arg(202)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
