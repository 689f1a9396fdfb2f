#pragma once
// CMangaEventBrush: the brush side of the input hub. It turns the samples of
// a free-hand stroke (image coordinates, from the pen or the mouse) into paint
// on the active 32-, 8- or 1-bit layer or, in selection-pen mode, on the
// active selection's mask; it snaps strokes to the document's ruler
// (stroke_snap.cpp) and closes a stroke into exactly one undo step
// (stroke_close.cpp).
//
// Invariant: outside a running stroke the document's backup copy of the
// active layer (and of the selection mask) equals the layer pixel for pixel.
// A stroke paints over the layer and reads the backup as the pixels before
// the stroke; closing pushes the undo record from the backup and then syncs
// it, cancelling restores the layer from it.
//
// Stroke points are in layer coordinates (image minus the active layer's
// offset), except in selection-pen mode where the mask is canvas-sized.
//
// A stroke belongs to the layer it started on. When another layer is made
// active under it (SetActive tells the running stroke first), the paint so
// far is recorded as a step of the stroke's own layer while the backup copy
// still holds that layer; a drag that goes on starts a new stroke on the
// layer now active.
#include <cstdint>

#include "engine/brush/manga_brush.h"
#include "engine/brush/stroke.h"
#include "engine/document/manga_engine.h"
#include "engine/image/rect.h"
#include "platform/os/image_display.h"

namespace neet {

class CMangaAlign;
class CMangaEvent;
enum TMangaAlignBrush : int32_t;
class CMangaLayer;

class CMangaEventBrush : private CMangaEngine::ActiveChangeListener {
 public:
  explicit CMangaEventBrush(CMangaEvent* hub) : m_hub(hub) {}
  ~CMangaEventBrush();
  CMangaEventBrush(const CMangaEventBrush&) = delete;
  CMangaEventBrush& operator=(const CMangaEventBrush&) = delete;

  // The current brush can paint on the current target: the selection mask
  // in selection-pen mode (which needs a selection), else the active layer.
  bool BrushIsOK() const;
  // The ruler snaps brush strokes and the brush figure is free-hand.
  bool DoSnap() const;
  // The ruler's snap kind for the stroke: while a stroke runs, the one it
  // began with (a kind chosen by a key under it, or snapping switched off,
  // takes effect at the next stroke, as a tool chosen under a drag does),
  // else the ruler's own.
  TMangaAlignBrush SnapKind() const;
  // The stroke's sampling: merge filter, correction level, smoothing, Bezier.
  void SetBrushFeeling(bool lowLatency);
  // Chooses the renderer's drawing method and erase flag for a new stroke;
  // false when no method was set.
  bool SetBrushMethod(const TStrokePoint& point);
  // The held keys and the snap curve let the stroke paint now; otherwise the
  // hub's second status text names the held keys.
  bool ValidKeyState();

  // One sample into the current stroke (image coordinates).
  void BrushDraw(platform::ImageDisplay* window, TStrokePoint point, bool force);
  // Finishes the stroke: flush, late snap, one undo step, backup synced;
  // the update flags of the change.
  int BrushClose(platform::ImageDisplay* window, TStrokePoint point);
  // Throws the running stroke away, restoring its pixels from the backup;
  // with the move tool, cancels a pending part or layer move instead.
  void CancelBrush(platform::ImageDisplay* window, bool& movingPart, bool& movingLayer);
  // A stroke still running when the hub resets its states is committed (or,
  // when that is impossible, restored): painted pixels never stay without
  // an undo step.
  void EndRunningStroke(platform::ImageDisplay* window);

  // ---- Snapping (stroke_snap.cpp); points in image coordinates ----
  // Snaps one sample (image point) by the ruler's mode; the first sample
  // 15 client pixels out triggers the parallel, crisscross or 3D redraw,
  // and that of a stroke pressed on a ray or circle ruler's centre.
  void SnapSample(platform::ImageDisplay* window, double& x, double& y);
  // The subdivision the curve ruler's walk goes on from: the last match,
  // found again in a layout made since (−1: a free search).
  int CurveWalkStart(const CMangaAlign& align) const;
  // Decides the snap line of a parallel, crisscross or 3D ruler from the
  // stroke so far and repaints the stroke snapped.
  void BrushSnapRedraw(platform::ImageDisplay* window);
  void SnapPara(double x, double y, double* ox, double* oy) const;
  // Onto the vanishing-point or radial ray, or the circle, of the stroke.
  void SnapAroundCentre(double& x, double& y) const;
  void SnapXY(double x, double y, double* ox, double* oy) const;
  void Snap3D(double x, double y, double* ox, double* oy) const;
  // The same over every stroke point (layer coordinates).
  void SnapPara(CBrushStroke* stroke) const;
  void SnapXY(CBrushStroke* stroke) const;
  void Snap3D(CBrushStroke* stroke) const;
  // Turns angle by π when it points the way of (dx, dy).
  static void ParaSnapAdjust(double dx, double dy, double& angle);
  // The index of the curve ruler's shown subdivision nearest the ruler's
  // pointer within 100 client pixels (*distance: its distance), or −1.
  int NearestSnapCurveSubdiv(double* distance) const;

  // The document's stroke-density images around a brush-drawn edit.
  void ClearDensityBegin();
  void ClearDensityClose();

  CMangaBrush renderer;
  bool flushOnClose = true;      // the close drains the correction window
  bool snapRedrawDone = false;   // the stroke was snapped and redrawn once
  TBrushType brushType = brushNone;  // what SetBrushMethod gave the renderer
  double strokeDirX = 0, strokeDirY = 0;  // first to last point, set by the snap redraw
  // A stroke pressed on the centre of a ray or circle ruler takes its ray
  // (angle from the centre) and radius from where it first leaves the centre.
  bool rayFromStroke = false;
  double rayAngle = 0;
  // A stroke has started and not been closed or cancelled.
  bool running = false;

 private:
  CMangaEngine* Doc() const;
  bool SelectPenMode() const;
  // The brush the tool paints with: eraser, stamp or the stroke's own.
  CBrushInfo* ToolBrush() const;
  // The renderer's update information for the brush (BrushDraw's rules;
  // variants: the eraser-dither and stamp-type dither).
  CMangaBrushUpdateInfo UpdateInfo(const CBrushInfo& brush, bool variants) const;
  // Binds the target of the current mode; its depth (0: nothing to paint).
  int BindTarget();
  // The area painted (layer coordinates) is shown: layer notified, merged
  // image dirty, window part redrawn.
  void ShowPainted(platform::ImageDisplay* window, NRECT r, bool brushUpdate);
  // BrushClose; committing: forced by a reset (no flush, no hidden or
  // locked refusal).
  int Close(platform::ImageDisplay* window, TStrokePoint point, bool committing);
  // Empties the stroke and resets the running state.
  void EndStroke();
  // Restores the stroke's pixels from the backup and ends it.
  void RestoreStroke(platform::ImageDisplay* window);
  // Close with the stroke's own layer as the active one; a stroke whose
  // layer left the document ends with nothing to record or put back.
  int CloseOnItsLayer(platform::ImageDisplay* window, TStrokePoint point, bool committing);
  // The running stroke is committed before the document changes its
  // active layer and refreshes the backup copies from it.
  void BeforeActiveChange() override;

  CMangaEvent* m_hub;             // the owner
  CBrushInfo* m_savedInfo = nullptr;  // the stroke's brush before an eraser or stamp stroke
  bool m_infoSwapped = false;
  CBrushInfo* m_toolBrushAtStart = nullptr;  // the tool's brush when the running stroke began
  bool m_strokeOnMask = false;  // the running stroke paints the selection mask
  bool m_penStroke = false;     // the pen's tip started the running stroke
  TMangaAlignBrush m_strokeSnap{};  // the ruler's snap kind when the running stroke began
  bool m_draining = false;      // the close repeats the last sample
  // The curve ruler's last match of this stroke: its index in the layout
  // then, and the point (image pixels) it stood for.
  int m_curveMatchIndex = -1;
  double m_curveMatchX = 0, m_curveMatchY = 0;
  CMangaLayer* m_strokeLayer = nullptr;       // the layer the running stroke paints
  CMangaEngine* m_listened = nullptr;         // the document told to call BeforeActiveChange
  platform::ImageDisplay* m_window = nullptr;  // where the running stroke shows
};

// The document's two stroke-density tiles around a stroke: cleared at its
// start unless the edge pen keeps them while Ctrl is held, and at its close
// unless kept; the 32-bit stroke tile is always cleared at the close.
void ClearDensityInBrush_Begin(CMangaEngine* document, const CBrushInfo* brush);
void ClearDensityInBrush_Close(CMangaEngine* document);

}  // namespace neet
