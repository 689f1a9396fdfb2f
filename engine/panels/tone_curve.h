#pragma once
// The curve editor of the tone-curve filter dialog: one curve per channel
// (0 all channels, 1 red, 2 green, 3 blue) on a 256 × 256 graph.
//
// Graph coordinates: x is the input level 0..255 from the left, y the output
// level 0..255 from the bottom (the dialog turns a paint-box point (X, Y) at
// (left, top) into x = X − left, y = top − Y + 255). A curve is a list of
// control points ordered by x with whole-number x; the first and the last
// are its end points. A smooth path runs through the points, and the table
// Curve() holds for every input level the path's output level there, held
// at the end points' levels beyond them and limited to 0..255. The filter
// turns the table into bytes with MakeCurveTable.
//
// Points and the path are hit within 7 graph units. UI thread only.
#include <array>
#include <vector>

#include "engine/3d/pointer_button.h"
#include "engine/base/vector2.h"
#include "engine/draw/bezier_path.h"
#include "engine/image/image32.h"

namespace neet {

class CToneCurveData {
 public:
  CToneCurveData() { Init(); }

  // The identity: points (0, 0) and (255, 255), curve[i] = i, a straight path.
  void Init();
  void Copy(const CToneCurveData* other);
  // Rebuilds the path and the table from the points.
  void UpdateCurve();
  // The nearest control point when it lies closer than 7.
  bool OnVertex(int x, int y, int* index) const;
  // The nearest place on the path, as segment and parameter, when it lies
  // closer than 7.
  bool OnLine(int x, int y, int* segment, double* t) const;

  // 256 output levels, each within 0..255.
  const double* Curve() const { return curve_.data(); }
  // Entry i, or 0 outside 0..255.
  double Curve(int i) const { return i >= 0 && i < 256 ? curve_[i] : 0.0; }
  std::vector<CVector2<double>>& Points() { return points_; }
  const std::vector<CVector2<double>>& Points() const { return points_; }
  const CBezierPath& Path() const { return path_; }

 private:
  void StraightPath();

  std::vector<CVector2<double>> points_;
  std::array<double, 256> curve_{};
  CBezierPath path_;
};

class CToneCurve {
 public:
  // Every curve the identity, no press or drag, channel 0.
  void Init();

  // On the current channel's curve: a left press on a point starts dragging
  // it, a left press elsewhere on the path inserts a point there and drags
  // it, a right press (any other button) on an inner point deletes it (a
  // drag under way keeps its own point, and ends when that one is deleted).
  // A press farther than 7 from the path changes nothing.
  void OnMouseDown(int x, int y, TButtonType button);
  // Moves the dragged point to (x, y) limited to the graph and kept strictly
  // between its neighbours in whole units. An inner point taken outside the
  // graph is deleted and the drag ends; end points stay and are limited.
  void OnMouseMove(int x, int y, TButtonType button);
  void OnMouseUp(int x, int y, TButtonType button);
  // The graph into a 256 × 256 image: white, a faint centre cross, the four
  // curves (black, red, green, blue; the current one strong, the others
  // faint) and the current curve's control points.
  void Draw(CImage32* image) const;

  // Channel 0..3 (other values are limited to that range); another channel
  // ends a drag.
  void SetChannel(int channel);
  int Channel() const { return channel_; }
  // The curve of a channel (limited to 0..3).
  const CToneCurveData& Curve(int channel) const;
  CToneCurveData& Curve(int channel);
  bool Pressed() const { return pressed_; }
  bool Dragging() const { return dragging_; }
  int DraggedPoint() const { return draggedPoint_; }

 private:
  CToneCurveData& Current() { return curves_[channel_]; }

  std::array<CToneCurveData, 4> curves_;
  bool pressed_ = false;
  bool dragging_ = false;
  int draggedPoint_ = 0;
  int channel_ = 0;
};

}  // namespace neet
