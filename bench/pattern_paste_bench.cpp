// Pattern paste: loading a 2048 × 2048 pattern with its tiled texture and
// reduced copies (decoding included); one fast preview step over a
// 1920 × 1080 shown area (nearest sampling, as while a slider is dragged);
// and a 4096 × 4096 paste at zoom 0.3 from the reduced copy it samples.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/brushlayer/pattern_data.h"
#include "app/brushlayer/pattern_library.h"
#include "app/brushlayer/pattern_texture.h"
#include "engine/draw/texture_fill.h"
#include "engine/image/png_writer.h"

namespace {

namespace fs = std::filesystem;

std::wstring Picture(int side) {
  const fs::path path =
      fs::temp_directory_path() / ("zarnip_paste_bench_" + std::to_string(::getpid()) + "_" +
                                   std::to_string(side) + ".png");
  if (!fs::exists(path)) {
    neet::CImage32 picture(side, side);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) *picture.PixelAddress(x, y) = neet::TBpp32{uint8_t(x), uint8_t(y), 90, 255};
    neet::SavePng32(path.wstring(), &picture, nullptr);
  }
  return path.wstring();
}

void BM_UpdateCurrentTexture2048(benchmark::State& state) {
  const std::wstring path = Picture(2048);
  for (auto _ : state) {
    PatternData data;
    benchmark::DoNotOptimize(data.UpdateCurrentTexture(path));
  }
  fs::remove(path);
}
BENCHMARK(BM_UpdateCurrentTexture2048)->Unit(benchmark::kMillisecond);

// The parts of that load: decoding the file alone, and the tiled texture
// with its reduced copies built from the decoded picture.
void BM_DecodePattern2048(benchmark::State& state) {
  const std::wstring path = Picture(2048);
  for (auto _ : state) {
    neet::CImage32 image;
    benchmark::DoNotOptimize(PatternLibrary::OpenImage(&image, path));
  }
  fs::remove(path);
}
BENCHMARK(BM_DecodePattern2048)->Unit(benchmark::kMillisecond);

void BM_BuildTexture2048(benchmark::State& state) {
  const std::wstring path = Picture(2048);
  PatternData data;
  data.UpdateCurrentTexture(path);
  for (auto _ : state) benchmark::DoNotOptimize(data.UpdateTextureT(32));
  fs::remove(path);
}
BENCHMARK(BM_BuildTexture2048)->Unit(benchmark::kMillisecond);

void Fill(benchmark::State& state, int w, int h, double zoom, double degrees, bool smooth) {
  PatternData data;
  const std::wstring path = Picture(64);
  data.UpdateCurrentTexture(path);
  const pattern_texture::Level level = smooth ? pattern_texture::PasteLevel(zoom) : pattern_texture::Level{0, 1, zoom};
  const neet::CImageTile32* texture = data.Level32(level.level);
  neet::CImageTile32 target;
  target.Resize(w, h);
  neet::CFilterTextureInfo info;
  info.opacity = 200;
  info.zoom = level.zoom;
  info.pixelScale = level.factor;
  info.rotation = degrees / 180.0 * 3.14159265358979323846;
  info.antiAlias = smooth && (degrees != 0 || level.zoom != 1.0);
  const neet::CDither dither;
  for (auto _ : state) {
    target.Clear();
    neet::FilterTexture32(&target, nullptr, nullptr, neet::NRECT(0, 0, w, h), nullptr, texture, texture->Width(),
                          texture->Height(), &info, dither);
  }
  fs::remove(path);
}

void BM_PreviewFast1920x1080(benchmark::State& state) { Fill(state, 1920, 1080, 2.5, 30, false); }
BENCHMARK(BM_PreviewFast1920x1080)->Unit(benchmark::kMillisecond);

void BM_Paste4096Zoom03(benchmark::State& state) { Fill(state, 4096, 4096, 0.3, 0, true); }
BENCHMARK(BM_Paste4096Zoom03)->Unit(benchmark::kMillisecond);

}  // namespace
