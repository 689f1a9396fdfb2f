// Brush scripts and previews:
//   - a script brush stroke of 1000 points on a 2048 × 2048 colour layer,
//     fed sample by sample as the brush events feed it; the script draws an
//     ellipse turned along the stroke whenever the pen has moved a third of
//     the width (the way the built-in scripts thin their drawing), in mode 1
//     so that the compositing runs too; diameter 24;
//   - a brush-list preview strip of 170 × 64 of the same script and of a pen.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench/script_stroke.h"
#include "engine/brush/brush_preview.h"
#include "engine/brush/manga_brush.h"
#include "engine/brush/stroke_target.h"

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

}  // namespace
