// Brush scripts: the text as a script file, tested as the brush window tests
// a new script, its declarations read as for the brush list, and a short
// stroke drawn with it on a small 32-bit layer, closing call included.
#include <tuple>

#include "engine/brush/brush_script.h"
#include "engine/brush/manga_brush.h"
#include "engine/brush/stroke_target.h"
#include "fuzz/fuzz_target.h"

namespace neet::fuzz {

std::vector<std::string> FuzzSeeds() {
  return {
      "function main(x, y, p) bs_pixel_set(x, y, 255, 0, 0, 255 * p) end",
      "function param1() return 'size', 0, 100, 50 end\n"
      "function param2() return 'angle', -10, 400, 5 end\n"
      "function use_base() return true end\n"
      "function default_size() return 24, 0.25 end\n"
      "bs_setmode(1)\n"
      "function main(x, y, p)\n"
      "  local w = bs_width() * bs_param1() / 100\n"
      "  bs_ellipse(x, y, w, w / 2, bs_atan(bs_dir()), bs_fore())\n"
      "  local r, g, b = bs_fore() bs_air(x, y, w, 2, r, g, b, 128)\n"
      "  bs_polygon(x, y) bs_polygon(x + w, y) bs_polygon(x, y + w) bs_fill(r, g, b, 255)\n"
      "  bs_bezier_begin(x, y) bs_bezier_c(x + 5, y, x, y + 5, x + w, y + w) bs_bezier_l(x, y + w)\n"
      "  bs_fill(bs_bg()) bs_rect(x, y, 2, 2, 0, 0, 0, 255)\n"
      "  local bx, by = bs_base() local a = bs_pixel_get_alpha(x, y)\n"
      "end\n"
      "function last(x, y, p) bs_pixel_set(x, y, 0, 0, 0, 255) end\n",
      "local t = {} for i = 1, 100 do t[#t + 1] = string.format('%d', i) end\n"
      "local s = table.concat(t, ',') local n = 0 for w in s:gmatch('%d+') do n = n + 1 end\n"
      "function main(x, y) local ok = pcall(error, 'x') return unpack({x, y}) end\n",
  };
}

}  // namespace neet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace neet;
  const std::wstring path = fuzz::InputFile(data, size);
  if (path.empty()) return 0;
  CBrushInfo brush;
  brush.SetProgram();
  brush.scriptFile = path;
  CBrushStroke stroke;
  stroke.SetInfo(&brush);
  stroke.bezier = false;

  // A small budget keeps runaway scripts cheap for the fuzzer; what runs
  // out of it is the same code as with the real one.
  TLuaLimits limits;
  limits.instructions = 1000000;
  limits.milliseconds = 100;
  // The stroke's per-dab grant in proportion: at its usual size some
  // hundred dabs would let one input run for seconds.
  limits.grantInstructions = 20000;
  limits.grantMilliseconds = 1;
  CMangaBrush tester;
  tester.scriptBudget.limits = limits;
  tester.CheckProgram(&stroke);

  // The declarations as CBrushScript::SetParam reads them, on one budget.
  CMangaBrush reader;
  reader.scriptBudget.limits = limits;
  for (int i = 0; i < CBrushProperty::kSlots && reader.scriptError.empty(); ++i) {
    std::wstring name;
    int min = 0, max = 0, def = 0;
    reader.GetProgramParam(&stroke, i, name, &min, &max, &def);
  }
  bool mark = false;
  double sizeValue = 0.0, ratio = 0.0;
  reader.GetProgramMark(&stroke, &mark);
  reader.GetProgramDefault(&stroke, &sizeValue, &ratio);

  CStrokeBuffers buffers;
  if (!buffers.Resize(32, 48, 48, 64, 64, 8, 8)) return 0;
  const std::tuple<double, double, double> samples[] = {{4.0, 5.0, 0.2}, {20.0, 9.0, 0.7}, {33.0, 40.0, 1.0}};
  for (const auto& [x, y, pressure] : samples) {
    TStrokePoint point;
    InitStrokePoint(point);
    point.x = x;
    point.y = y;
    point.pressure = pressure;
    stroke.points.push_back(point);
  }
  CMangaBrush engine;
  engine.scriptBudget.limits = limits;
  engine.SetType(brushProgram);
  engine.SetProgCanvas(64, 64, 350, 0.5);
  BindStrokeTarget(engine, &stroke, buffers);
  buffers.BeginStroke();
  CMangaBrushUpdateInfo info;
  info.size = 6.0;
  NRECT rect;
  engine.Update(&stroke, &rect, &info, 0, stroke.Count());
  engine.LastProgram(&stroke, 33.0, 40.0, 1.0);
  engine.FreeLua();
  return 0;
}
