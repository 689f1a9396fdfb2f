#pragma once
// A path of planar cubic segments, built with the path operators m, c, v, y
// and l, or smoothed through a list of points; flattened into polylines for
// the polygon fills, sampled, offset sideways and transformed.
//
// Segment i is the pair X(i), Y(i). A straight segment is stored as a cubic
// whose first control point equals its start and whose second equals its end;
// a move (AddM) is a segment whose four control points are the target and
// which carries the subpath-start flag. Coordinates are pixels, y downwards.
#include <vector>

#include "engine/base/vector2.h"
#include "engine/draw/bezier.h"
#include "engine/image/rect.h"

namespace neet {

class CBezierPath {
 public:
  CBezierPath() = default;
  CBezierPath(double x, double y) : curX_(x), curY_(y) {}
  // Copies keep the subdivision quality of the path copied into (0 for a new
  // path), as Copy does.
  CBezierPath(const CBezierPath& other) { Copy(other); }
  CBezierPath& operator=(const CBezierPath& other) {
    if (this != &other) Copy(other);
    return *this;
  }

  // Segments, flags, current point and view rectangle; not the quality.
  void Copy(const CBezierPath& other);
  // Empties the segments and flags and sets the quality to 0; the current
  // point and the view rectangle stay.
  void Clear();

  std::vector<CBezier>& X() { return x_; }
  std::vector<CBezier>& Y() { return y_; }
  const std::vector<CBezier>& X() const { return x_; }
  const std::vector<CBezier>& Y() const { return y_; }
  // Segment i's polynomial; null when i is out of range.
  CBezier* X(int i);
  CBezier* Y(int i);
  const CBezier* X(int i) const;
  const CBezier* Y(int i) const;
  int Count() const { return static_cast<int>(x_.size()); }

  // BezierLength of segment i with the given steps; 0 out of range.
  double Length(int i, int steps) const;

  // When set (not null), the brush outlines sample segments whose bounding
  // cells miss (0, 0, width, height) of this rectangle with one step.
  void SetViewRect(const NRECT* r) { viewRect_ = *r; }
  const NRECT& ViewRect() const { return viewRect_; }
  // Smallest rectangle of 1 x 1 cells holding the control points (truncated
  // toward zero) of segment i, or of all segments; null for none.
  NRECT PathRect(int i) const;
  NRECT PathRect() const;

  // Resizes both segment lists; new segments are zero; flags untouched.
  void Resize(int n);
  // Appends an all-zero segment with the given subpath-start flag.
  void AddSide(bool flag);

  // Sets the current point only; no segment is added.
  void SetM(double x, double y);
  void AddM(double x, double y);
  void AddC(double x1, double y1, double x2, double y2, double x3, double y3);
  void AddV(double x2, double y2, double x3, double y3);
  void AddY(double x1, double y1, double x3, double y3);
  void AddL(double x, double y);
  double CurrentX() const { return curX_; }
  double CurrentY() const { return curY_; }

  // Quality 1 triples every sample count; other values leave them.
  void SetSubdivQuality(int q) { quality_ = q; }
  int SubdivQuality() const { return quality_; }
  // Samples of segment i, L = Length(i, 5): (int)(L / 10) above 40, else 5.
  int SubdivNum(int i) const;
  // Samples of segment i: 1 below length 4, else m; (int)(L / 5) above 15;
  // (int)(L / 10) above 30.
  int SubdivNum(int i, int m) const;

  // Appends segment i flattened: its start when out is empty, then its end
  // for a straight segment, else SubdivNum(i) points ending at its end.
  void PushVertex(int i, std::vector<CVector2<double>>& out) const;
  // Appends every segment as one polyline (moves join subpaths by straight
  // edges); out is not cleared.
  void ExportVertex(std::vector<CVector2<double>>& out) const;
  // Replaces outs with one polyline per subpath.
  void ExportVertex(std::vector<std::vector<CVector2<double>>>& outs) const;

  // Rebuild the segment lists (not the flags or the current point) as a
  // smooth path through pts: closed (n >= 3), open (n >= 2), or open with
  // handles dropped at turns over 45 degrees and corners[k] set where the
  // path turns by more than 110 degrees at point k. Too few points change
  // nothing.
  void CreateShape(const std::vector<CVector2<double>>& pts, double smooth);
  void CreateStroke(const std::vector<CVector2<double>>& pts, double smooth);
  void CreateStroke2(const std::vector<CVector2<double>>& pts, double smooth,
                     std::vector<bool>& corners);

  // The point at t on segment i; false (outputs untouched) out of range.
  bool GetPos(int i, double t, double* x, double* y) const;
  // The point at t on segment i moved by d along the tangent turned by +90
  // degrees. At t >= 1 the point is taken on the next segment at t - 1 when
  // there is one. The tangent is a short chord on the segment (forwards from
  // t, or backwards at its very end).
  bool Vertical(int i, double t, double d, double* x, double* y) const;
  // Offsets across two segments are not supported: always false.
  bool Vertical(int i, int j, double t, double d, double* x, double* y) const;

  void Move(double dx, double dy);
  // Moves the path so that the mean of all its control points is the origin.
  void MoveCenter();
  void Mul(double sx, double sy);
  // Rotates every control point about the origin by angle (radians).
  void Rotate(double angle);

  // True when any segment starts a subpath (AddM was used).
  bool ManyParts() const;

 private:
  void Append(const CBezier& x, const CBezier& y, bool flag);
  int ApplyQuality(int m) const { return quality_ == 1 ? 3 * m : m; }

  int quality_ = 0;
  double curX_ = 0.0;
  double curY_ = 0.0;
  NRECT viewRect_;
  std::vector<CBezier> x_;
  std::vector<CBezier> y_;
  std::vector<bool> flags_;
};

}  // namespace neet
