/*
 * Checks the brush state in CMangaControl and the tool state in CMangaTool. On the control side
 * this covers which brush the stroke uses, how colours become opaque or turn into 8-bit and 1-bit
 * ink, and what happens when a brush list lets an entry go. On the tool side it covers remembered
 * variants and which input shapes and snapping a tool allows. The two meet in the input shape
 * test, where the tool reads brushMode from the control.
 */
#include "engine/brush/manga_control.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/brush/manga_tool.h"

namespace neet {
namespace {

TEST(MangaControlTest, BuiltInBrushesAndColours) {
  CMangaControl c;
  EXPECT_EQ(c.stroke.Info(), &c.normalBrush);
  EXPECT_EQ(c.eraserBrush.type, brushErase);
  EXPECT_EQ(c.patternBrush.type, brushPattern);
  EXPECT_EQ(c.patternBrush.curR, 30.0);
  EXPECT_EQ(c.patternBrush.R, 10.0);

  // The alpha passed in is 0 but reads back as 255; ColorBG() does the same for a background
  // written straight to the field.
  c.SetColor(Bpp32(0x00123456));
  EXPECT_EQ(c.Color(), Bpp32(0xff123456));
  c.colorBG = Bpp32(0x00ffffff);
  EXPECT_EQ(c.ColorBG().a, 255);
  c.SwapColor();
  c.SwapColor();
  EXPECT_EQ(c.Color(), Bpp32(0xff123456));
  c.InitColor();
  EXPECT_EQ(c.Color8(), 255);
  EXPECT_EQ(c.ColorBG8(), 0);
  // The 1-bit ink flips between grey 127, which gives 1, and grey 128, which gives 0.
  c.SetColor(Bpp32(0xff7f7f7f));
  EXPECT_EQ(c.Color1().v, 1);
  c.SetColor(Bpp32(0xff808080));
  EXPECT_EQ(c.Color1().v, 0);
}

// The current brush is a list entry; when the list drops it the state falls
// back to the normal brush instead of pointing at freed memory.
TEST(MangaControlTest, CurrentBrushNeverDangles) {
  CMangaControl c;
  EXPECT_EQ(c.BrushNormal(), &c.normalBrush);
  auto entry = std::make_shared<CBrushInfo>();
  entry->SetType(brushAir);
  c.SetBrushNormal(entry);
  EXPECT_EQ(c.BrushNormal(), entry.get());
  // This drops the last owner, so the control may hold only a non-owning reference; a shared one
  // would keep the entry alive.
  entry.reset();
  EXPECT_EQ(c.BrushNormal(), &c.normalBrush);
}

TEST(MangaToolTest, GroupsRememberTheirVariants) {
  CMangaTool t;
  EXPECT_TRUE(t.IsBrushBrush());
  t.SetSelectWand();
  t.SetPath();
  // SetMode acts on the current group, so 2 picks the delete variant of the path tool.
  t.SetMode(2);
  EXPECT_TRUE(t.IsPathDelete());
  EXPECT_EQ(t.GetMode(5), 4);
  for (int g : {2, 4, 8, 100}) EXPECT_EQ(t.GetMode(g), 0);
  t.SetText();
  t.SetMode(3);
  EXPECT_EQ(t.GetMode(3), 2);

  t.keepDensity = true;
  CMangaTool snapshot;
  // Copy takes the tool choice but leaves keepDensity at the snapshot's own value.
  snapshot.Copy(&t);
  EXPECT_TRUE(snapshot.IsText());
  EXPECT_FALSE(snapshot.keepDensity);
}

TEST(MangaToolTest, InputShapes) {
  CMangaControl control;
  CMangaTool t;
  const struct {
    int64_t mode;
    bool polygon, curve;
  } modes[] = {{5, false, false}, {2, true, false}, {3, true, false}, {6, false, true}};
  for (const auto& m : modes) {
    control.brushMode = m.mode;
    EXPECT_EQ(t.UIPolygon(&control), m.polygon) << m.mode;
    EXPECT_EQ(t.UICurve(&control), m.curve) << m.mode;
  }
  t.SetFillBucket();
  EXPECT_FALSE(t.UIPolygon(&control));
  EXPECT_FALSE(t.UIRect());
  t.SetFillFrameRect();
  EXPECT_TRUE(t.UIRect());
  EXPECT_TRUE(t.ShapeSnappable());
  t.SetSelectPen();
  EXPECT_TRUE(t.TypeBrushScript());
  EXPECT_TRUE(t.BrushSnappable());
  EXPECT_FALSE(t.ShapeSnappable());
  t.SetBrushDot();
  EXPECT_FALSE(t.ShapeSnappable());
  EXPECT_FALSE(t.TypeBrush());
  t.SetViewRuler();
  EXPECT_TRUE(t.UIShiftSnap());
  EXPECT_FALSE(t.ShapeSnappable());
}

}  // namespace
}  // namespace neet
