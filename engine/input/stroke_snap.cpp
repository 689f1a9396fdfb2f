// Stroke snapping to the document's ruler. Vanishing-point, radial, circle
// and curve rulers move every sample; parallel, crisscross and 3D rulers let
// the stroke run free until it is 15 client pixels from its start, then
// pick the snap line from the stroke's direction, repaint the stroke so far
// snapped (BrushSnapRedraw) and snap every later sample. A stroke pressed on
// the centre of a vanishing-point, radial or circle ruler runs free the same
// way and then takes the ray, or the circle, through where it has got to.
//
// Snapping works in image coordinates; stroke points are stored in layer
// coordinates, so the stroke forms add the layer offset before and take it
// away after. The press point anchors every direction.
#include <cmath>
#include <numbers>

#include "engine/base/geometry.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/draw/line.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_aux.h"
#include "engine/view/manga_view_info.h"

namespace neet {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Client pixels a parallel, crisscross or 3D stroke runs free.
constexpr double kSnapTrigger = 15.0;
// Curve matches walk at most this many subdivisions from the last one.
constexpr int kCurveWalk = 9;
constexpr double kCurveReach = 100.0;  // client pixels
// A subdivision this close (image pixels) to where it was matched is still
// the same place on the curve: the layout only moved with the view.
constexpr double kCurveLayoutSlack = 0.5;
constexpr int kRedrawMargin = 8;
// A press this close to the centre of a ray or circle ruler gives it no
// direction or radius: at the centre itself every direction is alike, and
// the vanishing point is kept to whole pixels, so a press on it as drawn may
// miss it by a pixel in any direction.
constexpr double kCentreImageSlack = 1.5;
constexpr double kCentreClientSlack = 5.0;

// The centre of the vanishing-point, radial or circle ruler.
CVector2<double> RulerCentre(const CMangaAlign& align, TMangaAlignBrush mode) {
  if (mode == alignBrushVanish) return {double(align.vanishCross.x), double(align.vanishCross.y)};
  return {double(align.centerX), double(align.centerY)};
}

double ClientDistance(const CMangaView& view, double x0, double y0, double x1, double y1) {
  double ax = 0, ay = 0, bx = 0, by = 0;
  view.ImageToClient(x0, y0, ax, ay);
  view.ImageToClient(x1, y1, bx, by);
  return std::hypot(bx - ax, by - ay);
}

// The 3D ruler's target object when every stored index is valid for this
// document (the ruler is shared by all documents and may be stale).
const CMangaVector* Target3D(const CMangaEngine& doc, const CMangaAlign& align) {
  const CMangaLayer* layer = doc.LayerAt(align.target3DLayer);
  if (!layer || !layer->TypeVector()) return nullptr;
  const CMangaVector* object = layer->Vectors().at(align.target3DObject);
  if (!object || object->prop.type != vectorType3D) return nullptr;
  const CScene3D& scene = object->scene;
  const auto valid = [](int i, size_t n) { return i == -1 || (i >= 0 && static_cast<size_t>(i) < n); };
  if (!valid(align.target3DLine, scene.screenLines.size()) ||
      !valid(align.target3DVanish, scene.vanishingPoints.size()) ||
      !valid(align.target3DDirection, scene.parallelDirections.size()))
    return nullptr;
  return object;
}

}  // namespace

void CMangaEventBrush::ParaSnapAdjust(double dx, double dy, double& angle) {
  const double len = std::hypot(dx, dy);
  if (len > 0 && std::cos(angle) * dx / len + std::sin(angle) * dy / len > 0) angle += std::numbers::pi;
}

void CMangaEventBrush::SnapPara(double x, double y, double* ox, double* oy) const {
  const CMangaAlign& align = *Doc()->Align();
  const CMangaEventMouse& m = m_hub->MouseEvent();
  double a = align.angle;
  if (align.perpendicular == 1) {
    a -= std::numbers::pi / 2;
    if (a < 0) a += kTwoPi;
  }
  const double dx = m.pressImageX - x, dy = m.pressImageY - y;
  ParaSnapAdjust(dx, dy, a);
  const double len = std::hypot(dx, dy);
  *ox = m.pressImageX + len * std::cos(a);
  *oy = m.pressImageY + len * std::sin(a);
}

void CMangaEventBrush::SnapAroundCentre(double& x, double& y) const {
  const CMangaAlign& align = *Doc()->Align();
  const CVector2<double> c = RulerCentre(align, SnapKind());
  if (SnapKind() == alignBrushCircle) {
    const double b = Atan3(y - c.y, x - c.x);
    x = c.x + align.radius * std::cos(b);
    y = c.y + align.radius * std::sin(b);
    return;
  }
  const CMangaEventMouse& m = m_hub->MouseEvent();
  const double a = rayFromStroke ? rayAngle : Atan3(m.pressImageY - c.y, m.pressImageX - c.x);
  const double len = std::hypot(x - c.x, y - c.y);
  x = c.x + len * std::cos(a);
  y = c.y + len * std::sin(a);
}

void CMangaEventBrush::SnapXY(double x, double y, double* ox, double* oy) const {
  const CMangaEventMouse& m = m_hub->MouseEvent();
  *ox = x;
  *oy = y;
  if (Doc()->Align()->crossAxis == 1) *ox = m.pressImageX;
  else *oy = m.pressImageY;
}

void CMangaEventBrush::Snap3D(double x, double y, double* ox, double* oy) const {
  *ox = x;
  *oy = y;
  const CMangaEngine& doc = *Doc();
  const CMangaAlign& align = *doc.Align();
  const CMangaVector* object = Target3D(doc, align);
  if (!object) return;
  const CScene3D& scene = object->scene;
  const CMangaEventMouse& m = m_hub->MouseEvent();
  if (align.target3DVanish >= 0) {
    const CVector2<double>& v = scene.vanishingPoints[size_t(align.target3DVanish)];
    const double a = Atan3(m.pressImageY - v.y, m.pressImageX - v.x);
    const double len = std::hypot(v.x - x, v.y - y);
    *ox = v.x + len * std::cos(a);
    *oy = v.y + len * std::sin(a);
  }
  if (align.target3DDirection >= 0) {
    double a = scene.parallelDirections[size_t(align.target3DDirection)];
    const double dx = m.pressImageX - x, dy = m.pressImageY - y;
    ParaSnapAdjust(dx, dy, a);
    const double len = std::hypot(dx, dy);
    *ox = m.pressImageX + len * std::cos(a);
    *oy = m.pressImageY + len * std::sin(a);
  }
  if (align.target3DLine >= 0) {
    const CVector2<double> p(x, y);
    double dist = 0;
    scene.screenLines[size_t(align.target3DLine)].ToVirticalPoint(&p, &dist, ox, oy);
  }
}

namespace {

// Every point of the stroke, kept in layer coordinates (the active layer's
// offset away, none in selection-pen mode), through snap, which works in
// image coordinates.
template <class Snap>
void SnapStroke(const CMangaEngine& doc, bool selectPen, CBrushStroke* stroke, Snap snap) {
  const CMangaLayer* layer = doc.ActiveLayer();
  const double ofsX = selectPen || !layer ? 0 : layer->OffsetX(), ofsY = selectPen || !layer ? 0 : layer->OffsetY();
  for (TStrokePoint& p : stroke->points) {
    double x = 0, y = 0;
    snap(p.x + ofsX, p.y + ofsY, &x, &y);
    p.x = x - ofsX;
    p.y = y - ofsY;
  }
}

}  // namespace

void CMangaEventBrush::SnapPara(CBrushStroke* stroke) const {
  SnapStroke(*Doc(), SelectPenMode(), stroke, [this](double x, double y, double* rx, double* ry) { SnapPara(x, y, rx, ry); });
}
void CMangaEventBrush::SnapXY(CBrushStroke* stroke) const {
  SnapStroke(*Doc(), SelectPenMode(), stroke, [this](double x, double y, double* rx, double* ry) { SnapXY(x, y, rx, ry); });
}
void CMangaEventBrush::Snap3D(CBrushStroke* stroke) const {
  SnapStroke(*Doc(), SelectPenMode(), stroke, [this](double x, double y, double* rx, double* ry) { Snap3D(x, y, rx, ry); });
}

int CMangaEventBrush::NearestSnapCurveSubdiv(double* distance) const {
  const CMangaEngine* doc = Doc();
  const CMangaAlign* align = doc ? doc->Align() : nullptr;
  if (!align || align->editing || align->Brush() != alignBrushCurve) return -1;
  double best = kCurveReach;
  double px = 0, py = 0;
  m_hub->view->ImageToClient(align->pointer.x, align->pointer.y, px, py);
  int found = -1;
  for (size_t i = 0; i < align->curveShown.size(); ++i) {
    const double d = std::hypot(align->curveShown[i].x - px, align->curveShown[i].y - py);
    if (d < best) {
      best = d;
      found = static_cast<int>(i);
    }
  }
  if (distance) *distance = best;
  return found;
}

int CMangaEventBrush::CurveWalkStart(const CMangaAlign& align) const {
  const int last = align.curveMatch;
  // Only a match of this stroke's is known as a place on the curve.
  if (last < 0 || last != m_curveMatchIndex) return last;
  const int n = static_cast<int>(align.curveShown.size());
  const CMangaView& view = *m_hub->view;
  auto imageDistance = [&](int i) {
    double ix = 0, iy = 0;
    view.ClientToImage(align.curveShown[size_t(i)].x, align.curveShown[size_t(i)].y, ix, iy);
    return std::hypot(ix - m_curveMatchX, iy - m_curveMatchY);
  };
  if (last < n && imageDistance(last) <= kCurveLayoutSlack) return last;
  // The subdivisions are laid out in client pixels, the more of them the
  // larger the curve shows: a zoom under the stroke lays them out anew, and
  // the index matched before names another place on the curve (the walk
  // from it would carry the stroke along the curve ahead of the pointer).
  // The walk goes on from where the stroke last was.
  int nearest = -1;
  double best = 0;
  for (int i = 0; i < n; ++i) {
    const double d = imageDistance(i);
    if (nearest < 0 || d < best) {
      best = d;
      nearest = i;
    }
  }
  return nearest;
}

void CMangaEventBrush::SnapSample(platform::ImageDisplay* window, double& x, double& y) {
  CMangaEngine& doc = *Doc();
  CMangaAlign* align = doc.Align();
  if (!align || !DoSnap()) return;
  const TMangaAlignBrush mode = SnapKind();
  const CBrushStroke& stroke = m_hub->control->stroke;
  const bool late = mode == alignBrushParallel || mode == alignBrushCrisscross || mode == alignBrush3D;
  if (late && !snapRedrawDone && stroke.Count() >= 3) {
    const CMangaLayer* layer = doc.ActiveLayer();
    const double ox = SelectPenMode() || !layer ? 0 : layer->OffsetX(), oy = SelectPenMode() || !layer ? 0 : layer->OffsetY();
    double ax = 0, ay = 0, bx = 0, by = 0;
    m_hub->view->ImageToClient(stroke.points.front().x + ox, stroke.points.front().y + oy, ax, ay);
    m_hub->view->ImageToClient(x, y, bx, by);
    if (std::hypot(bx - ax, by - ay) >= kSnapTrigger) {
      BrushSnapRedraw(window);
      snapRedrawDone = true;
    }
  }
  const CMangaEventMouse& m = m_hub->MouseEvent();
  switch (mode) {
    case alignBrushVanish:
    case alignBrushRadial:
    case alignBrushCircle: {
      const CVector2<double> c = RulerCentre(*align, mode);
      const CMangaView& view = *m_hub->view;
      if (!rayFromStroke && (std::hypot(m.pressImageX - c.x, m.pressImageY - c.y) < kCentreImageSlack ||
                             ClientDistance(view, m.pressImageX, m.pressImageY, c.x, c.y) < kCentreClientSlack)) {
        // Free until the stroke is far enough out to show its way; then
        // what it drew so far is snapped and painted again.
        if (ClientDistance(view, c.x, c.y, x, y) < kSnapTrigger) break;
        rayFromStroke = true;
        rayAngle = Atan3(y - c.y, x - c.x);
        if (mode == alignBrushCircle) align->SetRadiusThrough(x, y);
        BrushSnapRedraw(window);
      }
      SnapAroundCentre(x, y);
      break;
    }
    case alignBrushCurve: {
      // The shared curve is laid out by whichever document window drew it
      // last; a stroke in another window (the click that activates it, a
      // redraw of the other one) must not snap to that window's pixels.
      // Nor does a window lay it out once another snap kind is chosen,
      // which this stroke still snaps by.
      if ((align->curveShownView && align->curveShownView != m_hub->view) || align->Brush() != alignBrushCurve)
        ShowSnapCurve(*m_hub->view, *align);
      const int n = static_cast<int>(align->curveShown.size());
      const int last = CurveWalkStart(*align);
      double best = 9999800001.0;
      int found = -1;
      double fx = x, fy = y;
      for (int i = 0; i < n; ++i) {
        if (last >= 0) {
          const bool near = std::abs(i - last) < kCurveWalk ||
                            (align->ellipse && (std::abs(i - n - last) < kCurveWalk || std::abs(i + n - last) < kCurveWalk));
          if (!near) continue;
        }
        double ix = 0, iy = 0;
        m_hub->view->ClientToImage(align->curveShown[size_t(i)].x, align->curveShown[size_t(i)].y, ix, iy);
        const double d = (ix - x) * (ix - x) + (iy - y) * (iy - y);
        if (d < best) {
          best = d;
          found = i;
          fx = ix;
          fy = iy;
        }
      }
      align->curveMatch = found;
      m_curveMatchIndex = found;
      m_curveMatchX = fx;
      m_curveMatchY = fy;
      x = fx;
      y = fy;
      break;
    }
    case alignBrushParallel:
      if (snapRedrawDone) SnapPara(x, y, &x, &y);
      break;
    case alignBrushCrisscross:
      if (snapRedrawDone) SnapXY(x, y, &x, &y);
      break;
    case alignBrush3D:
      if (snapRedrawDone) Snap3D(x, y, &x, &y);
      break;
    default:
      break;
  }
}

void CMangaEventBrush::BrushSnapRedraw(platform::ImageDisplay* window) {
  CMangaEngine& doc = *Doc();
  CMangaAlign& align = *doc.Align();
  CBrushStroke& stroke = m_hub->control->stroke;
  if (stroke.Count() == 0) return;
  NRECT area = stroke.dirtyRect;
  area.Extend(kRedrawMargin, kRedrawMargin);

  // The direction from the first to the last point; a stroke that came back
  // to its start keeps the previous one.
  const TStrokePoint& a = stroke.points.front();
  const TStrokePoint& b = stroke.points.back();
  const double len = std::hypot(b.x - a.x, b.y - a.y);
  if (len > 0) {
    strokeDirX = (b.x - a.x) / len;
    strokeDirY = (b.y - a.y) / len;
  }
  const TMangaAlignBrush mode = SnapKind();
  if (mode == alignBrush3D) {
    align.target3DLayer = align.target3DObject = align.target3DLine = -1;
    align.target3DVanish = align.target3DDirection = -1;
    double cx = 0, cy = 0;
    m_hub->view->ClientToImage(m_hub->view->ClientWidth() / 2.0, m_hub->view->ClientHeight() / 2.0, cx, cy);
    int bestLayer = -1, bestObject = -1;
    double bestDistance = 999999.99;
    for (int i = 0; i < doc.LayerNum() && bestDistance > 0; ++i) {
      const CMangaLayer* layer = doc.LayerAt(i);
      if (!layer || !layer->TypeVector() || !layer->Visible()) continue;
      const auto& objects = layer->Vectors();
      for (int j = 0; j < objects.count(); ++j) {
        const CMangaVector* v = objects[j];
        if (!v->prop.visible || v->prop.type != vectorType3D) continue;
        const NRECT r = v->RegionRect();
        double d = std::hypot(r.x + r.w / 2.0 - cx, r.y + r.h / 2.0 - cy);
        if (r.Inside(int(std::floor(cx)), int(std::floor(cy)))) d = 0;
        if (d < bestDistance) {
          bestDistance = d;
          bestLayer = i;
          bestObject = j;
        }
        if (d == 0) break;
      }
    }
    if (const CMangaVector* object = doc.VectorAt(bestLayer, bestObject)) {
      const CScene3D& scene = object->scene;
      const CMangaLayer* layer = doc.ActiveLayer();
      const double lx = b.x + (SelectPenMode() || !layer ? 0 : layer->OffsetX());
      const double ly = b.y + (SelectPenMode() || !layer ? 0 : layer->OffsetY());
      double best = -1;
      for (size_t k = 0; k < scene.vanishingPoints.size(); ++k) {
        const double dx = lx - scene.vanishingPoints[k].x, dy = ly - scene.vanishingPoints[k].y;
        const double l = std::hypot(dx, dy);
        const double dot = l > 0 ? std::abs(dx / l * strokeDirX + dy / l * strokeDirY) : 0;
        if (dot > best) {
          best = dot;
          align.target3DVanish = int(k);
        }
      }
      for (size_t k = 0; k < scene.parallelDirections.size(); ++k) {
        const double dot = std::abs(std::cos(scene.parallelDirections[k]) * strokeDirX +
                                    std::sin(scene.parallelDirections[k]) * strokeDirY);
        if (dot > best) {
          best = dot;
          align.target3DDirection = int(k);
          align.target3DVanish = -1;
        }
      }
      if (best >= 0) {
        align.target3DLayer = bestLayer;
        align.target3DObject = bestObject;
      }
    }
    Snap3D(&stroke);
  } else if (mode == alignBrushCrisscross) {
    align.crossAxis = std::abs(strokeDirX) <= std::abs(strokeDirY) ? 1 : 0;
    SnapXY(&stroke);
  } else if (mode == alignBrushParallel) {
    const double c = std::abs(std::cos(align.angle) * strokeDirX + std::sin(align.angle) * strokeDirY);
    align.perpendicular = c < 0.5 ? 1 : 0;
    SnapPara(&stroke);
  } else if (mode == alignBrushVanish || mode == alignBrushRadial || mode == alignBrushCircle) {
    SnapStroke(doc, SelectPenMode(), &stroke, [this](double x, double y, double* rx, double* ry) {
      SnapAroundCentre(x, y);
      *rx = x;
      *ry = y;
    });
  }

  // Repaint from the backup: only pen, eraser and edge pen replay the stroke.
  const CBrushInfo* brush = stroke.Info();
  if (!brush || BindTarget() == 0) return;
  CMangaBrushUpdateInfo info = UpdateInfo(*brush, true);
  info.fineSpacing = true;
  doc.ClearBrushTmp();
  if (SelectPenMode()) doc.UnsyncCopySelect(&area);
  else doc.UnsyncCopy(&area);
  NRECT r;
  const TBrushType t = brush->type;
  if ((t == brushPen || t == brushErase || t == brushEdge) && BindTarget() != 0)
    renderer.Update(&stroke, &r, &info, 0, stroke.Count());
  r.Add(area);
  ShowPainted(window, r, false);
}

}  // namespace neet
