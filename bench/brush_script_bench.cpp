// Brush scripts and previews:
//   - a script brush stroke of 1000 points on a 2048 × 2048 colour layer,
//     fed sample by sample as the brush events feed it; the script draws an
//     ellipse turned along the stroke whenever the pen has moved a third of
//     the width (the way the built-in scripts thin their drawing), in mode 1
//     so that the compositing runs too; diameter 24;
//   - a brush-list preview strip of 170 × 64 of the same script and of a pen;
//   - each built-in script's stroke of 11 samples across a 256 × 256 colour
//     layer, at width 30 and at the largest width.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench/script_stroke.h"
#include "engine/brush/brush_preview.h"
#include "engine/brush/brush_script.h"
#include "engine/brush/manga_brush.h"
#include "engine/brush/stroke_target.h"
#include "resources/builtin_resource.h"

namespace {

using namespace neet;

constexpr char kEllipseScript[] =
    "bs_setmode(1)\n"
    "lastX, lastY = nil, nil\n"
    "function main(x, y, p)\n"
    "  local w = bs_width()\n"
    "  if lastX and bs_distance(x - lastX, y - lastY) < w / 3 then return end\n"
    "  lastX, lastY = x, y\n"
    "  local dx, dy = bs_dir()\n"
    "  local r, g, b = bs_fore()\n"
    "  bs_ellipse(x, y, w, w * 0.4, bs_atan(dx, dy), r, g, b, 255 * bs_opaque())\n"
    "end\n";

// The script for the life of the program.
const bench_script::ScriptFile& Script() {
  static const bench_script::ScriptFile file("ellipse", kEllipseScript);
  return file;
}

void BM_ScriptStroke(benchmark::State& state) {
  constexpr int kSide = 2048;
  CStrokeBuffers buffers;
  if (!buffers.Resize(32, kSide, kSide, kSide, kSide)) {
    state.SkipWithError("cannot allocate the layer");
    return;
  }
  CBrushInfo brush;
  brush.SetProgram();
  brush.scriptFile = Script().Path();
  CBrushStroke stroke;
  stroke.SetInfo(&brush);
  CMangaBrushUpdateInfo info;
  info.size = 24.0;
  info.antiAlias = true;
  info.color = Bpp32(0xff203040);
  CMangaBrush engine;
  engine.SetProgCanvas(kSide, kSide, 600, 0.0);
  bench_script::RunScriptStrokes(state, engine, stroke, buffers, info, 1000, [](int k, TStrokePoint& p) {
    p.x = 100.0 + 1.8 * k;
    p.y = 1024.0 + 700.0 * std::sin(k * 0.008);
    p.pressure = 0.5 + 0.5 * std::sin(k * 0.05);
  });
}
BENCHMARK(BM_ScriptStroke)->Unit(benchmark::kMillisecond);

void BM_PreviewStrip(benchmark::State& state) {
  CBrushInfo brush;
  if (state.range(0) == 1) {
    brush.SetProgram();
    brush.scriptFile = Script().Path();
  }
  brush.SetStatus(20.0, true, false, 0.0);
  CImage32 picture;
  if (!picture.Resize(170, 64)) {
    state.SkipWithError("cannot allocate the picture");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(BrushPreview(&brush, &picture, 1, true, 0));
}
// 0: pen, 1: the ellipse script.
BENCHMARK(BM_PreviewStrip)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

const char* const kBuiltinScripts[] = {"bichu",   "fluffy",    "kakeami",   "marker", "osage",
                                       "polka-dot", "symm_rot", "symm_rot2", "symm_x", "thorn"};

void BM_BuiltinScriptStroke(benchmark::State& state) {
  const std::string name = kBuiltinScripts[state.range(0)];
  state.SetLabel(name);
  const bench_script::ScriptFile file(name, BuiltinResource(("brush_script/" + name + ".bs").c_str()));
  constexpr int kSide = 256;
  const double width = double(state.range(1));
  CStrokeBuffers buffers;
  if (!buffers.Resize(32, kSide, kSide, kSide, kSide)) {
    state.SkipWithError("cannot allocate the layer");
    return;
  }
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
  bench_script::RunScriptStrokes(state, engine, stroke, buffers, info, 11, [](int k, TStrokePoint& p) {
    p.x = 20.0 + 20.0 * k;
    p.y = 128.0 + (k % 2 ? 30.0 : -30.0);
    p.pressure = k / 10.0;
  });
}
// Script (the list's order), width.
BENCHMARK(BM_BuiltinScriptStroke)->ArgsProduct({benchmark::CreateDenseRange(0, 9, 1), {30, 2000}})->Unit(benchmark::kMillisecond);

}  // namespace
