// Listing a pattern group as a click on the group combo does: 100 patterns
// whose caches exist (read two small PNGs each), and, for information, 100
// patterns of 1024 × 1024 listed cold (decoded once to build the caches).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/brushlayer/pattern_library.h"
#include "engine/image/png_writer.h"

namespace {

namespace fs = std::filesystem;

// A fresh pattern root under the temporary folder with one group of n
// pictures of side × side; removed by the destructor.
struct Library {
  Library(int n, int side) {
    root = fs::temp_directory_path() / ("zarnip_pattern_bench_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    library = std::make_unique<PatternLibrary>(root.wstring());
    library->ListUpTextureFolder(true);
    neet::CImage32 picture(side, side);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) *picture.PixelAddress(x, y) = neet::TBpp32{uint8_t(x), uint8_t(y), 90, 255};
    for (int i = 0; i < n; ++i)
      neet::SavePng32(library->TextureFolder(0) + L"p" + std::to_wstring(i) + L".png", &picture, nullptr);
  }
  ~Library() { fs::remove_all(root); }
  void DropCaches() {
    for (const char* sub : {"thumb", "loop"}) {
      const fs::path folder = fs::path(library->TextureFolder(0)) / sub;
      fs::remove_all(folder);
      fs::create_directories(folder);
    }
  }
  fs::path root;
  std::unique_ptr<PatternLibrary> library;
};

void BM_ListCachedGroup(benchmark::State& state) {
  Library lib(100, 64);
  std::vector<neet::CTextureInfo> list;
  lib.library->ListUpTexture(0, list);  // builds the caches
  for (auto _ : state) {
    lib.library->ListUpTexture(0, list);
    benchmark::DoNotOptimize(list.data());
  }
}
BENCHMARK(BM_ListCachedGroup)->Unit(benchmark::kMillisecond);

void BM_ListColdGroup(benchmark::State& state) {
  Library lib(100, 1024);
  std::vector<neet::CTextureInfo> list;
  for (auto _ : state) {
    state.PauseTiming();
    lib.DropCaches();
    state.ResumeTiming();
    lib.library->ListUpTexture(0, list);
  }
}
BENCHMARK(BM_ListColdGroup)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
