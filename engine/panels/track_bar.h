#pragma once
// Owner-drawn sliders that windows draw into their own paint boxes or copy
// into a larger panel image:
//   CMultiTrackBar   one or more arrows on a continuous range (opacities,
//                    levels, the range sliders of the brush-control panel);
//   CSingleTrackBar  one value on a piecewise-linear scale (CSliderMapper):
//                    the brush size;
//   CStepTrackBar    an integer drawn as a row of cells.
// Each draws into its own window image (`view`, the size of its rectangle).
// The owner feeds pointer events in the coordinates of the window (or panel
// image) in which the rectangle lies, reads the values back and redraws;
// the mouse handlers of the multi-arrow and step sliders do not draw, the
// single slider's press and move redraw its own view.
//
// Colours are 0xAARRGGBB: highlight 0xff80c4f7, highlight 2 0xffc8e3f3 and
// highlight 3 0xff3399ff (ui_style.h); frames 0xff606060; a disabled slider
// is plain 0xffc0c0c0.
//
// Scales divide by the rectangle width: a slider whose width is 0 or less
// (or a step slider narrower than its steps) ignores presses and moves, and
// every pixel position is truncated with saturation, so no value an owner
// reads is infinite or NaN. UI thread only.
#include <vector>

#include "engine/image/image32.h"
#include "engine/image/image_view.h"
#include "engine/image/rect.h"
#include "platform/os/image_display.h"

namespace neet {

// Value ↔ pixel position along a track of some width, piecewise linear
// between points (position as a fraction of the width, value). Positions
// and values ascend; positions above 1 lie beyond the right end and are
// reached by dragging past it. Without points a value is its own position.
class CSliderMapper {
 public:
  void ClearPosValue();
  void AddPosValue(double position, double value);
  // Pixel position of value on a track width pixels wide; values outside
  // the points go to the first or last position.
  double GetValuePos(double value, int width) const;
  // Value at pixel position p; positions outside the points give the first
  // or last value. A width of 0 or less gives the first value.
  double GetPosValue(double p, int width) const;

  std::vector<double> positions;
  std::vector<double> values;
};

// Fills columns 0 .. x (inclusive, clipped) of every row: highlight 2
// shading toward highlight with opacity trunc(255 × column / width), the
// column x itself highlight 3. Pixels are stored, not blended. x < 0 draws
// nothing.
void DrawTrackbarGrad(CImage32* image, int x);
// The filled part's colour at opacity a: highlight 2 shaded toward
// highlight (also the "on" colour of step cells, at 128).
TBpp32 TrackbarShade(uint8_t a);

class CMultiTrackBar {
 public:
  // Rectangle (x, y, width, height); the view and the track image become
  // width × height, the track image white.
  void InitPos(int x, int y, int width, int height);
  // With min ≠ max: range min .. max, upper limit `upper`, lower limit min.
  // min = max changes nothing.
  void InitRange(double min, double max, double upper);
  void SetMinOp(double lower) { lowerLimit = lower; }
  void UpperLimit(double* v) const;
  void LowerLimit(double* v) const;
  // Appends an arrow at v, limited to the limits (upper first).
  void AddPos(double v);
  // Arrow i's value; 0 for an index out of range.
  double Pos(int i) const;
  bool ExistsIndex(int i) const { return i >= 0 && size_t(i) < values.size(); }
  // Arrow i takes v under the ordering rule and the limits; nothing for an
  // index out of range.
  void SetPos(int i, double v);
  // Arrow i takes v under the limits alone.
  void SetPosForce(int i, double v);
  // Arrow i halfway between its neighbours, then SetPos; nothing unless
  // i − 1, i and i + 1 exist.
  void SetMiddle(int i);
  // The arrow nearest to track position x (pixels from the left end), the
  // lower index on ties; −1 without arrows.
  int NearestIndex(int x) const;
  // Scale conversions; with a width of 0 or less every x is range min and
  // every value x 0.
  void ViewToValue(double x, double* v) const;
  void ValueToView(double v, double* x) const;

  void OnMouseDown(int x, int y);
  void OnMouseMove(int x, int y);
  void OnMouseUp(int x, int y);

  void UpdateView();
  // UpdateView, then the view into target at the rectangle's corner.
  void Blt(CImage32* target);
  // UpdateView, then the view shown in the window at the rectangle's corner.
  void Display(platform::ImageDisplay* window);

  // A copy of image as the picture of the next arrow, drawn `top` pixels
  // down; pure opaque blue (0xff0000ff) pixels of it are transparent.
  void AddArrow(const CImage32* image, int top);
  const CImage32* ArrowImg(int i) const;
  int ArrowNum() const { return int(arrowImages.size()); }

  CImageViewWin32 view;
  CImage32 trackImage;  // drawn under the arrows; owners may paint into it
  TBpp32 colour = Bpp32(0xffffffff);
  bool enabled = true;
  NRECT rect{0, 0, 100, 10};
  double rangeMin = 0.0;
  double rangeMax = 100.0;
  double upperLimit = 100.0;
  double lowerLimit = 0.0;
  std::vector<double> values;
  std::vector<CImage32> arrowImages;
  std::vector<int> arrowTops;
  bool dragging = false;
  int dragIndex = -1;
  // Arrows may not pass their neighbours and keep `minGap` apart; the
  // limits win over the gap.
  bool ordered = true;
  double minGap = 1.0;

 private:
  double Ordered(int i, double v) const;
  double Limited(double v) const;
  int Picked(double value) const;
};

class CSingleTrackBar {
 public:
  void InitPos(int x, int y, int width, int height);
  void ClearPosValue() { mapper.ClearPosValue(); }
  void AddPosValue(double position, double value) { mapper.AddPosValue(position, value); }
  // The smallest value SetValue gives; 999999 until set, so owners set it
  // before the first SetValue.
  void SetMinValue(double v) { minValue = v; }
  // value = max(minimum, v); the knob follows.
  void SetValue(double v);
  double GetValue() const { return value; }

  // A press inside the rectangle starts a drag; the knob follows the pointer
  // (not limited on the right, so positions past the end reach the mapper's
  // last points) and the value is the mapper's; the minimum is not applied.
  void OnMouseDown(int x, int y);
  void OnMouseMove(int x, int y);
  void OnMouseUp(int x, int y);

  void UpdateView();
  void Blt(CImage32* target);
  void Display(platform::ImageDisplay* window);

  CImageViewWin32 view;
  CImage32 trackImage;
  TBpp32 colour = Bpp32(0xffffffff);
  bool enabled = true;
  bool dragging = false;
  CSliderMapper mapper;
  double minValue = 999999.0;
  double value = 0.0;
  double knob = 0.0;  // pixels from the track's left end
  NRECT rect{0, 0, 100, 10};

 private:
  void Follow(int x);
};

class CStepTrackBar {
 public:
  void InitPos(int x, int y, int width, int height);
  // Stored as given.
  void InitRange(int min, int max, int value);
  // Raised to the minimum, then lowered to the maximum.
  void SetValue(int v);
  // max(1, trunc(maximum − minimum + 1)).
  int Step() const;
  // trunc(view width / Step()); 0 when the view is narrower than its steps.
  int StepWidth() const;

  void OnMouseDown(int x, int y);
  void OnMouseMove(int x, int y);
  void OnMouseUp(int x, int y);

  void UpdateView();
  void Display(platform::ImageDisplay* window);

  CImageViewWin32 view;
  NRECT rect{0, 0, 100, 10};
  bool enabled = true;
  bool dragging = false;
  double pointerX = 0.0;
  double value = 0.0;
  double minimum = 0.0;
  double maximum = 0.0;

 private:
  void Follow(int x);
};

}  // namespace neet
