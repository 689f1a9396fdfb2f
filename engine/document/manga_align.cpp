/*
 * Maintains the drawing guides (parallel, radial, circle, curve and vanish) and carries their
 * settings between a CMangaAlign and a CSnapData record. The curve operations rewrite curve and
 * then refresh curveCopy, so the two match afterwards. CSnapData's Get and Set transfer only the
 * fields of the guide in use and leave the others as they were.
 */
#include "engine/document/manga_align.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/arith.h"
#include "engine/base/geometry.h"

namespace neet {

namespace {

constexpr TBpp32 kOpaqueWhite{255, 255, 255, 255};

// Mirrors one coordinate of every point within the points' own range.
template <class Coordinate>
void MirrorWithinRange(std::vector<CVector2<double>>& points, Coordinate coordinate) {
  const auto [lo, hi] = std::minmax_element(points.begin(), points.end(), [&](const auto& a, const auto& b) {
    return coordinate(a) < coordinate(b);
  });
  // The sum is taken before the loop because lo and hi point into the vector being rewritten. For
  // values from 10 to 30 it is 40, so 12 becomes 28 and the two ends swap, keeping the range
  // unchanged.
  const double sum = coordinate(*lo) + coordinate(*hi);
  for (auto& p : points) coordinate(p) = sum - coordinate(p);
}

}  // namespace

CMangaAlign::CMangaAlign() {
  InitMark();
  for (auto& icon : icons) {
    icon.Resize(kIconSide, kIconSide);
    icon.Fill(kOpaqueWhite);
  }
}

void CMangaAlign::InitVanish() {
  vanishCount = 0;
  vanishCross = IPOINT{};
}

void CMangaAlign::InitMark() {
  for (auto& m : mark) m.Set(-1.0, -1.0);
}

void CMangaAlign::CurveUpdown() {
  if (curve.size() < 2) return;
  MirrorWithinRange(curve, [](auto& p) -> auto& { return p.y; });
  curveCopy = curve;
}

void CMangaAlign::CurveMirror() {
  if (curve.size() < 2) return;
  MirrorWithinRange(curve, [](auto& p) -> auto& { return p.x; });
  curveCopy = curve;
}

void CMangaAlign::SetEllipse(double cx, double cy, double r) {
  constexpr int kSteps = 32;
  curve.clear();
  curve.reserve(kSteps + 1);
  // Steps of a sixteenth of pi make 33 points: k = 0 gives (cx, cy + r), k = 8 gives (cx + r, cy),
  // and k = 32 comes back to the start, closing the outline.
  for (int k = 0; k <= kSteps; ++k) {
    const double a = k * std::numbers::pi / 16.0;
    curve.emplace_back(cx + r * std::sin(a), cy + r * std::cos(a));
  }
  curveCopy = curve;
  ellipse = true;
}

void CMangaAlign::SetRadiusThrough(double x, double y) {
  // The fraction is dropped, so a distance of 5.4 gives a radius of 5.
  radius = TruncToInt32(Distance(x - centerX, y - centerY));
}

void CSnapData::Get(const CMangaAlign* align) {
  if (!align) return;
  switch (align->Brush()) {
    case alignBrushParallel:
      kind = kindParallel;
      angle = align->angle;
      break;
    case alignBrushRadial:
    case alignBrushCircle:
      kind = align->Brush() == alignBrushRadial ? kindRadial : kindCircle;
      centerX = align->centerX;
      centerY = align->centerY;
      break;
    case alignBrushCurve:
      kind = kindCurve;
      curve = align->curve;
      ellipse = align->ellipse;
      break;
    case alignBrushVanish:
      kind = kindVanish;
      std::copy(std::begin(align->vanish), std::end(align->vanish), std::begin(vanish));
      vanishCount = align->vanishCount;
      break;
    // Any other brush leaves the record untouched, including the kind it already had.
    default:
      break;
  }
}

void CSnapData::Set(CMangaAlign* align) const {
  if (!align) return;
  // Cleared before the switch, so a drag ends even when the kind matches no case and nothing else
  // is changed.
  align->dragging = false;
  switch (kind) {
    case kindParallel:
      align->SetBrush(alignBrushParallel);
      align->angle = angle;
      break;
    case kindRadial:
    case kindCircle:
      align->SetBrush(kind == kindRadial ? alignBrushRadial : alignBrushCircle);
      align->centerX = centerX;
      align->centerY = centerY;
      break;
    case kindCurve:
      align->SetBrush(alignBrushCurve);
      align->curve = curve;
      // The copy is replaced along with the curve, as the curve operations do; otherwise it would
      // still hold the previous guide's points.
      align->curveCopy = curve;
      align->ellipse = ellipse;
      break;
    case kindVanish:
      align->SetBrush(alignBrushVanish);
      std::copy(std::begin(vanish), std::end(vanish), std::begin(align->vanish));
      // A stored count comes from a file; the drawing indexes vanish by it.
      align->vanishCount = std::clamp(vanishCount, 0, 4);
      break;
    default:
      break;
  }
}

}  // namespace neet
