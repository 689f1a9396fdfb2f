// PackBits packing of PSD channel rows: one row of 32760 bytes (the widest
// canvas) of three kinds of content, noise (all literals), line art (long
// runs of paper with short strokes) and a soft gradient (pairs and short
// runs, the packer's worst case of pair splitting).
//
// Whole files: SavePSD and the layered OpenPSD of an A4 page at 600 dpi
// (4960 × 7016) with 12 layers (painted 32-bit layers, grey and line-art
// layers, two folders, a clipping layer), and of a 20-layer 4096² document
// (each layer painted over a band of the canvas), PackBits on.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/process_cpu.h"
#include "engine/base/file_access.h"
#include "engine/base/text_encoding.h"
#include "engine/document/manga_engine.h"
#include "engine/files/psd_read.h"
#include "engine/files/psd_util.h"
#include "engine/files/psd_write.h"

namespace {

constexpr size_t kRow = 32760;

std::vector<uint8_t> Row(int kind) {
  std::vector<uint8_t> row(kRow);
  uint32_t state = 12345;
  for (size_t i = 0; i < kRow; ++i) {
    state = state * 22695477u + 1u;
    switch (kind) {
      case 0: row[i] = uint8_t(state >> 16); break;
      case 1: row[i] = (i % 700) < 6 ? uint8_t(state >> 24) : 255; break;
      default: row[i] = uint8_t(i / 2 + ((state >> 30) & 1)); break;
    }
  }
  return row;
}

void BM_PackRLE(benchmark::State& state) {
  const std::vector<uint8_t> row = Row(int(state.range(0)));
  std::vector<uint8_t> packed;
  packed.reserve(kRow * 3 / 2 + 1);
  for (auto _ : state) {
    packed.clear();
    neet::CPSDUtil::PackRLE(row, packed);
    benchmark::DoNotOptimize(packed.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kRow));
}
BENCHMARK(BM_PackRLE)->Arg(0)->Arg(1)->Arg(2)->ArgName("noise_lineart_gradient");

void BM_UnpackRow(benchmark::State& state) {
  const std::vector<uint8_t> row = Row(int(state.range(0)));
  std::vector<uint8_t> packed;
  neet::CPSDUtil::PackRLE(row, packed);
  std::vector<uint8_t> out(kRow);
  for (auto _ : state) {
    benchmark::DoNotOptimize(neet::CPSDUtil::UnpackRow(packed.data(), packed.size(), out.data(), kRow));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kRow));
}
BENCHMARK(BM_UnpackRow)->Arg(0)->Arg(1)->Arg(2)->ArgName("noise_lineart_gradient");

using neet::CMangaEngine;
using neet::CMangaLayer;

CMangaLayer* Append(CMangaEngine& doc, neet::TLayerType type, int id, int parent) {
  CMangaLayer proto;
  proto.SetType(type);
  proto.SetID(id);
  proto.SetParentID(parent);
  if (type == neet::layerTypeFolder) proto.SetMode(neet::layerModeThrough);
  CMangaLayer* layer = doc.AddLayer(doc.LayerNum() - 1, &proto);
  layer->Initialize(doc.Width(), doc.Height());
  return layer;
}

// Paints the rows y0 .. y1 − 1 of the layer's image of its kind.
void Paint(CMangaLayer* layer, int y0, int y1, uint32_t seed) {
  const int w = layer->Width();
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < w; ++x) {
      if (layer->Type() == neet::layerType32)
        layer->Image32().PixelSet(x, y, neet::TBpp32{uint8_t(x / 64 * 40 + seed), uint8_t(y / 8), uint8_t((x + y) / 24),
                                                     uint8_t(128 + (x / 80 + y / 80 + seed) % 128)});
      else if (layer->Type() == neet::layerType8)
        layer->Image8().PixelSet(x, y, neet::TBpp8(uint8_t(20 + (x / 96 * 37 + y / 3) % 220)));
      else if (layer->Type() == neet::layerType1 && (x + y / 3) % 11 == 0)
        layer->Image1().PixelSet(x, y, neet::TBpp1(1));
    }
}

std::unique_ptr<CMangaEngine> A4Page() {
  constexpr int kW = 4960, kH = 7016;
  auto doc = std::make_unique<CMangaEngine>(nullptr, nullptr);
  doc->Initialize(kW, kH);
  Paint(Append(*doc, neet::layerType32, 1, -1), 0, kH / 3, 0);
  Paint(Append(*doc, neet::layerType8, 2, -1), kH / 2, kH, 0);
  Paint(Append(*doc, neet::layerType1, 3, -1), 0, kH, 0);
  Paint(Append(*doc, neet::layerType32, 4, 5), kH / 3, 2 * kH / 3, 40);
  Paint(Append(*doc, neet::layerType8, 6, 5), 0, kH / 4, 0);
  Append(*doc, neet::layerTypeFolder, 5, -1);
  Paint(Append(*doc, neet::layerType32, 7, 10), 2 * kH / 3, kH, 90);
  CMangaLayer* clipped = Append(*doc, neet::layerType32, 8, 10);
  Paint(clipped, 3 * kH / 4, kH, 7);
  clipped->SetClipping(true);
  Paint(Append(*doc, neet::layerType8, 9, 10), 2 * kH / 3, kH, 0);
  Append(*doc, neet::layerTypeFolder, 10, -1)->SetMode(neet::layerModeNormal);
  Paint(Append(*doc, neet::layerType1, 11, -1), 0, kH / 5, 0);
  Append(*doc, neet::layerType32, 12, -1);
  return doc;
}

std::unique_ptr<CMangaEngine> Square20() {
  constexpr int kSide = 4096;
  auto doc = std::make_unique<CMangaEngine>(nullptr, nullptr);
  doc->Initialize(kSide, kSide);
  for (int i = 0; i < 20; ++i) {
    const int y0 = i * kSide / 24;
    Paint(Append(*doc, neet::layerType32, i + 1, -1), y0, y0 + kSide / 6, uint32_t(i * 13));
  }
  return doc;
}

CMangaEngine& Document(int which) {
  static std::unique_ptr<CMangaEngine> page = A4Page();
  static std::unique_ptr<CMangaEngine> square = Square20();
  return which == 0 ? *page : *square;
}

std::wstring BenchPath() { return neet::NTempPath() + L"zarnip_psd_bench.psd"; }

void BM_SavePSD(benchmark::State& state) {
  CMangaEngine& doc = Document(int(state.range(0)));
  const std::wstring path = BenchPath();
  const double cpu0 = bench_support::ProcessCpuSeconds();
  for (auto _ : state) benchmark::DoNotOptimize(neet::SavePSD(path, &doc, nullptr, nullptr, nullptr, nullptr));
  state.counters["process_cpu_s"] = (bench_support::ProcessCpuSeconds() - cpu0) / double(state.iterations());
  state.SetItemsProcessed(state.iterations() * int64_t(doc.Width()) * doc.Height());
}
BENCHMARK(BM_SavePSD)->Arg(0)->Arg(1)->ArgName("a4page_square20")->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_OpenPSD(benchmark::State& state) {
  CMangaEngine& doc = Document(int(state.range(0)));
  const std::wstring path = BenchPath();
  neet::SavePSD(path, &doc, nullptr, nullptr, nullptr, nullptr);
  const double cpu0 = bench_support::ProcessCpuSeconds();
  for (auto _ : state) {
    CMangaEngine back(nullptr, nullptr);
    benchmark::DoNotOptimize(neet::OpenPSD(path, &back, true, false, nullptr));
  }
  state.counters["process_cpu_s"] = (bench_support::ProcessCpuSeconds() - cpu0) / double(state.iterations());
  state.SetItemsProcessed(state.iterations() * int64_t(doc.Width()) * doc.Height());
  neet::NRemoveFile(path);
}
BENCHMARK(BM_OpenPSD)->Arg(0)->Arg(1)->ArgName("a4page_square20")->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
