// The own document format: saving and opening an A4 page of 12 layers at
// 350 dpi, and saving and opening a 20-layer 4096² single-file document,
// both with zlib tiles; saving and opening the 20-layer document as a .zri
// pair with snappy and with zlib tiles (598 MiB of tiles), and the raw
// codec alone on the same tiles at the same thread count, the yardstick of
// the pair's open and save.
//
// Freed memory is kept in the process (malloc never trims and takes even
// large blocks from its heaps), so that an open after the first reuses
// pages instead of faulting fresh ones in: the rows time the reading, not
// the kernel's page clearing. A first open in a new process pays those
// faults on top: BM_ZRI20LayersFirstOpen times that.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "bench/process_cpu.h"
#include "engine/base/file_access.h"
#include "engine/base/text_encoding.h"
#include "engine/document/manga_engine.h"
#include "engine/files/packed_tile.h"
#include "engine/files/zri_reader.h"
#include "engine/files/zri_single_file.h"
#include "engine/files/tile_codec.h"
#include "engine/files/tile_pipeline.h"
#include "engine/files/zri_writer.h"

namespace neet {
namespace {

// Keeps freed blocks for reuse (see the top of the file).
const bool g_keepFreedMemory = [] {
  mallopt(M_TRIM_THRESHOLD, -1);
  mallopt(M_MMAP_MAX, 0);  // large blocks (the loaded chunk file) too
  return true;
}();

// Every tile of the image allocated and painted with smooth ramps and a
// little grain, as painted layers compress.
template <class Tile>
void Paint(Tile& image, uint32_t seed) {
  for (int r = 0; r < image.TilesDown(); ++r)
    for (int c = 0; c < image.TilesAcross(); ++c) {
      auto* tile = image.TileAlloc(c, r);
      auto* bytes = reinterpret_cast<uint8_t*>(tile->PixelAddress(0, 0));
      for (size_t i = 0; i < Tile::kTileBytes; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = uint8_t((i >> 9) + (i & 255) / 8 + ((seed >> 28) & 3));
      }
    }
}

// w × h with `layers` layers: 32-bit, 8-bit and 1-bit in turn, all painted.
void Build(CMangaEngine& doc, int w, int h, int layers) {
  doc.Initialize(w, h);
  for (int i = 0; i < layers; ++i) {
    int at = -1;
    CMangaLayer* layer = i % 3 == 0 ? doc.AddLayer32(&at, false)
                         : i % 3 == 1 ? doc.AddLayer8(&at, false)
                                      : doc.AddLayer1(&at, false);
    if (layer->Type() == layerType32) Paint(layer->Image32(), uint32_t(i));
    else if (layer->Type() == layerType8) Paint(layer->Image8(), uint32_t(i));
    else Paint(layer->Image1(), uint32_t(i));
    layer->OnUpdate();
  }
}

using bench_support::ProcessCpuSeconds;

std::wstring TempFile(const char* name) {
  return utf8_to_unicode((std::filesystem::temp_directory_path() / name).string());
}

constexpr int kA4Width = 2894;
constexpr int kA4Height = 4093;

void BM_SaveZRIProjectA4(benchmark::State& state) {
  CMangaEngine doc(nullptr, nullptr);
  Build(doc, kA4Width, kA4Height, 12);
  const std::wstring path = TempFile("bench_a4.zri");
  for (auto _ : state) benchmark::DoNotOptimize(SaveZRIProject(&doc, path, true, nullptr));
  NRemoveFile(path);
  NRemoveFile(ZRICompanionPath(path));
}
BENCHMARK(BM_SaveZRIProjectA4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenZRIProjectA4(benchmark::State& state) {
  const std::wstring path = TempFile("bench_a4_open.zri");
  {
    CMangaEngine doc(nullptr, nullptr);
    Build(doc, kA4Width, kA4Height, 12);
    SaveZRIProject(&doc, path, true, nullptr);
  }
  const std::wstring bin = ZRICompanionPath(path);
  const int64_t length = int64_t(GetFileSize(bin));
  for (auto _ : state) {
    CMangaEngine doc(nullptr, nullptr);
    CZRIOpenInfo info;
    benchmark::DoNotOptimize(OpenZRIProject(&doc, path, bin, 0, length, nullptr, &info, nullptr));
  }
  NRemoveFile(path);
  NRemoveFile(bin);
}
BENCHMARK(BM_OpenZRIProjectA4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ZRP20Layers4096(benchmark::State& state) {
  const bool open = state.range(0) != 0;
  const std::wstring path = TempFile("bench_20.zrp");
  CMangaEngine doc(nullptr, nullptr);
  Build(doc, 4096, 4096, 20);
  SaveZRPProject(&doc, path, true, nullptr);
  for (auto _ : state) {
    if (open) {
      CMangaEngine back(nullptr, nullptr);
      CZRIOpenInfo info;
      benchmark::DoNotOptimize(OpenZRPProject(&back, path, nullptr, &info, nullptr));
    } else {
      benchmark::DoNotOptimize(SaveZRPProject(&doc, path, true, nullptr));
    }
  }
  NRemoveFile(path);
}
BENCHMARK(BM_ZRP20Layers4096)->ArgName("open")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Save and open of the 20-layer 4096² document as a .zri pair, snappy
// (codec 0) or zlib (codec 1) tiles. The first round of each warms the page
// cache and the allocator.
void BM_ZRI20Layers4096(benchmark::State& state) {
  const bool open = state.range(0) != 0;
  const bool zlib = state.range(1) != 0;
  const std::wstring path = TempFile(zlib ? "bench_20z.zri" : "bench_20s.zri");
  const std::wstring bin = ZRICompanionPath(path);
  CMangaEngine doc(nullptr, nullptr);
  Build(doc, 4096, 4096, 20);
  SaveZRIProject(&doc, path, zlib, nullptr);
  const int64_t length = int64_t(GetFileSize(bin));
  const double cpu0 = ProcessCpuSeconds();
  for (auto _ : state) {
    if (open) {
      CMangaEngine back(nullptr, nullptr);
      CZRIOpenInfo info;
      benchmark::DoNotOptimize(OpenZRIProject(&back, path, bin, 0, length, nullptr, &info, nullptr));
    } else {
      benchmark::DoNotOptimize(SaveZRIProject(&doc, path, zlib, nullptr));
    }
  }
  state.counters["process_cpu_s"] = (ProcessCpuSeconds() - cpu0) / double(state.iterations());
  NRemoveFile(path);
  NRemoveFile(bin);
}
BENCHMARK(BM_ZRI20Layers4096)
    ->ArgNames({"open", "zlib"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Opening the 20-layer pair (snappy or zlib tiles) as a user does: in a
// process that has never held a document, so that every page of its memory
// is new to it. Each round runs this program again for one open
// (BM_ZRIOpenOnce) and takes the time it reports; the file stays in the page
// cache.
void BM_ZRI20LayersFirstOpen(benchmark::State& state) {
  const bool zlib = state.range(0) != 0;
  const std::wstring path = TempFile(zlib ? "bench_20zf.zri" : "bench_20sf.zri");
  const std::string report = (std::filesystem::temp_directory_path() / "bench_first_open.txt").string();
  {
    CMangaEngine doc(nullptr, nullptr);
    Build(doc, 4096, 4096, 20);
    SaveZRIProject(&doc, path, zlib, nullptr);
  }
  // The child's arguments and environment are made before the fork: a
  // forked copy of a process with threads may only exec.
  std::vector<std::string> env = {"ZARNIP_BENCH_OPEN_ONCE=" + FileSystemPath(path),
                                  "ZARNIP_BENCH_OPEN_REPORT=" + report};
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string name = "bench", filter = "--benchmark_filter=^BM_ZRIOpenOnce/";
  char* argv[] = {name.data(), filter.data(), nullptr};
  for (auto _ : state) {
    std::remove(report.c_str());
    const pid_t child = fork();
    if (child == 0) {
      execve("/proc/self/exe", argv, envp.data());
      _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the child open failed");
      break;
    }
    double ms = 0;
    std::FILE* f = std::fopen(report.c_str(), "r");
    const bool read = f && std::fscanf(f, "%lf", &ms) == 1;
    if (f) std::fclose(f);
    if (!read) {
      state.SkipWithError("no time reported");
      break;
    }
    state.SetIterationTime(ms / 1000.0);
  }
  std::remove(report.c_str());
  NRemoveFile(path);
  NRemoveFile(ZRICompanionPath(path));
}
BENCHMARK(BM_ZRI20LayersFirstOpen)
    ->ArgName("zlib")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The one open of BM_ZRI20LayersFirstOpen's child; skipped when run alone.
void BM_ZRIOpenOnce(benchmark::State& state) {
  const char* path = std::getenv("ZARNIP_BENCH_OPEN_ONCE");
  const char* report = std::getenv("ZARNIP_BENCH_OPEN_REPORT");
  if (!path || !report) {
    state.SkipWithError("run by BM_ZRI20LayersFirstOpen");
    return;
  }
  const std::wstring pair = utf8_to_unicode(path);
  const std::wstring bin = ZRICompanionPath(pair);
  for (auto _ : state) {
    CMangaEngine doc(nullptr, nullptr);
    CZRIOpenInfo info;
    const auto t = std::chrono::steady_clock::now();
    const bool ok = OpenZRIProject(&doc, pair, bin, 0, int64_t(GetFileSize(bin)), nullptr, &info, nullptr);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
    std::FILE* f = ok ? std::fopen(report, "w") : nullptr;
    if (f) {
      std::fprintf(f, "%.3f\n", ms);
      std::fclose(f);
    }
    std::_Exit(f ? 0 : 1);  // one open, timed before the document is freed
  }
}
BENCHMARK(BM_ZRIOpenOnce)->Iterations(1);

// Every tile of the document above coded by the raw codec alone, tile by
// tile on every core into buffers made before the timing: zlib or snappy
// (zlib:1 / 0), decoding (open:1) or encoding (open:0).
void BM_ZRI20LayersRawCodec(benchmark::State& state) {
  const bool open = state.range(0) != 0;
  const bool zlib = state.range(1) != 0;
  CMangaEngine doc(nullptr, nullptr);
  Build(doc, 4096, 4096, 20);
  struct TTile {
    const uint8_t* pixels;
    size_t bytes;
  };
  std::vector<TTile> tiles;
  const auto collect = [&](const auto& image) {
    using Tile = std::remove_cvref_t<decltype(image)>;
    for (int r = 0; r < image.TilesDown(); ++r)
      for (int c = 0; c < image.TilesAcross(); ++c)
        if (const auto* tile = image.TileGet(c, r)) tiles.push_back({TilePixelBytes(tile), Tile::kTileBytes});
  };
  for (int i = 0; i < doc.LayerNum(); ++i) {
    const CMangaLayer* layer = doc.LayerAt(i);
    if (layer->Type() == layerType32) collect(layer->Image32());
    else if (layer->Type() == layerType8) collect(layer->Image8());
    else if (layer->Type() == layerType1) collect(layer->Image1());
  }
  const size_t n = tiles.size();
  std::vector<std::vector<uint8_t>> packed(n), plain(n);
  std::vector<size_t> lengths(n);
  RunItems(n, 8, [&](size_t i) {
    packed[i].resize(TileCodecRoom(tiles[i].bytes));
    plain[i].resize(tiles[i].bytes);
    if (zlib)
      ZlibEncodeTile(tiles[i].pixels, tiles[i].bytes, packed[i].data(), lengths[i]);
    else
      lengths[i] = SnappyEncodeTile(tiles[i].pixels, tiles[i].bytes, packed[i].data());
  });
  const double cpu0 = ProcessCpuSeconds();
  for (auto _ : state) {
    RunItems(n, 8, [&](size_t i) {
      if (open && zlib)
        ZlibDecodeTile(packed[i].data(), lengths[i], plain[i].data(), tiles[i].bytes);
      else if (open)
        SnappyDecodeTile(packed[i].data(), lengths[i], plain[i].data(), tiles[i].bytes);
      else if (zlib)
        ZlibEncodeTile(tiles[i].pixels, tiles[i].bytes, packed[i].data(), lengths[i]);
      else
        lengths[i] = SnappyEncodeTile(tiles[i].pixels, tiles[i].bytes, packed[i].data());
    });
  }
  state.counters["process_cpu_s"] = (ProcessCpuSeconds() - cpu0) / double(state.iterations());
}
BENCHMARK(BM_ZRI20LayersRawCodec)
    ->ArgNames({"open", "zlib"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The tile streams of every layer of the document above written one layer
// after the other to a sink that drops them (sink:0) or to a new file
// (sink:1, not synced; the old one is removed outside the timing): the tile
// coding in file order, without the container and the sync, against the
// raw codec row above.
void BM_ZRI20LayersTileStreams(benchmark::State& state) {
  const bool toFile = state.range(0) != 0;
  const bool zlib = state.range(1) != 0;
  CMangaEngine doc(nullptr, nullptr);
  Build(doc, 4096, 4096, 20);
  const std::string path = (std::filesystem::temp_directory_path() / "bench_20_streams.bin").string();
  const ByteSink drop = [](const void*, size_t) { return true; };
  const double cpu0 = ProcessCpuSeconds();
  for (auto _ : state) {
    state.PauseTiming();
    std::remove(path.c_str());
    state.ResumeTiming();
    std::FILE* file = toFile ? std::fopen(path.c_str(), "wb") : nullptr;
    const ByteSink write = [file](const void* bytes, size_t n) { return std::fwrite(bytes, 1, n, file) == n; };
    const ByteSink& sink = toFile ? write : drop;
    bool ok = true;
    for (int i = 0; i < doc.LayerNum(); ++i) {
      const CMangaLayer* layer = doc.LayerAt(i);
      if (layer->Type() == layerType32) ok = GetPackedTile2(layer->Image32(), sink, zlib) && ok;
      else if (layer->Type() == layerType8) ok = GetPackedTile2(layer->Image8(), sink, zlib) && ok;
      else if (layer->Type() == layerType1) ok = GetPackedTile2(layer->Image1(), sink, zlib) && ok;
    }
    if (file) std::fclose(file);
    benchmark::DoNotOptimize(ok);
  }
  state.counters["process_cpu_s"] = (ProcessCpuSeconds() - cpu0) / double(state.iterations());
  std::remove(path.c_str());
}
BENCHMARK(BM_ZRI20LayersTileStreams)
    ->ArgNames({"sink", "zlib"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Opening the 20-layer .zri pair against the raw codec on the same tiles,
// measured side by side: each round decodes every tile with the raw codec
// (as BM_ZRI20LayersRawCodec) and then opens the pair, so that both see the
// same load on a shared machine. One open and one decode before the timing
// fault every page in; the opened document is destroyed outside the timing.
// The time is the open's median; raw_ms is the codec's, open_over_raw the
// ratio of the two medians (the open's goal: at most 1.25), and the CPU
// counters are those of the whole process per round, medians too.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_ZRI20LayersOpenAgainstRaw(benchmark::State& state) {
  const bool zlib = state.range(0) != 0;
  const std::wstring path = TempFile(zlib ? "bench_20zr.zri" : "bench_20sr.zri");
  const std::wstring bin = ZRICompanionPath(path);
  struct TTile {
    std::vector<uint8_t> packed;
    size_t length = 0;
    size_t bytes = 0;
  };
  std::vector<TTile> tiles;
  {
    CMangaEngine doc(nullptr, nullptr);
    Build(doc, 4096, 4096, 20);
    SaveZRIProject(&doc, path, zlib, nullptr);
    std::vector<std::pair<const uint8_t*, size_t>> plainTiles;
    const auto collect = [&](const auto& image) {
      using Tile = std::remove_cvref_t<decltype(image)>;
      for (int r = 0; r < image.TilesDown(); ++r)
        for (int c = 0; c < image.TilesAcross(); ++c)
          if (const auto* tile = image.TileGet(c, r)) plainTiles.emplace_back(TilePixelBytes(tile), Tile::kTileBytes);
    };
    for (int i = 0; i < doc.LayerNum(); ++i) {
      const CMangaLayer* layer = doc.LayerAt(i);
      if (layer->Type() == layerType32) collect(layer->Image32());
      else if (layer->Type() == layerType8) collect(layer->Image8());
      else if (layer->Type() == layerType1) collect(layer->Image1());
    }
    tiles.resize(plainTiles.size());
    RunItems(tiles.size(), 8, [&](size_t i) {
      TTile& t = tiles[i];
      t.bytes = plainTiles[i].second;
      t.packed.resize(TileCodecRoom(t.bytes));
      if (zlib)
        ZlibEncodeTile(plainTiles[i].first, t.bytes, t.packed.data(), t.length);
      else
        t.length = SnappyEncodeTile(plainTiles[i].first, t.bytes, t.packed.data());
    });
  }
  std::vector<std::vector<uint8_t>> plain(tiles.size());
  for (size_t i = 0; i < tiles.size(); ++i) plain[i].resize(tiles[i].bytes);
  const auto decodeRaw = [&] {
    RunItems(tiles.size(), 8, [&](size_t i) {
      const TTile& t = tiles[i];
      if (zlib)
        ZlibDecodeTile(t.packed.data(), t.length, plain[i].data(), t.bytes);
      else
        SnappyDecodeTile(t.packed.data(), t.length, plain[i].data(), t.bytes);
    });
  };
  const int64_t length = int64_t(GetFileSize(bin));
  const auto open = [&](CMangaEngine& doc) {
    CZRIOpenInfo info;
    return OpenZRIProject(&doc, path, bin, 0, length, nullptr, &info, nullptr);
  };
  {
    decodeRaw();
    CMangaEngine warm(nullptr, nullptr);
    if (!open(warm)) state.SkipWithError("the pair does not open");
  }
  using Clock = std::chrono::steady_clock;
  std::vector<double> openMs, rawMs, openCpu, rawCpu;
  for (auto _ : state) {
    double cpu = ProcessCpuSeconds();
    Clock::time_point t = Clock::now();
    decodeRaw();
    rawMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
    rawCpu.push_back(ProcessCpuSeconds() - cpu);
    CMangaEngine doc(nullptr, nullptr);
    cpu = ProcessCpuSeconds();
    t = Clock::now();
    benchmark::DoNotOptimize(open(doc));
    const double seconds = std::chrono::duration<double>(Clock::now() - t).count();
    openCpu.push_back(ProcessCpuSeconds() - cpu);
    openMs.push_back(1000.0 * seconds);
    state.SetIterationTime(seconds);
  }
  const double rawMedian = Median(rawMs), openMedian = Median(openMs);
  state.counters["open_ms"] = openMedian;
  state.counters["raw_ms"] = rawMedian;
  state.counters["open_over_raw"] = rawMedian > 0 ? openMedian / rawMedian : 0.0;
  state.counters["open_cpu_s"] = Median(openCpu);
  state.counters["raw_cpu_s"] = Median(rawCpu);
  NRemoveFile(path);
  NRemoveFile(bin);
}
BENCHMARK(BM_ZRI20LayersOpenAgainstRaw)
    ->ArgName("zlib")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
}  // namespace neet
