// Packing and unpacking 64 MiB of image-like data through the chunk
// container, in 64 chunks of 1 MiB (one per layer), stored (mode 0) or
// zlib-compressed (mode 1).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/chunk_container.h"
#include "engine/base/text_encoding.h"

namespace {

constexpr int kChunks = 64;
// Equals 512 × 512 pixels of 4 bytes, the exact size MixedImage fills; changing one means changing
// the other.
constexpr int32_t kChunkBytes = 1 << 20;

// 32-bit pixels, 512 x 512 per chunk: quarter flat colour, quarter
// gradient, quarter transparent, quarter noisy strokes.
std::vector<uint8_t> MixedImage(int seed) {
  std::vector<uint8_t> v(static_cast<size_t>(kChunkBytes));
  uint32_t state = 12345u + static_cast<uint32_t>(seed);
  for (int y = 0; y < 512; ++y) {
    for (int x = 0; x < 512; ++x) {
      uint8_t* p = &v[static_cast<size_t>(y * 512 + x) * 4];
      // Numbers the quarters row by row: x = 300, y = 100 gives 0 * 2 + 1 = 1, the gradient.
      const int quarter = (y / 256) * 2 + x / 256;
      // Advances for every pixel, even in quarters that ignore it, wrapping at 32 bits. The noise
      // therefore depends only on the seed and the position, and each run packs the same bytes.
      state = state * 1664525u + 1013904223u;
      switch (quarter) {
        case 0: p[0] = 40, p[1] = 90, p[2] = 200, p[3] = 255; break;
        case 1: p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = 128, p[3] = 255; break;
        case 2: p[0] = p[1] = p[2] = p[3] = 0; break;
        default: {
          // Three of every 23 diagonals take the top byte of the generator and the rest are 255.
          // With seed 0, x + y = 530 leaves 1 and is inked, while 512 leaves 6 and is not.
          const uint8_t ink = (x + y + seed) % 23 < 3 ? static_cast<uint8_t>(state >> 24) : 255;
          p[0] = p[1] = p[2] = ink;
          // A value of 255 means no ink and gets alpha 0, including a random byte that happens to
          // be 255.
          p[3] = static_cast<uint8_t>(ink == 255 ? 0 : 255);
        }
      }
    }
  }
  return v;
}

struct Fixture {
  Fixture() {
    for (int i = 0; i < kChunks; ++i) layers.push_back(MixedImage(i));
    // The process id keeps benchmark processes running at the same time from writing to one file.
    path = std::filesystem::temp_directory_path() /
           ("zarnip-chunk-bench-" + std::to_string(::getpid()) + ".bin");
  }
  ~Fixture() {
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
  std::wstring WidePath() const { return neet::utf8_to_unicode(path.string()); }

  std::vector<std::vector<uint8_t>> layers;
  std::filesystem::path path;
};

Fixture& Data() {
  static Fixture f;
  return f;
}

// Writes the layers as "layer0" to "layer63", the names BM_Unpack looks up, and stops at the first
// failure without saving.
bool Pack(uint32_t mode) {
  neet::CPackerEncode w;
  if (!w.Open(Data().WidePath())) return false;
  for (int i = 0; i < kChunks; ++i) {
    const std::string name = "layer" + std::to_string(i);
    if (!w.AddData(Data().layers[static_cast<size_t>(i)].data(), kChunkBytes, name.c_str(), mode)) {
      return false;
    }
  }
  return w.Save();
}

void BM_Pack(benchmark::State& state) {
  const auto mode = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    if (!Pack(mode)) state.SkipWithError("pack failed");
  }
  // Counts the bytes before compression, 67,108,864 per iteration, so the rates of both modes
  // compare directly.
  state.SetBytesProcessed(state.iterations() * int64_t{kChunks} * kChunkBytes);
}
BENCHMARK(BM_Pack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Unpack(benchmark::State& state) {
  // Both benchmarks share one path, so the file is rewritten in the requested mode before timing
  // starts.
  if (!Pack(static_cast<uint32_t>(state.range(0)))) {
    state.SkipWithError("pack failed");
    return;
  }
  for (auto _ : state) {
    // A new decoder per iteration makes opening the container part of the measured time.
    neet::CPackerDecode r;
    if (!r.Open(Data().WidePath())) {
      state.SkipWithError("open failed");
      break;
    }
    for (int i = 0; i < kChunks; ++i) {
      neet::TPackerHeader h;
      std::unique_ptr<uint8_t[]> payload;
      const std::string name = "layer" + std::to_string(i);
      if (!r.Get(name.c_str(), h, payload)) state.SkipWithError("chunk missing");
      benchmark::DoNotOptimize(payload.get());
    }
  }
  state.SetBytesProcessed(state.iterations() * int64_t{kChunks} * kChunkBytes);
}
BENCHMARK(BM_Unpack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
