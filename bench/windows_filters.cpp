// The filter dialogs' canvas previews: each runs on the view's work image,
// at most a 1920 × 1080 view plus its margins, taken here as a 2048 × 1280
// 32-bit tiled image fully covered and opaque (the worst case).
//   Gauss preview at the largest radius (sigma 20.2): goal under 150 ms.
//   Radial lines at the dialog's defaults: the OK path into a 4096 × 4096
//   8-bit coverage, the full preview into the work image (goal under
//   150 ms), the worst accepted settings (width 4, density 100), and a
//   centre 200000 px away with and without the document as the clip.
//   One slider step of each colour dialog's preview (hue/saturation/value,
//   balance, channel gain, levels, tone curve, posterize), without a mask
//   and under a mask over half the image: goal under 20 ms each.
//   The in-dialog peeks of the motion blur (length 128) and noise (512)
//   dialogs: the same time on a 512² and a 16384² layer, under 20 ms.
//   Motion blur of length 128 on the work image: under 400 ms. Mosaic 2 × 2
//   on the work image: under 30 ms. Radial blur of a 2048² image with the
//   centre far outside: the 8-bit core within 1.5 × the 32-bit time.
// Where OpenCV is installed the same work on a plain 2048 × 1280 RGBA
// buffer runs beside it as a yardstick (cv::GaussianBlur).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/document/layer_peek_preview.h"
#include "engine/document/manga_layer.h"
#include "engine/draw/blur_gaussian.h"
#include "engine/draw/blur_motion.h"
#include "engine/draw/blur_radial.h"
#include "engine/draw/mosaic.h"
#include "engine/draw/colour_filter.h"
#include "engine/draw/effect_lines.h"
#include "engine/draw/tone_filter.h"
#include "platform/os/random.h"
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

// Arg 0: the colour filter (0 HSV, 1 balance, 2 gain, 3 levels, 4 curve,
// 5 posterize); arg 1: under a mask over the left half.
void BM_ColourPreview32(benchmark::State& state) {
  const auto source = MakeWork32();
  auto work = std::make_unique<neet::CImageTile32>();
  work->Resize(kWidth, kHeight);
  neet::CImageTile8 mask;
  mask.Resize(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth / 2; ++x) mask.PixelSet(x, y, neet::TBpp8(200));
  neet::CFilterInfo info = Whole();
  if (state.range(1)) info.mask = &mask;
  double curve[256];
  for (int i = 0; i < 256; ++i) curve[i] = 255.0 * (i / 255.0) * (i / 255.0);
  neet::TLevelTableInfo level;
  level.inLow = 30;
  level.inHigh = 220;
  level.gamma = 1.4;
  neet::TColorBalance balance;
  balance.red = 60;
  for (auto _ : state) {
    state.PauseTiming();
    work->Copy(*source);
    state.ResumeTiming();
    switch (state.range(0)) {
      case 0: neet::FilterHSV(&info, work.get(), 40, 1.2, 0.9); break;
      case 1: neet::FilterBalance(&info, work.get(), balance); break;
      case 2: neet::FilterMul(&info, work.get(), 150, 80, 100); break;
      case 3: neet::FilterLevel(&info, work.get(), &level, &level, &level); break;
      case 4: neet::FilterCurve(&info, work.get(), curve, curve, curve); break;
      default: neet::FilterPoster(&info, work.get(), 5); break;
    }
  }
}
BENCHMARK(BM_ColourPreview32)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The radial lines dialog's defaults: length 50, width 33, density 25,
// length and spacing jitter 20.
neet::CFilterLine DefaultLines() {
  neet::CFilterLine line;
  line.lineLength = 0.5;
  line.lineWidth = 33 * 0.25;
  line.lineDensity = 0.25;
  line.lengthJitter = 0.2;
  line.spacingJitter = 0.2;
  line.widthJitter = 0;
  return line;
}

// Arg 0: the OK path into a 4096² coverage; 1: the full preview into the
// 2048 × 1280 work image; 2: the worst settings (width 4, density 100) into
// the preview.
void BM_RadialLines(benchmark::State& state) {
  const int mode = int(state.range(0));
  const int w = mode == 0 ? 4096 : kWidth, h = mode == 0 ? 4096 : kHeight;
  neet::CImageTile8 target;
  target.Resize(w, h);
  for (auto _ : state) {
    state.PauseTiming();
    target.Clear();
    state.ResumeTiming();
    neet::CFilterLine line = DefaultLines();
    if (mode == 2) {
      line.lineWidth = 4 * 0.25;
      line.lineDensity = 1.0;
    }
    if (mode != 0) line.clipRect = neet::NRECT(0, 0, w, h);
    neet::NRECT area(0, 0, w, h);
    neet::Srand(7);
    line.Rasterlize(&target, &area, 1.0, w / 2.0, h / 2.0, neet::TBpp8(255));
  }
}
BENCHMARK(BM_RadialLines)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// A centre 200000 px off a 2048 × 1280 document: every line is long and
// most miss the page. Arg 1 clips to the document.
void BM_RadialLinesFarCentre(benchmark::State& state) {
  neet::CImageTile8 target;
  target.Resize(kWidth, kHeight);
  for (auto _ : state) {
    state.PauseTiming();
    target.Clear();
    state.ResumeTiming();
    neet::CFilterLine line = DefaultLines();
    if (state.range(0)) line.clipRect = neet::NRECT(0, 0, kWidth, kHeight);
    neet::NRECT area(0, 0, kWidth, kHeight);
    neet::Srand(7);
    line.Rasterlize(&target, &area, 1.0, 200000.0, 640.0, neet::TBpp8(255));
  }
}
BENCHMARK(BM_RadialLinesFarCentre)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg 0: layer side; arg 1: 0 motion blur 128, 1 noise 512. The peek looks
// at the middle of the layer, painted fully within 512 px of it; beyond, a
// tile in every fourth column and row (64 MB at 16384², where a full layer
// would be 1 GB) is enough for work over the whole layer to show.
void BM_PeekPreview(benchmark::State& state) {
  const int side = int(state.range(0));
  neet::CMangaLayer layer;
  layer.Initialize(side, side);
  neet::CImageTile32& image = layer.Image32();
  for (int y = 0; y < side; y += 128)
    for (int x = 0; x < side; x += 128) {
      const bool near = std::abs(x - side / 2) <= 512 && std::abs(y - side / 2) <= 512;
      if (!near && ((x >> 7) % 4 || (y >> 7) % 4)) continue;
      image.PixelSet(x, y, Sample(x, y));  // allocates the tile
      image.TileGet(x >> 7, y >> 7)->Fill(Sample(x, y));
    }
  neet::CImage32 surface(neet::kPeekSide, neet::kPeekSide);
  neet::PeekEffect effect;
  if (state.range(1) == 0) {
    effect.kind = neet::PeekEffect::kMotionBlur;
    effect.length = 128;
    effect.angle = 0.7;
  } else {
    effect.kind = neet::PeekEffect::kNoise;
    effect.strength = 512;
  }
  const int offset = neet::kPeekSide / 2 - side / 2;
  for (auto _ : state) {
    neet::DrawLayerPeek(&surface, &layer, offset, offset, effect);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PeekPreview)
    ->Args({512, 0})
    ->Args({16384, 0})
    ->Args({512, 1})
    ->Args({16384, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_MotionBlurPreview32(benchmark::State& state) {
  const auto source = MakeWork32();
  auto work = std::make_unique<neet::CImageTile32>();
  work->Resize(kWidth, kHeight);
  const neet::CFilterInfo info = Whole();
  for (auto _ : state) {
    state.PauseTiming();
    work->Copy(*source);
    state.ResumeTiming();
    neet::MotionBlur(&info, work.get(), 128.0, 0.7);
  }
}
BENCHMARK(BM_MotionBlurPreview32)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MosaicPreview32(benchmark::State& state) {
  const auto source = MakeWork32();
  auto work = std::make_unique<neet::CImageTile32>();
  work->Resize(kWidth, kHeight);
  const neet::CFilterInfo info = Whole();
  for (auto _ : state) {
    state.PauseTiming();
    work->Copy(*source);
    state.ResumeTiming();
    neet::Mosaic(&info, source.get(), work.get(), 2, 2, 1);
  }
}
BENCHMARK(BM_MosaicPreview32)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg 0: 32-bit, 1: 8-bit; the centre 100000 px off a 2048² image at the
// dialog's opening strength 25 (the samples per pixel are capped for both
// depths).
void BM_RadialBlurFarCentre(benchmark::State& state) {
  constexpr int kSide = 2048;
  neet::CFilterInfo info;
  info.rect = neet::NRECT(0, 0, kSide, kSide);
  if (state.range(0) == 0) {
    neet::CImageTile32 image;
    image.Resize(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) image.PixelSet(x, y, Sample(x, y));
    for (auto _ : state) neet::RadialBlur(&info, &image, 25.0, -100000, 1024, 0);
  } else {
    neet::CImageTile8 image;
    image.Resize(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) image.PixelSet(x, y, neet::TBpp8(uint8_t(x ^ y)));
    for (auto _ : state) neet::RadialBlur(&info, &image, 25.0, -100000, 1024, 0);
  }
}
BENCHMARK(BM_RadialBlurFarCentre)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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

// A table lookup over the same buffer: the yardstick of the tone filters.
void BM_OpenCvLut(benchmark::State& state) {
  const cv::Mat source = MakeMat();
  cv::Mat table(1, 256, CV_8UC1), out;
  for (int i = 0; i < 256; ++i) table.at<uint8_t>(i) = uint8_t(255 - i);
  for (auto _ : state) cv::LUT(source, table, out);
}
BENCHMARK(BM_OpenCvLut)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
