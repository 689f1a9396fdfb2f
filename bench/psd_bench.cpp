// PackBits packing of PSD channel rows: one row of 32760 bytes (the widest
// canvas) of three kinds of content, noise (all literals), line art (long
// runs of paper with short strokes) and a soft gradient (pairs and short
// runs, the packer's worst case of pair splitting).
//
// Whole files: SavePSD and the layered OpenPSD of an A4 page at 600 dpi
// (4960 × 7016) with 12 layers (painted 32-bit layers, grey and line-art
// layers, two folders, a clipping layer), and of a 20-layer 4096² document
// (each layer painted over a band of the canvas), PackBits on.
//
// Side by side with ImageMagick on one document (the Page and Magick rows):
//   build/bench/make_page_document /tmp/page.zri
//   PSD_BENCH_PAGE=/tmp/page.zri build/bench/bench_psd_bench --benchmark_filter='Page|Magick'
//     --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// (bench/psd_vs_imagemagick.sh runs exactly this). The page is opened from
// the .zri and saved as PSD once (PackBits on; convert must be on the
// path); then SavePSDPage and
// OpenPSDPage time our writer and reader on it, MagickReadPSD times
// `convert page.psd null:` and MagickReadWritePSD `convert page.psd
// -compress RLE out.psd`: ImageMagick's writing is the difference of the
// two (its own cache formats cannot hold the page's layers within the
// disk limit of its installed policy, so it cannot start from one). Every
// row reports wall time and the CPU of every thread (process_cpu_s, for
// ImageMagick the child's).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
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
#include "engine/files/zri_reader.h"
#include "engine/files/zri_writer.h"

namespace {

// Freed memory stays in the process (malloc never trims, large blocks come
// from its heaps too), so that an open after the first reuses pages
// instead of faulting fresh ones in: the rows time reading and writing,
// not the kernel clearing pages. A first open in a new process pays those
// faults on top (the minor_faults counter shows how many a row met).
const bool g_keepFreedMemory = [] {
  mallopt(M_TRIM_THRESHOLD, -1);
  mallopt(M_MMAP_MAX, 0);
  return true;
}();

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

// The side-by-side page (see the top of the file): its .zri from
// PSD_BENCH_PAGE and the PSD our writer makes of it, made once.
struct TPage {
  std::string zri, psd, out;
  CMangaEngine doc{nullptr, nullptr};
  bool ok = false;
};

TPage& Page() {
  static TPage page;
  static const bool made = [] {
    TPage& p = page;
    const char* zri = std::getenv("PSD_BENCH_PAGE");
    if (!zri || !*zri) return false;
    p.zri = zri;
    p.psd = p.zri + ".psd";
    p.out = p.zri + ".magick.psd";
    const std::wstring path = neet::utf8_to_unicode(p.zri);
    const std::wstring bin = neet::ZRICompanionPath(path);
    neet::CZRIOpenInfo info;
    p.ok = neet::OpenZRIProject(&p.doc, path, bin, 0, int64_t(neet::GetFileSize(bin)), nullptr, &info, nullptr) &&
           neet::SavePSD(neet::utf8_to_unicode(p.psd), &p.doc, nullptr, nullptr, nullptr, nullptr);
    return p.ok;
  }();
  (void)made;
  return page;
}

// CPU seconds and minor page faults of this process (RUSAGE_SELF) or of
// its finished children (RUSAGE_CHILDREN) so far.
struct TUsage {
  double cpu = 0;
  double faults = 0;
};
TUsage Usage(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return {double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec),
          double(usage.ru_minflt)};
}

// Per-iteration CPU and faults of the row since `from`.
void Report(benchmark::State& state, int who, const TUsage& from) {
  const TUsage now = Usage(who);
  state.counters["process_cpu_s"] = (now.cpu - from.cpu) / double(state.iterations());
  state.counters["minor_faults"] = (now.faults - from.faults) / double(state.iterations());
}

bool PageOrSkip(benchmark::State& state) {
  if (Page().ok) return true;
  state.SkipWithError("PSD_BENCH_PAGE names no readable .zri");
  return false;
}

void BM_SavePSDPage(benchmark::State& state) {
  if (!PageOrSkip(state)) return;
  const std::wstring path = neet::utf8_to_unicode(Page().out + ".ours.psd");
  const TUsage from = Usage(RUSAGE_SELF);
  for (auto _ : state)
    benchmark::DoNotOptimize(neet::SavePSD(path, &Page().doc, nullptr, nullptr, nullptr, nullptr));
  Report(state, RUSAGE_SELF, from);
  neet::NRemoveFile(path);
}
BENCHMARK(BM_SavePSDPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_OpenPSDPage(benchmark::State& state) {
  if (!PageOrSkip(state)) return;
  const std::wstring path = neet::utf8_to_unicode(Page().psd);
  const TUsage from = Usage(RUSAGE_SELF);
  for (auto _ : state) {
    CMangaEngine back(nullptr, nullptr);
    benchmark::DoNotOptimize(neet::OpenPSD(path, &back, true, false, nullptr));
  }
  Report(state, RUSAGE_SELF, from);
}
BENCHMARK(BM_OpenPSDPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Runs ImageMagick's convert with the arguments; its CPU as the counter.
void Magick(benchmark::State& state, const std::string& args) {
  if (!PageOrSkip(state)) return;
  const std::string command = "convert " + args;
  const TUsage from = Usage(RUSAGE_CHILDREN);
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
  Report(state, RUSAGE_CHILDREN, from);
}

void BM_MagickReadPSD(benchmark::State& state) { Magick(state, "'" + Page().psd + "' null:"); }
BENCHMARK(BM_MagickReadPSD)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_MagickReadWritePSD(benchmark::State& state) {
  Magick(state, "'" + Page().psd + "' -compress RLE '" + Page().out + "'");
}
BENCHMARK(BM_MagickReadWritePSD)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
