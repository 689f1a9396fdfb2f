#pragma once
// CColorPalette: the HSV colour picker of the colour window and of the
// colour swatches in the layer, background and 3D-object dialogs.
//
// Two slots, 0 the foreground and 1 the background; the picker edits the
// current slot. Layouts (paint box W × H, all positions in pixels):
//   type 0: the saturation/value square at (0, 0, W − 24, H) and a 20-pixel
//     hue bar at (W − 20, 0, 20, H), one hue per row: row y has the hue
//     360 − y / H × 360 degrees (red at the top, then magenta, blue, cyan,
//     green, yellow);
//   type 1: a hue ring of outer radius r = min(W, H) / 2 and width CHW() in
//     the top-left a × a square (a = min(W, H)), the saturation/value square
//     of side trunc((r − CHW()) / 1.43 × 2) centred inside it.
//
// A slot keeps no colour value, only its marker positions (hue row or ring
// angle, and the marker in the square). The colour is what the rendered
// square shows under the marker (GetColor); OnSpoit goes the other way and
// puts the marker on the rendered pixel nearest to a colour. The square
// (DrawGrad) is white at its top-left corner, the hue at its top-right, and
// falls to black along the bottom row.
//
// The owner calls SetType, Initialize and OnResize, then UpdateView and shows
// View(); it forwards press, move and release in paint-box pixels and redraws
// after each. Until the first press or OnSpoit every resize resets the slots
// to black and white; afterwards resizes keep the markers, limited to the
// new square and hue bar. UI thread only.
#include <cstdint>

#include "engine/3d/pointer_button.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/image_view.h"
#include "engine/image/rect.h"

namespace neet {

class CColorPalette {
 public:
  CColorPalette();

  // Layout 0 or 1; other values are limited to that range.
  void SetType(int type);
  int Type() const { return type_; }
  // Ends any drag and resets the slots (InitColor).
  void Initialize();
  // Slot 0 black (bottom-left of the square), slot 1 white (top-left), both
  // on hue row 0 and angle 0; slot 0 current; full refresh.
  void InitColor();
  // Makes the other slot current; full refresh.
  void SwapColor();
  // Lays the picker out for a paint box of w × h. Nothing for a size below
  // 1; only the view is resized while w ≤ 24.
  void OnResize(int w, int h);
  // Renders the square again when full or while the hue is dragged, then
  // the square and hue bar with their markers.
  void RefreshView(bool full);
  // Composes View(): the background, the square and the hue bar or ring
  // with their markers.
  void UpdateView(TBpp32 background);

  // The button is not consulted.
  void OnMouseDown(int x, int y, TButtonType button);
  void OnMouseMove(int x, int y, TButtonType button);
  void OnMouseUp(int x, int y, TButtonType button);

  // The square's pixel under the current slot's marker, alpha 255.
  TBpp32 GetColor() const;
  // Places the current slot's markers on the rendered pixel nearest to the
  // colour (squared RGB distance; the first candidate and the first pixel in
  // row order win ties). Type 0 tries the five hue rows around the colour's
  // hue (wrapping), type 1 the colour's own hue. Markers that already show
  // the colour stay, hue included. Before any layout nothing is placed.
  void OnSpoit(TBpp32 colour);

  // Ring width: 18 below a ring of 180 pixels, else a tenth of it.
  int CHW() const;
  // The full-saturation, full-value colour of the angle of (x, y) about the
  // origin.
  static TBpp32 PosToCircleHue(int x, int y);
  // The angle of (x, y) about the ring centre, −π..π.
  double PosToCircleRad(int x, int y) const;
  // The ring colour at an angle: the angle of the pixel that it points at
  // on the ring's outer edge, so that hues follow that edge's pixel grid.
  TBpp32 HueRadToHue(double angle) const;

  // The square of one hue over the whole image (see the top of this file):
  // left column white to black, right column the hue to black, the bottom
  // row black, each row blended from its left to its right pixel with
  // opacity trunc(255 × x / W).
  static void DrawGrad(TBpp32 hue, CImage32& image);
  // The marker: a black square outline from (x − 4, y − 4) to (x + 3, y + 3)
  // around a white one from (x − 3, y − 3) to (x + 2, y + 2).
  static void DrawCurrent(CImage32& image, int x, int y);
  // The colour window's swatches: the background square at
  // (corner − size, corner − size) under the foreground square at (0, 0),
  // each size × size in a black frame at opacity 128; with highlight the
  // foreground square gets a red double frame instead.
  static void DrawForeBG(CImageViewWin32* image, TBpp32 fore, TBpp32 back, int corner, int size, bool highlight);
  // The transparent-colour swatch: a white and light-grey checker of
  // 4-pixel squares (FillChecker cell 8) aligned to the margin inside it,
  // framed in grey; selected adds a red double frame around the whole image.
  static void DrawToumei(CImageViewWin32* image, int margin, bool selected);

  const CImageViewWin32& View() const { return view_; }
  const CImage32& Gradient() const { return gradient_; }
  const CImage32& HueBar() const { return hueBar_; }
  const CImage8& RingMask() const { return ringMask_; }
  const NRECT& GradientRect() const { return gradientRect_; }
  const NRECT& HueBarRect() const { return hueBarRect_; }
  int CurrentSlot() const { return slot_; }
  bool ColourSet() const { return colourSet_; }
  bool DraggingSquare() const { return dragSquare_; }
  bool DraggingHue() const { return dragHue_; }
  // Marker state of a slot (0 or 1).
  int HueRow(int slot) const { return hueRow_[slot & 1]; }
  int MarkerX(int slot) const { return markerX_[slot & 1]; }
  int MarkerY(int slot) const { return markerY_[slot & 1]; }
  double HueAngle(int slot) const { return hueAngle_[slot & 1]; }

 private:
  void LayoutBar(int w, int h);
  void LayoutRing(int w, int h);
  void ResetSlots();
  // Centre of the ring in view pixels (both coordinates).
  int RingCentre() const { return ringMask_.Width() / 2; }

  int slot_ = 0;
  int type_ = 0;
  CImageViewWin32 view_;
  CImage32 hueBar_;
  CImage32 gradient_;
  CImage32 hueBarShown_;
  CImage32 gradientShown_;
  CImage8 ringMask_;
  CImage32 ring_;
  bool colourSet_ = false;
  NRECT hueBarRect_;
  NRECT gradientRect_;
  int hueRow_[2] = {0, 0};
  int markerX_[2] = {0, 0};
  int markerY_[2] = {0, 0};
  double hueAngle_[2] = {0.0, 0.0};
  bool dragSquare_ = false;
  bool dragHue_ = false;
};

}  // namespace neet
