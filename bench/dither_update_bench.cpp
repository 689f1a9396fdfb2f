// Rebuilding the shared dither for a document's resolution, as the
// binarization settings do at each forced update: the usual 60-line screen
// at 600 dpi, the list's smallest ruling (10 lines), and the coarsest
// accepted one (1 line at 9600 dpi, the largest resolution a project
// accepts), whose cells reach the 1024-pixel limit.
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/windows/form_dither.h"

namespace {

void BM_DitherUpdate(benchmark::State& state) {
  neet::CMangaAlign align;
  neet::CMangaSystem system;
  neet::CMangaEngine engine(&align, &system);
  engine.SetDpi(static_cast<int>(state.range(0)));
  system.Dither().SetHalftoneInfo(static_cast<int>(state.range(1)), engine.Dpi());
  TFormDither form;
  for (auto _ : state) form.DitherUpdate(&engine, true);
}
BENCHMARK(BM_DitherUpdate)->Args({600, 60})->Args({600, 10})->Args({9600, 10})->Args({9600, 1})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
