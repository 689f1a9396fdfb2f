// Reading a settings file that has grown large: n keys in one folder, as a
// hand-made, damaged or foreign "config.xml" can hold. The store is read
// before the main window shows, so this is start-up time. Goal: linear in
// n, under 1 s for 100,000 keys.
// Closing with such a folder: the recent-file list writes its entries and
// removes the run of keys a longer list left behind, then the store is
// written. Same goal.
#include "engine/base/config_file.h"
#include "engine/base/mru.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A file of n values in one folder, key prefix + number: each the number
// (num) or, for a recent-file list, a path (str).
std::filesystem::path LargeFile(const char* name, const char* folder, const char* prefix, int n, bool paths) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(n) + ".xml");
  std::ofstream out(path, std::ios::binary);
  out << "<?xml version=\"1.0\"?>\n<Config>\n<" << folder << ">\n";
  for (int i = 0; i < n; ++i) {
    if (paths) {
      out << "<" << prefix << i << " type=\"str\" value=\"/docs/page" << i << ".zri\"/>\n";
    } else {
      out << "<" << prefix << i << " type=\"num\" value=\"" << i << "\"/>\n";
    }
  }
  out << "</" << folder << ">\n</Config>\n";
  return path;
}

void OpenLargeStore(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  const std::filesystem::path path = LargeFile("settings_store_bench", "MainWindow", "Key", n, false);
  for (auto _ : state) {
    neet::CConfigFile store;
    if (!store.Open(path.wstring())) state.SkipWithError("not read");
    benchmark::DoNotOptimize(store);
  }
  std::filesystem::remove(path);
  state.SetComplexityN(n);
}
BENCHMARK(OpenLargeStore)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

// n recent-file keys in the folder "Config", all but 16 beyond the list.
void SaveLargeRecentList(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  const std::filesystem::path path = LargeFile("settings_recent_bench", "Config", "MRUFiles", n, true);
  neet::CConfigFile filled;
  filled.Open(path.wstring());
  std::filesystem::remove(path);
  for (auto _ : state) {
    state.PauseTiming();
    neet::CConfigFile store = filled;
    neet::CMRU list;
    list.Initialize(&store, 16, "Config", "MRUFiles");
    list.Open();
    state.ResumeTiming();
    list.Save();
    if (store.FolderValues("Config")->size() != 16) state.SkipWithError("keys left");
    benchmark::DoNotOptimize(store);
  }
  state.SetComplexityN(n);
}
BENCHMARK(SaveLargeRecentList)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

void SaveLargeStore(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  const std::filesystem::path path = LargeFile("settings_save_bench", "MainWindow", "Key", n, false);
  neet::CConfigFile store;
  store.Open(path.wstring());
  for (auto _ : state) {
    if (!store.Save(path.wstring())) state.SkipWithError("not written");
  }
  std::filesystem::remove(path);
  state.SetComplexityN(n);
}
BENCHMARK(SaveLargeStore)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
