#include "engine/input/manga_event_display.h"

#include <cmath>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/system_services.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/draw/catmull_rom.h"
#include "engine/draw/shape.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/view_draw.h"
#include "engine/view/manga_view.h"
#include "platform/os/virtual_keys.h"

namespace neet {
namespace {

using platform::ImageDisplay;

CVector2<double> ToClient(const CMangaView& view, double ix, double iy) {
  CVector2<double> c;
  view.ImageToClient(ix, iy, c.x, c.y);
  return c;
}

// The client point of an image point cut to its whole pixel.
CVector2<double> PixelToClient(const CMangaView& view, double ix, double iy) {
  return ToClient(view, std::trunc(ix), std::trunc(iy));
}

CViewFeedback Feedback(const CMangaView& view, ImageDisplay* window) {
  return CViewFeedback(window, view.ClientWidth(), view.ClientHeight());
}

void FeedbackLine(CViewFeedback& feedback, const CVector2<double>& a, const CVector2<double>& b) {
  ViewDrawLine(feedback, ViewPixel(a.x), ViewPixel(a.y), ViewPixel(b.x), ViewPixel(b.y));
}

// The drag vector (w, h) and its corner a after the fixed-aspect and
// from-centre options of the tool.
void ApplyShapeOptions(const CMangaTool& tool, const CMangaControl& control, CVector2<double>& a, double& w,
                       double& h) {
  const bool fixAspect = (tool.IsFill() && control.fillAspect) || (tool.IsSelect() && control.selectAspect);
  const bool fromCenter = (tool.IsFill() && control.fillCenter) || (tool.IsSelect() && control.selectCenter);
  if (fixAspect) FixAspect(w, h);
  if (fromCenter) {
    a.x -= w;
    a.y -= h;
    w *= 2;
    h *= 2;
  }
}

// A fill shape on a layer that takes no edit (hidden or locked, itself or
// through a folder): its release paints nothing and redraws nothing, so an
// outline drawn now would stay on the canvas after the drag.
bool FillRefused(CMangaEvent& hub) { return hub.tool->IsFill() && !hub.Editable(); }

}  // namespace

void CMangaEventDisplay::DisplayStraight(ImageDisplay* window) {
  CMangaView* view = m_hub->view;
  if (!view) return;
  view->DisplayView(window);
  const CMangaAlign* align = view->engine ? view->engine->Align() : nullptr;
  const CMangaEventMouse& m = m_hub->MouseEvent();
  // A layer that takes no stroke gets no line: the key handlers draw it too,
  // and no pointer move would wipe it.
  if ((align && align->editing) || !m.straightSet || !m_hub->Editable()) return;
  CViewFeedback feedback = Feedback(*view, window);
  FeedbackLine(feedback, ToClient(*view, m.straightX, m.straightY), ToClient(*view, m.pointerImageX, m.pointerImageY));
}

void CMangaEventDisplay::DisplayLine(ImageDisplay* window) {
  CMangaView* view = m_hub->view;
  if (!view || !m_hub->tool) return;
  view->DisplayView(window);
  // The pointer's drags draw no line where the layer takes no edit; Shift
  // going down or up must not either, or the line outlives the drag.
  if (!m_hub->Editable()) return;
  const CMangaEventMouse& m = m_hub->MouseEvent();
  const CVector2<double> a = ToClient(*view, m.snapPressImageX, m.snapPressImageY);
  CVector2<double> b(m.snapX, m.snapY);
  const bool shift = IsKeydown(platform::VK_SHIFT);
  const bool constrained = m_hub->tool->IsDiv() ? !shift : m_hub->tool->UIShiftSnap() && shift;
  if (constrained) {
    // Along the image's axes, as the release and the measurement snap: in a
    // turned view they are not the window's.
    double x = m.snapImageX, y = m.snapImageY;
    if (std::abs(m.snapPressImageX - x) > std::abs(m.snapPressImageY - y)) y = m.snapPressImageY;
    else x = m.snapPressImageX;
    b = ToClient(*view, x, y);
  }
  CViewFeedback feedback = Feedback(*view, window);
  FeedbackLine(feedback, a, b);
}

void CMangaEventDisplay::DisplayRect(ImageDisplay* window) {
  CMangaView* view = m_hub->view;
  if (!view || !m_hub->tool || !m_hub->control || !m_hub->RectEllipseEnabled()) return;
  view->DisplayView(window);
  if (FillRefused(*m_hub)) return;
  const CMangaEventMouse& m = m_hub->MouseEvent();
  const CMangaTool& tool = *m_hub->tool;
  const CMangaControl& control = *m_hub->control;
  CVector2<double> a, b;
  if (tool.IsPath()) {
    a = ToClient(*view, m.pressImageX, m.pressImageY);
    b = ToClient(*view, m.pointerImageX, m.pointerImageY);
  } else {
    a = PixelToClient(*view, m.snapPressImageX, m.snapPressImageY);
    b = PixelToClient(*view, m.snapImageX, m.snapImageY);
  }
  if (m.movingSelection) return;
  double w = b.x - a.x, h = b.y - a.y;
  ApplyShapeOptions(tool, control, a, w, h);
  CViewFeedback feedback = Feedback(*view, window);
  const bool fillRound = tool.IsFillRect() && control.fillRound;
  const bool selectRound = tool.IsSelectRect() && control.selectRound;
  if (!fillRound && !selectRound) {
    ViewDrawRect(feedback, ViewPixel(a.x), ViewPixel(a.y), ViewPixel(w), ViewPixel(h));
    return;
  }
  const double roundness = fillRound ? control.fillRoundRatio : control.selectRoundRatio;
  CShape shape;
  shape.RoundRect(a.x + 0.5 * w, a.y + 0.5 * h, std::abs(w), std::abs(h), 0.0, roundness);
  ViewDrawPolygon(feedback, shape.points);
}

void CMangaEventDisplay::DisplayEllipse(ImageDisplay* window) {
  CMangaView* view = m_hub->view;
  if (!view || !m_hub->tool || !m_hub->control || !m_hub->RectEllipseEnabled()) return;
  view->DisplayView(window);
  const CMangaEventMouse& m = m_hub->MouseEvent();
  if (m.movingSelection || FillRefused(*m_hub)) return;
  CVector2<double> a = PixelToClient(*view, m.snapPressImageX, m.snapPressImageY);
  const CVector2<double> b = PixelToClient(*view, m.snapImageX, m.snapImageY);
  double w = b.x - a.x, h = b.y - a.y;
  ApplyShapeOptions(*m_hub->tool, *m_hub->control, a, w, h);
  CViewFeedback feedback = Feedback(*view, window);
  ViewDrawEllipse(feedback, ViewPixel(a.x), ViewPixel(a.y), ViewPixel(a.x + w), ViewPixel(a.y + h));
}

void CMangaEventDisplay::DisplayPolygon(ImageDisplay* window, bool close) {
  CMangaView* view = m_hub->view;
  if (!view) return;
  view->DisplayView(window);
  const CMangaEventMouse& m = m_hub->MouseEvent();
  const std::vector<CVector2<double>>& points = m_hub->pressPoints;
  if (m.movingSelection || points.empty()) return;
  CViewFeedback feedback = Feedback(*view, window);
  CVector2<double> previous = ToClient(*view, points[0].x, points[0].y);
  const CVector2<double> first = previous;
  for (size_t i = 1; i < points.size(); ++i) {
    const CVector2<double> next = ToClient(*view, points[i].x, points[i].y);
    FeedbackLine(feedback, previous, next);
    previous = next;
  }
  const CVector2<double> pointer(m.snapX, m.snapY);
  FeedbackLine(feedback, previous, pointer);
  if (close) FeedbackLine(feedback, pointer, first);
}

void CMangaEventDisplay::DisplayCurve(ImageDisplay* window) {
  CMangaView* view = m_hub->view;
  if (!view) return;
  view->DisplayView(window);
  const CMangaEventMouse& m = m_hub->MouseEvent();
  std::vector<CVector2<double>> control;
  control.reserve(m_hub->pressPoints.size() + 1);
  for (const CVector2<double>& p : m_hub->pressPoints) control.push_back(ToClient(*view, p.x, p.y));
  control.emplace_back(m.lastX, m.lastY);
  std::vector<CVector2<double>> curve;
  CCatmullRom::CreateStroke(control, curve);
  CViewFeedback feedback = Feedback(*view, window);
  for (size_t i = 1; i < curve.size(); ++i) FeedbackLine(feedback, curve[i - 1], curve[i]);
}

}  // namespace neet
