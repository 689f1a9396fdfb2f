// The tone-curve editor: the table built from the points, presses on points
// and on the path, drags kept in order and inside the graph, the drawn graph
// and the table as the filter reads it.
#include "engine/panels/tone_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/draw/tone_table.h"

namespace neet {
namespace {

using Points = std::vector<CVector2<double>>;

// An editor whose current curve runs through the points.
void Start(CToneCurve& editor, const Points& points, int channel = 0) {
  editor.Init();
  editor.SetChannel(channel);
  CToneCurveData& data = editor.Curve(channel);
  data.Points() = points;
  data.UpdateCurve();
}

// "x,y x,y …" of whole-number points.
std::string Text(const Points& points) {
  std::string s;
  for (const CVector2<double>& p : points)
    s += (s.empty() ? "" : " ") + std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
  return s;
}

void ExpectTableInRange(const CToneCurveData& data, const char* what) {
  for (int i = 0; i < 256; ++i) {
    ASSERT_TRUE(std::isfinite(data.Curve(i))) << what << " level " << i;
    ASSERT_GE(data.Curve(i), 0.0) << what << " level " << i;
    ASSERT_LE(data.Curve(i), 255.0) << what << " level " << i;
  }
}

TEST(ToneCurve, NewCurvesAreIdentityAndFarPressesChangeNothing) {
  CToneCurve editor;
  editor.Init();
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i < 256; ++i) ASSERT_EQ(editor.Curve(c).Curve(i), i);
  }
  EXPECT_EQ(editor.Curve(0).Curve(-1), 0.0);
  EXPECT_EQ(editor.Curve(0).Curve(256), 0.0);

  for (TButtonType b : {btnLeft, btnRight}) {
    editor.OnMouseDown(200, 20, b);
    EXPECT_TRUE(editor.Pressed());
    EXPECT_FALSE(editor.Dragging());
    editor.OnMouseUp(200, 20, b);
    EXPECT_EQ(editor.Curve(0).Points().size(), 2u);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(editor.Curve(0).Curve(i), i);
  }
}

TEST(ToneCurve, PressOnThePathInsertsAPointAndDragsIt) {
  CToneCurve editor;
  editor.Init();
  editor.OnMouseDown(100, 100, btnLeft);
  ASSERT_TRUE(editor.Dragging());
  EXPECT_EQ(editor.DraggedPoint(), 1);
  const Points& p = editor.Curve(0).Points();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[1].x, 100);
  EXPECT_EQ(p[1].y, 100);
  for (int i = 0; i < 256; ++i) EXPECT_NEAR(editor.Curve(0).Curve(i), i, 1.0) << i;

  editor.OnMouseMove(100, 160, btnLeft);  // a brighter midtone
  editor.OnMouseUp(100, 160, btnLeft);
  EXPECT_FALSE(editor.Dragging());
  EXPECT_NEAR(editor.Curve(0).Curve(100), 160, 1.0);
  EXPECT_GT(editor.Curve(0).Curve(50), 50);
  EXPECT_EQ(editor.Curve(0).Curve(255), 255);
  EXPECT_EQ(editor.Curve(0).Curve(0), 0);
  for (int i = 1; i < 256; ++i) EXPECT_GE(editor.Curve(0).Curve(i), editor.Curve(0).Curve(i - 1)) << i;

  // The other channels are untouched; only channel 0's table moved.
  for (int i = 0; i < 256; ++i) ASSERT_EQ(editor.Curve(2).Curve(i), i);
}

TEST(ToneCurve, RightPressDeletesOnlyInnerPoints) {
  CToneCurve editor;
  Start(editor, {{0, 0}, {100, 120}, {255, 255}});
  editor.OnMouseDown(0, 0, btnRight);
  editor.OnMouseUp(0, 0, btnRight);
  editor.OnMouseDown(255, 255, btnRight);
  editor.OnMouseUp(255, 255, btnRight);
  EXPECT_EQ(editor.Curve(0).Points().size(), 3u);
  editor.OnMouseDown(100, 120, btnRight);
  EXPECT_FALSE(editor.Dragging());
  EXPECT_EQ(editor.Curve(0).Points().size(), 2u);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(editor.Curve(0).Curve(i), i);  // back to the identity
}

// A right press while a point is dragged deletes the point under it; the
// drag goes on with the same point, or ends when that point was deleted.
TEST(ToneCurve, RightPressDuringADragKeepsDraggingTheSamePoint) {
  CToneCurve editor;
  Start(editor, {{0, 0}, {60, 80}, {120, 150}, {255, 255}});
  editor.OnMouseDown(120, 150, btnLeft);
  ASSERT_TRUE(editor.Dragging());
  editor.OnMouseDown(60, 80, btnRight);  // another point
  editor.OnMouseMove(130, 160, btnLeft);
  EXPECT_EQ(Text(editor.Curve(0).Points()), "0,0 130,160 255,255");

  editor.OnMouseDown(130, 160, btnRight);  // the dragged point itself
  EXPECT_FALSE(editor.Dragging());
  editor.OnMouseMove(200, 40, btnLeft);
  EXPECT_EQ(Text(editor.Curve(0).Points()), "0,0 255,255") << "no other point takes over the drag";
}

// The channel chosen in the dialog's selector (by the keyboard while the
// mouse drags) ends the drag: no point of the other curve follows.
TEST(ToneCurve, AnotherChannelEndsTheDrag) {
  CToneCurve editor;
  Start(editor, {{0, 0}, {60, 80}, {255, 255}});
  editor.OnMouseDown(60, 80, btnLeft);
  ASSERT_TRUE(editor.Dragging());
  editor.SetChannel(0);
  EXPECT_TRUE(editor.Dragging()) << "the same channel again";
  editor.SetChannel(2);
  EXPECT_FALSE(editor.Dragging());
  editor.OnMouseMove(200, 40, btnLeft);
  EXPECT_EQ(Text(editor.Curve(2).Points()), "0,0 255,255");
  EXPECT_EQ(Text(editor.Curve(0).Points()), "0,0 60,80 255,255");
}

TEST(ToneCurve, DraggedPointsStayOrderedAndInsideTheGraph) {
  struct Case {
    const char* what;
    int grab;  // index of the point grabbed
    int toX, toY;
    double x, y;  // where it ends up
  } cases[] = {
      {"left of the left neighbour", 2, 40, 55, 51, 55},
      {"right of the right neighbour", 2, 70, 55, 59, 55},
      {"between the neighbours", 2, 57, 10, 57, 10},
      {"first point out of the graph", 0, -20, 300, 0, 255},
      {"last point out of the graph", 4, 300, -5, 255, 0},
      {"first point past its neighbour", 0, 80, 0, 49, 0},
  };
  for (const Case& c : cases) {
    CToneCurve editor;
    Start(editor, {{0, 0}, {50, 50}, {55, 55}, {60, 60}, {255, 255}});
    const CVector2<double> p = editor.Curve(0).Points()[c.grab];
    editor.OnMouseDown(int(p.x), int(p.y), btnLeft);
    ASSERT_TRUE(editor.Dragging()) << c.what;
    EXPECT_EQ(editor.DraggedPoint(), c.grab) << c.what;
    editor.OnMouseMove(c.toX, c.toY, btnLeft);
    const Points& after = editor.Curve(0).Points();
    ASSERT_EQ(after.size(), 5u) << c.what;
    EXPECT_EQ(after[c.grab].x, c.x) << c.what;
    EXPECT_EQ(after[c.grab].y, c.y) << c.what;
    ExpectTableInRange(editor.Curve(0), c.what);
  }
}

TEST(ToneCurve, InnerPointDraggedOutIsDeleted) {
  CToneCurve editor;
  Start(editor, {{0, 0}, {128, 200}, {255, 255}});
  editor.OnMouseDown(128, 200, btnLeft);
  ASSERT_TRUE(editor.Dragging());
  editor.OnMouseMove(300, 200, btnLeft);
  EXPECT_FALSE(editor.Dragging());
  EXPECT_EQ(editor.Curve(0).Points().size(), 2u);
  editor.OnMouseMove(100, 100, btnLeft);  // the drag is over
  EXPECT_EQ(editor.Curve(0).Points().size(), 2u);
}

TEST(ToneCurve, LevelsBeyondTheEndPointsAreHeld) {
  CToneCurve editor;
  editor.Init();
  editor.OnMouseDown(0, 0, btnLeft);
  editor.OnMouseMove(30, 40, btnLeft);
  editor.OnMouseUp(30, 40, btnLeft);
  editor.OnMouseDown(255, 255, btnLeft);
  editor.OnMouseMove(220, 200, btnLeft);
  editor.OnMouseUp(220, 200, btnLeft);
  const CToneCurveData& d = editor.Curve(0);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(d.Curve(i), 40) << i;
  for (int i = 220; i < 256; ++i) EXPECT_EQ(d.Curve(i), 200) << i;
  EXPECT_NEAR(d.Curve(125), 120, 1.5);

  // The filter's byte table is the curve truncated.
  uint8_t table[256];
  MakeCurveTable(table, d.Curve());
  for (int i = 0; i < 256; ++i) EXPECT_EQ(table[i], int(d.Curve(i))) << i;
}

// Neighbours one unit apart leave no whole unit between them: the point
// inserted there shares an x with a neighbour and the path turns steeply.
TEST(ToneCurve, SteepInsertKeepsTheTableInRange) {
  CToneCurve editor;
  Start(editor, {{0, 0}, {100, 10}, {101, 245}, {255, 255}}, 1);
  editor.OnMouseDown(100, 128, btnLeft);  // on the steep segment, far from its points
  ASSERT_TRUE(editor.Dragging());
  EXPECT_EQ(editor.Curve(1).Points().size(), 5u);
  ExpectTableInRange(editor.Curve(1), "insert");
  for (int y : {255, 0, 128, 254}) {
    editor.OnMouseMove(100, y, btnLeft);
    ExpectTableInRange(editor.Curve(1), "drag");
    const Points& p = editor.Curve(1).Points();
    for (size_t k = 1; k < p.size(); ++k) EXPECT_LE(p[k - 1].x, p[k].x) << "order after y " << y;
  }
  uint8_t table[256];
  MakeCurveTable(table, editor.Curve(1).Curve());
  EXPECT_EQ(table[0], 0);
  EXPECT_EQ(table[255], 255);
}

TEST(ToneCurve, DrawShowsTheCurrentCurveStrongAndItsPoints) {
  CToneCurve editor;
  Start(editor, {{0, 0}, {128, 200}, {255, 255}}, 3);
  CImage32 image(256, 256);
  editor.Draw(&image);
  EXPECT_EQ(image.PixelGet(10, 40).Value(), 0xffffffffu);  // background
  EXPECT_EQ(image.PixelGet(128, 10).Value(), 0xffdfdfdfu);  // faint centre cross: 255 − 32
  const int y = int(255 - editor.Curve(3).Curve(64));
  EXPECT_EQ(image.PixelGet(64, y).Value(), 0xff0000ffu);  // the current (blue) curve
  for (int ch : {0, 1, 2}) {  // the faint identity curves: light, not white
    const TBpp32 faint = image.PixelGet(64, 255 - 64);
    const int v = ch == 0 ? faint.r : ch == 1 ? faint.g : faint.b;
    EXPECT_GT(v, 150);
    EXPECT_LT(v, 240);
  }
  EXPECT_EQ(image.PixelGet(126, 56).Value(), 0xff000000u);  // inner point: black square
  EXPECT_EQ(image.PixelGet(0, 255).Value(), 0xffffffffu);   // end point: white centre
  EXPECT_EQ(image.PixelGet(2, 253).Value(), 0xff000000u);
}

}  // namespace
}  // namespace neet
