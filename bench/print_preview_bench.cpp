// The print options dialog renders its preview at every opening: a large
// canvas at a low resolution on a fine printer must cost the preview's
// pixels, not the picture's printed size (goal: under 200 ms).
#include <benchmark/benchmark.h>

#include "app/windows/print_preview.h"
#include "engine/document/manga_engine.h"

static void BM_PrintPreviewLargeCanvas(benchmark::State& state) {
  neet::CMangaEngine document(nullptr, nullptr);
  if (!document.Initialize(32760, 32760, neet::layerType8)) {
    state.SkipWithError("no engine");
    return;
  }
  document.SetDpi(72);
  // A4 at 1200 dpi, as a PDF printer reports it.
  const print_preview::Metrics metrics{1200, 1200, 9921, 14031, 0, 0};
  neet::CImage32 surface(print_preview::kSurfaceWidth, print_preview::kSurfaceHeight);
  for (auto _ : state) {
    print_preview::Layout layout;
    print_preview::ComputeLayout(metrics, document.Width(), document.Height(), document.Dpi(), layout);
    print_preview::DocumentParts parts;
    parts.Render(document, layout, metrics);
    print_preview::Compose(&surface, layout, metrics, parts, print_preview::kUpperLeft);
    benchmark::DoNotOptimize(surface.PixelGet(100, 100));
  }
}
BENCHMARK(BM_PrintPreviewLargeCanvas)->Unit(benchmark::kMillisecond);
