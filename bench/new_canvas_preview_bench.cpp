// The page preview of the new-document dialogs, redrawn on every key-up of
// the size and resolution fields: a paper size, and sizes typed far beyond
// any canvas, whose centimetre grid must not cost a line per centimetre.
#include <benchmark/benchmark.h>

#include "app/project/new_canvas_preview.h"

namespace {

void BM_PagePreview(benchmark::State& state) {
  neet::CImage32 buffer(121, 153);
  const int width = int(state.range(0)), height = int(state.range(1)), dpi = int(state.range(2));
  for (auto _ : state) {
    neet::DrawPagePreview(buffer, width, height, dpi, false, neet::TBpp32{255, 255, 255, 255});
    benchmark::DoNotOptimize(buffer.PixelAddress(0, 0));
  }
}
// A4 at 600 dpi; a billion pixels wide at 96 dpi; a square of the int range
// at 1 dpi (a step far below a pixel).
BENCHMARK(BM_PagePreview)->Args({4961, 7016, 600})->Args({1000000000, 7016, 96})->Args({2000000000, 2000000000, 1});

}  // namespace
