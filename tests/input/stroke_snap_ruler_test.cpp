// Strokes drawn through the pointer onto every kind of snap ruler, in a
// plain, zoomed, turned and mirrored view: a snapped stroke lies exactly on
// its ruler, and degenerate rulers (a centre under the press, two handles on
// one point, a point far off the canvas) give finite points and a finished
// stroke.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/document/manga_align.h"
#include "engine/input/manga_event_brush.h"
#include "engine/view/manga_view_info.h"
#include "tests/input/mouse_fixture.h"

namespace neet {
namespace {

using V = CVector2<double>;

struct TViewCase {
  const char* name;
  double zoom, degrees, mirror;
};
const TViewCase kViews[] = {
    {"plain", 1, 0, 1}, {"zoomed in", 3, 0, 1}, {"zoomed out", 0.5, 0, 1}, {"turned", 1, 30, 1},
    {"turned and mirrored", 2, 200, -1},
};

double Cross(V a, V b) { return a.x * b.y - a.y * b.x; }

// A vanishing-point ruler of the lines p0 p1 and p2 p3, fully placed.
void PlaceVanish(CMangaAlign& a, V p0, V p1, V p2, V p3) {
  a.SetBrush(alignBrushVanish);
  a.vanish[0] = p0;
  a.vanish[1] = p1;
  a.vanish[2] = p2;
  a.vanish[3] = p3;
  a.vanishCount = 4;
}
double Length(V a) { return std::hypot(a.x, a.y); }

class StrokeSnapRulerTest : public MouseTest {
 public:
  // The view of the case, centred on image point c.
  void Look(const TViewCase& v, V c) {
    view.info->SetZoom(v.zoom);
    view.info->SetRot(Rad(v.degrees));
    view.info->mirrorX = v.mirror;
    view.SetViewCenter(c.x, c.y);
  }
  // A pen stroke along image points, pressed at the first; the stroke's
  // points (image coordinates) as they stand before the release.
  std::vector<V> Stroke(const std::vector<V>& points) {
    clock.Advance(1000);  // a curve just changed takes no stroke for a moment
    std::vector<std::pair<double, double>> client;
    for (const V& p : points) {
      const V c = Client(p.x, p.y);
      client.emplace_back(c.x, c.y);
    }
    Move(client[0].first, client[0].second);
    Down(client[0].first, client[0].second);
    for (const auto& [x, y] : client) Move(x, y);
    std::vector<V> got;
    for (const TStrokePoint& p : control.stroke.points) got.emplace_back(p.x, p.y);
    Up(client.back().first, client.back().second);
    return got;
  }
  // From p, n steps of (dx, dy) with a little sideways wobble.
  static std::vector<V> Path(V p, double dx, double dy, int n) {
    std::vector<V> out;
    for (int i = 0; i <= n; ++i) out.emplace_back(p.x + dx * i - dy * 0.05 * (i % 3), p.y + dy * i + dx * 0.05 * (i % 3));
    return out;
  }
  V Press() const { return {Mouse().pressImageX, Mouse().pressImageY}; }
  CMangaEventMouse& Mouse() const { return const_cast<CMangaEvent&>(hub).MouseEvent(); }
};

// Each ruler in each view: every point the stroke keeps lies on the ruler's
// line or circle through the press point.
TEST_F(StrokeSnapRulerTest, SnappedStrokesLieOnTheirRuler) {
  const V start(100, 120);
  const struct TRulerCase {
    const char* name;
    std::function<void(CMangaAlign&)> set;
    // Distance of q off the ruler through the press point p.
    std::function<double(const CMangaAlign&, V p, V q)> off;
  } rulers[] = {
      {"parallel",
       [](CMangaAlign& a) {
         a.SetBrush(alignBrushParallel);
         a.angle = Rad(30);
       },
       [](const CMangaAlign& a, V p, V q) {
         const double angle = a.angle - (a.perpendicular ? kPi / 2 : 0);
         return std::fabs(Cross(q - p, V(std::cos(angle), std::sin(angle))));
       }},
      {"crisscross", [](CMangaAlign& a) { a.SetBrush(alignBrushCrisscross); },
       [](const CMangaAlign& a, V p, V q) { return a.crossAxis == 1 ? std::fabs(q.x - p.x) : std::fabs(q.y - p.y); }},
      {"radial",
       [](CMangaAlign& a) {
         a.SetBrush(alignBrushRadial);
         a.centerX = 60;
         a.centerY = 60;
       },
       [](const CMangaAlign&, V p, V q) {
         const V c(60, 60);
         return std::fabs(Cross(q - c, (p - c) * (1 / Length(p - c))));
       }},
      {"circle",
       [](CMangaAlign& a) {
         a.SetBrush(alignBrushCircle);
         a.centerX = 60;
         a.centerY = 60;
       },
       [](const CMangaAlign& a, V, V q) { return std::fabs(Length(q - V(60, 60)) - a.radius); }},
      {"vanishing point",
       [](CMangaAlign& a) {
         // Two lines that meet at (40, 30).
         PlaceVanish(a, {50, 40}, {70, 60}, {60, 20}, {80, 10});
       },
       [](const CMangaAlign&, V p, V q) {
         const V c(40, 30);
         return std::fabs(Cross(q - c, (p - c) * (1 / Length(p - c))));
       }},
  };
  for (const TViewCase& v : kViews) {
    for (const auto& r : rulers) {
      SCOPED_TRACE(std::string(v.name) + ", " + r.name);
      r.set(align);
      Look(v, start);
      view.UpdateView(&display);  // lays the vanishing point out
      const std::vector<V> got = Stroke(Path(start, 4, -1.5, 16));
      ASSERT_GE(got.size(), 8u);
      EXPECT_NEAR(Press().x, start.x, 0.5);
      double worst = 0;
      for (const V& q : got) worst = std::max(worst, r.off(align, Press(), q));
      EXPECT_LT(worst, 1e-6);
    }
  }
}

// A stroke pressed on the centre of a ray or circle ruler (perspective lines
// drawn out of their vanishing point) follows the way it is drawn: one ray
// from the centre in the stroke's direction, or one circle through where it
// went, never a ray the press's last fraction of a pixel picked.
TEST_F(StrokeSnapRulerTest, AStrokePressedOnTheCentreGoesTheWayItIsDrawn) {
  const V centre(100, 120);
  const struct {
    const char* name;
    TMangaAlignBrush brush;
  } rulers[] = {{"radial", alignBrushRadial}, {"vanishing point", alignBrushVanish}, {"circle", alignBrushCircle}};
  const V way = V(4, -1.5) * (1 / Length(V(4, -1.5)));
  for (const TViewCase& v : kViews) {
    for (const auto& r : rulers) {
      for (const V press : {centre, centre + V(0.4, -0.3)}) {
        SCOPED_TRACE(std::string(v.name) + ", " + r.name + (press == centre ? "" : ", a little off"));
        align = CMangaAlign();
        // Lines that meet at the centre.
        PlaceVanish(align, {110, 130}, {120, 140}, {110, 110}, {120, 100});
        align.SetBrush(r.brush);
        align.centerX = 100;
        align.centerY = 120;
        Look(v, centre);
        view.UpdateView(&display);
        if (r.brush == alignBrushVanish) {
          ASSERT_EQ(align.vanishCross, (IPOINT{100, 120}));
        }
        const std::vector<V> got = Stroke(Path(press, 4, -1.5, 16));
        ASSERT_GE(got.size(), 8u);
        const V end = got.back() - centre;
        if (r.brush == alignBrushCircle) {
          // The circle where the stroke left the centre behind.
          EXPECT_GT(Length(end), 4);
          for (const V& q : got) EXPECT_NEAR(Length(q - centre), Length(end), 1e-6);
          continue;
        }
        EXPECT_GT(Length(end), 20);
        EXPECT_GT(end.x * way.x + end.y * way.y, Length(end) * std::cos(Rad(10)));
        for (const V& q : got) EXPECT_NEAR(Cross(q - centre, end * (1 / Length(end))), 0, 1e-6);
      }
    }
  }
}

// Rulers no user would set on purpose, as a slip of the pointer or a damaged
// document leaves them: the stroke's points stay finite, the stroke ends and
// the guides are drawn again.
TEST_F(StrokeSnapRulerTest, DegenerateRulersGiveFiniteStrokes) {
  const V start(100, 120);
  const struct TRulerCase {
    const char* name;
    std::function<void(CMangaAlign&)> set;
  } rulers[] = {
      {"radial centre under the press",
       [](CMangaAlign& a) {
         a.SetBrush(alignBrushRadial);
         a.centerX = 100;
         a.centerY = 120;
       }},
      {"circle centre under the press",
       [](CMangaAlign& a) {
         a.SetBrush(alignBrushCircle);
         a.centerX = 100;
         a.centerY = 120;
       }},
      {"circle centre far off the canvas",
       [](CMangaAlign& a) {
         a.SetBrush(alignBrushCircle);
         a.centerX = INT32_MAX;
         a.centerY = INT32_MIN;
       }},
      {"radial centre far off the canvas",
       [](CMangaAlign& a) {
         a.SetBrush(alignBrushRadial);
         a.centerX = INT32_MIN;
         a.centerY = INT32_MAX;
       }},
      {"vanishing lines with two handles on one point",
       [](CMangaAlign& a) {
         PlaceVanish(a, {50, 40}, {50, 40}, {60, 20}, {80, 10});
       }},
      {"vanishing point under the press",
       [](CMangaAlign& a) {
         PlaceVanish(a, {110, 130}, {120, 140}, {110, 110}, {120, 100});
       }},
      {"vanishing point far off the canvas",
       [](CMangaAlign& a) {
         PlaceVanish(a, {0, 0}, {100, 1e-7}, {0, 10}, {100, 10});
       }},
      {"vanishing points far off the canvas",
       [](CMangaAlign& a) {
         PlaceVanish(a, {-1e9, 1e9}, {1e9, -1e9}, {1e9, 1e9}, {-1e9, -1e9 + 3});
       }},
      {"ellipse of no size",
       [](CMangaAlign& a) {
         a.SetBrush(alignBrushCurve);
         a.SetEllipse(100, 120, 0);
       }},
      {"curve through points far off the canvas",
       [](CMangaAlign& a) {
         a.SetBrush(alignBrushCurve);
         a.ellipse = false;
         a.curve = {{-1e9, 5}, {1e9, 50}, {-1e9, 100}, {100, 120}, {1e9, -1e9}};
         a.curveCopy = a.curve;
       }},
      {"parallel angle far beyond a turn",
       [](CMangaAlign& a) {
         a.SetBrush(alignBrushParallel);
         a.angle = 1e300;
       }},
  };
  for (const TViewCase& v : kViews) {
    for (const auto& r : rulers) {
      SCOPED_TRACE(std::string(v.name) + ", " + r.name);
      align = CMangaAlign();
      r.set(align);
      Look(v, start);
      view.UpdateView(&display);
      const std::vector<V> got = Stroke(Path(start, 4, -1.5, 16));
      ASSERT_FALSE(got.empty());
      for (const V& q : got) {
        ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y)) << q.x << ", " << q.y;
      }
      EXPECT_FALSE(Mouse().pressed);
      view.UpdateView(&display);
    }
  }
}

}  // namespace
}  // namespace neet
