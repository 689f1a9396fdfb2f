// The built-in brush scripts drawing a stroke of 1000 dabs on a 2048 × 2048
// colour layer, at diameters 10, 100 and 2000, fed sample by sample as the
// brush events feed it. Samples lie one dab spacing apart (1 % of the
// diameter, at least a pixel) on a wave inside the layer, so that every
// sample is one dab; time per item is time per dab.
//
// The brush window's preview strokes: each of the 19 built-in brushes drawn
// into the 170 × 64 preview box, as a click on a row redraws it. (The list's
// own redraw with 1,000 brushes is timed in panels_bench.)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/brushlayer/brush_list_files.h"
#include "bench/script_stroke.h"
#include "engine/base/text_encoding.h"
#include "engine/brush/brush_preview.h"
#include "engine/brush/brush_script.h"
#include "engine/brush/manga_brush.h"
#include "engine/brush/stroke_target.h"
#include "resources/builtin_resource.h"

namespace {

using namespace neet;

const char* const kScripts[] = {"bichu",    "fluffy",   "kakeami",   "marker", "osage",
                                "polka-dot", "symm_rot", "symm_rot2", "symm_x", "thorn"};

void BM_BuiltinScriptStroke(benchmark::State& state) {
  constexpr int kSide = 2048;
  constexpr int kDabs = 1000;
  const std::string name = kScripts[state.range(0)];
  const double width = double(state.range(1));
  state.SetLabel(name);
  CStrokeBuffers buffers;
  if (!buffers.Resize(32, kSide, kSide, kSide, kSide)) {
    state.SkipWithError("cannot allocate the layer");
    return;
  }
  const bench_script::ScriptFile file(name, BuiltinResource(("brush_script/" + name + ".bs").c_str()));
  CBrushInfo brush;
  brush.SetProgram();
  brush.scriptFile = file.Path();
  CBrushScript::SetParam(&brush, true);
  brush.SetStatus(width, true, false, 0.0);
  CBrushStroke stroke;
  stroke.SetInfo(&brush);
  CMangaBrushUpdateInfo info;
  info.size = width;
  info.antiAlias = true;
  info.color = Bpp32(0xff203040);
  CMangaBrush engine;
  engine.SetProgCanvas(kSide, kSide, 600, 0.0);
  const double step = std::max(1.0, 0.01 * width);
  bench_script::RunScriptStrokes(state, engine, stroke, buffers, info, kDabs, [step](int k, TStrokePoint& p) {
    // A wave folded back into the layer: x runs to and fro.
    const double run = std::fmod(step * k, 2.0 * (kSide - 200));
    p.x = 100.0 + (run < kSide - 200 ? run : 2.0 * (kSide - 200) - run);
    p.y = 1024.0 + 600.0 * std::sin(k * 0.01);
    p.pressure = 0.5 + 0.5 * std::sin(k * 0.05);
  });
}
// Arguments: script index, diameter.
BENCHMARK(BM_BuiltinScriptStroke)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 9, 1), {10, 100, 2000}})
    ->Unit(benchmark::kMillisecond);

void BM_BuiltinBrushPreview(benchmark::State& state) {
  static const std::vector<CBrushInfo> brushes = [] {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zarnip_preview_bench";
    std::filesystem::create_directories(folder / "brush_script");
    BrushListFiles files(folder.wstring());
    CBrushScript::SetRoot(files.BrushScriptFolder());
    std::vector<CBrushInfo> list;
    files.InitBrush(list);
    return list;
  }();
  CBrushInfo brush = brushes[size_t(state.range(0)) % brushes.size()];
  state.SetLabel(unicode_to_utf8(brush.name));
  CImage32 preview(170, 64);
  for (auto _ : state) {
    BrushPreview(&brush, &preview, 1234, true, 0);
    benchmark::DoNotOptimize(preview.PixelGet(85, 32));
  }
}
BENCHMARK(BM_BuiltinBrushPreview)->DenseRange(0, 18, 1)->Unit(benchmark::kMillisecond);

}  // namespace
