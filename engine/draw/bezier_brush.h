#pragma once
// A cubic path outlined as one closed polygon whose width follows a pressure
// profile, so that a vector stroke fills as a single polygon.
//
// Outline order: samples along the right-hand side (the tangent turned by -90
// degrees) from the start to the end, then along the other side from the end
// back to the start; the closing edge is implicit.
#include <vector>

#include "engine/base/vector2.h"
#include "engine/draw/bezier_path.h"

namespace neet {

// Outline end and join styles. They are stored with the path; the outline
// exporters draw neither caps nor joins.
enum TBrushCap { kBrushCapButt = 0, kBrushCapRound = 1, kBrushCapSquare = 2 };
enum TBrushJoin { kBrushJoinMiter = 0, kBrushJoinRound = 1, kBrushJoinBevel = 2 };

class CBezierBrush : public CBezierPath {
 public:
  CBezierBrush() = default;
  CBezierBrush(double x, double y) : CBezierPath(x, y) {}

  void SetCapJoin(TBrushCap start, TBrushCap end, TBrushJoin join);
  TBrushCap StartCap() const { return startCap_; }
  TBrushCap EndCap() const { return endCap_; }
  TBrushJoin Join() const { return join_; }

  // With x = (i + t) / n: (1 - x) b + x a, clamped to [0, 1].
  static double Pressure(int i, double t, int n, double a, double b);
  // With x = (i + t) / n: a at x = 0 to b at 0.5 to c at 1, piecewise linear,
  // clamped to [0, 1].
  static double PressureM(int i, double t, int n, double a, double b, double c);
  // (1 - t) a + t b, clamped to [0, 1].
  static double Pressure2(double t, double a, double b);
  // w p + (1 - p) w k: the half-width at pressure p when k is the share of w
  // kept at pressure 0.
  static double BrushWidth(double w, double p, double k);

  // Outline of half-width p w, the pressure p running a (start), b (middle),
  // c (end). Clears out; returns its point count (0 for an empty path).
  int ExportBrushPressure(std::vector<CVector2<double>>* out, double w, double a, double b,
                          double c) const;
  // Outline with one pressure per path point (the start of every segment and
  // the end of the last), interpolated linearly; the half-width at pressure p
  // is BrushWidth(w, p, k). Returns the point count, or 0 with out untouched
  // for an empty path or a pressure count other than segments + 1.
  int ExportBrushPressure(std::vector<CVector2<double>>* out, double w, double k,
                          const std::vector<double>& pressures) const;
  // Not supported: writes nothing and returns false.
  bool ExportBrushPath(std::vector<std::vector<CVector2<double>>>& outs, const CBezierPath* path,
                       double w, const std::vector<double>& pressures) const;

 private:
  // Samples of segment i for one walk: the given count, or 1 when the view
  // rectangle (x and y included) is set and the segment's control points lie
  // outside it.
  int WalkSamples(int i, int m) const;
  // Appends both walks; offset(i, t) gives the half-width at t of segment i.
  template <typename Offset>
  void Walk(std::vector<CVector2<double>>* out, bool perPoint, Offset offset) const;

  TBrushCap startCap_ = kBrushCapButt;
  TBrushCap endCap_ = kBrushCapButt;
  TBrushJoin join_ = kBrushJoinMiter;
};

}  // namespace neet
