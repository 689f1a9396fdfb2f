#pragma once
// The ruler and snap state shared by every document (CMangaAlign), and a
// stored ruler that documents save and the snap slots keep (CSnapData).
//
// Two snaps: the canvas snap (Shape) pulls points to the grid or to a
// centimetre or millimetre ruler (manga_snap.h); the brush snap (Brush)
// guides strokes along one ruler. Positions are canvas pixels, angles
// radians. Most members are plain working state that the ruler tools and the
// view's ruler drawing read and write directly.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/vector2.h"
#include "engine/image/image32.h"
#include "engine/image/rect.h"

namespace neet {

enum TMangaAlignShape : int32_t {
  alignShapeNone = 0,
  alignShapeGrid = 1,
  alignShapeCm = 2,  // ruler in centimetres
  alignShapeMm = 3,  // ruler in millimetres
};

enum TMangaAlignBrush : int32_t {
  alignBrushNone = 0,
  alignBrushParallel = 1,
  alignBrushCrisscross = 2,
  alignBrushVanish = 3,  // lines through a vanishing point
  alignBrushRadial = 4,
  alignBrushCircle = 5,
  alignBrushCurve = 6,
  alignBrush3D = 7,
};

class CMangaAlign {
 public:
  static constexpr int kIcons = 4;     // curve-box buttons: close, flip, mirror, rotate
  static constexpr int kIconSide = 20;
  static constexpr int kHandles = 3;   // curve-box scale handles: x, y, both

  // No snapping; the curve-box icons are opaque white until drawn.
  CMangaAlign();

  TMangaAlignShape Shape() const { return m_shape; }
  void SetShape(TMangaAlignShape shape) { m_shape = shape; }
  TMangaAlignBrush Brush() const { return m_brush; }
  void SetBrush(TMangaAlignBrush brush) { m_brush = brush; }

  // Before a new vanishing-point ruler is set up.
  void InitVanish();
  // Forgets both mark points.
  void InitMark();
  // Mirror the curve points within their own extent, vertically (y becomes
  // max y + min y − y) or horizontally; the curve copy follows. Nothing with
  // fewer than 2 points.
  void CurveUpdown();
  void CurveMirror();
  // Replaces the curve by 33 points round a circle, k = 0 .. 32 at angle
  // a = k π / 16: (cx + r sin a, cy + r cos a), first and last both at
  // (cx, cy + r); the curve copy follows and ellipse is set.
  void SetEllipse(double cx, double cy, double r);
  // The circle ruler's radius for a stroke that starts at (x, y): its
  // distance from the centre, truncated and held to what an int32 holds.
  void SetRadiusThrough(double x, double y);

  // ---- Rulers ----------------------------------------------------------------
  int32_t centerX = 10;  // centre of the radial and circle rulers
  int32_t centerY = 10;
  int32_t radius = 10;   // kept for the circle ruler's tools
  // Two lines of two points each; their crossing is the vanishing point.
  CVector2<double> vanish[4];
  int32_t vanishCount = 0;  // points of vanish placed so far (0..4)
  IPOINT vanishCross;       // the crossing, stored by the view's ruler drawing
  double angle = 0.7853981633974483;  // direction of the parallel ruler
  std::vector<CVector2<double>> curve;      // control points of the curve ruler
  std::vector<CVector2<double>> curveCopy;  // what the curve tools draw and edit; restores an aborted edit
  bool ellipse = false;                     // the curve is the closed circle of SetEllipse
  // A marked pair of points; −1 means no mark. mark[0] is the brushes' mark point.
  CVector2<double> mark[2];
  bool dragging = false;  // a ruler handle is being dragged

  // ---- Working state of the ruler tools and the ruler drawing ----------------
  bool editing = false;      // a ruler is being set up on the canvas
  IPOINT editStart;          // where the set-up drag began
  IPOINT parallelPoint;      // point the parallel ruler was placed through
  int32_t perpendicular = 0; // parallel ruler turned by 90 degrees
  int32_t crossAxis = 0;     // crisscross stroke axis: 1 vertical, 0 horizontal
  CVector2<double> pointer;  // pointer in canvas pixels, for the set-up preview
  std::vector<CVector2<double>> curveShown;    // the drawn curve, client pixels
  // The view whose client pixels curveShown is in (compared, never read):
  // every document window draws the one shared curve in its own.
  const void* curveShownView = nullptr;
  std::vector<CVector2<double>> curveCentres;  // centres shown while the curve box is dragged
  int32_t curveMatch = -1;   // last matched point of curveShown, −1 none
  // Curve-box drags.
  bool dragMove = false;
  bool dragVertex = false;
  int32_t dragVertexIndex = -1;
  bool dragRotate = false;
  bool dragScaleX = false;
  bool dragScaleY = false;
  bool dragScaleXY = false;
  bool segmentHit = false;
  bool ellipseKey = false;
  double dragRotation = 0;   // rotation accumulated during a drag
  CVector2<double> fixedCentre;
  bool fixedCentreSet = false;
  bool noScale = false;
  bool ellipseSaved = false;  // ellipse flag before the edit, restored with curveCopy
  uint32_t curveTick = 0;     // NTick of the last curve change
  // Curve box, client pixels: title bar, buttons with their icons, handles.
  NRECT boxTitle;
  NRECT boxButtons[kIcons];
  CImage32 icons[kIcons];
  NRECT boxHandles[kHandles];
  // The 3D ruler's picked target, −1 none.
  int32_t target3DLayer = -1;
  int32_t target3DObject = -1;
  int32_t target3DLine = -1;
  int32_t target3DVanish = -1;
  int32_t target3DDirection = -1;

 private:
  TMangaAlignShape m_shape = alignShapeNone;
  TMangaAlignBrush m_brush = alignBrushNone;
};

// A named copy of the brush-snap ruler.
class CSnapData {
 public:
  enum TKind : int32_t { kindParallel = 0, kindRadial = 1, kindCircle = 2, kindCurve = 3, kindVanish = 4 };

  std::wstring name;
  int32_t kind = kindParallel;
  double angle = 0;
  std::vector<CVector2<double>> curve;
  bool ellipse = false;
  int32_t centerX = 0;
  int32_t centerY = 0;
  CVector2<double> vanish[4];
  int32_t vanishCount = 0;

  // Stores the align's ruler by its brush snap: parallel (angle), radial and
  // circle (centre), curve (points, ellipse), vanishing point (points,
  // count). Other brush snaps, or a null align, leave the record as it was.
  void Get(const CMangaAlign* align);
  // Restores the ruler into the align: clears its dragging flag, sets the
  // brush snap of the kind and the kind's values (a curve also into the curve
  // copy). The canvas snap and the values of other kinds stay; an unknown
  // kind restores nothing.
  void Set(CMangaAlign* align) const;
};

}  // namespace neet
