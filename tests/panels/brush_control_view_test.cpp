// The brush-control panel: the preview discs, the three sliders and the
// option rows writing into the current brush, the value texts and labels,
// a panel without a brush, and a script slot with a huge range.
#include "engine/panels/brush_control_view.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/brush/manga_control.h"

namespace neet {
namespace {

constexpr uint32_t kGrey = 0xff808080u;

// A brush-control view wired to its own brush, control and images. The control points at the brush
// member, so a Panel is used in place and not copied. Its brush has size 20 and a minimum ratio of
// 0.5.
struct Panel {
  explicit Panel(bool withBrush = true) {
    // The two box images get different flat colours, so one pixel tells which of them was drawn.
    unticked.Fill(Bpp32(0xff112233));
    ticked.Fill(Bpp32(0xff445566));
    // Null stands for a panel without a brush; the brush member still exists but is not attached.
    control.stroke.SetInfo(withBrush ? &brush : nullptr);
    brush.SetStatus(20, true, false, 0.5);
    view.Initialize(&icon, &icon, &icon, &unticked, &ticked, &control);
    view.sizeSlider.SetMinValue(1);
    view.sizeSlider.SetValue(brush.curR);
    // Option rows start at y = 65 and are 16 pixels high, so this leaves room for ten. At a width
    // of 230 the last column is 229.
    view.OnResize(230, 65 + 16 * 10 + 4);
  }
  // One slot of the given range.
  void Slot(int min, int max, int value, int offset = 0) {
    brush.prop.count = 1;
    brush.prop.Init(0, min, max, value);
    brush.prop.offsets[0] = offset;
  }
  uint32_t At(int x, int y) const { return view.panel.PixelGet(x, y).Value(); }
  // A click without movement: down and up at the same point.
  void Press(int x, int y) {
    view.OnMouseDown(x, y, btnLeft);
    view.OnMouseUp(x, y, btnLeft);
  }

  CBrushInfo brush;
  CMangaControl control;
  CImage32 icon{14, 14};
  CImage32 unticked{13, 13};
  CImage32 ticked{13, 13};
  CMangaBrushControlView view;
};

// True when some pixel of the rectangle is darker than 0x60 in every channel.
bool HasDark(const CImage32& image, int x0, int y0, int w, int h) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const TBpp32 p = image.PixelGet(x, y);
      // The panel's 0x80 grey does not pass this limit but black text does, so labels are found
      // without relying on the exact pixels of a glyph.
      if (p.r < 0x60 && p.g < 0x60 && p.b < 0x60) return true;
    }
  return false;
}

TEST(BrushControlView, PreviewDiscsAndTheChangedSizeMark) {
  Panel p;
  p.view.UpdateView(nullptr, 1.0);
  EXPECT_EQ(p.At(32, 32), 0xff000000u) << "inner disc r = 5";
  // The preview's centre is (32, 32). This pixel is 8 away, between the inner radius 5 and the
  // outer 10; the next is 18 away and stays white.
  EXPECT_EQ(p.At(32, 40), kGrey) << "outer disc R = 10";
  EXPECT_EQ(p.At(32, 50), 0xffffffffu);
  EXPECT_FALSE(HasDark(p.view.preview, 3, 2, 10, 14)) << "no mark while the size is the saved one";

  p.brush.curR = 129;  // R = 64.5 at zoom 1: the whole preview grey
  p.view.UpdateView(nullptr, 1.0);
  // This point is about 40 from the centre, well inside a radius of 64.5.
  EXPECT_EQ(p.At(3, 60), kGrey);
  EXPECT_TRUE(HasDark(p.view.preview, 3, 2, 10, 14)) << "\"*\": the size differs from the saved one";

  p.brush.curR = 20;
  p.brush.alpha = 0.0;
  p.view.UpdateView(nullptr, 1.0);
  EXPECT_EQ(p.At(32, 32), 0xffffffffu) << "opacity 0 draws no disc";
}

TEST(BrushControlView, SlidersWriteIntoTheCurrentBrush) {
  Panel p;
  // Size: dragged 60 and 120 pixels past the track's end.
  p.view.OnMouseDown(83 + 119, 10, btnLeft);
  // y = 30 is the row of the next slider, yet the drag stays with the slider that was pressed.
  p.view.OnMouseMove(83 + 180, 30, btnLeft);
  EXPECT_DOUBLE_EQ(p.brush.curR, 500.0);
  p.view.OnMouseMove(83 + 240, 30, btnLeft);
  EXPECT_DOUBLE_EQ(p.brush.curR, 2000.0);
  p.view.OnMouseMove(20, 30, btnLeft);
  EXPECT_DOUBLE_EQ(p.brush.curR, 1.0) << "SetR keeps the smallest size";
  p.view.OnMouseUp(20, 30, btnLeft);
  EXPECT_FALSE(p.view.pressed);
  EXPECT_DOUBLE_EQ(p.brush.R, 20.0) << "the saved size stays";

  // The track starts at x = 83 and is 120 wide, so 30 / 120 = 0.25 sets the minimum ratio, and 90
  // / 120 = 0.75 sets the opacity in the row below.
  p.Press(83 + 30, 30);
  EXPECT_DOUBLE_EQ(p.brush.minR, 0.25);
  p.Press(83 + 90, 50);
  EXPECT_DOUBLE_EQ(p.brush.alpha, 0.75);
}

TEST(BrushControlView, CheckBoxToggles) {
  Panel p;
  p.Slot(0, 1, 0);
  // A range of 0..1 makes the slot a check box (type 1); it has no value text.
  EXPECT_EQ(CMangaBrushControlView::OptionType(&p.brush, 0), 1);
  p.Press(85, 67);
  EXPECT_EQ(p.brush.prop.values[0], 1);
  p.view.UpdateView(nullptr, 1.0);
  EXPECT_EQ(p.At(90, 70), 0xff445566u) << "ticked box";
  EXPECT_EQ(CMangaBrushControlView::OptionValueText(p.brush, 0), L"");
  p.Press(85, 67);
  EXPECT_EQ(p.brush.prop.values[0], 0);
  // The box is 13 pixels wide from x = 83, so 20 pixels in is beyond it.
  p.Press(83 + 20, 67);
  EXPECT_EQ(p.brush.prop.values[0], 0) << "outside the box";
}

TEST(BrushControlView, StepsAndTrack) {
  Panel steps;
  steps.Slot(0, 10, 5);
  EXPECT_EQ(CMangaBrushControlView::OptionType(&steps.brush, 0), 2);
  // Cells are 10 pixels apart: 35 / 10 gives cell 3, counted from zero. The value 3 then lights
  // three cells, so the pressed one, the fourth, stays off.
  steps.Press(83 + 35, 70);
  EXPECT_EQ(steps.brush.prop.values[0], 3);
  EXPECT_EQ(CMangaBrushControlView::OptionValueText(steps.brush, 0), L"3");
  steps.view.UpdateView(nullptr, 1.0);
  EXPECT_NE(steps.At(83 + 20 + 4, 70), 0xffffffffu) << "third cell on";
  EXPECT_EQ(steps.At(83 + 30 + 4, 70), 0xffffffffu) << "fourth cell off";
  EXPECT_EQ(steps.At(83 + 8, 70), kGrey) << "gap between cells";

  Panel track;
  track.Slot(0, 100, 50, -50);
  EXPECT_EQ(CMangaBrushControlView::OptionType(&track.brush, 0), 0);
  // The text shows the value plus the slot's offset: 50 - 50 = 0. The stored value itself stays
  // 50.
  EXPECT_EQ(CMangaBrushControlView::OptionValueText(track.brush, 0), L"0");
  // A track has one pixel per unit, so 70 pixels in means 70. The moves that follow leave the row,
  // and the drag goes on but is held to 0..100.
  track.view.OnMouseDown(83 + 70, 70, btnLeft);
  EXPECT_EQ(track.brush.prop.values[0], 70);
  track.view.OnMouseMove(500, 300, btnLeft);
  EXPECT_EQ(track.brush.prop.values[0], 100) << "limited to the range";
  track.view.OnMouseMove(0, 300, btnLeft);
  EXPECT_EQ(track.brush.prop.values[0], 0);
  track.view.OnMouseUp(0, 300, btnLeft);
  track.brush.prop.values[0] = 40;
  track.view.UpdateView(nullptr, 1.0);
  EXPECT_EQ(track.At(83 + 40, 70), 0xff3399ffu) << "the value's column";
  EXPECT_EQ(track.At(83 + 41, 70), 0xffffffffu);
  EXPECT_EQ(track.At(82, 70), 0xff606060u) << "track frame";
}

// A press in step cell k gives minimum + k for every range: a script may
// declare steps below zero.
TEST(BrushControlView, StepCellsCountFromTheMinimumOnEitherSideOfZero) {
  struct Case {
    int min, max, dx, value;
  } cases[] = {
      {0, 10, 5, 0},  {0, 10, 35, 3},
      {-5, 5, 5, -5}, {-5, 5, 15, -4}, {-5, 5, 55, 0}, {-5, 5, 200, 5},
      {-8, -2, 25, -6},
  };
  // Worked through, -8..-2 pressed at 25 is cell 2, so -8 + 2 = -6. A press at 200 lies past the
  // last cell and is held to the maximum.
  for (const Case& c : cases) {
    Panel p;
    // Starting at the maximum means that an ignored press fails every case except the one that
    // expects 5.
    p.Slot(c.min, c.max, c.max);
    ASSERT_EQ(CMangaBrushControlView::OptionType(&p.brush, 0), 2);
    p.Press(83 + c.dx, 70);
    EXPECT_EQ(p.brush.prop.values[0], c.value) << c.min << ".." << c.max << " at " << c.dx;
  }
}

TEST(BrushControlView, ScriptSlotWithAHugeRangeStaysInsideThePanel) {
  Panel p;
  // At one pixel per unit this value would reach x = 100083, far outside a panel 230 wide.
  p.Slot(0, 100000, 100000);
  p.view.UpdateView(nullptr, 1.0);
  EXPECT_EQ(CMangaBrushControlView::OptionValueText(p.brush, 0), L"100000");
  // The track's columns run to the panel's right edge and stop there.
  EXPECT_EQ(p.At(229, 65), 0xff80c4f7u);
}

TEST(BrushControlView, SwitchedOffSlotsAreLabelledGrey) {
  Panel p;
  p.brush.SetBitmap();
  p.brush.prop.values[4] = 0;  // "Fore Color" off
  p.view.UpdateView(nullptr, 1.0);
  // The row of slot 5, whose label turns grey while slot 4 is 0. Only the label changes: the slot
  // still takes a press.
  const int jitterY = 65 + 16 * 5;
  EXPECT_FALSE(HasDark(p.view.panel, 1, jitterY, 80, 14));
  EXPECT_TRUE(HasDark(p.view.panel, 1, 65, 80, 14)) << "an ordinary slot's label is black";
  p.view.OnMouseDown(83 + 30, jitterY + 5, btnLeft);
  EXPECT_EQ(p.brush.prop.values[5], 30) << "and still works";
  p.view.OnMouseUp(83 + 30, jitterY + 5, btnLeft);
  p.brush.prop.values[4] = 1;
  p.view.UpdateView(nullptr, 1.0);
  EXPECT_TRUE(HasDark(p.view.panel, 1, jitterY, 80, 14));
}

TEST(BrushControlView, RelabelsTheBuiltInKinds) {
  CBrushInfo bitmap;
  bitmap.SetBitmap();
  // Kept before relabelling, because language 0 must leave the built-in names as they are, while 1
  // and 2 replace them.
  const std::wstring japanese = bitmap.prop.names[4];
  CMangaBrushControlView::Relabel(&bitmap, 0);
  EXPECT_EQ(bitmap.prop.names[4], japanese);
  CMangaBrushControlView::Relabel(&bitmap, 1);
  EXPECT_EQ(bitmap.prop.names[4], L"Fore Color");
  EXPECT_EQ(bitmap.prop.names[6], L"Hue Jitter");
  CMangaBrushControlView::Relabel(&bitmap, 2);
  EXPECT_EQ(bitmap.prop.names[0], L"绘图间隔");

  // A script brush brings its own option names, and relabelling must not overwrite them.
  CBrushInfo script;
  script.SetProgram();
  script.prop.count = 1;
  script.prop.names[0] = L"Own";
  CMangaBrushControlView::Relabel(&script, 1);
  EXPECT_EQ(script.prop.names[0], L"Own");
}

TEST(BrushControlView, WithoutABrushAGreyPanelThatIgnoresInput) {
  Panel p(false);
  p.view.UpdateView(nullptr, 1.0);
  EXPECT_EQ(p.At(32, 32), 0xffffffffu) << "white preview";
  EXPECT_EQ(p.At(100, 10), kGrey) << "no sliders";
  EXPECT_EQ(p.At(100, 70), kGrey) << "no rows";
  p.view.OnMouseDown(83 + 60, 10, btnLeft);
  // With no brush to write to, a press must not start a drag. The move and release after it have
  // no check of their own; they only have to get through without a brush.
  EXPECT_FALSE(p.view.pressed);
  EXPECT_FALSE(p.view.sizeSlider.dragging);
  p.view.OnMouseMove(83 + 100, 10, btnLeft);
  p.view.OnMouseUp(83 + 100, 10, btnLeft);
}

}  // namespace
}  // namespace neet
