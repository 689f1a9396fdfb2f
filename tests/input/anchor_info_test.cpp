#include "engine/input/anchor_info.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/document/manga_layer_overlay.h"
#include "engine/view/manga_view_floating.h"
#include "tests/input/hub_fixture.h"

namespace neet {
namespace {

using Points = std::vector<CVector2<double>>;

class AnchorTest : public HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    doc->SetActive(layerVector);
  }
  // A polygon (or frame) object, current and the only one selected.
  CMangaVector* Add(const Points& points, TVectorType type = vectorTypePolygon) {
    CMangaVector* v = doc->AddVector(doc->ActiveLayer(), -1);
    EXPECT_NE(v, nullptr);
    if (type == vectorTypeFrame) v->SetFrame(points, 4);
    else v->SetPolygon(points, false, 1.0);
    return v;
  }
  CMangaLayer::VectorList& Objects() { return doc->ActiveLayer()->Vectors(); }
  // OnAnchor at an image point (its client point, truncated).
  bool At(double ix, double iy) {
    double cx = 0, cy = 0;
    view.ImageToClient(ix, iy, cx, cy);
    return OnAnchor(&hub, int(cx), int(cy), &hub.anchorInfo);
  }
  int Transform(double ix, double iy) {
    double cx = 0, cy = 0;
    view.ImageToClient(ix, iy, cx, cy);
    return OnTransform(&hub, int(std::floor(cx)), int(std::floor(cy)), &hub.transformInfo);
  }
  // A rectangle transform of the floating rectangle.
  CMangaViewFloating& RectTransform(NRECT r) {
    CMangaViewFloating& f = *view.floating;
    f.transformMode = true;
    f.freeTransform = false;
    f.rect = r;
    return f;
  }
};

TEST_F(AnchorTest, NearestVertexOfTheSelectedObjects) {
  // Two selected squares; the lower one's vertex 0 at (100, 100), the
  // upper one's vertex 2 at (104, 100).
  Add({{100, 100}, {100, 60}, {60, 60}, {60, 100}});
  Add({{150, 60}, {150, 100}, {104, 100}, {104, 60}});
  Objects().set_selected(0, true);
  struct Case {
    const char* what;
    double x;
    int handle;
  } cases[] = {{"nearer to the lower", 101, 0}, {"nearer to the upper", 103.5, 2}, {"equal: the upper", 102, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(At(c.x, 100));
    EXPECT_EQ(hub.anchorInfo.handle, c.handle);
    EXPECT_EQ(hub.anchorInfo.object, 1);  // the active object
    EXPECT_FALSE(hub.anchorInfo.onVertex);  // two selected move together
    EXPECT_TRUE(hub.anchorInfo.onObject);
  }
  Objects().set_selected(0, false);
  EXPECT_TRUE(At(103.5, 100));
  EXPECT_TRUE(hub.anchorInfo.onVertex);
  EXPECT_FALSE(hub.anchorInfo.onObject);
  EXPECT_FALSE(hub.anchorInfo.onEdge);
  EXPECT_FALSE(At(97, 100));  // a vertex of an unselected object
}

TEST_F(AnchorTest, InsideAndEdges) {
  // A concave "U": the notch runs down from the top between x 40 and 60.
  const Points u = {{20, 20}, {40, 20}, {40, 60}, {60, 60}, {60, 20}, {80, 20}, {80, 80}, {20, 80}};
  Add(u);
  EXPECT_TRUE(At(30, 40));  // inside the left arm, where the notch breaks convexity
  EXPECT_TRUE(hub.anchorInfo.onObject);
  EXPECT_FALSE(At(50, 40));  // in the notch: outside
  EXPECT_FALSE(hub.anchorInfo.onObject);

  EXPECT_TRUE(At(50, 70));  // inside, no edge near
  EXPECT_FALSE(hub.anchorInfo.onEdge);
  EXPECT_TRUE(At(50, 79));  // by the bottom edge of the active object
  EXPECT_TRUE(hub.anchorInfo.onEdge);
  EXPECT_EQ(hub.anchorInfo.edge, 6);
  EXPECT_NEAR(hub.anchorInfo.insertPoint.y, 80, 1.0);

  // An unselected object above the selected one hides it.
  Add({{10, 10}, {90, 10}, {90, 90}, {10, 90}});
  Objects().clear_selection();
  Objects().set_selected(0, true);
  EXPECT_FALSE(At(30, 40));
  EXPECT_FALSE(hub.anchorInfo.onObject);
}

TEST_F(AnchorTest, FrameEdgeMidpoints) {
  Add({{20, 20}, {120, 20}, {120, 120}, {20, 120}}, vectorTypeFrame);
  EXPECT_TRUE(At(20, 70));  // the midpoint of the last edge
  EXPECT_EQ(hub.anchorInfo.handle, 7);
  EXPECT_TRUE(hub.anchorInfo.onVertex);
  EXPECT_TRUE(At(120, 120));
  EXPECT_EQ(hub.anchorInfo.handle, 2);
}

TEST_F(AnchorTest, MaterialHandlesLowerIndexWins) {
  doc->SetActive(layer32);
  CMangaLayerOverlayProp frame;
  frame.x0 = frame.y0 = 100;
  frame.x1 = frame.y1 = 104;  // every handle within 7 pixels of the centre
  ASSERT_NE(doc->ActiveLayer()->Materials().AddFrame(frame, true, false), nullptr);
  double cx = 0, cy = 0;
  view.ImageToClient(102, 102, cx, cy);
  EXPECT_EQ(OnAnchorMaterial(&hub, int(cx), int(cy)), 0);
  EXPECT_EQ(OnAnchorMaterial(&hub, int(cx) + 30, int(cy)), -1);
}

TEST_F(AnchorTest, TransformHandles) {
  CMangaViewFloating& f = RectTransform({50, 50, 100, 100});
  double cx = 0, cy = 0;
  view.ImageToClient(50, 50, cx, cy);
  ASSERT_EQ(cx, std::floor(cx));  // whole client pixels at zoom 1
  const int x = int(cx) - 7, y = int(cy);
  EXPECT_EQ(OnTransform(&hub, x, y, &hub.transformInfo), 2);  // exactly 7.0: outside
  EXPECT_EQ(hub.transformInfo.index, -1);
  f.ofsX = -0.01;  // 6.99
  EXPECT_EQ(OnTransform(&hub, x, y, &hub.transformInfo), 0);
  EXPECT_EQ(hub.transformInfo.index, 0);
  EXPECT_TRUE(hub.transformInfo.AnchorIndexSlant());
  f.ofsX = 0;
  EXPECT_EQ(Transform(100, 100), 1);
  EXPECT_EQ(Transform(100, 49), 0);  // the top edge's handle
  EXPECT_TRUE(hub.transformInfo.AnchorIndexY());

  // Overlapping handles: the last index wins.
  RectTransform({100, 100, 2, 2});
  EXPECT_EQ(Transform(101, 101), 0);
  EXPECT_EQ(hub.transformInfo.index, 7);

  // Scaled to nothing across: the width counts as one pixel, no NaN.
  RectTransform({50, 50, 100, 100}).zoomX = 0;
  EXPECT_EQ(Transform(100, 80), 1);
  EXPECT_EQ(Transform(120, 80), 2);
}

// A small floating part seen from afar: its handles lie within one hit
// radius of each other, and the one under the pointer must be the one
// dragged, not whichever comes last.
TEST_F(AnchorTest, OverlappingTransformHandlesGoToTheNearest) {
  view.info->SetZoom(0.25);
  CMangaViewFloating& f = *view.floating;
  struct Case {
    const char* what;
    bool free;
    double ix, iy;  // the handle pointed at, exactly
    int index;
  } cases[] = {
      {"rectangle, top-left corner", false, 100, 100, 0},
      {"rectangle, top edge", false, 116, 100, 1},
      {"rectangle, bottom-right corner", false, 132, 132, 4},
      {"free, first corner", true, 100, 100, 0},
      {"free, third corner", true, 132, 132, 2},
      {"free, first edge", true, 116, 100, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RectTransform({100, 100, 32, 32});  // 8 client pixels across
    f.freeTransform = c.free;
    const CVector2<double> corners[4] = {{100, 100}, {132, 100}, {132, 132}, {100, 132}};
    for (int i = 0; i < 4; ++i) f.corners[i] = corners[i];
    double cx = 0, cy = 0;
    view.ImageToClient(c.ix, c.iy, cx, cy);
    ASSERT_EQ(cx, std::floor(cx));
    ASSERT_EQ(cy, std::floor(cy));
    EXPECT_EQ(OnTransform(&hub, int(cx), int(cy), &hub.transformInfo), 0);
    EXPECT_EQ(hub.transformInfo.index, c.index);
  }
}

TEST_F(AnchorTest, FreeTransformInside) {
  CMangaViewFloating& f = *view.floating;
  f.transformMode = f.freeTransform = true;
  // A bow tie: two triangles meeting at (100, 100).
  const CVector2<double> corners[4] = {{50, 50}, {150, 150}, {150, 50}, {50, 150}};
  for (int i = 0; i < 4; ++i) f.corners[i] = corners[i];
  EXPECT_EQ(Transform(150, 150), 0);
  EXPECT_EQ(hub.transformInfo.index, 1);
  EXPECT_EQ(Transform(50, 100), 0);  // the midpoint of corners 3 and 0
  EXPECT_EQ(hub.transformInfo.index, 7);
  EXPECT_EQ(Transform(60, 100), 1);   // the left triangle
  EXPECT_EQ(Transform(140, 100), 1);  // the right one
  EXPECT_EQ(Transform(100, 70), 2);   // between them
  EXPECT_EQ(Transform(10, 10), 2);
}

}  // namespace
}  // namespace neet
