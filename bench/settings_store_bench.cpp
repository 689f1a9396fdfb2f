// Reading a settings file that has grown large: n keys in one folder, as a
// hand-made, damaged or foreign "config.xml" can hold. The store is read
// before the main window shows, so this is start-up time. Goal: linear in
// n, under 1 s for 100,000 keys.
#include "engine/base/config_file.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void OpenLargeStore(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("settings_store_bench_" + std::to_string(n) + ".xml");
  {
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\"?>\n<Config>\n<MainWindow>\n";
    for (int i = 0; i < n; ++i) out << "<Key" << i << " type=\"num\" value=\"" << i << "\"/>\n";
    out << "</MainWindow>\n</Config>\n";
  }
  for (auto _ : state) {
    neet::CConfigFile store;
    if (!store.Open(path.wstring())) state.SkipWithError("not read");
    benchmark::DoNotOptimize(store);
  }
  std::filesystem::remove(path);
  state.SetComplexityN(n);
}
BENCHMARK(OpenLargeStore)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
