/*
 * Runs small Lua brush scripts through the brush engine and checks what they leave behind: pixels,
 * error text, and the parameters and sizes they declare. The stroke tests build a ScriptRig from a
 * layer depth and a script, add points, let Draw run main along the stroke, then call LastProgram
 * to run last at a position of its own. The declaration tests go through CBrushScript::SetParam or
 * the engine's GetProgram calls, which load the script without drawing. The script mode, stroke
 * counter, root folder and language are shared by the whole process, so tests that change the root
 * or the language put it back.
 */
#include "engine/brush/brush_script.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/brush/manga_brush.h"
#include "tests/brush/script_test_support.h"

namespace neet {
namespace {

using testing_brush::ScriptRig;
using testing_brush::WriteScript;

// A short horizontal stroke from (5, 5) to (20, 5).
void Line(ScriptRig& s) {
  // The rig keeps its points from one Draw to the next, so a test that draws twice calls this once
  // and gets the same stroke again.
  s.rig.Point(5.0, 5.0);
  s.rig.Point(20.0, 5.0);
}

TEST(BrushScriptTest, MainDrawsEveryDabAndLastClosesTheStroke) {
  ScriptRig s(8,
              "count = 0\n"
              "function main(x, y, p) count = count + 1 bs_pixel_set(x, y, 0, 0, 0, 255) end\n"
              "function last(x, y, p) bs_pixel_set(x, y, 0, 0, 0, 255 * p) end\n");
  Line(s);
  // The counter is global and other tests move it too, so only its difference means anything. A
  // rise of exactly one over many dabs shows that it counts strokes, not calls of main.
  const int strokes = g_brushScriptCount;
  EXPECT_TRUE(s.Draw());
  EXPECT_EQ(g_brushScriptCount, strokes + 1);
  EXPECT_EQ(s.rig.engine.scriptError, "");
  const CImageTile8& layer = *s.rig.buffers.Layer8();
  for (int x : {5, 12, 19}) EXPECT_EQ(layer.PixelGet(x, 5).v, 255) << x;
  // The script sets one pixel per dab whatever the diameter of the brush, so the row below the
  // stroke stays empty.
  EXPECT_EQ(layer.PixelGet(12, 6).v, 0);
  // The update rectangle is what the script touched, grown by 2.
  EXPECT_TRUE(s.rig.rect.Inside(NRECT(5, 5, 15, 1)));
  // The stroke touches row 5 alone: a height of 1, plus 2 above and 2 below, gives 5 at most. A
  // rectangle built from the brush diameter could come out taller.
  EXPECT_LE(s.rig.rect.h, 5);

  // The position lies off the stroke, so only last can have set this pixel. The final argument
  // reaches the script as p, and 255 * 1.0 gives the full value tested next.
  s.rig.engine.LastProgram(&s.rig.stroke, 7.0, 9.0, 1.0);
  EXPECT_EQ(layer.PixelGet(7, 9).v, 255);
}

// The declarations are read between strokes, when the images bound for the
// last one may be gone: they see no layer, and a stroke still under way
// draws on its own afterwards.
TEST(BrushScriptTest, DeclarationsRunWithNoLayerBound) {
  // The answer of use_base depends on the layer: with none bound the alpha reads as 0 and it
  // returns true, while the painted layer would give 255 and false.
  ScriptRig s(8,
              "function main(x, y, p) bs_pixel_set(x, y, 0, 0, 0, 255) end\n"
              "function last(x, y, p) bs_pixel_set(x, y, 0, 0, 0, 255) end\n"
              "function use_base() return bs_pixel_get_alpha(5, 5) == 0 end\n");
  Line(s);
  ASSERT_TRUE(s.Draw());
  const CImageTile8& layer = *s.rig.buffers.Layer8();
  ASSERT_EQ(layer.PixelGet(5, 5).v, 255);
  // Starts as false so that the true checked below must have been written by the call.
  bool mark = false;
  EXPECT_TRUE(s.rig.engine.GetProgramMark(&s.rig.stroke, &mark));
  EXPECT_TRUE(mark) << "the declaration read the last stroke's layer";
  s.rig.engine.LastProgram(&s.rig.stroke, 7.0, 9.0, 1.0);
  // The declaration read came between Draw and this closing call. The pixel proves that the
  // stroke's own script and layer were still in place afterwards.
  EXPECT_EQ(layer.PixelGet(7, 9).v, 255);

  // Images freed after the stroke that bound them are never touched (the
  // sanitizer build tells).
  {
    // The engine is handed a plain pointer, and the image dies at the end of this block while
    // still bound. GetProgramMark must therefore work without following it, and ClearSet then
    // drops the stale binding before the engine is used further.
    auto gone = std::make_unique<CImageTile8>();
    ASSERT_TRUE(gone->Resize(64, 64));
    s.rig.engine.Set8(&s.rig.stroke, gone.get(), nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  EXPECT_TRUE(s.rig.engine.GetProgramMark(&s.rig.stroke, &mark));
  s.rig.engine.ClearSet();

  // They still read the colours and the base point the drawing holds.
  s.SetScript("function default_size() local r = bs_fore() local x = bs_base() return r + x, 0.5 end\n");
  // The members are ordered blue, green, red, so 40 is the red that bs_fore returns first. With a
  // base x of 7 the script answers 40 + 7 = 47, which a read without the colour or the base point
  // would miss.
  s.rig.engine.scriptFore = TBpp32{0, 0, 40, 255};  // b, g, r, a
  s.rig.engine.basePoint = {7.0, 3.0};
  double size = 0.0, ratio = 0.0;
  EXPECT_TRUE(s.rig.engine.GetProgramDefault(&s.rig.stroke, &size, &ratio));
  EXPECT_EQ(size, 47.0);
}

// A global named last may hold a number or a table, or be absent. Calling any of these would raise
// a Lua error, so the empty scriptError shows that the type is tested before the call.
TEST(BrushScriptTest, LastIsCalledOnlyWhenItIsAFunction) {
  for (const char* last : {"last = 5", "", "last = {}"}) {
    ScriptRig s(8, std::string("function main() end\n") + last);
    Line(s);
    s.Draw();
    s.rig.engine.LastProgram(&s.rig.stroke, 7.0, 9.0, 1.0);
    EXPECT_EQ(s.rig.engine.scriptError, "") << last;
  }
}

TEST(BrushScriptTest, ErrorsLoadingAndInMain) {
  testing_support::TempDir dir;
  CBrushInfo brush;
  brush.SetProgram();
  CBrushStroke stroke;
  stroke.SetInfo(&brush);
  CMangaBrush engine;

  // The test runs main on an engine bound to no layer: drawing does nothing.
  brush.scriptFile =
      WriteScript(dir,
                  "function main(x, y, p)\n"
                  "  bs_ellipse(x, y, 10, 10, 0, 0, 0, 0, 255) bs_ellipse(x, y, 10, 4, 1, 0, 0, 0, 255)\n"
                  "  bs_air(x, y, 8, 2, 0, 0, 0, 255) bs_rect(0, 0, 5, 5, 0, 0, 0, 255)\n"
                  "  bs_pixel_set(1, 1, 0, 0, 0, 255) assert(bs_pixel_get_alpha(1, 1) == 0)\n"
                  "  bs_bezier_begin(0, 0) bs_bezier_l(5, 0) bs_bezier_m(9, 9) bs_bezier_l(2, 9)\n"
                  "  bs_polygon(0, 0) bs_polygon(5, 5) bs_polygon(0, 5) bs_fill(0, 0, 0, 255)\n"
                  "end\n");
  // CheckProgram runs main as well as the top level, so the assert inside the script is really
  // carried out; if it failed, the result would be false and its message would be in scriptError.
  EXPECT_TRUE(engine.CheckProgram(&stroke));
  EXPECT_EQ(engine.scriptError, "");

  brush.scriptFile = WriteScript(dir, "error('broken top level')");
  EXPECT_FALSE(engine.CheckProgram(&stroke));
  EXPECT_NE(engine.scriptError.find("broken top level"), std::string::npos);

  brush.scriptFile = WriteScript(dir, "function main( end");
  EXPECT_FALSE(engine.CheckProgram(&stroke));
  // Lua puts the chunk name and line number before a syntax error, so the message tells the
  // script's writer which file and line to look at.
  EXPECT_NE(engine.scriptError.find("test.bs:1:"), std::string::npos) << engine.scriptError;

  // A missing main fails like any call of a nil value.
  brush.scriptFile = WriteScript(dir, "x = 1");
  EXPECT_FALSE(engine.CheckProgram(&stroke));
  EXPECT_NE(engine.scriptError.find("nil"), std::string::npos);
  // After a failed check the interpreter is gone and the global brush pointer is cleared. The
  // brush here is a local, so a pointer left behind would outlive it.
  EXPECT_EQ(engine.lua, nullptr);
  EXPECT_EQ(g_currentBrush, nullptr);
}

TEST(BrushScriptTest, ErrorInMainEndsTheScriptForTheStroke) {
  ScriptRig s(8,
              "function main(x, y)\n"
              "  bs_pixel_set(x, y, 0, 0, 0, 255)\n"
              "  if x > 10 then error('too far') end\n"
              "end\n"
              "function last(x, y) bs_pixel_set(x, y, 0, 0, 0, 255) end\n");
  Line(s);
  // Draw still reports success, because dabs were drawn before the script failed. Compare the
  // stroke with no script at all, where it returns false.
  EXPECT_TRUE(s.Draw());
  EXPECT_NE(s.rig.engine.scriptError.find("too far"), std::string::npos);
  EXPECT_FALSE(s.rig.engine.scriptLoaded);
  // The dabs up to the failing one drew; no later dab called main.
  const CImageTile8& layer = *s.rig.buffers.Layer8();
  // Exactly one pixel is expected past 10: the script paints first and tests x afterwards, so the
  // failing dab leaves its mark before the error is raised.
  int drawnPast10 = 0;
  for (int x = 5; x <= 10; ++x) EXPECT_EQ(layer.PixelGet(x, 5).v, 255) << x;
  for (int x = 11; x < 32; ++x) drawnPast10 += layer.PixelGet(x, 5).v != 0;
  EXPECT_EQ(drawnPast10, 1);
  // Nor is last called.
  s.rig.engine.LastProgram(&s.rig.stroke, 3.0, 9.0, 1.0);
  EXPECT_EQ(layer.PixelGet(3, 9).v, 0);

  // The next stroke starts the script again.
  s.rig.buffers.Layer8()->PixelSet(5, 5, TBpp8(0));
  // The pixel was cleared just before, so finding it painted again means that main ran anew. The
  // stop after an error lasts for one stroke, not for the life of the engine.
  EXPECT_TRUE(s.Draw());
  EXPECT_EQ(layer.PixelGet(5, 5).v, 255);
}

TEST(BrushScriptTest, ScriptPathAndEmptyScript) {
  testing_support::TempDir dir;
  WriteScript(dir, "function main(x, y) bs_pixel_set(x, y, 0, 0, 0, 255) end", "bare.bs");
  // The root is a process-wide setting, so it is saved here and put back once the two blocks that
  // depend on the temporary folder are done.
  const std::wstring root = CBrushScript::GetRoot();
  CBrushScript::SetRoot(dir.path().wstring() + L"/");
  {
    ScriptRig s(8, "");
    s.rig.brush.scriptFile = L"bare.bs";
    Line(s);
    EXPECT_TRUE(s.Draw());
    EXPECT_EQ(s.rig.buffers.Layer8()->PixelGet(5, 5).v, 255);
  }
  {  // a path holding a separator is used as it is: here a missing file,
     // which loads as an empty script without main
    ScriptRig s(8, "");
    // A file called bare.bs does exist in the root, so a lookup that kept only the last part of
    // the path would find it and paint. The empty pixel below rules that out.
    s.rig.brush.scriptFile = L"sub/bare.bs";
    Line(s);
    s.Draw();
    // It loaded; the failed call of main then ended it for the stroke.
    EXPECT_FALSE(s.rig.engine.scriptLoaded);
    EXPECT_NE(s.rig.engine.scriptError.find("nil"), std::string::npos);
    EXPECT_EQ(s.rig.buffers.Layer8()->PixelGet(5, 5).v, 0);
  }
  CBrushScript::SetRoot(root);
  {  // no script at all: nothing loads, no error, no dab counts as drawn
    ScriptRig s(8, "");
    s.rig.brush.scriptFile.clear();
    Line(s);
    EXPECT_FALSE(s.Draw());
    EXPECT_FALSE(s.rig.engine.scriptLoaded);
    EXPECT_EQ(s.rig.engine.scriptError, "");
  }
}

TEST(BrushScriptTest, SetParamReadsTheDeclarations) {
  testing_support::TempDir dir;
  CBrushInfo brush;
  brush.SetProgram();
  brush.scriptFile = WriteScript(dir,
                                 "function param3() return '\xE5\xB9\x85', 80, 20, 50 end\n"
                                 "function param5() return 'wide', -5, 300, 7 end\n"
                                 "function use_base() return true end\n"
                                 "function default_size() return 5000, 1.5 end\n"
                                 "function main() bs_ellipse(0, 0, 10, 10, 0, 0, 0, 0, 255) end\n");
  CBrushScript::SetParam(&brush, true);
  // The count is the number of parameters declared, not the highest slot: param3 and param5 fill
  // indexes 2 and 4, and the slots between stay undeclared.
  EXPECT_EQ(brush.prop.count, 2);
  // The script holds the name as UTF-8 bytes, and the brush gets it as wide characters.
  EXPECT_EQ(brush.prop.names[2], L"\u5e45");
  // The script gave 80 and then 20 as its limits; they are put in order, so the range is 20 to 80.
  EXPECT_EQ(brush.prop.mins[2], 20);
  EXPECT_EQ(brush.prop.maxs[2], 80);
  EXPECT_EQ(brush.prop.values[2], 50);
  // Limits are cut to 0..100: the declared -5 becomes 0 and 300 becomes 100.
  EXPECT_EQ(brush.prop.mins[4], 0);
  EXPECT_EQ(brush.prop.maxs[4], 100);
  EXPECT_EQ(brush.prop.values[4], 7);
  EXPECT_TRUE(brush.useBase);
  // The declared diameter of 5000 is cut to 2000 and goes to both the current and the base
  // diameter; the ratio of 1.5 is cut to 1.
  EXPECT_EQ(brush.curR, 2000.0);
  EXPECT_EQ(brush.R, 2000.0);
  EXPECT_EQ(brush.minR, 1.0);

  // Without defaults: values kept within the ranges, diameters kept.
  brush.prop.values[2] = 95;
  // The script still declares a size of 5000, so a diameter that stays at 33 shows that
  // default_size is not applied when defaults are not asked for. The value 95 is still pulled down
  // to the maximum of 80.
  brush.curR = 33.0;
  CBrushScript::SetParam(&brush, false);
  EXPECT_EQ(brush.prop.values[2], 80);
  EXPECT_EQ(brush.curR, 33.0);

  struct Case {
    const char* script;
    double size, ratio;
  } cases[] = {{"function default_size() return 'a', nil end", 1.0, 0.0},
               {"function default_size() return 0/0, -3 end", 1.0, 0.0},
               {"function main() end", 10.0, 0.0},
               {"error('broken')", 10.0, 0.0}};
  // A default_size with unusable results (text, nil, not-a-number, negative) ends at the lowest
  // values, 1 and 0. A script without the function, or one that fails to load, gets 10 and 0
  // instead.
  for (const Case& c : cases) {
    brush.scriptFile = WriteScript(dir, c.script);
    // Set to values that no case expects, so each case must overwrite them. The parameters and
    // base flag of the earlier script must likewise be cleared by the first pass.
    brush.curR = 55.0;
    brush.minR = 0.5;
    CBrushScript::SetParam(&brush, true);
    EXPECT_EQ(brush.curR, c.size) << c.script;
    EXPECT_EQ(brush.minR, c.ratio) << c.script;
    EXPECT_EQ(brush.prop.count, 0);
    EXPECT_FALSE(brush.useBase);
  }

  // A declaration that runs too long ends the reading: each further read
  // would spend the whole time budget again.
  brush.scriptFile = WriteScript(dir,
                                 "function param1() while true do end end\n"
                                 "function param2() return 'b', 0, 10, 5 end\n"
                                 "function use_base() return true end\n");
  CBrushScript::SetParam(&brush, true);
  EXPECT_EQ(brush.prop.count, 0);
  EXPECT_FALSE(brush.useBase);

  CBrushStroke stroke;
  stroke.SetInfo(&brush);
  brush.scriptFile = WriteScript(dir, "function default_size() return 30, 0.25 end");
  CMangaBrush engine;
  double size = 0.0, ratio = 0.0;
  EXPECT_TRUE(engine.GetProgramDefault(&stroke, &size, &ratio));
  EXPECT_EQ(size, 30.0);
  EXPECT_EQ(ratio, 0.25);

  // Another kind is left alone.
  CBrushInfo pen;
  // The script file is valid and would declare a diameter of 30 and no parameters, so an unchanged
  // count of 3 and diameter of 10 show that the brush kind alone keeps SetParam from acting.
  pen.prop.count = 3;
  pen.scriptFile = brush.scriptFile;
  CBrushScript::SetParam(&pen, true);
  EXPECT_EQ(pen.prop.count, 3);
  EXPECT_EQ(pen.curR, 10.0);
}

// Checks of the script functions, as assertions inside main.
TEST(BrushScriptTest, ScriptFunctions) {
  const std::string lang = CBrushScript::GetLang();
  CBrushScript::SetLang("");
  // A failed assert in main ends up in scriptError with its label, so one C++ check below covers
  // them all. Regions come back as x, y, width, height, with -1 sizes when empty and 0 for a
  // single point. In the polygon edit, (2, 3) moved by (1, 1) is (3, 4), and scaled by (2, 3) it
  // is (6, 12).
  ScriptRig s(32,
              "local function near(a, b) return math.abs(a - b) < 1e-9 end\n"
              "function main(x, y, p)\n"
              "  local n = 0\n"
              "  for k in pairs(_G) do if k:sub(1, 3) == 'bs_' then n = n + 1 end end\n"
              "  assert(n == 60, 'count ' .. n)\n"
              "  assert(bs_lang() == 'en', 'lang')\n"
              "  assert(bs_atan(0, 0) == 0 and near(bs_atan(0, 5), math.pi / 2), 'atan')\n"
              "  assert(near(bs_atan(0, -5), -math.pi / 2) and near(bs_atan(-1, 0), math.pi), 'atan2')\n"
              "  assert(bs_distance(3, 4) == 5 and bs_distance(0, 0) == 0, 'distance')\n"
              "  assert(bs_distance(3) == 3 and bs_distance(7, 3, 4) == 5, 'argument count')\n"
              "  local rx, ry = bs_rotate(1, 0, math.pi / 2)\n"
              "  assert(near(rx, math.cos(math.pi / 2)) and near(ry, 1), 'rotate')\n"
              "  local a, b, c, d = bs_polygon_region()\n"
              "  assert(a == 0 and b == 0 and c == -1 and d == -1, 'empty polygon')\n"
              "  bs_polygon(2, 3)\n"
              "  a, b, c, d = bs_polygon_region()\n"
              "  assert(a == 2 and b == 3 and c == 0 and d == 0, 'polygon')\n"
              "  bs_polygon_move(1, 1) bs_polygon_mul(2, 3)\n"
              "  a, b = bs_polygon_region()\n"
              "  assert(a == 6 and b == 12, 'polygon edit')\n"
              "  bs_polygon_clear()\n"
              "  a, b, c, d = bs_bezier_region()\n"
              "  assert(c == -1 and d == -1, 'empty path')\n"
              "  bs_bezier_begin(1, 2) bs_bezier_l(5, 8)\n"
              "  a, b, c, d = bs_bezier_region()\n"
              "  assert(a == 1 and b == 2 and c == 4 and d == 6, 'path')\n"
              "  bs_bezier_clear()\n"
              "  local bx, by = bs_base()\n"
              "  assert(bx == 90 and by == 30, 'base ' .. bx .. ' ' .. by)\n"
              "  local r, g, bl = bs_fore() assert(r == 200 and g == 0 and bl == 0, 'fore')\n"
              "  r, g, bl = bs_bg() assert(r == 255 and g == 255 and bl == 255, 'bg')\n"
              "  r = bs_forebg(0) assert(r == 255, 'forebg 0')\n"
              "  r, g = bs_forebg(1) assert(r == 200 and g == 0, 'forebg 1')\n"
              "  assert(bs_param3() == 42, 'param')\n"
              "  assert(bs_width() > 0 and bs_width_max() == 10 and bs_opaque() == 1, 'width')\n"
              "  assert(bs_canvas_width() == 640 and bs_canvas_dpi() == 350, 'canvas')\n"
              "  assert(bs_preview() == false, 'preview')\n"
              "  local dx, dy = bs_dir() assert(near(dx, 1) and near(dy, 0), 'dir')\n"
              "  local nx, ny = bs_normal() assert(near(nx, 0) and near(ny, 1), 'normal')\n"
              "  bs_setmode(2) bs_setmode(-1)\n"
              "  bs_pixel_set(1e300, 0/0, 0, 0, 0, 255)\n"
              "  bs_rect(1e300, -1e300, 1e300, 1e300, 0, 0, 0, 255)\n"
              "  bs_ellipse(0/0, 5, 1e308, 3, 0, 0, 0, 0, 255)\n"
              "  bs_polygon(1e308, 0) bs_polygon(0, -1e308) bs_polygon(0/0, 1) bs_fill(0, 0, 0, 255)\n"
              "  bs_rect(0, 0, 4, 4, 256, 0, 0, 255)\n"
              "end\n");
  // Index 2 is what the script reads as bs_param3.
  s.rig.brush.prop.values[2] = 42;
  s.rig.info.color = TBpp32{0, 0, 200, 255};
  // The script sees this point relative to the mask offset: (100, 50) less (10, 20) gives the (90,
  // 30) it asserts.
  s.rig.engine.basePoint = CVector2<double>(100.0, 50.0);
  s.rig.engine.SetMaskOffset(10, 20);
  s.rig.engine.SetProgCanvas(640, 480, 350, 0.0);
  // The two points lie one pixel apart along x, which gives the direction (1, 0) and the normal
  // (0, 1) that the script expects.
  s.rig.Point(5.0, 5.0);
  s.rig.Point(6.0, 5.0);
  s.rig.Begin(brushProgram);
  // The offset has to be in force when Update runs main, since bs_base subtracts it.
  s.rig.engine.SetMaskOffset(10, 20);
  s.rig.engine.Update(&s.rig.stroke, &s.rig.rect, &s.rig.info, 0, 1);
  EXPECT_EQ(s.rig.engine.scriptError, "");
  // The script asked for modes 2 and -1; neither is taken, and the mode stays at 0.
  EXPECT_EQ(g_brushScriptMode, 0);
  // 256 reads as 0: black.
  EXPECT_EQ(s.rig.buffers.Layer32()->PixelGet(1, 1), (TBpp32{0, 0, 0, 255}));

  CBrushScript::SetLang("ja");
  s.SetScript("function main() assert(bs_lang() == 'ja') end");
  s.rig.engine.Update(&s.rig.stroke, &s.rig.rect, &s.rig.info, 0, 1);
  EXPECT_EQ(s.rig.engine.scriptError, "");
  CBrushScript::SetLang(lang);
}

TEST(BrushScriptTest, ModeOneAccumulatesIntoTheDensity) {
  ScriptRig s(8,
              "bs_setmode(1)\n"
              "function main(x, y) bs_rect(2, 2, 4, 4, 0, 0, 0, 128) bs_rect(4, 4, 4, 4, 0, 0, 0, 128) end\n");
  Line(s);
  EXPECT_TRUE(s.Draw());
  EXPECT_EQ(g_brushScriptMode, 1);
  // Pixel (5, 5) lies in both squares and is covered again at every dab, yet its density stays at
  // 128: overlapping marks of equal alpha do not add up within a stroke.
  EXPECT_EQ(s.rig.buffers.Density().PixelGet(5, 5).v, 128);
  // The compositing paints the density in the stroke's ink.
  EXPECT_EQ(s.rig.buffers.Layer8()->PixelGet(5, 5).v, 128);
  // What last draws in mode 1 reaches the layer too, on either depth, in
  // the stroke's colour: it was left in the density, which nothing
  // composited any more.
  for (int depth : {8, 32}) {
    ScriptRig closing(depth,
                      "bs_setmode(1)\n"
                      "function main(x, y) bs_pixel_set(x, y, 0, 0, 0, 255) end\n"
                      "function last(x, y) bs_rect(20, 20, 4, 4, 0, 0, 0, 255) end\n");
    Line(closing);
    // The script passes black to its drawing calls, so red on the layer can only come from the
    // stroke's own colour. It is set before Draw so that the whole stroke uses it.
    closing.rig.info.color = TBpp32{0, 0, 255, 255};
    EXPECT_TRUE(closing.Draw());
    // The square drawn by last is well away from row 5, where main draws, so the pixel at (21, 21)
    // tells about the closing call alone.
    closing.rig.engine.LastProgram(&closing.rig.stroke, 25.0, 5.0, 1.0);
    if (depth == 8) {
      EXPECT_EQ(closing.rig.buffers.Layer8()->PixelGet(21, 21).v, CBrushInfo::Color8(closing.rig.info.color));
    } else {
      EXPECT_TRUE(closing.rig.buffers.Layer32()->PixelGet(21, 21) == closing.rig.info.color);
    }
    // The rectangle must take in what last drew as well, or the closing square would lie outside
    // the area reported as changed.
    EXPECT_TRUE(closing.rig.engine.luaRect.Inside(NRECT(20, 20, 4, 4))) << depth;
  }
  // The next stroke starts in mode 0 again.
  s.SetScript("function main() end");
  // The mode is a global that still holds 1 after a stroke ends. This script never sets it, so
  // reading 0 shows that starting a stroke resets it.
  s.Draw();
  EXPECT_EQ(g_brushScriptMode, 0);
}

}  // namespace
}  // namespace neet
