// Frame division checked against plain geometry. Every drag across a frame
// either divides it into two pieces, each the frame clipped to its own side
// of the gutter, or changes nothing and records nothing; undo and redo bring
// the layer back exactly. Frames: rectangles (straight and slanted cuts),
// turned rectangles, a triangle and a concave outline; gaps from none to
// wider than the frame.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/frame_division.h"
#include "engine/edit/undo_redo_act.h"
#include "tests/edit/document_fingerprint.h"
#include "tests/edit/edit_hub_fake.h"
#include "tests/support/polygon_area.h"

namespace neet {
namespace {

using Pt = CVector2<double>;
using Outline = std::vector<Pt>;

double ShoelaceArea(const Outline& p) { return std::fabs(testing_support::TwiceSignedArea(p)) / 2; }

// Signed distance of p from the line a → b (positive on its left).
double SideOf(const Pt& p, const Pt& a, const Pt& b) {
  const Pt d = b - a;
  return (d.x * (p.y - a.y) - d.y * (p.x - a.x)) / std::hypot(d.x, d.y);
}

// The part of the outline at least `h` from the line on the given side
// (+1 left, -1 right), by clipping against that half-plane.
Outline ClipBeyond(const Outline& p, const Pt& a, const Pt& b, double side, double h) {
  Outline out;
  auto keep = [&](const Pt& q) { return side * SideOf(q, a, b) - h; };
  for (size_t i = 0; i < p.size(); ++i) {
    const Pt& s = p[i];
    const Pt& e = p[(i + 1) % p.size()];
    const double ks = keep(s), ke = keep(e);
    if (ks >= 0) out.push_back(s);
    if ((ks >= 0) != (ke >= 0)) out.push_back(s + (e - s) * (ks / (ks - ke)));
  }
  return out;
}

// No turn of the other direction; repeated points are skipped.
bool IsConvex(const Outline& p) {
  Outline q;
  for (const Pt& v : p)
    if (q.empty() || std::hypot(v.x - q.back().x, v.y - q.back().y) > 1e-9) q.push_back(v);
  if (q.size() > 1 && std::hypot(q[0].x - q.back().x, q[0].y - q.back().y) <= 1e-9) q.pop_back();
  int sign = 0;
  for (size_t i = 0; i < q.size(); ++i) {
    const Pt d1 = q[(i + 1) % q.size()] - q[i];
    const Pt d2 = q[(i + 2) % q.size()] - q[(i + 1) % q.size()];
    const double turn = d1.x * d2.y - d1.y * d2.x;
    if (std::fabs(turn) < 1e-6 * (1 + std::hypot(d1.x, d1.y) * std::hypot(d2.x, d2.y))) continue;
    const int s = turn > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return true;
}

Outline Turned(double cx, double cy, double w, double h, double degrees) {
  const double a = degrees * 3.14159265358979323846 / 180;
  Outline out;
  for (const Pt& c : Outline{{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}})
    out.push_back({cx + c.x * std::cos(a) - c.y * std::sin(a), cy + c.x * std::sin(a) + c.y * std::cos(a)});
  return out;
}

struct Shape {
  const char* name;
  bool rect;  // a frame rectangle (x, y, w, h from the first two points)
  Outline outline;
  bool convex;
};

const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes = {
      {"rectangle", true, {{40, 40}, {240, 160}}, true},
      {"tiny rectangle", true, {{100, 100}, {104, 103}}, true},
      {"thin rectangle", true, {{40, 99}, {240, 102}}, true},
      {"turned 30", false, Turned(140, 100, 200, 120, 30), true},
      {"turned 45", false, Turned(140, 100, 120, 120, 45), true},
      {"turned 89.9", false, Turned(140, 100, 200, 120, 89.9), true},
      {"triangle", false, {{40, 40}, {240, 40}, {40, 180}}, true},
      {"tiny turned", false, Turned(140, 100, 3, 2, 20), true},
      {"concave", false, {{40, 40}, {240, 40}, {240, 160}, {160, 160}, {160, 90}, {40, 90}}, false},
  };
  return shapes;
}

struct Cut {
  const char* name;
  Pt a, b;
};

const std::vector<Cut>& Cuts() {
  static const std::vector<Cut> cuts = {
      {"across", {0, 100}, {300, 100}},
      {"down", {140, 0}, {140, 200}},
      {"slanted", {0, 30}, {300, 170}},
      {"steep", {100, 0}, {180, 200}},
      {"a pixel inside the top", {0, 41}, {300, 41}},
      {"along the top edge", {0, 40}, {300, 40}},
      {"through two corners", {20, 28}, {260, 172}},
      {"through one corner", {40, 40}, {300, 100}},
      {"along the slanted side", {260, 26}, {20, 194}},
      {"ends inside", {0, 100}, {140, 100}},
      {"near a corner", {200, 30}, {260, 70}},
  };
  return cuts;
}

struct Gap {
  int pixels;
  bool noGap;
};

const Gap kGaps[] = {{0, false}, {1, false}, {5, false}, {6, false}, {5, true}, {1000, false}};

Outline OutlineOf(const CMangaVector* o) {
  if (o->prop.type == vectorTypeFrameRect) {
    const double x = o->rect.x, y = o->rect.y, w = o->rect.w, h = o->rect.h;
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  }
  return o->points;
}

Outline OutlineOf(const CMangaLayerOverlayData* m) {
  if (m->kind == CMangaLayerOverlayData::kindFramePoly) return m->points;
  return {{m->x0, m->y0}, {m->x1, m->y0}, {m->x1, m->y1}, {m->x0, m->y1}};
}

bool AllFinite(const Outline& p) {
  for (const Pt& v : p)
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
  return !p.empty();
}

// After a cut: either nothing changed and nothing was recorded (false), or
// the frame became two pieces in one undo step (true).
bool DividedInOneStep(FakeEditHub& h, int count, uint64_t before) {
  if (count == 1) {
    EXPECT_EQ(testing_fingerprint::DocumentFingerprint(h.doc), before);
    EXPECT_EQ(h.undo.Count(), 0);
    return false;
  }
  EXPECT_EQ(count, 2);
  EXPECT_EQ(h.undo.Count(), 1);
  return count == 2 && h.undo.Count() == 1;
}

// Undo and redo of the last step give back the two states exactly.
void ExpectUndoRedo(FakeEditHub& h, uint64_t before, uint64_t after) {
  auto act = [&](int mode) {
    int kind = -1;
    UndoRedoAct(mode, nullptr, &h.doc, &h.view, &h.undo, &kind);
  };
  act(undoModeUndo);
  EXPECT_EQ(testing_fingerprint::DocumentFingerprint(h.doc), before) << "undo";
  act(undoModeRedo);
  EXPECT_EQ(testing_fingerprint::DocumentFingerprint(h.doc), after) << "redo";
}

// Each piece on its own side of the cut line, the gutter `half` away; its
// area that of the frame clipped there (slack for rounded points).
void ExpectPieceOnItsSide(const Outline& frame, const Outline& piece, const Cut& cut, double half, double slack) {
  ASSERT_TRUE(AllFinite(piece));
  double mean = 0;
  for (const Pt& v : piece) mean += SideOf(v, cut.a, cut.b);
  const double side = mean > 0 ? 1 : -1;
  for (const Pt& v : piece) EXPECT_GE(side * SideOf(v, cut.a, cut.b), half - slack) << v.x << "," << v.y;
  const double expected = ShoelaceArea(ClipBeyond(frame, cut.a, cut.b, side, half));
  EXPECT_NEAR(ShoelaceArea(piece), expected, 1e-6 * expected + slack * 400);
  EXPECT_GE(ShoelaceArea(piece), 1.0);
  // A repeated point is an edge without direction: the border drawn along
  // it would have no side to go.
  for (size_t i = 0; i < piece.size(); ++i) {
    const Pt& next = piece[(i + 1) % piece.size()];
    EXPECT_FALSE(piece[i].x == next.x && piece[i].y == next.y) << "repeated point " << i;
  }
}

// Two rectangles side by side or one above the other inside the frame's
// rectangle, `gutter` apart (negative: overlapping), that with the gutter
// make up the whole frame.
void ExpectRectanglesTile(const Outline& frame, const Outline& a, const Outline& b, double gutter) {
  const bool across = a[0].x == b[0].x && a[1].x == b[1].x;
  const bool down = a[0].y == b[0].y && a[2].y == b[2].y;
  ASSERT_TRUE(across || down);
  for (const Outline* r : {&a, &b}) {
    EXPECT_GE((*r)[0].x, frame[0].x);
    EXPECT_GE((*r)[0].y, frame[0].y);
    EXPECT_LE((*r)[2].x, frame[2].x);
    EXPECT_LE((*r)[2].y, frame[2].y);
  }
  const double length = across ? a[1].x - a[0].x : a[2].y - a[1].y;
  EXPECT_EQ(ShoelaceArea(a) + ShoelaceArea(b) + gutter * length, ShoelaceArea(frame));
}

TEST(FrameDivisionGeometry, VectorFramesSplitIntoTheirTwoSidesOrStayWhole) {
  for (const Shape& shape : Shapes())
    for (const Cut& cut : Cuts())
      for (const Gap& gap : kGaps) {
        SCOPED_TRACE(std::string(shape.name) + " / " + cut.name + " / gap " + std::to_string(gap.pixels) +
                     (gap.noGap ? " no gap" : ""));
        FakeEditHub h;
        ASSERT_TRUE(h.doc.Initialize(300, 200, layerTypeVector));
        h.system.frameMarginUnit = 1;
        h.system.frameMarginX = h.system.frameMarginY = gap.pixels;
        CMangaLayer* layer = h.doc.ActiveLayer();
        CMangaVector* frame = h.doc.AddVector(layer, 0);
        if (shape.rect) {
          const Pt& p = shape.outline[0];
          const Pt& q = shape.outline[1];
          frame->SetFrameRect(p.x, p.y, q.x - p.x, q.y - p.y, 2);
        } else {
          frame->SetFrame(shape.outline, 2);
        }
        const Outline old = OutlineOf(frame);
        const uint64_t before = testing_fingerprint::DocumentFingerprint(h.doc);
        EventDivFrame(&h, cut.a.x, cut.a.y, cut.b.x, cut.b.y, gap.noGap);
        const auto& objects = layer->Vectors();
        if (!DividedInOneStep(h, objects.count(), before)) continue;
        const int half = gap.noGap ? 0 : (gap.pixels + 1) / 2;
        const bool straight = objects[0]->prop.type == vectorTypeFrameRect;
        for (int i = 0; i < 2; ++i) {
          SCOPED_TRACE(i);
          const CMangaVector* piece = objects[i];
          EXPECT_EQ(piece->prop.lineWidth, 2);
          EXPECT_EQ(piece->prop.type, straight ? vectorTypeFrameRect : vectorTypeFrame);
          if (straight) {
            EXPECT_GE(piece->rect.w, 1);
            EXPECT_GE(piece->rect.h, 1);
          } else {
            ExpectPieceOnItsSide(old, piece->points, cut, half, 1e-6);
            if (shape.convex) {
              EXPECT_TRUE(IsConvex(piece->points));
            }
          }
        }
        if (straight) {
          // The two rectangles tile the frame but for the gutter (with no
          // gap they overlap by the odd pixel).
          const int64_t gutter = gap.noGap ? -(gap.pixels % 2) : gap.pixels;
          ExpectRectanglesTile(old, OutlineOf(objects[0]), OutlineOf(objects[1]), double(gutter));
        }
        ExpectUndoRedo(h, before, testing_fingerprint::DocumentFingerprint(h.doc));
      }
}

TEST(FrameDivisionGeometry, FrameMaterialsSplitIntoTheirTwoSidesOrStayWhole) {
  for (const Shape& shape : Shapes())
    for (const Cut& cut : Cuts())
      for (const Gap& gap : kGaps) {
        if (gap.noGap || gap.pixels < 1) continue;  // the tool options hold 1 to 1000
        SCOPED_TRACE(std::string(shape.name) + " / " + cut.name + " / gap " + std::to_string(gap.pixels));
        FakeEditHub h;
        ASSERT_TRUE(h.doc.Initialize(300, 200, layerType32));
        h.control.divWidth = h.control.divHeight = gap.pixels;
        CMangaLayerOverlay& materials = h.doc.ActiveLayer()->Materials();
        CMangaLayerOverlayProp prop;
        prop.fw = 2;
        if (shape.rect) {
          prop.x0 = shape.outline[0].x, prop.y0 = shape.outline[0].y;
          prop.x1 = shape.outline[1].x, prop.y1 = shape.outline[1].y;
        } else {
          prop.points = shape.outline;
        }
        materials.AddFrame(prop, shape.rect, false);
        const Outline old = OutlineOf(materials.Materials().at(0));
        const uint64_t before = testing_fingerprint::DocumentFingerprint(h.doc);
        EventDivFrame(&h, cut.a.x, cut.a.y, cut.b.x, cut.b.y, false);
        const auto& table = materials.Materials();
        if (!DividedInOneStep(h, table.count(), before)) continue;
        const int half = (gap.pixels + 1) / 2;
        if (table.at(0)->kind == CMangaLayerOverlayData::kindFrameRect &&
            table.at(1)->kind == CMangaLayerOverlayData::kindFrameRect)
          ExpectRectanglesTile(old, OutlineOf(table.at(0)), OutlineOf(table.at(1)), double(gap.pixels));
        for (int i = 0; i < 2; ++i) {
          SCOPED_TRACE(i);
          const CMangaLayerOverlayData* piece = table.at(i);
          EXPECT_EQ(piece->fw, 2);
          if (piece->kind == CMangaLayerOverlayData::kindFrameRect) {
            EXPECT_GE(piece->x1 - piece->x0, 1);
            EXPECT_GE(piece->y1 - piece->y0, 1);
          } else {
            // Points are rounded to whole pixels.
            ExpectPieceOnItsSide(old, piece->points, cut, half, 1.0);
          }
        }
        ExpectUndoRedo(h, before, testing_fingerprint::DocumentFingerprint(h.doc));
      }
}

// A frame read from a damaged file may reach to the end of the number
// range: a cut across it divides it into finite pieces or leaves it whole.
TEST(FrameDivisionGeometry, FramesAtTheEndOfTheNumberRangeGiveFinitePieces) {
  const double big = 1.7e308;
  const Outline outlines[] = {
      {{-big, 50}, {big, 50}, {big, 150}, {-big, 150}},
      {{-big, -big}, {big, -big}, {big, big}, {-big, big}},
      {{0, 0}, {big, 10}, {0, 150}},
  };
  for (const Outline& outline : outlines)
    for (const Cut& cut : Cuts()) {
      SCOPED_TRACE(cut.name);
      FakeEditHub h;
      ASSERT_TRUE(h.doc.Initialize(300, 200, layerTypeVector));
      h.system.frameMarginUnit = 1;
      h.doc.AddVector(h.doc.ActiveLayer(), 0)->SetFrame(outline, 2);
      EventDivFrame(&h, cut.a.x, cut.a.y, cut.b.x, cut.b.y, false);
      const auto& objects = h.doc.ActiveLayer()->Vectors();
      for (int i = 0; i < objects.count(); ++i) EXPECT_TRUE(AllFinite(objects[i]->points)) << i;
    }
}

}  // namespace
}  // namespace neet
