#pragma once
// Comic effect lines drawn into a layer's tiled image: focus lines
// (CFilterLine, thin wedges from the edge of the picture toward a centre),
// bursts (CFilterUni, strokes radiating on an ellipse around a centre) and
// speed lines (CFilterRyusen, parallel strokes across the area at an angle).
//
// Each line is a small polygon (CShape thick-line outlines) filled by the
// even-odd tile fill at opacity 255 into every target that is set, in its
// colour; with fastPreview it is a one-pixel line instead. The lines are
// randomised by Frand(), so a run repeats exactly after the same Srand().
// Every Frand() of a line is drawn before the line is clipped against
// clipRect, so clipping never changes the lines that follow; a line is
// skipped only when it lies, with its width, wholly outside clipRect, so
// clipping never changes the pixels inside clipRect either.
//
// Run set-up: with selectionMask the area becomes the mask's tight bounds;
// clipRect (when not null) and the centre are moved by (−originX, −originY)
// into target coordinates — clipRect in place, so a record serves one run.
// The number of lines N = (size) / lineWidth × lineDensity is a double and
// lines i = 0, 1, … are drawn while i < N; a run whose N is not a positive
// finite number (lineWidth 0, say) draws nothing. `scale` maps document to
// target pixels and multiplies every coordinate and width just before
// drawing. Progress: CallbackStep(i, (int)N) after every line; a run cannot
// be cancelled.
#include "engine/base/progress.h"
#include "engine/image/rect.h"
#include "engine/image/tiled_image.h"

namespace neet {

class CShape;

class CFilterLineBase {
 public:
  // Lines wholly to one side of this rectangle (document pixels) are
  // skipped; null: none.
  NRECT clipRect;
  bool fastPreview = false;
  CImageTile32* target32 = nullptr;
  CImageTile8* target8 = nullptr;
  CImageTile1* target1 = nullptr;
  TBpp32 colour32{0, 0, 0, 255};
  TBpp8 value8{255};
  TBpp1 value1{1};
  // When set, the drawing area is the tight bounds of its non-zero pixels.
  CImageTile8* selectionMask = nullptr;
  // Document position of the target's pixel (0, 0).
  int originX = 0;
  int originY = 0;
  ProgressCallback progress = nullptr;
  bool aaDraw = true;
  double lineLength = 0.5;     // fraction of the radius or diameter
  double lineWidth = 10.0;     // half-width at the widest, document pixels
  double lineDensity = 0.5;    // lines per line width
  double lengthJitter = 0.1;   // random shortening, 0..1
  double spacingJitter = 0.2;  // random displacement from the spacing, 0..1
  double widthJitter = 0;      // random thickening, 0..1
  int waveCount = 0;           // waves of the inner ends around the centre; 0 none
  double waveAmplitude = 0.1;  // fraction of the radius
  double wavePhase = 0;        // turns, 0..1

  // Raises *max to the distance between the two points when that is larger.
  static void FarLength(double x1, double y1, double x2, double y2, double* max);

 protected:
  // Stores a target and its colour (the target overloads of Rasterlize).
  void SetTarget(CImageTile32* target, TBpp32 colour);
  void SetTarget(CImageTile8* target, TBpp8 value);
  void SetTarget(CImageTile1* target, TBpp1 value);
  // Steps common to every generator's start: the area from the selection,
  // clipRect into target coordinates.
  void BeginRun(NRECT* area);
  // The largest distance from (cx, cy) to a corner of the area.
  static double CornerRadius(const NRECT& area, double cx, double cy);
  // The line width of this line (draws one Frand()).
  double NextWidth() const;
  // The clip margin of a line of this width: lines are skipped only when
  // no part of their width can reach into clipRect.
  static int WidthMargin(double width);
  // True when the segment lies wholly left, right, above or below clipRect
  // grown by margin (false without clipRect).
  bool Clipped(double x1, double y1, double x2, double y2, int margin) const;
  // Fills the shape into every target, or draws the segment with fastPreview
  // (coordinates already scaled).
  void DrawLine(const CShape& shape, double x1, double y1, double x2, double y2);
  // The wave offset of the inner ends at angle theta.
  double Wave(double theta) const;
};

class CFilterLine : public CFilterLineBase {
 public:
  // Squashes the ellipse vertically (positive) or horizontally (negative), −1..1.
  double aspect = 0;

  void Rasterlize(NRECT* area, double scale, double cx, double cy);
  void Rasterlize(CImageTile32* target, NRECT* area, double scale, double cx, double cy, TBpp32 colour);
  void Rasterlize(CImageTile8* target, NRECT* area, double scale, double cx, double cy, TBpp8 value);
  void Rasterlize(CImageTile1* target, NRECT* area, double scale, double cx, double cy, TBpp1 value);
};

class CFilterUni : public CFilterLineBase {
 public:
  bool outerTaper = true;
  bool innerTaper = true;
  double taperCentre = 0.5;    // widest point, fraction from the outer end
  double positionJitter = 0;   // random inward shift, 0..1

  void Rasterlize(NRECT* area, double scale, double cx, double cy);
  void Rasterlize(CImageTile32* target, NRECT* area, double scale, double cx, double cy, TBpp32 colour);
  void Rasterlize(CImageTile8* target, NRECT* area, double scale, double cx, double cy, TBpp8 value);
  void Rasterlize(CImageTile1* target, NRECT* area, double scale, double cx, double cy, TBpp1 value);
};

class CFilterRyusen : public CFilterLineBase {
 public:
  bool taper = true;
  double flowAngle = 0;  // radians

  void Rasterlize(NRECT* area, double scale);
  void Rasterlize(CImageTile32* target, NRECT* area, double scale, TBpp32 colour);
  void Rasterlize(CImageTile8* target, NRECT* area, double scale, TBpp8 value);
  void Rasterlize(CImageTile1* target, NRECT* area, double scale, TBpp1 value);
};

}  // namespace neet
