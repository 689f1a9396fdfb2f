// The channel mixer swapping red and blue over a fully covered 4096 × 4096
// layer, without a mask and through a mask selecting the left half (the
// blend path). Where OpenCV is installed, cv::mixChannels does the same swap
// on a plain buffer of that size beside it as the yardstick: the mixer
// should be at least as fast.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "engine/draw/colour_filter.h"
#include "engine/draw/filter_info.h"
#include "engine/image/tiled_image.h"

#ifdef ZARNIP_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

namespace {

constexpr int kSide = 4096;

std::unique_ptr<neet::CImageTile32> MakeLayer() {
  auto image = std::make_unique<neet::CImageTile32>();
  image->Resize(kSide, kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      image->PixelSet(x, y, neet::TBpp32{uint8_t(x >> 4), uint8_t(y >> 4), uint8_t((x ^ y) & 255), 255});
  return image;
}

// Arg 0: no mask; 1: the left half selected.
void BM_ChannelMixerSwapRB(benchmark::State& state) {
  auto image = MakeLayer();
  neet::CImageTile8 mask;
  neet::CFilterInfo info;
  info.rect = neet::NRECT(0, 0, kSide, kSide);
  if (state.range(0)) {
    mask.Resize(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide / 2; ++x) mask.PixelSet(x, y, neet::TBpp8(255));
    info.mask = &mask;
  }
  for (auto _ : state)
    neet::FilterARGB(&info, image.get(), neet::channelA, neet::channelB, neet::channelG, neet::channelR);
  benchmark::DoNotOptimize(image->PixelGet(7, 7));
}
BENCHMARK(BM_ChannelMixerSwapRB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef ZARNIP_HAVE_OPENCV
void BM_OpenCvMixChannelsSwapRB(benchmark::State& state) {
  cv::Mat source(kSide, kSide, CV_8UC4, cv::Scalar(10, 20, 30, 255));
  cv::Mat out(kSide, kSide, CV_8UC4);
  const int pairs[] = {0, 2, 1, 1, 2, 0, 3, 3};
  for (auto _ : state) cv::mixChannels(&source, 1, &out, 1, pairs, 4);
  benchmark::DoNotOptimize(out.data);
}
BENCHMARK(BM_OpenCvMixChannelsSwapRB)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
