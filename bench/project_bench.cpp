// Opening a multi-page project: the project file and, per page, only the
// page document's thumbnail and summary, never its layers. 100 pages of
// 6094 × 8598 1-bit line art (B4 at 600 dpi) with one comic page template
// each; the goal is under 10 ms per page.
//
// Drawing the page grid: a redraw costs the visible rows only, whatever the
// length of the project (2000 pages at the largest thumbnail size in a
// 230 × 800 panel scrolled to the middle: under 2 ms), and the first draw
// after opening a 100-page project stays under 20 ms. That first draw is the
// process's first (one iteration): it loads the captions' face, as the
// program's first grid does.
//
// Exporting a page: one A4 page at 600 dpi (4961 × 7016 1-bit line art)
// opened, flattened, scaled into 512 × 724 and written as a grey PNG or a
// JPEG: under 1 s a page. The PSD export of the same page is for the
// record.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/project/manga_project_view.h"
#include "app/project/project_export.h"
#include "bench/page_layers.h"
#include "engine/document/text/font_list.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_vector.h"
#include "engine/files/zri_single_file.h"
#include "tests/support/fake_scroll_bar.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPages = 100;

std::wstring W(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// The project folder, written once: one page document copied to every page.
const fs::path& ProjectFolder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "zarnip-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return fs::path();
    const fs::path dir(pattern);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(ProjectFolder(), ignored);
    });
    neet::CMangaEngine doc(nullptr, nullptr);
    if (!doc.Initialize(6094, 8598, neet::layerType1)) return fs::path();
    bench_page::PaintLines(doc.LayerAt(0), 7);
    int at = -1;
    neet::CMangaLayer* layer = doc.AddLayerVector(&at, false);
    neet::CMangaVector* frame = layer ? doc.AddVector(layer, -1) : nullptr;
    if (!frame) return fs::path();
    frame->SetComic(L"page");
    const fs::path first = dir / "0001.zrp";
    if (!neet::SaveZRPProject(&doc, W(first.string()), true, nullptr)) return fs::path();
    neet::CMangaProjectView project;
    if (!project.SetPageNum(kPages)) return fs::path();
    for (int i = 0; i < kPages; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "%04d.zrp", i + 1);
      if (i > 0) fs::copy_file(first, dir / name);
      project.Page(i)->filename = W(name);
    }
    project.SetPath(W((dir / "book.zrps").string()));
    if (!project.Save()) return fs::path();
    return dir;
  }();
  return folder;
}

// The written project file; empty, with the benchmark skipped, when it
// could not be written.
std::wstring ProjectFile(benchmark::State& state) {
  const fs::path& dir = ProjectFolder();
  if (dir.empty()) {
    state.SkipWithError("the project could not be written");
    return std::wstring();
  }
  return W((dir / "book.zrps").string());
}

void BM_OpenProject(benchmark::State& state) {
  const std::wstring path = ProjectFile(state);
  if (path.empty()) return;
  for (auto _ : state) {
    neet::CMangaProjectView project;
    bool missing = false;
    if (!project.Open(path, &missing) || missing || !project.Page(kPages - 1)->hasTemplate) {
      state.SkipWithError("the project did not open whole");
      return;
    }
    benchmark::DoNotOptimize(project.Page(0)->thumb.Width());
  }
  state.counters["per_page"] =
      benchmark::Counter(kPages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond);

void BM_FirstGridDraw(benchmark::State& state) {
  const std::wstring path = ProjectFile(state);
  if (path.empty()) return;
  // The program lists the installed fonts at start-up, long before a
  // project opens.
  neet::CFontList fonts;
  fonts.ListUpFonts(true);
  for (auto _ : state) {
    state.PauseTiming();
    neet::CMangaProjectView project;
    neet::FakeScrollBar bar;
    project.Initialize(&bar, 0);
    bool missing = false;
    if (!project.Open(path, &missing)) {
      state.SkipWithError("the project did not open");
      return;
    }
    state.ResumeTiming();
    project.OnResize(230, 800);
    project.UpdateView(nullptr);
    benchmark::DoNotOptimize(project.GridImage().PixelGet(100, 100));
  }
}
BENCHMARK(BM_FirstGridDraw)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GridRedrawLongProject(benchmark::State& state) {
  constexpr int kLongPages = 2000;
  neet::CMangaProjectView project;
  neet::FakeScrollBar bar;
  project.Initialize(&bar, 0);
  project.SetH(256);
  project.SetPath(L"/tmp/book.zrps");
  if (!project.SetPageNum(kLongPages)) {
    state.SkipWithError("no pages");
    return;
  }
  // B4 portrait thumbnails, every page with a document.
  neet::CImage32 thumb(181, 256);
  thumb.Fill(neet::TBpp32{250, 250, 250, 255});
  for (int i = 0; i < kLongPages; ++i) {
    neet::CMangaPage& page = *project.Page(i);
    page.filename = L"page.zrp";
    project.SetThumbnail(page, thumb);
  }
  project.SetCurrent(kLongPages / 2);
  project.OnResize(230, 800);
  bar.SetPosition((bar.Max() - bar.Page()) / 2);
  for (auto _ : state) {
    project.UpdateView(nullptr);
    benchmark::DoNotOptimize(project.GridImage().PixelGet(100, 100));
  }
}
BENCHMARK(BM_GridRedrawLongProject)->Unit(benchmark::kMicrosecond);

// A one-page project of an A4 page, written once.
const fs::path& ExportFolder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "zarnip-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return fs::path();
    const fs::path dir(pattern);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(ExportFolder(), ignored);
    });
    neet::CMangaEngine doc(nullptr, nullptr);
    if (!doc.Initialize(4961, 7016, neet::layerType1)) return fs::path();
    bench_page::PaintLines(doc.LayerAt(0), 7);
    if (!neet::SaveZRPProject(&doc, W((dir / "0001.zrp").string()), true, nullptr)) return fs::path();
    fs::create_directory(dir / "out");
    return dir;
  }();
  return folder;
}

enum TExportBench { kPng, kJpeg, kPsd };

void BM_ExportPage(benchmark::State& state) {
  const fs::path& dir = ExportFolder();
  if (dir.empty()) {
    state.SkipWithError("the page could not be written");
    return;
  }
  neet::CMangaProjectView project;
  project.SetPath(W((dir / "book.zrps").string()));
  if (!project.SetPageNum(1)) return;
  project.Page(0)->filename = L"0001.zrp";
  neet::TProjectExportOptions options;
  options.folder = W((dir / "out").string()) + L"/";
  options.first = options.last = 1;
  options.maxWidth = 512;
  options.maxHeight = 724;
  options.jpeg = state.range(0) == kJpeg;
  options.grey = state.range(0) != kJpeg;
  neet::ProjectExportSink sink;
  for (auto _ : state) {
    const std::vector<int64_t> failed = state.range(0) == kPsd ? neet::ExportProjectPSD(project, options, sink)
                                                               : neet::ExportProjectWeb(project, options, sink);
    if (!failed.empty()) {
      state.SkipWithError("the page was not written");
      return;
    }
  }
}
BENCHMARK(BM_ExportPage)->ArgName("png0_jpeg1_psd2")->Arg(kPng)->Arg(kJpeg)->Arg(kPsd)->Unit(benchmark::kMillisecond);

}  // namespace
