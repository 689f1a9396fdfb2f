#include "engine/panels/colour_palette.h"

#include <algorithm>
#include <cmath>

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

// An angle in radians turned into 0..2π.
double PositiveAngle(double angle) { return angle < 0 ? angle + 2.0 * kPi : angle; }

double AngleDegrees(double angle) { return angle * 360.0 / (2.0 * kPi); }

// v limited to 0..hi; 0 when hi is negative (an empty image).
int Limit(int v, int hi) { return std::max(0, std::min(v, hi)); }

// The first pixel of the smallest squared RGB distance to the colour in row
// order; false for an empty image. best is replaced only by a strictly
// smaller distance, so earlier images and pixels win ties across calls.
bool NearestPixel(const CImage32& image, TBpp32 colour, int& best, int& bestX, int& bestY) {
  bool found = false;
  for (int y = 0; y < image.Height(); ++y) {
    const TBpp32* row = image.PixelAddressNC(0, y);
    for (int x = 0; x < image.Width(); ++x) {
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
      TBpp32 c = HueColour(AngleDegrees(PositiveAngle(Atan3(y - cy, x - cx))));
      c.a = m;
      ring_.PixelSetNC(x, y, c);
    }
  }
  const int t = r - side / 2;
  gradientRect_.Set(t, t, side, side);
}

int CColorPalette::CHW() const {
  const int a = ringMask_.Width();
  return a < 180 ? 18 : a / 10;
}

TBpp32 CColorPalette::PosToCircleHue(int x, int y) {
  return HueColour(AngleDegrees(PositiveAngle(Atan3(y, x))));
}

double CColorPalette::PosToCircleRad(int x, int y) const {
  return Atan3(y - ringMask_.Height() / 2, x - ringMask_.Width() / 2);
}

TBpp32 CColorPalette::HueRadToHue(double angle) const {
  const int r = ringMask_.Width() / 2;
  const int px = int(r * std::cos(angle)), py = int(r * std::sin(angle));
  return HueColour(AngleDegrees(PositiveAngle(Atan3(py, px))));
}

void CColorPalette::DrawGrad(TBpp32 hue, CImage32& image) {
  const int W = image.Width(), H = image.Height();
  if (W < 1 || H < 1) return;
  hue.a = 255;
  image.Fill(kWhite);
  for (int y = 1; y < H; ++y) image.PixelSet(0, y, kBlack, uint8_t(y * 255 / (H - 1)));
  for (int y = 0; y < H; ++y) {
    image.PixelSetNC(W - 1, y, hue);
    if (y >= 1) image.PixelSet(W - 1, y, kBlack, uint8_t(y * 255 / (H - 1)));
  }
  image.Fill(0, H - 1, W, 1, kBlack);
  image.PixelSetNC(0, 0, kWhite);
  for (int y = 0; y < H; ++y) {
    TBpp32* row = image.PixelAddressNC(0, y);
    const TBpp32 left = row[0], right = row[W - 1];
    for (int x = 1; x < W - 1; ++x) {
      row[x] = left;
      PixelSet(&row[x], &right, uint8_t(255 * x / W));
    }
  }
}

void CColorPalette::DrawCurrent(CImage32& image, int x, int y) {
  DrawPanelFrame(&image, x - 4, y - 4, 7, 7, kBlack, 255);
  DrawPanelFrame(&image, x - 3, y - 3, 5, 5, kWhite, 255);
}

void CColorPalette::RefreshView(bool full) {
  const int s = slot_;
  if (type_ == 0) {
    if (full || dragHue_) DrawGrad(hueBar_.PixelGet(0, hueRow_[s]), gradient_);
    gradientShown_.Copy(gradient_);
    DrawCurrent(gradientShown_, markerX_[s], markerY_[s]);
    hueBarShown_.Copy(hueBar_);
    DrawCurrent(hueBarShown_, 2, hueRow_[s]);
  } else {
    if (full || dragHue_) DrawGrad(HueRadToHue(hueAngle_[s]), gradient_);
    gradientShown_.Copy(gradient_);
    DrawCurrent(gradientShown_, markerX_[s], markerY_[s]);
  }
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

  double h = 0, s = 0, v = 0;
  RGB2HSV(colour, &h, &s, &v);
  const bool hasHue = h >= 0;
  CImage32 scratch(gradient_.Width(), gradient_.Height());
  int best = Distance(kBlack, kWhite) + 1;
  int bestX = 0, bestY = 0;
  const int slot = slot_;
  if (type_ == 0) {
    const int H = hueBar_.Height();
    const int start = hasHue ? H - int(H * h / 360.0) - 1 : 0;
    int bestRow = 0;
    for (int k = -2; k <= 2; ++k) {
      const int row = ((start + k) % H + H) % H;
      DrawGrad(hueBar_.PixelGet(1, row), scratch);
      if (NearestPixel(scratch, colour, best, bestX, bestY)) bestRow = row;
    }
    hueRow_[slot] = bestRow;
  } else {
    hueAngle_[slot] = hasHue ? Rad(h) : 0.0;
    DrawGrad(HueRadToHue(hueAngle_[slot]), scratch);
    NearestPixel(scratch, colour, best, bestX, bestY);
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
