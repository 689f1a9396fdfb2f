// Placing and editing snap rulers with the pointer. Steps of
// CMangaEventMouse, called first in each of its handlers; a press or move
// step sets *done when it took the event.
//
// Set-up clicks place the points of the ruler being set up; a finished curve
// ruler is moved, turned, scaled, flipped and reshaped through its box and
// its vertices; while the 3D ruler is being set up, the scene object under
// the pointer becomes its scene's current one. The curve's saved points (curveCopy) are what a drag starts
// from and what an abandoned edit returns to.
#include <cmath>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/system_services.h"
#include "engine/document/manga_align.h"
#include "engine/3d/objects3d_list.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_vector.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/pointer_delta.h"
#include "engine/input/view_draw.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_info.h"
#include "platform/os/key_state.h"
#include "platform/os/virtual_keys.h"

namespace neet {

using platform::ImageDisplay;

namespace {

constexpr int kUpdateRulerPoint = 0x40;  // a ruler point entered, or the ruler closed
constexpr int kUpdateRulerFlip = 0x100;  // the curve ruler flipped or mirrored
constexpr int kVanishPoints = 4;
// Below this press distance a turn or scale drag has no scale to measure.
constexpr double kMinScaleDistance = 1e-6;

CMangaAlign* AlignOf(const CMangaEvent& hub) {
  return hub.view && hub.view->engine ? hub.view->engine->Align() : nullptr;
}

// A key other than the ellipse key (Ctrl alone) is held.
bool Keyed(const CMangaEvent& hub) { return !hub.NoKeydown() && !hub.EllipseKeyDown(); }

CVector2<double> Centroid(const std::vector<CVector2<double>>& points) {
  CVector2<double> m(0, 0);
  if (points.empty()) return m;
  for (const auto& p : points) {
    m.x += p.x;
    m.y += p.y;
  }
  m.x /= points.size();
  m.y /= points.size();
  return m;
}

// distance(centre, to) / distance(centre, from), 1 where the press gives no
// distance to measure against.
double ScaleFactor(CVector2<double> centre, double fromX, double fromY, double toX, double toY) {
  const double from = Distance(fromX - centre.x, fromY - centre.y);
  if (from < kMinScaleDistance) return 1.0;
  return Distance(toX - centre.x, toY - centre.y) / from;
}

// Replaces the curve unless a point came out not finite (the saved points
// then stay what the ruler shows).
void SetCurve(CMangaAlign& align, std::vector<CVector2<double>>&& points) {
  for (const auto& p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  align.curve = std::move(points);
}

// The parallel ruler's angle folded into (−π/2, π/2); with Ctrl the nearest
// multiple of 15 degrees.
double ParallelAngle(double angle, bool ctrl) {
  if (angle >= kPi / 2) angle -= kPi;
  if (angle <= -kPi / 2) angle += kPi;
  if (!ctrl) return angle;
  const int d = static_cast<int>(Deg(angle));
  return Rad(d + 7 - ((d + 367) % 15));
}

// The 3D ruler follows the scene object under the pointer: every 3D scene
// of every vector layer whose rectangle holds (x, y) is asked which of its
// objects is there, and the last scene asked decides. True when that made
// another object the scene's current one.
bool PickSceneObject(CMangaEngine& document, int x, int y) {
  CObjects3DList* list = nullptr;
  int found = -1;
  for (int i = 0; i < document.LayerNum(); ++i) {
    CMangaLayer* layer = document.LayerAt(i);
    if (!layer || layer->Type() != layerTypeVector) continue;
    CMangaLayer::VectorList& vectors = layer->Vectors();
    for (int k = 0; k < vectors.count(); ++k) {
      CMangaVector* v = vectors.at(k);
      if (!v || v->prop.type != vectorType3D || !v->objects3D || !v->rect.Inside(x, y)) continue;
      const NRECT shown(0, 0, v->rect.w, v->rect.h);
      list = v->objects3D.get();
      found = v->scene.ObjectIndex(&shown, x - v->rect.x, y - v->rect.y);
    }
  }
  if (!list || found < 0 || found >= list->count() || found == list->current()) return false;
  list->SelectOnly(found);
  return true;
}

}  // namespace

int CMangaEventMouse::PressSnapRuler(ImageDisplay* window, TButtonType b, bool* done) {
  *done = false;
  rulerVertexDragged = false;
  CMangaAlign* align = AlignOf(*m_hub);
  if (!align) return 0;
  CMangaView& view = *m_hub->view;
  if (align->editing && !Keyed(*m_hub)) {
    *done = true;
    const CVector2<double> point(pointerImageX, pointerImageY);
    switch (align->Brush()) {
      case alignBrushCurve:
        if (m_hub->EllipseKeyDown()) {
          align->ellipseKey = true;
        } else if (b == buttonRight) {
          if (!align->curve.empty()) align->curve.pop_back();
        } else if (b == buttonLeft) {
          align->curve.push_back(point);
        }
        break;
      case alignBrushVanish:
        if (align->vanishCount < 0 || align->vanishCount >= kVanishPoints) align->vanishCount = 0;
        if (b == buttonRight) {
          if (align->vanishCount > 0) --align->vanishCount;
        } else if (b == buttonLeft) {
          align->vanish[align->vanishCount++] = point;
          if (align->vanishCount == kVanishPoints) align->editing = false;
        }
        break;
      default:
        align->editing = false;
        break;
    }
    view.UpdateView(window);
    return kUpdateRulerPoint;
  }
  if (align->editing || align->Brush() != alignBrushCurve || IsKeydown(platform::VK_SPACE)) return 0;

  // The curve's box and buttons are laid out by the document window that
  // drew them last: a press in another window (the click that activates
  // it) has this one lay them out first, or it would hit the other's.
  if (align->curveShownView && align->curveShownView != &view) view.UpdateView(window);
  double cx, cy;
  view.ImageToClient(pointerImageX, pointerImageY, cx, cy);
  const int ix = static_cast<int>(cx), iy = static_cast<int>(cy);
  const int vertex = m_hub->OnSnapCurveVertex();
  if (vertex != -1) {
    align->dragVertex = true;
    align->dragVertexIndex = vertex;
    rulerVertexDragged = true;
  }
  double distance = 0;
  align->segmentHit = m_hub->BrushEvent().NearestSnapCurveSubdiv(&distance) != -1;
  if (align->boxTitle.Inside(ix, iy)) {
    *done = true;
    view.UpdateViewBeforeCurveOp(window);
    if (align->boxButtons[0].Inside(ix, iy)) {
      align->SetBrush(alignBrushNone);
      return kUpdateRulerPoint;
    }
    if (align->boxButtons[1].Inside(ix, iy)) {
      align->CurveUpdown();
      return kUpdateRulerFlip;
    }
    if (align->boxButtons[2].Inside(ix, iy)) {
      align->CurveMirror();
      return kUpdateRulerFlip;
    }
    if (align->boxButtons[3].Inside(ix, iy)) {
      align->dragRotate = true;
      align->curveCopy = align->curve;
      return 0;
    }
    const NRECT& mirror = align->boxButtons[2];
    if (ix >= mirror.x + mirror.w) align->dragMove = true;
    return 0;
  }
  bool* scales[CMangaAlign::kHandles] = {&align->dragScaleX, &align->dragScaleY, &align->dragScaleXY};
  for (int i = 0; i < CMangaAlign::kHandles; ++i) {
    if (!align->boxHandles[i].Inside(ix, iy)) continue;
    *scales[i] = true;
    align->curveCopy = align->curve;
    view.UpdateViewBeforeCurveOp(window);
    *done = true;
    return 0;
  }
  return 0;
}

int CMangaEventMouse::MoveSnapRuler(ImageDisplay* window, double previousX, double previousY, bool* done) {
  *done = false;
  CMangaAlign* align = AlignOf(*m_hub);
  if (!align) return 0;
  CMangaView& view = *m_hub->view;
  align->pointer = CVector2<double>(pointerImageX, pointerImageY);
  if (align->editing && !Keyed(*m_hub)) {
    switch (align->Brush()) {
      case alignBrushParallel: {
        const double a = Atan3(pointerImageY - align->parallelPoint.y, pointerImageX - align->parallelPoint.x);
        align->angle = ParallelAngle(a, IsKeydown(platform::VK_CONTROL));
        view.UpdateView(window);
        double ax, ay, px, py;
        view.ImageToClient(align->parallelPoint.x, align->parallelPoint.y, ax, ay);
        view.ImageToClient(pointerImageX, pointerImageY, px, py);
        CViewFeedback feedback(window, view.ClientWidth(), view.ClientHeight());
        ViewDrawLine(feedback, static_cast<int>(ax), static_cast<int>(ay), static_cast<int>(px), static_cast<int>(py));
        *done = true;
        return 0;
      }
      case alignBrushRadial:
      case alignBrushCircle:
        align->centerX = static_cast<int32_t>(pointerImageX);
        align->centerY = static_cast<int32_t>(pointerImageY);
        view.UpdateView(window);
        *done = true;
        return 0;
      case alignBrushVanish:
        view.UpdateView(window);
        *done = true;
        return 0;
      case alignBrushCurve:
        if (pressEntered && m_hub->EllipseKeyDown()) m_hub->SetSnapCurveEllipse(false);
        view.UpdateView(window);
        *done = true;
        return 0;
      case alignBrush3D:
        if (view.engine && PickSceneObject(*view.engine, static_cast<int32_t>(pointerImageX),
                                           static_cast<int32_t>(pointerImageY))) {
          view.UpdateView(window);
          *done = true;
          return 0;
        }
        break;
      default:
        break;
    }
  }
  if (align->editing || align->Brush() != alignBrushCurve) return 0;

  double ix, iy;
  ClientDeltaToImage(*view.info, lastX - previousX, lastY - previousY, ix, iy);
  if (align->dragMove) {
    for (auto& p : align->curve) {
      p.x += ix;
      p.y += iy;
    }
    view.UpdateViewSnapCurve(window);
    *done = true;
    return 0;
  }
  if (align->dragVertex) {
    const int i = align->dragVertexIndex;
    // The curve may have changed under the drag (a key, an undo).
    if (i >= 0 && i < static_cast<int>(align->curve.size())) {
      align->curve[i].x += ix;
      align->curve[i].y += iy;
      view.UpdateView(window);
    } else {
      align->dragVertex = false;
      align->dragVertexIndex = -1;
    }
    *done = true;
    return 0;
  }
  const std::vector<CVector2<double>>& saved = align->curveCopy;
  if (align->dragRotate) {
    const CVector2<double> centre = align->fixedCentreSet ? align->fixedCentre : Centroid(saved);
    double ccx, ccy;
    view.ImageToClient(centre.x, centre.y, ccx, ccy);
    // A mirrored view shows every turn the other way round.
    const double turn = Atan3(lastY - ccy, lastX - ccx) - Atan3(previousY - ccy, previousX - ccx);
    align->dragRotation += view.info->mirrorX * view.info->mirrorY < 0 ? -turn : turn;
    const double scale = IsKeydown(platform::VK_CONTROL) || align->noScale
                             ? 1.0
                             : ScaleFactor(centre, pressImageX, pressImageY, pointerImageX, pointerImageY);
    const double c = std::cos(align->dragRotation), s = std::sin(align->dragRotation);
    std::vector<CVector2<double>> points;
    points.reserve(saved.size());
    for (const auto& p : saved) {
      const double dx = (p.x - centre.x) * scale, dy = (p.y - centre.y) * scale;
      points.emplace_back(centre.x + dx * c - dy * s, centre.y + dx * s + dy * c);
    }
    SetCurve(*align, std::move(points));
    view.UpdateViewSnapCurve(window);
    *done = true;
    return 0;
  }
  if (align->dragScaleX || align->dragScaleY || align->dragScaleXY) {
    const CVector2<double> m = Centroid(saved);
    const double f = ScaleFactor(m, pressImageX, pressImageY, pointerImageX, pointerImageY);
    const double fx = align->dragScaleY ? 1.0 : f, fy = align->dragScaleX ? 1.0 : f;
    std::vector<CVector2<double>> points;
    points.reserve(saved.size());
    for (const auto& p : saved) points.emplace_back(m.x + (p.x - m.x) * fx, m.y + (p.y - m.y) * fy);
    SetCurve(*align, std::move(points));
    view.UpdateViewSnapCurve(window);
    *done = true;
    return 0;
  }
  return 0;
}

int CMangaEventMouse::ReleaseSnapRuler(ImageDisplay* window) {
  rulerVertexDragged = false;
  CMangaAlign* align = AlignOf(*m_hub);
  if (!align) return 0;
  CMangaView& view = *m_hub->view;
  if (align->dragMove) {
    align->dragMove = false;
    align->curveCopy = align->curve;
    view.UpdateView(window);
  }
  if (align->dragRotate) {
    align->dragRotate = false;
    align->curveCopy = align->curve;
    align->dragRotation = 0;
    view.UpdateView(window);
  }
  if (align->dragScaleX || align->dragScaleY || align->dragScaleXY) {
    align->dragScaleX = align->dragScaleY = align->dragScaleXY = false;
    align->curveCopy = align->curve;
    view.UpdateView(window);
  }
  // The vertex drag's value before clearing blocks the shape commits of this
  // release: keep it for them.
  rulerVertexDragged = align->dragVertex;
  // A reshaped curve is what an abandoned new curve goes back to.
  if (align->dragVertex) align->curveCopy = align->curve;
  align->dragVertex = false;
  align->dragVertexIndex = -1;
  align->ellipseKey = false;
  if (align->editing && m_hub->EllipseKeyDown() && align->Brush() == alignBrushCurve &&
      m_hub->SetSnapCurveEllipse(true)) {
    align->editing = false;
    align->dragMove = false;
    align->curveCopy = align->curve;
    align->curveTick = NTick();
    align->ellipse = align->ellipseSaved = true;
    view.UpdateView(window);
    return kUpdateRulerPoint;
  }
  return 0;
}

int CMangaEventMouse::DoubleSnapRuler(ImageDisplay* window) {
  CMangaAlign* align = AlignOf(*m_hub);
  if (!align || !align->editing || !m_hub->NoKeydown() || align->Brush() != alignBrushCurve) return 0;
  if (IsKeydown(platform::VK_CONTROL)) return 0;
  align->editing = false;
  align->dragMove = false;
  if (align->curve.size() >= 3) {
    align->curveCopy = align->curve;
    align->curveTick = NTick();
    align->ellipse = align->ellipseSaved = false;
  } else {
    align->curve = align->curveCopy;
  }
  m_hub->view->UpdateView(window);
  return kUpdateRulerPoint;
}

}  // namespace neet
