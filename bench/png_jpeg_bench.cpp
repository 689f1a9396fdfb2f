// Writing and reading a 4096 × 4096 picture as an RGBA PNG (plain and tiled
// images) and as a JPEG at quality 90. The files go to the temporary folder
// and are removed afterwards; writing includes the flush to disk.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/base/text_encoding.h"
#include "engine/files/jpeg_files.h"
#include "engine/files/png_tile_decode.h"
#include "engine/image/png_decode.h"
#include "engine/image/png_writer.h"

namespace {

// Times the codecs from end to end, file access included, on one synthetic picture. Picture()
// draws it once, and TempFile supplies a path and deletes the file when the benchmark function
// returns. The write benchmarks save over the same file on each pass, while the read benchmarks
// save it once before their timed loop. All report pixels per second through SetPixels().
constexpr int kSide = 4096;

// Quarters: flat colour, gradient, transparent, grey strokes with fine
// detail, so that neither codec meets only easy data.
const neet::CImage32& Picture() {
  static const neet::CImage32 image = [] {
    neet::CImage32 p(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        // Numbers the quarters row by row: x = 3000, y = 100 gives 1, and x = 100, y = 3000 gives
        // 2.
        const int quarter = (y / (kSide / 2)) * 2 + x / (kSide / 2);
        const uint32_t hash = uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u;
        neet::TBpp32 v{};
        switch (quarter) {
          case 0: v = neet::TBpp32{40, 90, 200, 255}; break;
          // In this quarter x >> 3 runs from 256 to 511, which the cast brings back to 0 to 255,
          // so both ramps cover the full range in steps 8 pixels wide.
          case 1: v = neet::TBpp32{uint8_t(x >> 3), uint8_t(y >> 3), 128, 255}; break;
          case 2: break;
          default: {
            // Three of every 23 diagonals carry ink: at (2048, 2048) the remainder is 2, a stroke,
            // and at (2049, 2048) it is 3, blank. Blank pixels are white with alpha 0, as is a
            // stroke pixel whose hash byte happens to be 255.
            const uint8_t ink = (x + y) % 23 < 3 ? uint8_t(hash >> 24) : 255;
            v = neet::TBpp32{ink, ink, ink, uint8_t(ink == 255 ? 0 : 255)};
          }
        }
        p.PixelSetNC(x, y, v);
      }
    }
    return p;
  }();
  return image;
}

class TempFile {
 public:
  // The process id keeps parallel runs apart. Within one process the same suffix gives the same
  // path, so two objects with one suffix must not be alive together.
  explicit TempFile(const char* name)
      : path_(std::filesystem::temp_directory_path() / ("zarnip-bench-" + std::to_string(::getpid()) + name)) {}
  ~TempFile() {
    // With an error code, remove() reports a failure instead of throwing, which would end the
    // program from a destructor.
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  std::wstring Wide() const { return neet::utf8_to_unicode(path_.string()); }

 private:
  std::filesystem::path path_;
};

void SetPixels(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}

void BM_WritePng32(benchmark::State& state) {
  const neet::CImage32& image = Picture();
  TempFile file(".png");
  for (auto _ : state) {
    if (!neet::SavePng32(file.Wide(), &image, nullptr)) state.SkipWithError("write failed");
  }
  SetPixels(state);
}
BENCHMARK(BM_WritePng32)->Unit(benchmark::kMillisecond);

// Into a plain CImage32 or a tiled image.
template <class Image>
void BM_ReadPng32(benchmark::State& state) {
  TempFile file(".png");
  if (!neet::SavePng32(file.Wide(), &Picture(), nullptr)) state.SkipWithError("write failed");
  Image image;
  for (auto _ : state) {
    // A new decoder for each pass, so opening the file is part of the measured time.
    neet::CPngDecoder decoder;
    if (!decoder.OpenFile(file.Wide()) || !neet::DecodePng32(&decoder, &image, nullptr))
      state.SkipWithError("read failed");
  }
  SetPixels(state);
}
BENCHMARK_TEMPLATE(BM_ReadPng32, neet::CImage32)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ReadPng32, neet::CImageTile32)->Unit(benchmark::kMillisecond);

void BM_WriteJpeg90(benchmark::State& state) {
  const neet::CImage32& image = Picture();
  TempFile file(".jpg");
  for (auto _ : state) {
    if (!neet::SaveJpeg(&image, file.Wide(), 90)) state.SkipWithError("write failed");
  }
  SetPixels(state);
}
BENCHMARK(BM_WriteJpeg90)->Unit(benchmark::kMillisecond);

void BM_ReadJpeg90(benchmark::State& state) {
  TempFile file(".jpg");
  if (!neet::SaveJpeg(&Picture(), file.Wide(), 90)) state.SkipWithError("write failed");
  neet::CImage32 image;
  for (auto _ : state) {
    // Only success is checked; JPEG is lossy, so the pixels would not match Picture() exactly.
    if (!neet::LoadJpeg(&image, file.Wide())) state.SkipWithError("read failed");
  }
  SetPixels(state);
}
BENCHMARK(BM_ReadJpeg90)->Unit(benchmark::kMillisecond);

}  // namespace
