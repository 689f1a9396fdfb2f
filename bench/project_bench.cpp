// Opening a multi-page project: the project file and, per page, only the
// page document's thumbnail and summary, never its layers. 100 pages of
// 6094 × 8598 1-bit line art (B4 at 600 dpi) with one comic page template
// each; the goal is under 10 ms per page.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/project/manga_project_view.h"
#include "bench/page_layers.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_vector.h"
#include "engine/files/zri_single_file.h"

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

void BM_OpenProject(benchmark::State& state) {
  const fs::path& dir = ProjectFolder();
  if (dir.empty()) {
    state.SkipWithError("the project could not be written");
    return;
  }
  const std::wstring path = W((dir / "book.zrps").string());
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

}  // namespace
