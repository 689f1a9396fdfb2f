// The brush scripts compiled into the program, run through the engine as
// the brush window runs them: tested, declared, drawn and previewed.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/brush/brush_preview.h"
#include "engine/brush/brush_script.h"
#include "engine/brush/lua_sandbox.h"
#include "engine/brush/stroke_target.h"
#include "engine/brush/manga_brush.h"
#include "resources/builtin_resource.h"
#include "tests/brush/script_test_support.h"

namespace neet {
namespace {

using testing_brush::ScriptRig;
using testing_brush::WriteScript;

const char* const kScripts[] = {"bichu",   "fluffy",    "kakeami",   "marker", "osage",
                                "polka-dot", "symm_rot", "symm_rot2", "symm_x", "thorn"};

std::string ScriptText(const std::string& name) {
  return std::string(BuiltinResource(("brush_script/" + name + ".bs").c_str()));
}

// A script brush of the embedded script, written to a file of the folder.
CBrushInfo ScriptBrush(const testing_support::TempDir& dir, const std::string& name) {
  CBrushInfo brush;
  brush.SetProgram();
  brush.scriptFile = WriteScript(dir, ScriptText(name), name + ".bs");
  return brush;
}

class BuiltinScripts : public ::testing::TestWithParam<const char*> {
 protected:
  void TearDown() override { CBrushScript::SetLang(""); }
  std::string name() const { return GetParam(); }
};

TEST_P(BuiltinScripts, PlainLuaTextThatChecksAndDeclaresSaneParameters) {
  const std::string text = ScriptText(name());
  ASSERT_FALSE(text.empty());
  EXPECT_FALSE(text.starts_with("\xEF\xBB\xBF")) << "byte-order mark";
  EXPECT_FALSE(IsLuaBinaryChunk(text.data(), text.size()));
  EXPECT_EQ(text.find("math.random"), std::string::npos) << "randomness comes from bs_grand";

  testing_support::TempDir dir;
  CBrushInfo brush = ScriptBrush(dir, name());
  CBrushStroke stroke;
  stroke.SetInfo(&brush);
  CMangaBrush engine;
  EXPECT_TRUE(engine.CheckProgram(&stroke)) << engine.scriptError;
  EXPECT_EQ(engine.scriptError, "");

  for (const char* lang : {"en", "ja"}) {
    CBrushScript::SetLang(lang);
    brush.R = brush.curR = 1.0;
    CBrushScript::SetParam(&brush, true);
    EXPECT_LE(brush.prop.count, 3) << lang;
    for (int i = 0; i < brush.prop.count; ++i) {
      EXPECT_FALSE(brush.prop.names[i].empty()) << lang << i;
      EXPECT_LE(0, brush.prop.mins[i]);
      EXPECT_LE(brush.prop.mins[i], brush.prop.values[i]) << lang << i;
      EXPECT_LE(brush.prop.values[i], brush.prop.maxs[i]) << lang << i;
      EXPECT_LE(brush.prop.maxs[i], 100);
    }
    EXPECT_GT(brush.R, 1.0) << "default_size declared";
    EXPECT_LE(brush.R, 2000.0);
    EXPECT_EQ(brush.R, brush.curR);
    EXPECT_GE(brush.minR, 0.0);
    EXPECT_LE(brush.minR, 1.0);
  }
  // Japanese names differ from the English ones.
  CBrushInfo english = brush;
  CBrushScript::SetLang("en");
  CBrushScript::SetParam(&english, false);
  for (int i = 0; i < brush.prop.count; ++i) EXPECT_NE(brush.prop.names[i], english.prop.names[i]) << i;
  EXPECT_EQ(brush.useBase, name().starts_with("symm")) << "symmetry scripts ask for a base point";
}

// Each stroke must end inside the scripts' own time budget, as in the
// program. How fast they draw is watched by BM_BuiltinScriptStroke in the
// brush-layer benchmarks: a wall-clock bound here failed on a busy machine.
// Under the emulator the 32-bit tests run under, the budget's milliseconds
// are widened (its instruction count still bounds the scripts), or a busy
// machine stops a script that is not at fault.
#if defined(ZARNIP_UNDER_EMULATOR)
constexpr uint32_t kScriptMilliseconds = 30000;
#else
constexpr uint32_t kScriptMilliseconds = TLuaLimits{}.milliseconds;
#endif

TEST_P(BuiltinScripts, DrawsOnEveryDepthAndWidthWithinTheirBudget) {
  for (int depth : {1, 8, 32}) {
    for (double width : {1.0, 30.0, 2000.0}) {
      ScriptRig s(depth, ScriptText(name()), 256);
      CBrushScript::SetParam(&s.rig.brush, true);
      s.rig.brush.SetStatus(width, true, false, 0.0);
      s.rig.info.size = width;
      s.rig.info.antiAlias = true;
      s.rig.engine.scriptBudget.limits.milliseconds = kScriptMilliseconds;
      for (int k = 0; k <= 10; ++k) s.rig.Point(20 + 20 * k, 128 + (k % 2 ? 30 : -30), k / 10.0);
      EXPECT_TRUE(s.Draw()) << depth << " " << width;
      EXPECT_FALSE(s.rig.rect.IsNull()) << depth << " " << width;
      EXPECT_EQ(s.rig.engine.scriptError, "") << depth << " " << width;
    }
  }
}

TEST_P(BuiltinScripts, PreviewRepeatsForOneSeedAndShowsTheBrush) {
  testing_support::TempDir dir;
  CBrushInfo brush = ScriptBrush(dir, name());
  CBrushScript::SetParam(&brush, true);
  CImage32 first, second, background;
  ASSERT_TRUE(first.Resize(170, 64) && second.Resize(170, 64) && background.Resize(170, 64));
  EXPECT_EQ(BrushPreview(&brush, &first, 7, true, 0), "");
  EXPECT_EQ(BrushPreview(&brush, &second, 7, true, 0), "");
  BrushPreview(nullptr, &background, 7, true, 0);
  int differing = 0, inked = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 170; ++x) {
      differing += !(first.PixelGet(x, y) == second.PixelGet(x, y));
      inked += !(first.PixelGet(x, y) == background.PixelGet(x, y));
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(inked, 170 * 64 / 50) << "at least 2 % of the preview shows the brush";
}

INSTANTIATE_TEST_SUITE_P(All, BuiltinScripts, ::testing::ValuesIn(kScripts),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string n = info.param;
                           for (char& c : n)
                             if (c == '-') c = '_';
                           return n;
                         });

// Width 0 never reaches a script through the engine (a dab is at least a
// pixel wide), but a script told 0 or NaN must draw nothing and raise
// nothing.
TEST(BuiltinScriptsEdge, ZeroOrNanWidthDrawsNothing) {
  for (const char* name : kScripts) {
    for (const char* width : {"0", "0/0"}) {
      ScriptRig s(32, std::string("bs_width = function() return ") + width + " end\n" + ScriptText(name), 64);
      s.rig.Point(10, 10);
      s.rig.Point(30, 40);
      s.rig.Point(50, 20);
      s.Draw();
      EXPECT_EQ(s.rig.engine.scriptError, "") << name << " " << width;
      int inked = 0;
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) inked += s.rig.buffers.Layer32()->PixelGet(x, y).a != 0;
      EXPECT_EQ(inked, 0) << name << " " << width;
    }
  }
}

}  // namespace
}  // namespace neet
