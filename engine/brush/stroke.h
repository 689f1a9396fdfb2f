#pragma once
// The stroke of one pen-down to pen-up gesture: filtered, optionally averaged
// pen samples in layer coordinates, joined by straight or Bezier segments,
// with whole-stroke smoothing and pressure tapers.
//
// Reading operations clamp a point index into the list (below 0 reads the
// first point, at or beyond the count the last). On an empty stroke they read
// a zeroed sample, write nothing, and the interpolations return false.
#include <cstdint>
#include <vector>

#include "engine/image/rect.h"

namespace neet {

// One pen sample; plain data of seven 8-byte fields in this order.
struct TStrokePoint {
  double x;         // pixels of the layer drawn on
  double y;
  double pressure;  // 0..1; 1 for the mouse and when pressure is off
  double twist;     // tablet twist over its axis range; 0 without a tablet
  double altitude;  // -1..1 over the axis range; negative: the eraser end
  double azimuth;   // tablet azimuth over its axis range; 0 without a tablet
  int64_t tick;     // NTick() of the sample in milliseconds, set by the caller
};

void InitStrokePoint(TStrokePoint& p);
// Clamps pressure, twist and azimuth to 0..1 and altitude to -1..1.
void ForceStrokePoint(TStrokePoint& p);
// a += b, field by field.
void AddStrokePoint(TStrokePoint& a, const TStrokePoint& b);

class CStroke {
 public:
  CStroke();

  // Offers one sample; true when at least one point was appended. With
  // correction on (window > 0) p's x, y and pressure become the means over
  // the last window + 1 raw samples. From the eighth point on, unless force
  // is set, a sample is dropped while it lies closer than minDistance screen
  // pixels (layer distance x scale) to the last point and less than
  // minInterval ms after it. prime makes the first point count seven times.
  bool Add(TStrokePoint& p, double scale, bool force, bool prime);
  // Empties points and raw and nulls dirtyRect; settings and lastInput stay.
  void Clear();
  // Points and the six settings of other; not raw, dirtyRect or lastInput.
  void Copy(const CStroke* other);

  // The point at t (0 <= t < 1) of segment i, from point i to point i + 1,
  // by Bezier (0.2 handles through the neighbours) or straight interpolation;
  // pressure is linear either way; length is the straight segment length.
  bool GetInterpolate(int i, double t, double* x, double* y, double* pressure,
                      double* length) const;
  bool GetInterpolateLinear(int i, double t, double* x, double* y, double* pressure,
                            double* length) const;
  bool GetInterpolateBezier(int i, double t, double* x, double* y, double* pressure,
                            double* length) const;

  // Point i's x, y and pressure become the means over points i - 1 .. i + 1
  // as they are now (neighbours may already be smoothed).
  void SetAverage3(int i);
  // Every point smoothed from the unsmoothed list.
  void SetAverage3();
  // Fixed taper: pressure rises from 0 over the first 40 % of the points,
  // keeps the peak over the middle 20 % and falls to 0 over the last 40 %.
  // Fewer than 5 points change nothing.
  void SetIriNuki();
  // Random taper: inner points 0.3 .. 1.0, the two points at each end
  // 0.2 .. 0.5, drawn with Frand().
  void SetIriNukiRand();

  TStrokePoint GetClampPos(int i) const;
  // Null for an empty stroke.
  TStrokePoint* GetClampPosP(int i);
  // Point i with x, y and pressure averaged over i - 1 .. i + 1 (clamped).
  TStrokePoint GetAverage3(int i) const;
  // Point i inside the list; beyond an end, extrapolated: the position keeps
  // bending as the end bent, in steps of 0.4 end-segment lengths, and the
  // other values continue linearly (clamped to their ranges).
  TStrokePoint GetPredictPos(int i) const;
  // Drops inner points closer than d to the last point kept.
  void CutNearPoint(double d);

  int Count() const { return static_cast<int>(points.size()); }

  std::vector<TStrokePoint> raw;  // correction window, at most window + 1 samples
  int32_t window = 0;             // correction window size; 0 turns correction off
  NRECT dirtyRect;                // union of what drawing this stroke changed
  std::vector<TStrokePoint> points;
  TStrokePoint lastInput;         // last sample given to Add, before correction
  uint64_t minInterval = 50;      // point filter: milliseconds
  double minDistance = 5.0;       // point filter: screen pixels
  bool keepRepeats = false;       // accept a sample on the last point's position
  bool bezier = true;             // Bezier rather than straight segments
  bool smooth = true;             // the brush engine smooths points before drawing them

 private:
  int Clamp(int i) const;
};

}  // namespace neet
