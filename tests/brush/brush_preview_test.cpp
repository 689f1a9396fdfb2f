#include "engine/brush/brush_preview.h"

#include <gtest/gtest.h>

#include "engine/brush/brush_script.h"
#include "engine/brush/manga_brush.h"
#include "engine/brush/stroke_material.h"
#include "platform/os/window_services.h"
#include "tests/brush/script_test_support.h"
#include "tests/support/colours.h"

namespace neet {
namespace {

using testing_support::kWhite;
constexpr TBpp32 kLight{232, 232, 232, 255};

TEST(BrushPreviewTest, EmptyPictureAndBackground) {
  CBrushInfo pen;
  CImage32 empty;
  empty.Free();  // 0 × 0
  EXPECT_EQ(BrushPreview(&pen, &empty, 1, true, 0), "");
  EXPECT_EQ(empty.Width(), 0);
  EXPECT_EQ(BrushPreview(&pen, nullptr, 1, true, 0), "");

  CImage32 picture;
  ASSERT_TRUE(picture.Resize(16, 8));
  EXPECT_EQ(BrushPreview(nullptr, &picture, 1, true, 0), "");
  EXPECT_EQ(picture.PixelGet(0, 0), kWhite);
  EXPECT_EQ(picture.PixelGet(3, 3), kWhite);
  EXPECT_EQ(picture.PixelGet(4, 0), kLight);
  EXPECT_EQ(picture.PixelGet(4, 4), kWhite);
}

TEST(BrushPreviewTest, PenAndEraser) {
  CImage32 picture;
  ASSERT_TRUE(picture.Resize(170, 64));
  CBrushInfo pen;
  pen.SetStatus(8.0, true, false, 0.0);
  BrushPreview(&pen, &picture, 1, true, 0);
  // The crest of the wave at 0.4 of 0.95 W, a quarter of the height up.
  EXPECT_EQ(picture.PixelGet(int(0.4 * 0.95 * 170), 32 - 16), (TBpp32{0, 0, 0, 255}));

  CBrushInfo eraser;
  eraser.SetErase();
  eraser.SetStatus(8.0, true, false, 0.0);
  BrushPreview(&eraser, &picture, 1, true, 0);
  EXPECT_EQ(picture.PixelGet(2, 2), (TBpp32{176, 176, 176, 255}));
  const TBpp32 cut = picture.PixelGet(int(0.4 * 0.95 * 170), 32 - 16);
  EXPECT_TRUE(cut == kWhite || cut == kLight);
}

TEST(BrushPreviewTest, ScatterRepeatsForASeed) {
  CImage32 tip;
  ASSERT_TRUE(tip.Resize(6, 6));
  tip.Fill(TBpp32{0, 0, 0, 255});
  CStrokeMaterialMulti tips;
  tips.Set(&tip, 0);
  CBrushInfo scatter;
  scatter.SetScatter();
  scatter.SetStatus(20.0, true, false, 0.0);
  scatter.material = &tips;

  CImage32 a, b, c;
  ASSERT_TRUE(a.Resize(170, 64) && b.Resize(170, 64) && c.Resize(170, 64));
  scatter.scatterCarry = 0.0;
  BrushPreview(&scatter, &a, 7, true, 0);
  scatter.scatterCarry = 0.0;
  BrushPreview(&scatter, &b, 7, true, 0);
  scatter.scatterCarry = 0.0;
  BrushPreview(&scatter, &c, 8, true, 0);
  EXPECT_TRUE(testing_brush::SamePixels(a, b));
  EXPECT_FALSE(testing_brush::SamePixels(a, c));
}

TEST(BrushPreviewTest, ScriptPreviews) {
  testing_support::TempDir dir;
  CBrushInfo script;
  script.SetProgram();
  script.SetStatus(500.0, true, false, 0.0);
  CImage32 picture;
  ASSERT_TRUE(picture.Resize(200, 40));
  // With fit the diameter is capped at 1.3 × 40; the script knows it draws a
  // preview, and it runs its closing call.
  script.scriptFile = testing_brush::WriteScript(
      dir,
      "function main() assert(bs_width_max() == 52, 'width ' .. bs_width_max()) assert(bs_preview()) end\n"
      "function last(x, y) error('last at ' .. x .. ',' .. y) end\n");
  EXPECT_EQ(BrushPreview(&script, &picture, 1, true, 0), "");
  EXPECT_FALSE(CBrushScript::GetPreview());

  // A failing or runaway script returns its message and shows no dialog.
  struct Silent : platform::WindowServices {
    void ProcessMessages() override {}
    int BeginWaitCursor() override { return 0; }
    void EndWaitCursor(int) override {}
    platform::MessageResult ShowMessageBox(platform::WindowHandle, const std::wstring&, const std::wstring&,
                                           platform::MessageIcon, platform::MessageButtons) override {
      ++shown;
      return platform::MessageResult::Ok;
    }
    std::wstring ClipboardText() override { return {}; }
    void SetClipboardText(const std::wstring&) override {}
    int shown = 0;
  } services;
  platform::InstallWindowServices(&services);
  script.scriptFile = testing_brush::WriteScript(dir, "function main() error('bad dab') end");
  EXPECT_NE(BrushPreview(&script, &picture, 1, true, 0).find("bad dab"), std::string::npos);
  script.scriptFile = testing_brush::WriteScript(dir, "function main( end");
  EXPECT_NE(BrushPreview(&script, &picture, 1, true, 0).find("test.bs:1:"), std::string::npos);
  script.scriptFile = testing_brush::WriteScript(dir, "function main() while true do end end");
  EXPECT_NE(BrushPreview(&script, &picture, 1, true, 0).find("too long"), std::string::npos);
  platform::InstallWindowServices(nullptr);
  EXPECT_EQ(services.shown, 0);
  EXPECT_FALSE(CBrushScript::GetPreview());
  EXPECT_FALSE(g_drawingPreview);
}

// A preview drawn amid a script stroke (the brush list redraws it when a
// brush is chosen by a key with the pen down) leaves the stroke drawing as
// it was: it took the stroke's place as the engine scripts draw on, and its
// drawing mode, and the rest of the stroke vanished.
TEST(BrushPreviewTest, PreviewAmidAScriptStrokeLeavesItDrawing) {
  testing_brush::ScriptRig s(8,
                             "bs_setmode(1)\n"
                             "function main(x, y) bs_rect(x - 1, y - 1, 3, 3, 0, 0, 0, 255) end\n");
  for (double x : {5.0, 10.0, 15.0, 20.0, 25.0}) s.rig.Point(x, 5.0);
  s.rig.Begin(brushProgram);
  NRECT rect;
  ASSERT_TRUE(s.rig.engine.Update(&s.rig.stroke, &rect, &s.rig.info, 0, 2));
  CBrushInfo other;
  other.SetProgram();
  other.scriptFile = testing_brush::WriteScript(s.dir, "function main(x, y) bs_ellipse(x, y, 4, 4, 0, 0, 0, 0, 255) end",
                                                "other.bs");
  CImage32 picture;
  ASSERT_TRUE(picture.Resize(40, 20));
  EXPECT_EQ(BrushPreview(&other, &picture, 1, true, 0), "");
  EXPECT_TRUE(s.rig.engine.Update(&s.rig.stroke, &rect, &s.rig.info, 2, 4));
  for (int x : {5, 15, 24}) EXPECT_EQ(s.rig.buffers.Layer8()->PixelGet(x, 5).v, 255) << x;
}

}  // namespace
}  // namespace neet
