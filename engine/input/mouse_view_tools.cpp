// View navigation with the pointer: the hand gestures, drag zoom, the zoom
// tools and keys, the eyedropper's caption and right-button release, the
// measuring line and the rotation reset by double click. Steps of
// CMangaEventMouse, called in the order of its handlers.
#include <cstdlib>

#include "engine/base/geometry.h"
#include "engine/base/system_services.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/update_flags.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_event_display.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/mouse_update_flags.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_event.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"

namespace neet {
namespace {

using platform::ImageDisplay;

// A hand rotation right after a double-click reset would undo the reset
// with the jitter of the second click.
constexpr uint32_t kRotationResetQuietMs = 500;
// Drag-zoom thresholds in client pixels: a large first one so that a click
// with the zoom keys stays a click, a smaller one for the steps that follow.
constexpr int kConstantFirstStep = 60;
constexpr int kConstantNextStep = 30;
constexpr int kSmoothFirstStep = 15;
constexpr int kSmoothNextStep = 1;

const CMangaSystem* SystemOf(const CMangaView& view) { return view.engine ? view.engine->System() : nullptr; }

}  // namespace

int CMangaEventMouse::MoveHand(ImageDisplay* window, double x, double y, double previousX, double previousY) {
  CMangaView& view = *m_hub->view;
  const int mode = HandMode();
  if (mode == 1) {
    view.info->AddViewOnWindow(x - previousX, y - previousY);
    if (TransformRunning()) {
      view.UpdateView(window);
    } else {
      CUpdateViewState state = CUpdateViewState::HandScroll();
      view.UpdateView(window, state);
    }
    view.CorrectScrollBar();
  } else if (mode == 2) {
    if (rotationReset && uint32_t(NTick() - rotationResetTick) < kRotationResetQuietMs) return 0;
    const double cx = view.ClientWidth() / 2, cy = view.ClientHeight() / 2;
    const double change = Atan3(y - cy, x - cx) - Atan3(previousY - cy, previousX - cx);
    view.event->OnAddRot(window, view.info->UseMirror() ? change : -change, false);
    view.CorrectScrollBar();
  }
  return 0;
}

int CMangaEventMouse::MoveDragZoom(ImageDisplay* window, double x, double y) {
  if (!pressed || (m_hub->keyMode != 6 && m_hub->keyMode != 7)) return 0;
  // The zoom keys pressed under a layer, object or material drag: the
  // pointer's steps are the drag's, as they are under Space.
  if (!HandEnabled()) return 0;
  CMangaView& view = *m_hub->view;
  const CMangaSystem* system = SystemOf(view);
  if (!system) return 0;
  int d;
  if (system->dragZoomDir == 1) {
    d = static_cast<int>(x - dragZoomX);
  } else {
    d = static_cast<int>(y - dragZoomY);
    if (system->dragZoomReverse) d = -d;
  }
  if (system->dragZoomType == 0) {
    const int threshold = dragZoomed ? kConstantNextStep : kConstantFirstStep;
    if (d >= -threshold && d <= threshold) return 0;
    CWaitCursorScope wait;
    if (d < 0)
      view.event->OnZoomOut(window, pressX, pressY);
    else
      view.event->OnZoomIn(window, pressX, pressY);
  } else {
    const int threshold = dragZoomed ? kSmoothNextStep : kSmoothFirstStep;
    if (std::abs(d) <= threshold) return 0;
    m_hub->OnDragZoom(window, pressImageX, pressImageY, pressX, pressY, -d);
  }
  view.ResetMargin();
  m_hub->handRedrawDone = false;
  dragZoomX = static_cast<int32_t>(x);
  dragZoomY = static_cast<int32_t>(y);
  dragZoomed = true;
  return kUpdateZoom;
}

void CMangaEventMouse::MoveEyedropperCaption() {
  const CMangaTool& tool = *m_hub->tool;
  if (tool.IsViewSpoit() || (m_hub->keyMode == 8 && !tool.IsBrushStamp())) m_hub->SetCaptionColor();
}

void CMangaEventMouse::MoveMeasure(ImageDisplay* window) {
  if (!m_hub->tool->IsViewRuler() || !pressed || !m_hub->Editable() || !m_hub->SelectKeydown()) return;
  m_hub->DisplayEvent().DisplayLine(window);
  m_hub->SetCaptionRuler();
}

int CMangaEventMouse::ReleaseHand(ImageDisplay* window) {
  if (HandMode() == 0) return 0;
  if (m_hub->NoKeydown() || m_hub->keyDuringStroke) m_hub->EndHandUpdate(window);
  return kUpdateHandEnd;
}

int CMangaEventMouse::ReleaseMeasure(ImageDisplay* window) {
  if (m_hub->tool->IsViewRuler()) m_hub->view->UpdateView(window);
  return 0;
}

int CMangaEventMouse::ReleaseZoom(ImageDisplay* window, TButtonType, double x, double y) {
  CMangaView& view = *m_hub->view;
  int r = 0;
  if (!dragZoomed) {
    const CMangaTool& tool = *m_hub->tool;
    const bool keyZoom = m_hub->keyMode == 6 || m_hub->keyMode == 7;
    const bool toolZoom = (tool.IsViewZoomIn() || tool.IsViewZoomOut()) && button == buttonLeft &&
                          m_hub->NoKeydown() && !TransformRunning();
    if (keyZoom || toolZoom) {
      {
        CWaitCursorScope wait;
        const double cx = static_cast<int>(lastX), cy = static_cast<int>(lastY);
        if (keyZoom && m_hub->keyMode == 7)
          view.event->OnZoomOut(window, cx, cy);
        else if (keyZoom)
          view.event->OnZoomIn(window, cx, cy);
        else if (tool.IsViewZoomIn())
          view.event->OnZoomIn(window);
        else
          view.event->OnZoomOut(window);
      }
      if (keyZoom) {
        view.ResetMargin();
        m_hub->handRedrawDone = false;
      }
      dragZoomX = static_cast<int32_t>(x);
      dragZoomY = static_cast<int32_t>(y);
      dragZoomed = false;
      r |= kUpdateZoom;
    }
  }
  // Off the canvas the document reads white: a right click on the margin
  // would lose the colour for one that is not there.
  const CMangaSystem* system = SystemOf(view);
  if (system && system->rightSpoit && !m_hub->BrushEvent().running && !pointsPendingAtPress &&
      m_hub->pressPoints.empty() && button == buttonRight && m_hub->CursorIsInsideCanvas())
    r |= m_hub->DoSpoit(static_cast<int>(pointerImageX), static_cast<int>(pointerImageY));
  return r;
}

void CMangaEventMouse::EndDragZoom(ImageDisplay* window) {
  const CMangaSystem* system = SystemOf(*m_hub->view);
  if (dragZoomed && system && system->dragZoomType == 1) m_hub->view->UpdateView(window);
}

int CMangaEventMouse::DoubleView(ImageDisplay* window) {
  const CMangaTool& tool = *m_hub->tool;
  if (!tool.IsViewRot() && !handRotKey && !HandShift()) return 0;
  CMangaView& view = *m_hub->view;
  {
    CWaitCursorScope wait;
    view.event->OnSetRot(window, 0.0, true, true);
  }
  view.CorrectScrollBar();
  m_hub->EndHandUpdate(window);
  rotationReset = true;
  rotationResetTick = NTick();
  return kUpdateHandEnd;
}

}  // namespace neet
