/*
 * Turns pointer positions into slider values and slider values into pixels, for three kinds of
 * track. A press inside the rectangle starts a drag, moves recompute the value until the release,
 * and drawing rebuilds the view from the stored state. The multi-arrow slider scales linearly, the
 * single slider goes through the mapper and the step slider counts whole cells. InitPos sets the
 * width those scales use, so it belongs before presses and drawing, and on the single slider
 * before SetValue too.
 */
#include "engine/panels/track_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/base/arith.h"
#include "engine/base/ui_style.h"
#include "engine/draw/polygon_fill.h"
#include "engine/image/blend_ops.h"
#include "engine/panels/panel_frame.h"

namespace neet {

namespace {

constexpr TBpp32 kWhite = Bpp32(0xffffffff);
constexpr TBpp32 kBlack = Bpp32(0xff000000);
constexpr TBpp32 kDisabled = Bpp32(0xffc0c0c0);
constexpr TBpp32 kFrame = Bpp32(0xff606060);
constexpr TBpp32 kStepGround = Bpp32(0xff808080);
// Arrow pictures are drawn on this ground, which stays transparent.
constexpr TBpp32 kArrowKey = Bpp32(0xff0000ff);

void DrawSliderFrame(CImage32* image) {
  DrawPanelFrame(image, 0, 0, std::max(image->Width() - 1, 1), std::max(image->Height() - 1, 1), kFrame, 255);
}

void ResizeWhite(CImage32& image, int width, int height) {
  image.Resize(width, height);
  image.Fill(kWhite);
}

}  // namespace

// ---- CSliderMapper ----

void CSliderMapper::ClearPosValue() {
  positions.clear();
  values.clear();
}

void CSliderMapper::AddPosValue(double position, double value) {
  positions.push_back(position);
  values.push_back(value);
}

// The scan starts at the last segment and walks left to one that begins at or below v, so a
// repeated value resolves to its rightmost point. With points (0, 1), (0.5, 10), (1, 100) and
// width 200, v = 55 stops at i = 1, gives t = 45 / 90 = 0.5 and returns 200 × 0.75 = 150.
double CSliderMapper::GetValuePos(double v, int width) const {
  const size_t n = std::min(positions.size(), values.size());
  if (n == 0) return v;
  if (v >= values[n - 1]) return width * positions[n - 1];
  if (v < values[0]) return width * positions[0];
  size_t i = n >= 2 ? n - 2 : 0;
  while (i > 0 && values[i] > v) --i;
  const double span = values[i + 1] - values[i];
  const double t = span > 0.0 ? (v - values[i]) / span : 0.0;
  return width * (positions[i] + (positions[i + 1] - positions[i]) * t);
}

// Inverse of GetValuePos over the same segments: in that example p = 150 gives f = 0.75, again i =
// 1 and t = 0.5, and so 55.
double CSliderMapper::GetPosValue(double p, int width) const {
  const size_t n = std::min(positions.size(), values.size());
  if (n == 0) return p;
  if (width <= 0) return values[0];
  const double f = p / width;
  if (f >= positions[n - 1]) return values[n - 1];
  if (f < positions[0]) return values[0];
  size_t i = n >= 2 ? n - 2 : 0;
  while (i > 0 && positions[i] > f) --i;
  const double span = positions[i + 1] - positions[i];
  const double t = span > 0.0 ? (f - positions[i]) / span : 0.0;
  return values[i] + (values[i + 1] - values[i]) * t;
}

// ---- DrawTrackbarGrad ----

TBpp32 TrackbarShade(uint8_t a) {
  TBpp32 c = Bpp32(UIColorHighlight2());
  const TBpp32 h = Bpp32(UIColorHighlight());
  PixelSet(&c, &h, a);
  return c;
}

void DrawTrackbarGrad(CImage32* image, int n) {
  if (!image || n < 0) return;
  const int w = image->Width(), h = image->Height();
  const int last = std::min(n, w - 1);
  if (last < 0) return;
  // One row of colours, then stored into every row.
  std::vector<TBpp32> row(size_t(last) + 1);
  // x stays below w, so the opacity fits the byte: in a 200 pixel image column 100 gets 127. When
  // n lies past the right edge no column equals it, and the row is all shading without the marker.
  for (int x = 0; x <= last; ++x) row[size_t(x)] = x == n ? Bpp32(UIColorHighlight3()) : TrackbarShade(uint8_t(255 * x / w));
  for (int y = 0; y < h; ++y) std::copy(row.begin(), row.end(), image->PixelAddressNC(0, y));
}

// ---- CMultiTrackBar ----

void CMultiTrackBar::InitPos(int x, int y, int width, int height) {
  rect.Set(x, y, width, height);
  view.Resize(width, height);
  ResizeWhite(trackImage, width, height);
}

// An equal pair is refused because ValueToView divides by the difference. The lower limit is reset
// to min here, so SetMinOp must come after this call. Arrows already added keep their values, even
// outside the new limits.
void CMultiTrackBar::InitRange(double min, double max, double upper) {
  if (min == max) return;
  rangeMin = min;
  rangeMax = max;
  upperLimit = upper;
  lowerLimit = min;
}

void CMultiTrackBar::UpperLimit(double* v) const {
  if (v && *v > upperLimit) *v = upperLimit;
}

void CMultiTrackBar::LowerLimit(double* v) const {
  if (v && *v < lowerLimit) *v = lowerLimit;
}

double CMultiTrackBar::Limited(double v) const {
  UpperLimit(&v);
  LowerLimit(&v);
  return v;
}

// A neighbour moves v only when v reaches or passes it. With arrows at 10, 20 and 30 and a gap of
// 1, sending the middle one to 35 gives 29 and to 5 gives 11, while 10.5 is kept. This relies on
// ascending values, which AddPos does not enforce.
double CMultiTrackBar::Ordered(int i, double v) const {
  if (ordered) {
    if (i > 0 && v <= values[size_t(i) - 1]) v = values[size_t(i) - 1] + minGap;
    if (size_t(i) + 1 < values.size() && v >= values[size_t(i) + 1]) v = values[size_t(i) + 1] - minGap;
  }
  return Limited(v);
}

void CMultiTrackBar::AddPos(double v) { values.push_back(Limited(v)); }

double CMultiTrackBar::Pos(int i) const { return ExistsIndex(i) ? values[size_t(i)] : 0.0; }

void CMultiTrackBar::SetPos(int i, double v) {
  if (ExistsIndex(i)) values[size_t(i)] = Ordered(i, v);
}

void CMultiTrackBar::SetPosForce(int i, double v) {
  if (ExistsIndex(i)) values[size_t(i)] = Limited(v);
}

void CMultiTrackBar::SetMiddle(int i) {
  if (!ExistsIndex(i - 1) || !ExistsIndex(i) || !ExistsIndex(i + 1)) return;
  SetPos(i, (values[size_t(i) - 1] + values[size_t(i) + 1]) / 2.0);
}

int CMultiTrackBar::Picked(double value) const {
  int best = -1;
  double bestDiff = 0.0;
  for (size_t i = 0; i < values.size(); ++i) {
    const double d = std::fabs(values[i] - value);
    if (best < 0 || d < bestDiff) {
      best = int(i);
      bestDiff = d;
    }
  }
  return best;
}

int CMultiTrackBar::NearestIndex(int x) const {
  double v = 0.0;
  ViewToValue(x, &v);
  return Picked(v);
}

void CMultiTrackBar::ViewToValue(double x, double* v) const {
  if (!v) return;
  *v = rect.w > 0 ? (rangeMax - rangeMin) / rect.w * x + rangeMin : rangeMin;
}

void CMultiTrackBar::ValueToView(double v, double* x) const {
  if (!x) return;
  *x = rect.w > 0 ? (v - rangeMin) * (rect.w / (rangeMax - rangeMin)) : 0.0;
}

// The arrow is chosen once per press and dragIndex holds it for the whole drag, so passing near
// another arrow does not switch. The immediate move makes it jump to the pointer: with rect.x 20,
// width 200 and range 0 to 100, a press at x = 120 asks for 50.
void CMultiTrackBar::OnMouseDown(int x, int y) {
  if (!enabled || values.empty() || rect.w <= 0 || !rect.Inside(x, y)) return;
  dragging = true;
  double v = 0.0;
  ViewToValue(double(x) - rect.x, &v);
  dragIndex = Picked(v);
  OnMouseMove(x, y);
}

void CMultiTrackBar::OnMouseMove(int x, int y) {
  (void)y;
  if (!enabled || !dragging || !ExistsIndex(dragIndex) || rect.w <= 0) return;
  double v = 0.0;
  ViewToValue(double(x) - rect.x, &v);
  values[size_t(dragIndex)] = Ordered(dragIndex, v);
}

void CMultiTrackBar::OnMouseUp(int, int) { dragging = false; }

void CMultiTrackBar::UpdateView() {
  if (!enabled) {
    view.Fill(kDisabled);
    return;
  }
  view.Blt(0, 0, &trackImage);
  CBltInfo<TBpp32> keyed;
  keyed.type = bltColourKey;
  keyed.key = kArrowKey;
  keyed.alpha = 255;
  const auto drawPicture = [&](size_t i, double tx) {
    const CImage32& picture = arrowImages[i];
    const int top = i < arrowTops.size() ? arrowTops[i] : 0;
    view.Blt(&keyed, TruncToInt32(tx - picture.Width() / 2), top, &picture);
  };
  for (size_t i = 0; i < values.size(); ++i) {
    double tx = 0.0;
    ValueToView(values[i], &tx);
    // Pictures pair with values by index. An arrow without one becomes a filled bar when it is
    // alone, or a small triangle with its tip on the value.
    if (i < arrowImages.size()) {
      drawPicture(i, tx);
    } else if (values.size() == 1) {
      DrawTrackbarGrad(&view, TruncToInt32(tx));
    } else if (std::isfinite(tx)) {
      const std::vector<CVector2<double>> triangle{{tx, 0.0}, {tx + 3.0, 7.0}, {tx - 3.0, 7.0}};
      CPolygonInfo info;
      FillPolygon(&view, triangle, kBlack, 255, &info);
    }
  }
  DrawSliderFrame(&view);
}

void CMultiTrackBar::Blt(CImage32* target) {
  UpdateView();
  if (target) target->Blt(rect.x, rect.y, &view);
}

void CMultiTrackBar::Display(platform::ImageDisplay* window) {
  UpdateView();
  view.Display(window, rect.x, rect.y);
}

void CMultiTrackBar::AddArrow(const CImage32* image, int top) {
  if (!image) return;
  arrowImages.push_back(*image);
  arrowTops.push_back(top);
}

// The pointer leads into arrowImages, so a later AddArrow may reallocate the vector and leave it
// dangling.
const CImage32* CMultiTrackBar::ArrowImg(int i) const {
  return i >= 0 && size_t(i) < arrowImages.size() ? &arrowImages[size_t(i)] : nullptr;
}

// ---- CSingleTrackBar ----

void CSingleTrackBar::InitPos(int x, int y, int width, int height) {
  rect.Set(x, y, width, height);
  view.Resize(width, height);
  ResizeWhite(trackImage, width, height);
}

// The knob is computed from the present width and points, so InitPos and the mapper points must be
// in place first; changing them later does not move it.
void CSingleTrackBar::SetValue(double v) {
  value = std::max(minValue, v);
  knob = mapper.GetValuePos(value, rect.w);
}

// Only the left side is limited. With width 200 and a last point at position 1.5, a pointer 300
// pixels from the left end gets that point's value, while the view shows a full bar.
void CSingleTrackBar::Follow(int x) {
  knob = std::max(double(x) - rect.x, 0.0);
  value = mapper.GetPosValue(knob, rect.w);
  UpdateView();
}

void CSingleTrackBar::OnMouseDown(int x, int y) {
  if (rect.w <= 0 || !rect.Inside(x, y)) return;
  dragging = true;
  Follow(x);
}

void CSingleTrackBar::OnMouseMove(int x, int) {
  if (dragging && rect.w > 0) Follow(x);
}

void CSingleTrackBar::OnMouseUp(int, int) { dragging = false; }

void CSingleTrackBar::UpdateView() {
  view.Blt(0, 0, &trackImage);
  DrawTrackbarGrad(&view, TruncToInt32(knob));
  DrawSliderFrame(&view);
}

void CSingleTrackBar::Blt(CImage32* target) {
  UpdateView();
  if (target) target->Blt(rect.x, rect.y, &view);
}

void CSingleTrackBar::Display(platform::ImageDisplay* window) {
  UpdateView();
  view.Display(window, rect.x, rect.y);
}

// ---- CStepTrackBar ----

void CStepTrackBar::InitPos(int x, int y, int width, int height) {
  rect.Set(x, y, width, height);
  view.Resize(width, height);
}

void CStepTrackBar::InitRange(int min, int max, int v) {
  minimum = min;
  maximum = max;
  value = v;
}

void CStepTrackBar::SetValue(int v) { value = std::min(maximum, std::max(minimum, double(v))); }

// The + 1 counts both ends, so 0 to 4 has five cells. The lower bound of 1 keeps StepWidth from
// dividing by zero.
int CStepTrackBar::Step() const { return std::max(1, TruncToInt32(maximum - minimum + 1.0)); }

int CStepTrackBar::StepWidth() const { return view.Width() / Step(); }

// Five steps on a 103 pixel view give cells of 20 pixels: pointerX 50 falls in cell 2, and the 3
// spare pixels on the right would give cell 5, which the maximum turns back into the last one. A
// pointer left of the track ends at the minimum.
void CStepTrackBar::Follow(int x) {
  const int stepWidth = StepWidth();
  if (stepWidth <= 0) return;
  pointerX = std::min(double(x) - rect.x, double(view.Width()));
  // Whole cells counted from the minimum: rounding the sum toward zero
  // would give a range below zero the value of the next cell.
  value = std::min(maximum, std::max(minimum, std::floor(pointerX / stepWidth) + minimum));
  UpdateView();
}

void CStepTrackBar::OnMouseDown(int x, int y) {
  if (!enabled || StepWidth() <= 0 || !rect.Inside(x, y)) return;
  dragging = true;
  Follow(x);
}

void CStepTrackBar::OnMouseMove(int x, int) {
  if (enabled && dragging) Follow(x);
}

void CStepTrackBar::OnMouseUp(int, int) { dragging = false; }

void CStepTrackBar::UpdateView() {
  if (!enabled) {
    view.Fill(kDisabled);
    return;
  }
  view.Fill(kStepGround);
  const int stepWidth = StepWidth();
  if (stepWidth <= 0) return;
  const TBpp32 on = TrackbarShade(128);
  // Each cell lies at least a pixel right of the one before: the cells stop
  // at the view's right edge, however large the range.
  const double first = std::trunc(minimum);
  for (int k = 0; first + k <= maximum; ++k) {
    const double i = first + k;
    const int x = TruncToInt32((i - minimum) * stepWidth) + 1;
    if (x >= view.Width()) break;
    // The ground stays visible as a one pixel border around each cell: with 20 pixel steps the
    // first covers columns 1 to 18 and the next starts at 21. Cells up to and including the value
    // are lit.
    view.Fill(x, 1, stepWidth - 2, view.Height() - 2, value >= i ? on : kWhite);
  }
}

void CStepTrackBar::Display(platform::ImageDisplay* window) {
  UpdateView();
  view.Display(window, rect.x, rect.y);
}

}  // namespace neet
