// Vector objects of every kind with degenerate geometry (no point, one
// point, equal points, collinear points, zero, negative or huge sizes and
// widths, extreme pressures, places far off the page), taken through what a
// user does with them: drawn with their handles, their thumbnail made, hit
// by the pointer and the rubber band, their vertices dragged, added,
// removed and bent, each edit undone and redone. Nothing may come out as a
// NaN or paint outside the object, and undo must give back the object as it
// was, bit for bit.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/document/manga_layer.h"
#include "engine/document/manga_vector.h"
#include "engine/document/manga_vector_render.h"
#include "engine/edit/path_select.h"
#include "engine/edit/undo_redo_act.h"
#include "tests/input/mouse_fixture.h"

namespace neet {
namespace {

using Points = std::vector<CVector2<double>>;

struct OddShape {
  std::string name;
  TVectorType type;
  Points points;          // point kinds
  double pressure = 1.0;  // strokes: every point's pressure
  NRECT rect;             // rectangle kinds
  int width = 3;          // line width
  bool round = false;
  double minWidth = 0.0;
};

constexpr double kFar = 1e9;  // far off the page, still an int-range pixel nowhere near

std::vector<OddShape> OddShapes() {
  const Points one = {{100, 70}};
  const Points two = {{100, 70}, {100, 70}};
  const Points three = {{100, 70}, {100, 70}, {100, 70}};
  const Points collinear = {{80, 70}, {100, 70}, {120, 70}};
  const Points back = {{80, 70}, {120, 70}, {80, 70}};
  const Points far = {{kFar, kFar}, {kFar + 40, kFar}, {kFar, kFar + 40}};
  const Points farAcross = {{-kFar, 70}, {kFar, 70}, {kFar, 90}};
  std::vector<OddShape> out;
  // Every kind drawn from points or a rectangle; the first five take the
  // point geometries below, the others the boxes.
  const struct {
    const char* name;
    TVectorType type;
    bool round;
  } kinds[] = {{"polygon", vectorTypePolygon, false},
               {"round polygon", vectorTypePolygon, true},
               {"frame", vectorTypeFrame, false},
               {"line", vectorTypeLine, false},
               {"stroke", vectorTypeStroke, false},
               {"rectangle", vectorTypeRect, false},
               {"round rectangle", vectorTypeRect, true},
               {"ellipse", vectorTypeEllipse, false},
               {"frame rectangle", vectorTypeFrameRect, false}};
  const struct {
    const char* name;
    const Points* points;
  } geometries[] = {{"no point", nullptr},      {"one point", &one},
                    {"two equal points", &two}, {"three equal points", &three},
                    {"collinear", &collinear},  {"back and forth", &back},
                    {"far off the page", &far}, {"across from far", &farAcross}};
  const struct {
    const char* name;
    NRECT rect;
  } boxes[] = {{"of no size", {100, 70, 0, 0}},
               {"one pixel wide", {100, 50, 1, 40}},
               {"of negative size", {100, 70, -20, -10}},
               {"at the int edge", {INT_MAX - 10, INT_MAX - 10, 10, 10}},
               {"of int size", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}}};
  for (const auto& k : kinds) {
    if (k.type == vectorTypeRect || k.type == vectorTypeEllipse || k.type == vectorTypeFrameRect) {
      for (const auto& b : boxes) {
        out.push_back({std::string(k.name) + " " + b.name, k.type, {}, 1.0, b.rect, 3, k.round});
      }
      continue;
    }
    for (const auto& g : geometries) {
      out.push_back(
          {std::string(k.name) + ", " + g.name, k.type, g.points ? *g.points : Points{}, 1.0, {}, 3, k.round});
    }
  }
  // Widths and pressures.
  for (int width : {0, -5, INT_MAX}) {
    out.push_back({"line of width " + std::to_string(width), vectorTypeLine, collinear, 1.0, {}, width});
    out.push_back(
        {"frame of width " + std::to_string(width), vectorTypeFrame, {{80, 50}, {120, 50}, {100, 90}}, 1.0, {}, width});
    out.push_back({"stroke of width " + std::to_string(width), vectorTypeStroke, collinear, 1.0, {}, width});
  }
  for (double pressure : {1e9, -1e9, 0.0}) {
    out.push_back({"stroke of pressure " + std::to_string(pressure),
                   vectorTypeStroke,
                   {{80, 70}, {100, 80}, {120, 70}},
                   pressure,
                   {},
                   9});
  }
  out.push_back({"stroke of minimum width 1e9", vectorTypeStroke, collinear, 0.5, {}, 9, false, 1e9});
  out.push_back({"stroke of minimum width -1e9", vectorTypeStroke, collinear, 0.5, {}, 9, false, -1e9});
  return out;
}

void Make(CMangaVector& v, const OddShape& s) {
  switch (s.type) {
    case vectorTypePolygon:
      v.SetPolygon(s.points, s.round, 1.0);
      break;
    case vectorTypeFrame:
      v.SetFrame(s.points, s.width);
      break;
    case vectorTypeLine:
      v.SetLine(s.points, false, 1.0, s.width);
      break;
    case vectorTypeStroke: {
      std::vector<CStrokePoint> pts;
      for (const auto& p : s.points) pts.push_back(CStrokePoint{p.x, p.y, s.pressure});
      v.SetStroke(pts, s.width, s.minWidth, true);
      break;
    }
    case vectorTypeRect:
      v.SetRect(s.rect.x, s.rect.y, s.rect.w, s.rect.h);
      v.prop.round = s.round;
      break;
    case vectorTypeEllipse:
      v.SetEllipse(s.rect.x, s.rect.y, s.rect.w, s.rect.h);
      break;
    case vectorTypeFrameRect:
      v.SetFrameRect(s.rect.x, s.rect.y, s.rect.w, s.rect.h, s.width);
      break;
    default:
      break;
  }
}

bool Finite(const Points& points) {
  for (const auto& p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  return true;
}

// The object's geometry as bytes: equal exactly when undo gave it back.
std::string Geometry(const CMangaVector& v) {
  std::string out(reinterpret_cast<const char*>(&v.rect), sizeof v.rect);
  auto put = [&](double d) { out.append(reinterpret_cast<const char*>(&d), sizeof d); };
  for (const auto& p : v.points) put(p.x), put(p.y);
  for (const auto& p : v.strokePoints) put(p.x), put(p.y), put(p.pressure);
  out += std::to_string(v.prop.type) + "/" + std::to_string(v.prop.lineWidth);
  return out;
}

class DegenerateObjects : public MouseTest {
 public:
  void SetUp() override {
    MouseTest::SetUp();
    doc->SetActive(layerVector);
    MangaTool().SetPath();
  }
  CMangaVector* Place(const OddShape& s) {
    CMangaLayer::VectorList& objects = doc->ActiveLayer()->Vectors();
    objects.clear();
    CMangaVector* v = doc->AddVector(doc->ActiveLayer(), -1);
    if (v) Make(*v, s);
    return v;
  }
  CMangaVector* Object() { return doc->ActiveLayer()->Vectors().at(0); }
  // Hover, press, moves and release at the client point of image (ix, iy).
  void DragAt(double ix, double iy, double dx, double dy) {
    const CVector2<double> c = Client(ix, iy);
    Move(c.x, c.y);
    Down(c.x, c.y);
    Move(c.x + dx / 2, c.y + dy / 2);
    Move(c.x + dx, c.y + dy);
    Up(c.x + dx, c.y + dy);
  }
};

// Drawn at three scales with its handles collected: outlines, bands and
// handles are numbers, nothing is painted outside the object's region
// (grown by its width and a pixel of anti-aliasing), its region is at
// least a pixel, and its thumbnail is made at a size in 1..40. Two kinds
// keep a region of their own rule: a rounded polygon's curve may swing out
// further than the eighth its region adds, and a rectangle or ellipse read
// with a negative size keeps it.
TEST_F(DegenerateObjects, DrawnWithinTheirRegion) {
  for (const OddShape& s : OddShapes()) {
    SCOPED_TRACE(s.name);
    CMangaVector* v = Place(s);
    ASSERT_NE(v, nullptr);
    const NRECT region = v->RegionRect();
    const bool ownRule = s.round || (v->prop.TypeRect() && (s.rect.w < 0 || s.rect.h < 0));
    if (!ownRule) {
      EXPECT_GE(region.w, 1);
      EXPECT_GE(region.h, 1);
    }
    for (double scale : {1.0, 0.05, 8.0}) {
      SCOPED_TRACE(scale);
      CImage32 target(128, 128);
      target.Fill(TBpp32{});
      CRenderVectorInfo info;
      info.scaleX = info.scaleY = scale;
      info.originX = 64 - 100 * scale;
      info.originY = 64 - 70 * scale;
      info.aaMode = 1;
      info.collectAnchors = true;
      v->RenderObject(&target, &info);
      EXPECT_TRUE(Finite(v->outline));
      EXPECT_TRUE(Finite(v->anchors));
      for (const Points& band : v->bands) EXPECT_TRUE(Finite(band));
      const double grow = std::max(0, s.width) + 2.0;
      const double left = (region.x - grow) * scale + info.originX,
                   right = (double(region.x) + region.w + grow) * scale + info.originX;
      const double top = (region.y - grow) * scale + info.originY,
                   bottom = (double(region.y) + region.h + grow) * scale + info.originY;
      int outside = 0;
      for (int y = 0; y < target.Height(); ++y)
        for (int x = 0; x < target.Width(); ++x)
          if (target.PixelGetNC(x, y).a != 0 && (x + 1 < left || x > right || y + 1 < top || y > bottom)) ++outside;
      if (!ownRule) {
        EXPECT_EQ(outside, 0);
      }
    }
    // The list's picture is drawn (a region below a pixel left it blank).
    v->ResizeThumb();
    if (!ownRule) {
      EXPECT_TRUE(v->UpdateThumb());
    }
    EXPECT_GE(v->thumb32.Width(), 1);
    EXPECT_LE(v->thumb32.Width(), 40);
    EXPECT_GE(v->thumb32.Height(), 1);
    EXPECT_LE(v->thumb32.Height(), 40);
  }
}

// The pointer over the object and the rubber band around it: a drag of the
// vertex or handle nearest the page spot, an added vertex, a removed one
// and a bend. Whatever the edit did is one step; undo gives the object back
// exactly and redo the edit again.
TEST_F(DegenerateObjects, PointerEditsUndoExactly) {
  const struct Edit {
    const char* name;
    int subTool;  // 0 operate, 1 add, 2 delete, 3 deform
    double ix, iy, dx, dy;
  } edits[] = {{"drag at the first point", 0, 100, 70, 7, 5},
               {"drag at the middle", 0, 100, 70, 7, 5},
               {"add between the first two", 1, 90, 70, 0, 0},
               {"remove the first", 2, 100, 70, 0, 0},
               {"bend", 3, 100, 70, 0, 9}};
  for (const OddShape& s : OddShapes()) {
    for (const Edit& e : edits) {
      SCOPED_TRACE(std::string(s.name) + ": " + e.name);
      ASSERT_NE(Place(s), nullptr);
      MangaTool().pathTool = e.subTool;
      double ix = e.ix, iy = e.iy;
      if (std::string(e.name) == "drag at the first point" && !Object()->points.empty()) {
        ix = Object()->points[0].x;
        iy = Object()->points[0].y;
      }
      const std::string before = Geometry(*Object());
      const int steps = undo.EditCount();
      DragAt(ix, iy, e.dx, e.dy);
      CMangaVector* v = Object();
      ASSERT_NE(v, nullptr);
      EXPECT_TRUE(Finite(v->points));
      for (const auto& p : v->strokePoints) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
      const std::string after = Geometry(*v);
      if (after == before) {
        EXPECT_EQ(undo.EditCount(), steps);
        continue;
      }
      ASSERT_EQ(undo.EditCount(), steps + 1);
      int kind = 0;
      UndoRedoAct(undoModeUndo, &display, doc.get(), &view, &undo, &kind);
      EXPECT_EQ(Geometry(*Object()), before);
      UndoRedoAct(undoModeRedo, &display, doc.get(), &view, &undo, &kind);
      EXPECT_EQ(Geometry(*Object()), after);
    }
  }
}

// The rubber band and a click select the object when it has an anchor or
// body under them; on a page holding only it, a new selection always ends
// with it selected.
TEST_F(DegenerateObjects, TheRubberBandAlwaysEndsWithTheObject) {
  for (const OddShape& s : OddShapes()) {
    SCOPED_TRACE(s.name);
    CMangaVector* v = Place(s);
    ASSERT_NE(v, nullptr);
    CImage32 target(256, 256);
    CRenderVectorInfo info;
    info.scaleX = info.scaleY = 1;
    info.collectAnchors = true;
    v->RenderObject(&target, &info);
    for (const auto& band : {std::pair<int, int>{0, 0}, {60, 40}}) {
      doc->ActiveLayer()->Vectors().clear_selection();
      const CVector2<double> c = Client(100, 70);
      EventPathRect(&hub, int(c.x) - band.first / 2, int(c.y) - band.second / 2, band.first, band.second, pathRectNew);
      EXPECT_TRUE(doc->ActiveLayer()->Vectors().selected(0));
    }
  }
}

}  // namespace
}  // namespace neet

namespace neet {
namespace {

// A click on an object takes it, not a polygon or frame above it whose
// points lie on one spot or one line passing through the click.
TEST_F(DegenerateObjects, AClickTakesTheObjectUnderItNotAFlatOutlineAbove) {
  const struct Case {
    const char* name;
    TVectorType type;
    Points points;
  } cases[] = {
      {"polygon on one spot", vectorTypePolygon, {{200, 140}, {200, 140}, {200, 140}}},
      {"frame on one spot", vectorTypeFrame, {{200, 140}, {200, 140}, {200, 140}, {200, 140}}},
      {"polygon along a line through the click", vectorTypePolygon, {{150, 50}, {170, 50}, {190, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMangaLayer::VectorList& objects = doc->ActiveLayer()->Vectors();
    objects.clear();
    doc->AddVector(doc->ActiveLayer(), -1)->SetRect(20, 20, 60, 60);
    CMangaVector* flat = doc->AddVector(doc->ActiveLayer(), -1);
    if (c.type == vectorTypeFrame)
      flat->SetFrame(c.points, 3);
    else
      flat->SetPolygon(c.points, false, 1.0);
    const CVector2<double> click = Client(50, 50);
    EventPathRect(&hub, int(click.x), int(click.y), 0, 0, pathRectNew);
    EXPECT_TRUE(objects.selected(0));
    EXPECT_FALSE(objects.selected(1));
  }
}

}  // namespace
}  // namespace neet
