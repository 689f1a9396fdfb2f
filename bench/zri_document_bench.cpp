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
// faults on top.
#include <benchmark/benchmark.h>
#include <malloc.h>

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

}  // namespace
}  // namespace neet
