/*
 * Edits four level curves by pointer and draws them as a graph. CToneCurve changes the point list
 * of the current channel's CToneCurveData directly and then calls UpdateCurve, which rebuilds the
 * path and the table from it; hit tests use the path and drawing uses the table, so both are stale
 * until that call. dragging_ and draggedPoint_ carry a drag from press through moves to release.
 * draggedPoint_ is an index into the current channel's points, so code that inserts or erases
 * points must keep it in step.
 */
#include "engine/panels/tone_curve.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/line_draw.h"
#include "engine/draw/nearest.h"

namespace neet {

namespace {

constexpr double kHitRadius = 7.0;
constexpr int kLevels = 256;

// A level kept within 0..255; a value that is not a number gives 0.
double Level(double v) {
  // Written as a negated test because comparisons with a value that is not a number are false.
  if (!(v > 0.0)) return 0.0;
  return v > 255.0 ? 255.0 : v;
}

}  // namespace

void CToneCurveData::StraightPath() {
  path_.Clear();
  path_.SetM(0, 0);
  path_.AddL(255, 255);
}

void CToneCurveData::Init() {
  points_ = {{0.0, 0.0}, {255.0, 255.0}};
  for (int i = 0; i < kLevels; ++i) curve_[i] = i;
  StraightPath();
}

void CToneCurveData::Copy(const CToneCurveData* other) {
  if (!other || other == this) return;
  points_ = other->points_;
  curve_ = other->curve_;
  path_.Copy(other->path_);
}

void CToneCurveData::UpdateCurve() {
  if (points_.size() < 2) {
    Init();
    return;
  }
  // Init replaces the points these refer to, so they must not be read after it.
  const CVector2<double>& first = points_.front();
  const CVector2<double>& last = points_.back();
  // The identity gets its exact table straight from Init, without the path search below.
  if (points_.size() == 2 && first.x == 0 && first.y == 0 && last.x == 255 && last.y == 255) {
    Init();
    return;
  }
  // Whole-number x by construction; limited so that every index is a level.
  const int firstX = std::clamp(int(first.x), 0, kLevels);
  const int lastX = std::clamp(int(last.x), 0, kLevels);
  // With end points (10, 20) and (200, 240), entries 0 to 9 become 20 and entries 200 to 255
  // become 240. The path supplies those between.
  for (int i = 0; i < firstX; ++i) curve_[i] = Level(first.y);
  for (int i = lastX; i < kLevels; ++i) curve_[i] = Level(last.y);

  path_.Clear();
  path_.CreateStroke(points_, 1.0);
  for (int i = firstX; i < lastX; ++i) {
    int segment = 0;
    double t = 0.0, x = 0.0, y = 0.0;
    // Finds the place on the path whose x is nearest to level i, then reads the output level
    // there.
    NearestPosX(&path_, i, 0, &segment, &t);
    path_.GetPos(segment, t, &x, &y);
    curve_[i] = Level(y);
  }
}

bool CToneCurveData::OnVertex(int x, int y, int* index) const {
  if (points_.empty()) return false;
  return NearestVertex(points_, x, y, index) < kHitRadius;
}

bool CToneCurveData::OnLine(int x, int y, int* segment, double* t) const {
  if (path_.Count() == 0) return false;
  return NearestPos(&path_, x, y, segment, t) < kHitRadius;
}

void CToneCurve::Init() {
  for (CToneCurveData& c : curves_) c.Init();
  pressed_ = false;
  dragging_ = false;
  draggedPoint_ = 0;
  channel_ = 0;
}

void CToneCurve::SetChannel(int channel) {
  channel = std::clamp(channel, 0, 3);
  // The dragged point is an index into the other curve.
  if (channel != channel_) dragging_ = false;
  channel_ = channel;
}

const CToneCurveData& CToneCurve::Curve(int channel) const { return curves_[std::clamp(channel, 0, 3)]; }

CToneCurveData& CToneCurve::Curve(int channel) { return curves_[std::clamp(channel, 0, 3)]; }

void CToneCurve::OnMouseDown(int x, int y, TButtonType button) {
  CToneCurveData& curve = Current();
  std::vector<CVector2<double>>& points = curve.Points();
  int segment = 0, index = 0;
  double t = 0.0;
  // The path runs through the points, so a press on a point passes this test too, and the point is
  // then preferred to the line.
  if (curve.OnLine(x, y, &segment, &t)) {
    if (curve.OnVertex(x, y, &index)) {
      if (button == btnLeft) {
        dragging_ = true;
        draggedPoint_ = index;
        // Moving at once puts the point under the pointer, which may have been up to 7 units away.
        OnMouseMove(x, y, button);
      } else if (index > 0 && index < int(points.size()) - 1) {
        points.erase(points.begin() + index);
        // A drag under way goes on with its own point, which moved down a
        // place or is gone.
        if (dragging_ && index == draggedPoint_) dragging_ = false;
        if (dragging_ && index < draggedPoint_) --draggedPoint_;
      }
    } else if (button == btnLeft && segment >= 0 && segment < int(points.size()) - 1) {
      // Segment k joins points k and k + 1, so the new point goes in at k + 1 and the list stays
      // ordered by x. The move that follows deletes it again if the press lay outside the graph.
      points.insert(points.begin() + segment + 1, CVector2<double>(x, y));
      dragging_ = true;
      draggedPoint_ = segment + 1;
      OnMouseMove(x, y, button);
    }
  }
  curve.UpdateCurve();
  pressed_ = true;
}

void CToneCurve::OnMouseMove(int x, int y, TButtonType) {
  if (!dragging_) return;
  CToneCurveData& curve = Current();
  std::vector<CVector2<double>>& points = curve.Points();
  const int n = int(points.size());
  const int i = draggedPoint_;
  if (i < 0 || i >= n) {
    dragging_ = false;
    return;
  }
  // End points are never erased, so a drag cannot leave fewer than two points.
  const bool inner = i > 0 && i < n - 1;
  if (inner && (x < 0 || x > 255 || y < 0 || y > 255)) {
    points.erase(points.begin() + i);
    curve.UpdateCurve();
    dragging_ = false;
    return;
  }
  int px = std::clamp(x, 0, 255);
  const int py = std::clamp(y, 0, 255);
  // Between neighbours at x 100 and 110, a pointer at 95 gives 101 and one at 120 gives 109.
  if (i > 0 && px <= points[i - 1].x) px = int(points[i - 1].x) + 1;
  if (i < n - 1 && px >= points[i + 1].x) px = int(points[i + 1].x) - 1;
  points[i] = CVector2<double>(px, py);
  curve.UpdateCurve();
}

void CToneCurve::OnMouseUp(int, int, TButtonType) {
  pressed_ = false;
  dragging_ = false;
}

void CToneCurve::Draw(CImage32* image) const {
  if (!image) return;
  image->Fill(Bpp32(0xffffffff));
  const TBpp32 black = Bpp32(0xff000000);
  DrawLine(image, 128, 0, 128, 256, black, 32);
  DrawLine(image, 0, 128, 256, 128, black, 32);

  const TBpp32 colours[4] = {black, Bpp32(0xffff0000), Bpp32(0xff00ff00), Bpp32(0xff0000ff)};
  for (int c = 0; c < 4; ++c) {
    const uint8_t opacity = c == channel_ ? 255 : 32;
    for (int x = 0; x < kLevels; ++x) {
      // Image rows count downwards, so level 255 lands on row 0 and level 0 on row 255.
      const int y = std::clamp(int(255 - curves_[c].Curve(x)), 0, 255);
      image->PixelSet(x, y, colours[c], opacity);
    }
  }

  const std::vector<CVector2<double>>& points = curves_[channel_].Points();
  for (size_t k = 0; k < points.size(); ++k) {
    const int x = int(points[k].x), y = int(255 - points[k].y);
    image->Fill(x - 3, y - 3, 6, 6, black);
    // A white centre marks the two end points, which a right press does not delete.
    if (k == 0 || k + 1 == points.size()) image->Fill(x - 1, y - 1, 2, 2, Bpp32(0xffffffff));
  }
}

}  // namespace neet
