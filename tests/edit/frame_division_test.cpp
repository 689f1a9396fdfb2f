/*
 * Checks how a frame is divided by a point, a grid or a drag, for vector frame objects and for
 * frame materials, with exact coordinates worked out by hand. The first part tests the spacing
 * calculation alone; the later parts send events through a fake hub and compare the pieces, their
 * order in the list and the undo history. Order matters: point and grid divisions insert new
 * pieces before the divided frame, while a drag keeps one piece in place and appends the other. A
 * division that cannot be done in full must change nothing and record no step.
 */
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/frame_division.h"
#include "engine/edit/frame_division_spacing.h"
#include "tests/edit/edit_hub_fake.h"

namespace neet {
namespace {

using Box = std::array<int, 4>;  // x, y, w, h
using Corners = std::array<double, 4>;

// Objects hold a whole-number position and size, while materials hold two corners as doubles. The
// two array types keep the forms apart, and exact comparison of the corners works because the
// expected values are whole numbers.
Box BoxOf(const CMangaVector* o) { return {o->rect.x, o->rect.y, o->rect.w, o->rect.h}; }
Corners CornersOf(const CMangaLayerOverlayData* m) { return {m->x0, m->y0, m->x1, m->y1}; }

// --- Which spacing each division reads ---

TEST(FrameSpacing, EachDivisionReadsItsOwnSourceAndUnits) {
  struct Case {
    const char* name;
    TFrameDivision division;
    TFrameSpacingSettings s;
    TFrameSpacing expected;
  };
  // Only the environment's values are filled in, and useEnv keeps its default. At 600 dpi a
  // millimetre is 600 / 25.4 = 23.6 pixels, and the result is cut off, not rounded: 1 mm gives 23,
  // 2 mm gives 47 and 6 mm gives 141.
  auto env = [](int h, int v, int unit, int dpi = 600) {
    TFrameSpacingSettings s;
    s.envH = h, s.envV = v, s.envUnit = unit, s.dpi = dpi;
    return s;
  };
  // The settings come in by value, so the environment's numbers stay in the copy beside the
  // tool's. A case can then show which of the two a division really read.
  auto tool = [](TFrameSpacingSettings s, int h, int unitH, int v, int unitV) {
    s.useEnv = false;
    s.toolH = h, s.toolUnitH = unitH, s.toolV = v, s.toolUnitV = unitV;
    return s;
  };
  auto grid = [](int h, int v, int unit) {
    TFrameSpacingSettings s;
    s.gridH = h, s.gridV = v, s.gridUnit = unit;
    return s;
  };
  // Both sources hold different values and the environment is switched on, so the material cases
  // pass only if they ignore that switch.
  TFrameSpacingSettings toolWithEnvOn = tool(env(50, 50, 1), 2, 1, 3, 0);
  toolWithEnvOn.useEnv = true;
  // The unit codes run opposite ways: for the environment and the grid 0 is millimetres and 1
  // pixels, for the tool 1 is millimetres and 0 pixels. So tool values 2 and 3 with units 1 and 0
  // give 47 and 3. A point division takes the tool's numbers but the environment's unit, and its
  // correction comes from the environment's odd pixel values: 3 and 5 give 1 and 1 even when the
  // tool supplies the spacing.
  const Case cases[] = {
      {"2 mm at 600 dpi", TFrameDivision::point, env(2, 6, 0), {47, 141, 0, 0}},
      {"odd pixels widen", TFrameDivision::point, env(4, 5, 1), {4, 5, 0, 1}},
      {"odd millimetres do not", TFrameDivision::point, env(5, 5, 0), {118, 118, 0, 0}},
      {"point: tool units ignored, env correction kept", TFrameDivision::point, tool(env(3, 5, 1), 2, 1, 3, 1),
       {2, 3, 1, 1}},
      {"grid margins in millimetres", TFrameDivision::gridObject, grid(2, 1, 0), {47, 23, 0, 0}},
      {"grid margins in pixels", TFrameDivision::gridObject, grid(2, 1, 1), {2, 1, 0, 0}},
      {"material grid: tool units, env ignored", TFrameDivision::gridMaterial, toolWithEnvOn, {47, 3, 0, 0}},
      {"drag: environment", TFrameDivision::dragObject, env(2, 7, 1), {2, 7, 0, 0}},
      {"drag: tool by own units", TFrameDivision::dragObject, tool(env(2, 7, 1), 2, 1, 3, 0), {47, 3, 0, 0}},
      {"material drag: tool, env ignored", TFrameDivision::dragMaterial, toolWithEnvOn, {47, 3, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TFrameSpacing g = ResolveFrameSpacing(c.division, c.s);
    EXPECT_EQ(g.h, c.expected.h);
    EXPECT_EQ(g.v, c.expected.v);
    EXPECT_EQ(g.correctionH, c.expected.correctionH);
    EXPECT_EQ(g.correctionV, c.expected.correctionV);
  }
}

// --- Frame objects ---

class FrameObjects : public ::testing::Test {
 protected:
  // A spacing of 5 pixels is odd on purpose: it splits into 3 before the cut and 2 after it, so a
  // swapped or lost odd pixel shows in the expected boxes.
  void SetUp() override {
    ASSERT_TRUE(hub.doc.Initialize(400, 300, layerTypeVector));
    hub.system.frameMarginUnit = 1;  // pixels
    hub.system.frameMarginX = 5;
    hub.system.frameMarginY = 5;
  }
  CMangaLayer* Layer() { return hub.doc.ActiveLayer(); }
  CMangaVector* Object(int i) { return Layer()->Vectors().at(i); }
  int Count() { return Layer()->Vectors().count(); }
  CMangaVector* AddFrame(int x, int y, int w, int h) {
    // Adding at Count() appends, so a frame's index follows the order of the calls, and the tests
    // rely on that when they name objects by number.
    CMangaVector* o = hub.doc.AddVector(Layer(), Count());
    o->SetFrameRect(x, y, w, h, 1);
    return o;
  }
  CMangaVector* AddPolygon(const std::vector<CVector2<double>>& points) {
    CMangaVector* o = hub.doc.AddVector(Layer(), Count());
    o->SetFrame(points, 1);
    return o;
  }
  // Every point of the polygon inside the box (edges included).
  static void ExpectWithin(const CMangaVector* o, double x0, double y0, double x1, double y1) {
    ASSERT_EQ(o->prop.type, vectorTypeFrame);
    for (const auto& p : o->points) {
      EXPECT_GE(p.x, x0);
      EXPECT_LE(p.x, x1);
      EXPECT_GE(p.y, y0);
      EXPECT_LE(p.y, y1);
    }
  }
  FakeEditHub hub;
};

TEST_F(FrameObjects, PointFindsTheFirstFrameRectangleLeftAndTopEdgesIn) {
  AddPolygon({{0, 0}, {400, 0}, {400, 300}, {0, 300}});  // polygons never count
  AddFrame(10, 10, 200, 100);
  AddFrame(150, 50, 100, 100);
  // The first frame covers x 10 to 209 and y 10 to 109, so 209 is inside and 210 falls through to
  // the second frame. (160, 60) lies in both and goes to the lower index; (5, 5) lies only in the
  // polygon and finds nothing.
  const struct {
    int x, y, index;
  } cases[] = {{10, 10, 1}, {209, 109, 1}, {160, 60, 1}, {210, 60, 2}, {50, 110, -1}, {5, 5, -1}};
  for (const auto& c : cases) {
    // The start value 99 shows that the call writes -1 itself when it finds no frame.
    int index = 99;
    EXPECT_EQ(CanEventDivFrameRect(&hub, c.x, c.y, &index), c.index >= 0) << c.x << "," << c.y;
    EXPECT_EQ(index, c.index) << c.x << "," << c.y;
  }
}

// A frame hidden in the object list is not drawn: the point, grid and drag
// divisions leave it whole and find the visible frame under the pointer.
TEST_F(FrameObjects, HiddenFramesAreLeftWhole) {
  // The hidden frame has the same box as the visible one and a lower index, so a search that
  // ignored visibility would pick it first.
  AddFrame(10, 10, 200, 100)->prop.visible = false;
  AddFrame(10, 10, 200, 100);
  const std::vector<CVector2<double>> outline = {{300, 10}, {380, 10}, {380, 110}, {300, 110}};
  CMangaVector* polygon = AddPolygon(outline);
  polygon->prop.visible = false;
  int index = -1;
  EXPECT_TRUE(CanEventDivFrameRect(&hub, 100, 60, &index));
  EXPECT_EQ(index, 1);
  EventDivFrameRect(&hub, 100, 60, true);
  ASSERT_EQ(Count(), 4);
  EXPECT_EQ(BoxOf(Object(0)), (Box{10, 10, 200, 100}));
  EXPECT_FALSE(Object(0)->prop.visible);
  EXPECT_TRUE(Object(1)->prop.visible && Object(2)->prop.visible);
  // The row division at y = 60 left an upper piece from 10 to 57, and (50, 30) lies in it, so the
  // grid works on that piece while the hidden frame under the same point stays whole.
  EventDivFrameRectN(&hub, 50, 30, 1, 2, 0, 0, 1);
  EXPECT_EQ(BoxOf(Object(0)), (Box{10, 10, 200, 100}));
  // A cut across all of them: only visible frames give pieces.
  const int before = Count();
  EventDivFrame(&hub, 0, 80, 400, 80, false);
  EXPECT_GT(Count(), before);
  EXPECT_EQ(BoxOf(Object(0)), (Box{10, 10, 200, 100}));
  EXPECT_EQ(polygon->points, outline);
  // A drag appends its new pieces, so the indexes from the old count onward are exactly what this
  // cut added; the hidden polygon it also crossed must not be among them.
  for (int i = before; i < Count(); ++i) EXPECT_TRUE(Object(i)->prop.visible) << i;
  // Only hidden frames under the pointer: nothing to divide, nothing recorded.
  for (int i = 0; i < Count(); ++i) Object(i)->prop.visible = false;
  const int steps = hub.undo.Count();
  EXPECT_FALSE(CanEventDivFrameRect(&hub, 100, 60, &index));
  EventDivFrameRect(&hub, 100, 60, false);
  EventDivFrame(&hub, 0, 50, 400, 50, false);
  EXPECT_EQ(hub.undo.Count(), steps);
}

TEST_F(FrameObjects, PointDivisionLeavesTheGutterOfTheEnvironment) {
  struct Case {
    const char* name;
    int unit, spacing, dpi;
    bool rows;
    int at;
    Box kept, added;  // added all zero: refused
  };
  // Pixel spacing 5 at y = 60 ends the first piece at 57 and starts the second at 62. In
  // millimetres there is no odd correction: 2 mm at 343 dpi is 27 pixels, halved to 13 on both
  // sides, giving 47 and 73. The 6 mm gutter is 141 pixels, 70 a side. Near the top the lower
  // piece alone would fit, from 82 to 110, but the division is refused because the upper one does
  // not.
  const Case cases[] = {
      {"5 px rows: py - 3 / py + 2", 1, 5, 600, true, 60, {10, 10, 200, 47}, {10, 62, 200, 48}},
      {"27 px in millimetres: gutter 26", 0, 2, 343, true, 60, {10, 10, 200, 37}, {10, 73, 200, 37}},
      {"5 px columns", 1, 5, 600, false, 100, {10, 10, 87, 100}, {102, 10, 108, 100}},
      {"6 mm too wide, middle", 0, 6, 600, true, 60, {10, 10, 200, 100}, {}},
      {"6 mm too wide, near the top", 0, 6, 600, true, 12, {10, 10, 200, 100}, {}},
      {"6 mm too wide, near the bottom", 0, 6, 600, true, 108, {10, 10, 200, 100}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeEditHub h;
    ASSERT_TRUE(h.doc.Initialize(400, 300, layerTypeVector));
    h.doc.SetDpi(c.dpi);
    h.system.frameMarginUnit = c.unit;
    h.system.frameMarginX = h.system.frameMarginY = c.spacing;
    h.doc.AddVector(h.doc.ActiveLayer(), 0)->SetFrameRect(10, 10, 200, 100, 1);
    // The cut position goes in as y for rows and as x for columns; the other coordinate only has
    // to lie inside the frame.
    EventDivFrameRect(&h, c.rows ? 100 : c.at, c.rows ? c.at : 50, c.rows);
    auto& objects = h.doc.ActiveLayer()->Vectors();
    if (c.added == Box{}) {
      EXPECT_EQ(objects.count(), 1);
      EXPECT_EQ(BoxOf(objects[0]), c.kept);
      EXPECT_EQ(h.undo.Count(), 0);
      continue;
    }
    ASSERT_EQ(objects.count(), 2);
    EXPECT_EQ(BoxOf(objects[1]), c.kept);  // the divided frame moved one up
    EXPECT_EQ(BoxOf(objects[0]), c.added);
    EXPECT_EQ(objects[0]->prop.type, vectorTypeFrameRect);
    EXPECT_EQ(h.undo.NextUndo()->name, "Div Frame");
  }
}

TEST_F(FrameObjects, GridCellsLeaveTheRemainderRightAndComeBeforeTheFrame) {
  AddFrame(10, 10, 100, 50)->prop.color = TBpp32{1, 2, 3, 255};
  // One row of three cells: (100 - 2 * 10) / 3 = 26, starting at 10, 46 and 82. The last cell ends
  // at 108, which leaves two pixels over on the right. The vertical spacing of 99 exceeds the
  // frame's height but does no harm, as a single row has no gap.
  EventDivFrameRectN(&hub, 20, 20, 1, 3, 10, 99, 1);
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(BoxOf(Object(2)), (Box{10, 10, 26, 50}));
  EXPECT_EQ(BoxOf(Object(1)), (Box{46, 10, 26, 50}));
  EXPECT_EQ(BoxOf(Object(0)), (Box{82, 10, 26, 50}));
  EXPECT_EQ(Object(0)->prop.color.b, 1);
  EXPECT_EQ(hub.undo.Count(), 1);
  EXPECT_EQ(hub.undo.NextUndo()->name, "Div Frame (Vector)");
  // The click now hits the first cell, 26 wide, and 26 / 27 is 0 pixels, so the grid is refused.
  EventDivFrameRectN(&hub, 20, 20, 1, 27, 0, 0, 1);  // cells under a pixel
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(hub.undo.Count(), 1);
}

TEST_F(FrameObjects, DragDividesEveryCrossedFrameInOneStep) {
  AddFrame(10, 10, 200, 100);
  AddFrame(10, 150, 200, 100);
  AddFrame(300, 10, 50, 50);  // the drag ends inside it
  // This drag crosses the first two frames from side to side and passes left of the third. Both
  // divisions belong to one step, and the two drags after it add none.
  EventDivFrame(&hub, 100, 0, 100, 320, false);
  EventDivFrame(&hub, 320, 30, 320, 30, false);  // zero length
  EventDivFrame(&hub, 290, 30, 320, 30, false);
  ASSERT_EQ(Count(), 5);
  EXPECT_EQ(hub.undo.Count(), 1);
  EXPECT_EQ(hub.undo.NextUndo()->name, "Div Frame");
  // Gutter 5 on a vertical cut at 100: 3 to the left, 2 to the right.
  EXPECT_EQ(BoxOf(Object(0)), (Box{10, 10, 87, 100}));
  // The left piece stays at the original's index and the right one is appended, so frame 0 pairs
  // with object 3 and frame 1 with object 4.
  EXPECT_EQ(BoxOf(Object(3)), (Box{102, 10, 108, 100}));
  EXPECT_EQ(BoxOf(Object(1)), (Box{10, 150, 87, 100}));
  EXPECT_EQ(BoxOf(Object(4)), (Box{102, 150, 108, 100}));
  EXPECT_EQ(BoxOf(Object(2)), (Box{300, 10, 50, 50}));
}

TEST_F(FrameObjects, StraightDragGutterAndItsNoGapOverlap) {
  const struct {
    bool noGap;
    // Without a gap each inner edge moves back by the larger half, 3: 57 + 3 = 60 and 62 - 3 = 59.
    // The halves of an odd spacing differ, so the pieces overlap by one pixel instead of meeting.
    Box upper, lower;
  } cases[] = {{false, {10, 10, 200, 47}, {10, 62, 200, 48}}, {true, {10, 10, 200, 50}, {10, 59, 200, 51}}};
  for (const auto& c : cases) {
    FakeEditHub h;
    ASSERT_TRUE(h.doc.Initialize(400, 300, layerTypeVector));
    h.system.frameMarginUnit = 1;
    h.system.frameMarginY = 5;
    h.doc.AddVector(h.doc.ActiveLayer(), 0)->SetFrameRect(10, 10, 200, 100, 1);
    EventDivFrame(&h, 0, 60, 300, 60, c.noGap);
    auto& objects = h.doc.ActiveLayer()->Vectors();
    ASSERT_EQ(objects.count(), 2);
    EXPECT_EQ(BoxOf(objects[0]), c.upper);
    EXPECT_EQ(BoxOf(objects[1]), c.lower);
  }
}

TEST_F(FrameObjects, DragRefusesPiecesUnderAPixel) {
  AddFrame(10, 10, 200, 100);
  EventDivFrame(&hub, 0, 11, 300, 11, false);    // upper piece 1 - 3 high
  EventDivFrame(&hub, 0, 109, 300, 109, false);  // lower piece 1 - 3 + 1 high
  // This line crosses the top edge at x = 100 and leaves the right side at y = 11.1, so the piece
  // above it is only about a pixel high before the gutter is taken off.
  EventDivFrame(&hub, 0, 9, 300, 12, false);     // a slanted sliver of the top
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(BoxOf(Object(0)), (Box{10, 10, 200, 100}));
  EXPECT_EQ(hub.undo.Count(), 0);
}

TEST_F(FrameObjects, SlantedDragMakesTwoPolygonsInsideTheFrame) {
  AddFrame(10, 10, 200, 100);
  EventDivFrame(&hub, 0, 0, 220, 120, false);
  ASSERT_EQ(Count(), 2);
  ExpectWithin(Object(0), 10, 10, 210, 110);
  ExpectWithin(Object(1), 10, 10, 210, 110);
  // The cut enters the top edge near x = 18 and leaves the bottom edge near x = 202. It passes
  // through two opposite sides, so both pieces have four corners.
  EXPECT_EQ(Object(0)->points.size(), 4u);
  EXPECT_EQ(Object(1)->points.size(), 4u);
}

TEST_F(FrameObjects, CrossingsMoveAlongNearlyVerticalEdgesWithoutLeavingThem) {
  // A steep cut through the nearly vertical right edge: moving the crossing
  // by the edge's slope would throw it thousands of pixels away.
  AddPolygon({{10, 10}, {200, 10}, {200.01, 110}, {10, 110}});
  EventDivFrame(&hub, 150, 0, 250, 120, false);
  ASSERT_EQ(Count(), 2);
  ExpectWithin(Object(0), 10, 10, 200.01, 110);
  ExpectWithin(Object(1), 10, 10, 200.01, 110);
  // The cut meets the top edge near x = 158 and the right edge near y = 60, so this piece is the
  // corner at (200, 10) with one crossing on either side.
  EXPECT_EQ(Object(1)->points.size(), 3u);  // the corner
}

TEST_F(FrameObjects, AFullTableRefusesWhatItCannotHold) {
  AddFrame(10, 10, 200, 100);
  AddFrame(10, 150, 200, 100);
  while (Count() < 1023) hub.doc.AddVector(Layer(), Count())->SetRect(0, 0, 5, 5);
  // The table holds 1024 objects. The drag would need two more places and the grid two more cells,
  // so both are refused as a whole; dividing just the first frame would leave a half-done edit.
  EventDivFrame(&hub, 100, 0, 100, 290, false);      // two pieces, one place
  EventDivFrameRectN(&hub, 20, 20, 1, 3, 0, 0, 1);   // two cells, one place
  EXPECT_EQ(hub.undo.Count(), 0);
  EXPECT_EQ(BoxOf(Object(0)), (Box{10, 10, 200, 100}));
  EXPECT_EQ(BoxOf(Object(1)), (Box{10, 150, 200, 100}));
  // A point division adds a single object and so takes the last place. The next one finds the
  // table full and leaves the step count at 1.
  EventDivFrameRect(&hub, 100, 60, true);  // one place left
  EXPECT_EQ(Count(), 1024);
  EXPECT_EQ(hub.undo.Count(), 1);
  EventDivFrameRect(&hub, 100, 30, true);
  EXPECT_EQ(hub.undo.Count(), 1);
}

// --- Frame materials ---

class FrameMaterials : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hub.doc.Initialize(400, 300, layerType32));
    // The environment is switched on with a spacing of 99, far from the tool's 5 and 10, so
    // reading the wrong source would throw the expected corners off visibly.
    hub.control.divEnv = true;  // materials read the tool options all the same
    hub.control.divWidth = 5;
    hub.control.divHeight = 10;
    hub.system.frameMarginUnit = 1;
    hub.system.frameMarginX = hub.system.frameMarginY = 99;
  }
  CMangaLayerOverlay& Materials() { return hub.doc.ActiveLayer()->Materials(); }
  CMangaLayerOverlayData* At(int i) { return Materials().Materials().at(i); }
  int Count() { return Materials().Materials().count(); }
  CMangaLayerOverlayData* AddRect(double x0, double y0, double x1, double y1) {
    CMangaLayerOverlayProp prop;
    prop.x0 = x0, prop.y0 = y0, prop.x1 = x1, prop.y1 = y1;
    prop.fw = 3;
    prop.color = TBpp32{10, 20, 30, 255};
    return Materials().AddFrame(prop, true, false);
  }
  FakeEditHub hub;
};

TEST_F(FrameMaterials, GridUsesTheToolSpacingsAndInsertsAtTheCurrentMaterial) {
  hub.control.divWidth = 10;
  AddRect(10, 10, 110, 60);
  // The point (0, 0) lies outside the frame and the spacings passed are 0, yet the division works
  // with gaps of 10: a material grid takes the current material and the tool's width. The cells
  // are again (100 - 20) / 3 = 26 wide.
  EventDivFrameRectN(&hub, 0, 0, 1, 3, 0, 0, 1);
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(CornersOf(At(2)), (Corners{10, 10, 36, 60}));
  EXPECT_EQ(CornersOf(At(1)), (Corners{46, 10, 72, 60}));
  EXPECT_EQ(CornersOf(At(0)), (Corners{82, 10, 108, 60}));
  EXPECT_EQ(At(0)->fw, 3);
  EXPECT_EQ(At(0)->color.b, 10);
  EXPECT_EQ(hub.undo.NextUndo()->name, "Div Frame (Vector)");
}

TEST_F(FrameMaterials, DragCutsRectanglesAndSparesEdgesTooShortForTheGutter) {
  AddRect(10, 10, 210, 110);
  // Its edge from (200, 240) to (196, 244) cannot hold 3 pixels either side
  // of the crossing at x = 197.
  CMangaLayerOverlayProp prop;
  // The cut crosses the short edge at (197, 243), but that edge spans only x 196 to 200, and the
  // left piece would have to end at 197 - 3 = 194. The polygon therefore stays whole while the
  // rectangle in the same drag is divided.
  prop.points = {{10, 150}, {200, 150}, {200, 240}, {196, 244}, {10, 244}};
  Materials().AddFrame(prop, false, false);
  EventDivFrame(&hub, 197, 0, 197, 300, false);
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(CornersOf(At(0)), (Corners{10, 10, 194, 110}));
  // The right piece starts at 197 + 2 = 199. It is appended after the untouched polygon, which
  // keeps index 1 and its five points.
  EXPECT_EQ(CornersOf(At(2)), (Corners{199, 10, 210, 110}));
  EXPECT_EQ(At(2)->kind, CMangaLayerOverlayData::kindFrameRect);
  EXPECT_EQ(At(2)->fw, 3);
  EXPECT_EQ(At(2)->color.g, 20);
  EXPECT_EQ(At(1)->points.size(), 5u);
  EXPECT_EQ(hub.undo.Count(), 1);
  EXPECT_EQ(hub.undo.NextUndo()->name, "Div Frame (Material)");
}

TEST_F(FrameMaterials, SlantedDragMakesRoundedPolygons) {
  AddRect(10, 10, 210, 110);
  // The cut passes through the top edge near x = 43 and the bottom edge near x = 177, so each
  // piece has four corners. Its crossings are fractional, which is what makes the whole-number
  // check below meaningful.
  EventDivFrame(&hub, 30, 0, 190, 120, false);
  ASSERT_EQ(Count(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(At(i)->kind, CMangaLayerOverlayData::kindFramePoly);
    ASSERT_EQ(At(i)->points.size(), 4u);
    for (const auto& p : At(i)->points) {
      EXPECT_EQ(p.x, double(int(p.x)));
      EXPECT_GE(p.x, 10);
      EXPECT_LE(p.y, 110);
    }
  }
}

TEST_F(FrameMaterials, AFullListRefusesTheDrag) {
  AddRect(10, 10, 210, 110);
  AddRect(10, 150, 210, 250);
  while (Count() < 1023) AddRect(300, 0, 310, 10);
  // Both large frames are crossed and would need two new places where only one is left. The small
  // fillers lie at x = 300, away from the cut, so they ask for none.
  EventDivFrame(&hub, 100, 0, 100, 290, false);
  EXPECT_EQ(Count(), 1023);
  EXPECT_EQ(CornersOf(At(0)), (Corners{10, 10, 210, 110}));
  EXPECT_EQ(hub.undo.Count(), 0);
}

}  // namespace
}  // namespace neet
