#include "engine/panels/colour_palette.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/draw/circle_plain.h"
#include "engine/image/blend_ops.h"
#include "engine/image/colour_convert.h"
#include "engine/image/pixel_helpers.h"
#include "engine/panels/panel_frame.h"

namespace neet {

namespace {

constexpr TBpp32 kBlack = Bpp32(0xff000000);
constexpr TBpp32 kWhite = Bpp32(0xffffffff);
constexpr TBpp32 kRed = Bpp32(0xffff0000);

// Gap between the square and the hue bar, and the hue bar's width.
constexpr int kBarGap = 4;
constexpr int kBarWidth = 20;

// The opaque colour of a hue in degrees at full saturation and value.
TBpp32 HueColour(double degrees) {
  TBpp32 c = kBlack;
  HSV2RGB(degrees, 1.0, 1.0, &c);
  return c;
}

// v limited to 0..hi; 0 when hi is negative (an empty image).
int Limit(int v, int hi) { return std::max(0, std::min(v, hi)); }

// Blue, green and red of an opaque pixel in the 16-bit lanes 0, 1 and 2.
constexpr uint64_t Lanes(TBpp32 p) { return uint64_t(p.b) | uint64_t(p.g) << 16 | uint64_t(p.r) << 32; }
constexpr uint64_t kLaneLow = 0x0000'00ff'00ff'00ffull;
// Div255 (blend_ops.h) of each lane; every lane at most 65025.
constexpr uint64_t Div255Lanes(uint64_t v) {
  const uint64_t ones = 0x0000'0001'0001'0001ull;
  return ((v + ((v + ones) >> 8 & kLaneLow) + ones) >> 8) & kLaneLow;
}
constexpr TBpp32 FromLanes(uint64_t v) { return TBpp32{uint8_t(v), uint8_t(v >> 16), uint8_t(v >> 32), 255}; }

// The rows of the saturation/value square of one hue, W × H (both at least
// 1), exactly as the steps of DrawGrad leave them:
//   1. white everywhere;
//   2. the left column from row 1 down: black over it by PixelSet at
//      opacity a(y) = trunc(255 y / (H − 1));
//   3. the right column: the hue, from row 1 down with black over it at a(y);
//   4. the bottom row black, then (0, 0) white;
//   5. inside each row, from x = 1 to W − 2: the right end over the left end
//      by PixelSet at opacity trunc(255 x / W).
class SquareRows {
 public:
  SquareRows(TBpp32 hue, int w, int h) : hue_(hue), w_(w), h_(h), opacity_(w) {
    hue_.a = 255;
    for (int x = 0; x < w; ++x) opacity_[x] = uint32_t(255 * x / w);
  }

  // The end pixels of row y after steps 1 to 4 (one pixel when W is 1).
  void Ends(int y, TBpp32& left, TBpp32& right) const {
    const uint8_t a = h_ > 1 ? uint8_t(y * 255 / (h_ - 1)) : 0;
    TBpp32 grey = kWhite, dark = hue_;
    PixelSet(&grey, &kBlack, a);
    PixelSet(&dark, &kBlack, a);
    if (y == h_ - 1) {
      left = right = kBlack;
    } else {
      left = w_ == 1 ? dark : grey;
      right = dark;
    }
    if (y == 0) left = kWhite;
    if (w_ == 1) right = left;
  }

  // Row y into row[0 .. W − 1]. Step 5 runs the three channels at once in
  // 16-bit lanes: Div255(c × right + (255 − c) × left), no lane above 65280.
  void Render(int y, TBpp32* row) const {
    TBpp32 left, right;
    Ends(y, left, right);
    row[0] = left;
    row[w_ - 1] = right;
    const uint64_t l = Lanes(left), r = Lanes(right);
    for (int x = 1; x < w_ - 1; ++x) {
      const uint64_t c = opacity_[x];
      row[x] = FromLanes(Div255Lanes(c * r + (255 - c) * l));
    }
  }

 private:
  TBpp32 hue_;
  int w_, h_;
  std::vector<uint32_t> opacity_;
};

// Squared distance from v to the channel range between a and b.
int RangeDistance(int v, int a, int b) {
  const int lo = std::min(a, b), hi = std::max(a, b);
  const int d = v < lo ? lo - v : v > hi ? v - hi : 0;
  return d * d;
}

// Searches the square of a hue, W × H, for the first pixel in row order
// whose squared RGB distance to the colour is strictly below best, and then
// for ever closer ones; true when best improved. Every pixel of a row lies
// between its two ends channel by channel, so a row whose ends' box lies no
// nearer than best is skipped without being rendered.
bool NearestInSquare(TBpp32 hue, int w, int h, TBpp32 colour, std::vector<TBpp32>& row, int& best, int& bestX,
                     int& bestY) {
  const SquareRows rows(hue, w, h);
  row.resize(w);
  bool found = false;
  for (int y = 0; y < h; ++y) {
    TBpp32 left, right;
    rows.Ends(y, left, right);
    const int bound = RangeDistance(colour.r, left.r, right.r) + RangeDistance(colour.g, left.g, right.g) +
                      RangeDistance(colour.b, left.b, right.b);
    if (bound >= best) continue;
    rows.Render(y, row.data());
    for (int x = 0; x < w; ++x) {
      const int d = Distance(row[x], colour);
      if (d < best) {
        best = d;
        bestX = x;
        bestY = y;
        found = true;
      }
    }
  }
  return found;
}

}  // namespace

CColorPalette::CColorPalette() {
  // Nothing is laid out before the first OnResize: the images are empty.
  hueBar_.Free();
  gradient_.Free();
  hueBarShown_.Free();
  gradientShown_.Free();
  ringMask_.Free();
  ring_.Free();
}

void CColorPalette::SetType(int type) { type_ = std::clamp(type, 0, 1); }

void CColorPalette::Initialize() {
  dragSquare_ = false;
  dragHue_ = false;
  InitColor();
}

void CColorPalette::ResetSlots() {
  const int bottom = std::max(gradientShown_.Height() - 1, 0);
  hueRow_[0] = hueRow_[1] = 0;
  hueAngle_[0] = hueAngle_[1] = 0.0;
  markerX_[0] = 0;
  markerY_[0] = bottom;
  markerX_[1] = 0;
  markerY_[1] = 0;
  slot_ = 0;
}

void CColorPalette::InitColor() {
  ResetSlots();
  RefreshView(true);
}

void CColorPalette::SwapColor() {
  slot_ = 1 - slot_;
  RefreshView(true);
}

void CColorPalette::OnResize(int w, int h) {
  if (w < 1 || h < 1) return;
  view_.Resize(w, h);
  if (w - kBarGap - kBarWidth <= 0) return;
  if (type_ == 0)
    LayoutBar(w, h);
  else
    LayoutRing(w, h);
  if (!colourSet_) ResetSlots();
  RefreshView(true);
}

void CColorPalette::LayoutBar(int w, int h) {
  const int gw = w - kBarGap - kBarWidth;
  gradientRect_.Set(0, 0, gw, h);
  hueBarRect_.Set(w - kBarWidth, 0, kBarWidth, h);
  gradient_.Resize(gw, h);
  gradientShown_.Resize(gw, h);
  hueBar_.Resize(kBarWidth, h);
  hueBarShown_.Resize(kBarWidth, h);
  for (int y = 0; y < hueBar_.Height(); ++y)
    hueBar_.Fill(0, y, kBarWidth, 1, HueColour(360.0 - double(y) / h * 360.0));
  for (int s = 0; s < 2; ++s) {
    hueRow_[s] = Limit(hueRow_[s], h - 1);
    markerX_[s] = Limit(markerX_[s], gw - 1);
    markerY_[s] = Limit(markerY_[s], h - 1);
  }
}

void CColorPalette::LayoutRing(int w, int h) {
  const int a = std::min(w, h);
  const int r = a / 2;
  ringMask_.Resize(a, a);
  ringMask_.Fill(TBpp8(0));
  CCircleInfo<TBpp8> disc;
  disc.color = 255;
  FillCircleAA(&ringMask_, r, r, r, &disc);
  disc.color = 0;
  FillCircleAA(&ringMask_, r, r, r - CHW(), &disc);

  const int side = std::max(int((r - CHW()) / 1.43 * 2), 1);
  gradient_.Resize(side, side);
  gradientShown_.Resize(side, side);
  ring_.Resize(a, a);
  ring_.Fill(TBpp32{});
  const int cx = ringMask_.Width() / 2, cy = ringMask_.Height() / 2;
  for (int y = 0; y < ringMask_.Height(); ++y) {
    for (int x = 0; x < ringMask_.Width(); ++x) {
      const uint8_t m = ringMask_.PixelGetNC(x, y);
      if (m == 0) continue;
      TBpp32 c = PosToCircleHue(x - cx, y - cy);
      c.a = m;
      ring_.PixelSet(x, y, c);
    }
  }
  const int t = r - side / 2;
  gradientRect_.Set(t, t, side, side);
  // A marker left outside a smaller square would read black on the next
  // hue change.
  for (int s = 0; s < 2; ++s) {
    markerX_[s] = Limit(markerX_[s], side - 1);
    markerY_[s] = Limit(markerY_[s], side - 1);
  }
}

int CColorPalette::CHW() const {
  const int a = ringMask_.Width();
  return a < 180 ? 18 : a / 10;
}

TBpp32 CColorPalette::PosToCircleHue(int x, int y) {
  double angle = Atan3(y, x);
  if (angle < 0) angle += 2.0 * kPi;
  return HueColour(angle * 360.0 / (2.0 * kPi));
}

double CColorPalette::PosToCircleRad(int x, int y) const {
  return Atan3(y - ringMask_.Height() / 2, x - ringMask_.Width() / 2);
}

TBpp32 CColorPalette::HueRadToHue(double angle) const {
  const int r = ringMask_.Width() / 2;
  return PosToCircleHue(int(r * std::cos(angle)), int(r * std::sin(angle)));
}

void CColorPalette::DrawGrad(TBpp32 hue, CImage32& image) {
  const int W = image.Width(), H = image.Height();
  if (W < 1 || H < 1) return;
  const SquareRows rows(hue, W, H);
  for (int y = 0; y < H; ++y) rows.Render(y, image.PixelAddressNC(0, y));
}

void CColorPalette::DrawCurrent(CImage32& image, int x, int y) {
  DrawPanelFrame(&image, x - 4, y - 4, 7, 7, kBlack, 255);
  DrawPanelFrame(&image, x - 3, y - 3, 5, 5, kWhite, 255);
}

void CColorPalette::RefreshView(bool full) {
  const int s = slot_;
  if (full || dragHue_) DrawGrad(type_ == 0 ? hueBar_.PixelGet(0, hueRow_[s]) : HueRadToHue(hueAngle_[s]), gradient_);
  gradientShown_.Copy(gradient_);
  DrawCurrent(gradientShown_, markerX_[s], markerY_[s]);
  if (type_ == 0) {
    hueBarShown_.Copy(hueBar_);
    DrawCurrent(hueBarShown_, 2, hueRow_[s]);
  }
  // The ring's marker is drawn straight into the view by UpdateView.
}

void CColorPalette::UpdateView(TBpp32 background) {
  view_.Fill(background);
  if (type_ == 0) {
    view_.Blt(gradientRect_.x, gradientRect_.y, &gradientShown_);
    view_.Blt(hueBarRect_.x, hueBarRect_.y, &hueBarShown_);
    return;
  }
  CBltInfo<TBpp32> over;
  over.type = bltNormal;
  view_.Blt(&over, 0, 0, &ring_);
  const int c = RingCentre();
  view_.Blt(c - gradientShown_.Width() / 2, ringMask_.Height() / 2 - gradientShown_.Height() / 2, &gradientShown_);
  const int rho = c - (ringMask_.Width() < 180 ? 9 : ringMask_.Width() / 20);
  const double angle = hueAngle_[slot_];
  DrawCurrent(view_, c + int(rho * std::cos(angle)), c + int(rho * std::sin(angle)));
}

void CColorPalette::OnMouseDown(int x, int y, TButtonType button) {
  colourSet_ = true;
  if (gradientRect_.Inside(x, y)) dragSquare_ = true;
  if (type_ == 0) {
    if (hueBarRect_.Inside(x, y)) dragHue_ = true;
  } else {
    const int r = ringMask_.Width() / 2;
    const double d = Distance(double(x - r), double(y - ringMask_.Height() / 2));
    if (r - CHW() + 1 < d && d < r + 1) dragHue_ = true;
  }
  OnMouseMove(x, y, button);
}

void CColorPalette::OnMouseMove(int x, int y, TButtonType) {
  const int s = slot_;
  const int px = Limit(x - gradientRect_.x, gradient_.Width() - 1);
  const int py = Limit(y - gradientRect_.y, gradient_.Height() - 1);
  if (type_ == 0) {
    if (dragSquare_) {
      markerX_[s] = px;
      markerY_[s] = py;
      RefreshView(false);
    }
    if (dragHue_) {
      hueRow_[s] = py;
      RefreshView(true);
    }
    return;
  }
  if (dragHue_) {
    hueAngle_[s] = PosToCircleRad(x, y);
    RefreshView(true);
  }
  if (dragSquare_) {
    markerX_[s] = px;
    markerY_[s] = py;
    RefreshView(false);
  }
}

void CColorPalette::OnMouseUp(int, int, TButtonType) {
  dragSquare_ = false;
  dragHue_ = false;
}

TBpp32 CColorPalette::GetColor() const {
  TBpp32 c = gradient_.PixelGet(markerX_[slot_], markerY_[slot_]);
  c.a = 255;
  return c;
}

void CColorPalette::OnSpoit(TBpp32 colour) {
  colourSet_ = true;
  // Before any layout (or after a resize too narrow to lay out) there is no
  // square or hue bar to search.
  if (gradient_.Width() < 1 || gradient_.Height() < 1) return;
  if (type_ == 0 && hueBar_.Height() < 1) return;
  // Markers already on the colour stay where they are. A fresh search would
  // move a grey or black to the first candidate hue (the hue the user chose
  // is lost for the next pick), and a dark shade, whose rounded channels
  // give another hue than its row, to a pixel of another colour: a swap,
  // a resize or a refresh from another window would drift the picker.
  if (Distance(GetColor(), colour) == 0) {
    RefreshView(true);
    return;
  }

  double h = 0, s = 0, v = 0;
  RGB2HSV(colour, &h, &s, &v);
  const bool hasHue = h >= 0;
  const int W = gradient_.Width(), H = gradient_.Height();
  std::vector<TBpp32> row;
  int best = Distance(kBlack, kWhite) + 1;
  int bestX = 0, bestY = 0;
  const int slot = slot_;
  if (type_ == 0) {
    const int bar = hueBar_.Height();
    const int start = hasHue ? bar - int(bar * h / 360.0) - 1 : 0;
    int bestRow = 0;
    for (int k = -2; k <= 2; ++k) {
      const int candidate = ((start + k) % bar + bar) % bar;
      if (NearestInSquare(hueBar_.PixelGet(1, candidate), W, H, colour, row, best, bestX, bestY)) bestRow = candidate;
    }
    hueRow_[slot] = bestRow;
  } else {
    hueAngle_[slot] = hasHue ? Rad(h) : 0.0;
    NearestInSquare(HueRadToHue(hueAngle_[slot]), W, H, colour, row, best, bestX, bestY);
  }
  markerX_[slot] = bestX;
  markerY_[slot] = bestY;
  RefreshView(true);
}

void CColorPalette::DrawForeBG(CImageViewWin32* image, TBpp32 fore, TBpp32 back, int corner, int size,
                               bool highlight) {
  if (!image) return;
  const int q = corner - size;
  const int e = std::max(size - 1, 1), f = std::max(size - 3, 1);
  image->Fill(q, q, size, size, back);
  DrawPanelFrame(image, q, q, e, e, kBlack, 128);
  image->Fill(0, 0, size, size, fore);
  if (highlight) {
    DrawPanelFrame(image, 0, 0, e, e, kRed, 255);
    DrawPanelFrame(image, 1, 1, f, f, kRed, 255);
  } else {
    DrawPanelFrame(image, 0, 0, e, e, kBlack, 128);
  }
}

void CColorPalette::DrawToumei(CImageViewWin32* image, int margin, bool selected) {
  if (!image) return;
  const int W = image->Width(), H = image->Height(), m = margin;
  image->FillChecker(m, m, W - 2 * m, H - 2 * m, kWhite, Bpp32(0xffe0e0e0), 8, m, m);
  DrawPanelFrame(image, m, m, std::max(W - 2 * m - 1, 1), std::max(H - 2 * m - 1, 1), Bpp32(0xff808080), 255);
  if (!selected) return;
  DrawPanelFrame(image, 0, 0, std::max(W - 1, 1), std::max(H - 1, 1), kRed, 255);
  DrawPanelFrame(image, 1, 1, std::max(W - 3, 1), std::max(H - 3, 1), kRed, 255);
}

}  // namespace neet
