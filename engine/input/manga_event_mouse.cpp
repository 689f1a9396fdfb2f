#include "engine/input/manga_event_mouse.h"

#include <cmath>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/system_services.h"
#include "engine/brush/brush_info.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_snap.h"
#include "engine/document/manga_system.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/fill_brush.h"
#include "engine/edit/update_flags.h"
#include "engine/input/anchor_info.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_key_state.h"
#include "engine/input/tablet.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_event.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"
#include "platform/os/virtual_keys.h"

namespace neet {
namespace {

using platform::ImageDisplay;

// A stamp-origin press, and every move with the stamp brush.
constexpr int kUpdateStamp = 0x10000;
// Mouse samples within this many client pixels of the latest one, below
// this zoom, are smoothed.
constexpr double kSmoothDistance = 3.0;
constexpr double kSmoothZoom = 2.0;

// The tool in use: its group and that group's variant.
bool SameTool(const CMangaTool& a, const CMangaTool& b) {
  return a.toolGroup == b.toolGroup && a.GetMode(a.toolGroup) == b.GetMode(b.toolGroup) &&
         (a.toolGroup != CMangaTool::groupExt || a.extNumber == b.extNumber);
}

// For the life of the scope the current tool is the one the drag was
// pressed with, when another was chosen under the drag; the choice is put
// back afterwards for the next press.
class PressToolScope {
 public:
  PressToolScope(CMangaTool* tool, const CMangaTool& atPress, bool dragging) {
    if (!tool || !dragging || SameTool(*tool, atPress)) return;
    m_tool = tool;
    m_chosen.Copy(tool);
    tool->Copy(&atPress);
  }
  ~PressToolScope() {
    if (m_tool) m_tool->Copy(&m_chosen);
  }
  PressToolScope(const PressToolScope&) = delete;
  PressToolScope& operator=(const PressToolScope&) = delete;

 private:
  CMangaTool* m_tool = nullptr;
  CMangaTool m_chosen;
};

}  // namespace

// ---- State and queries -------------------------------------------------------

void CMangaEventMouse::InitStates(bool) {
  pressEntered = false;
  pressed = false;
  brushResizing = false;
  doubleClickPending = false;
  stampOriginTaken = false;
  button = 1;
}

void CMangaEventMouse::ClearStates(bool keysToo) {
  if (keysToo) handMoveKey = handRotKey = false;
  movingLayer = rotating = movingPart = false;
  brushResizing = brushResized = false;
  materialMoving = materialRotating = false;
  rotationCenterX = rotationCenterY = 0;
}

bool CMangaEventMouse::ObjectMoving() const { return movingLayer || m_hub->anchorInfo.movingObject; }

// The drags that follow the pointer by its client steps: a pan under them
// would add its own step to theirs, and what is dragged would run ahead of
// the pointer.
bool CMangaEventMouse::HandEnabled() const {
  return !(ObjectMoving() || movingPart || rotating || movingSelection || materialMoving || materialRotating ||
           m_hub->anchorInfo.materialDrag);
}

bool CMangaEventMouse::HandShift() const {
  return m_hub->tool && m_hub->tool->IsViewMove() && IsKeydown(platform::VK_SHIFT);
}

int CMangaEventMouse::HandMode() const {
  if (!HandEnabled() || IsKeydown(platform::VK_CONTROL)) return 0;
  if (handMoveKey && m_hub->keyMode == 1 && pressed) return 1;
  if (handRotKey && m_hub->keyMode == 2 && pressed) return 2;
  const CMangaTool* tool = m_hub->tool;
  if (!tool || !pressed) return 0;
  if (tool->IsViewMove()) return TransformRunning() ? 0 : IsKeydown(platform::VK_SHIFT) ? 2 : 1;
  if (tool->IsViewRot()) return TransformRunning() ? 0 : 2;
  return 0;
}

void CMangaEventMouse::GetBrushRect(double& x, double& y, double& w, double& h) const {
  // The corners the drag's outline showed: the snapped points (whole
  // pixels). The raw pointer lies up to a grid step (or, zoomed in, half a
  // pixel) away, and the figure must land on the outline.
  const double x0 = snapPressImageX, y0 = snapPressImageY;
  const double x1 = snapImageX, y1 = snapImageY;
  x = x0;
  y = y0;
  w = x1 - x;
  h = y1 - y;
  if (w < 0) {
    x += w;
    w = -w;
  }
  if (h < 0) {
    y += h;
    h = -h;
  }
  const CMangaView* view = m_hub->view;
  if (!view || view->info->rot == 0) return;
  double c0x, c0y, c1x, c1y;
  view->ImageToClient(x0, y0, c0x, c0y);
  view->ImageToClient(x1, y1, c1x, c1y);
  const double zoom = view->info->zoom;
  w = std::abs(c0x - c1x) / zoom;
  h = std::abs(c0y - c1y) / zoom;
  double mx, my;
  view->ClientToImage(c0x + (c1x - c0x) * 0.5, c0y + (c1y - c0y) * 0.5, mx, my);
  x = mx - w * 0.5;
  y = my - h * 0.5;
}

void CMangaEventMouse::GetFillSelectRect(double& x, double& y, double& w, double& h, double& rw, double& rh,
                                         bool fixAspect, bool fromCenter) const {
  x = snapPressImageX;
  y = snapPressImageY;
  w = snapImageX - x;
  h = snapImageY - y;
  const CMangaView* view = m_hub->view;
  if (!view) {
    rw = std::abs(w);
    rh = std::abs(h);
    return;
  }
  const double zoom = view->info->zoom;
  double c0x, c0y, c1x, c1y;
  view->ImageToClient(snapPressImageX, snapPressImageY, c0x, c0y);
  view->ImageToClient(snapImageX, snapImageY, c1x, c1y);
  rw = std::abs(c0x - c1x) / zoom;
  rh = std::abs(c0y - c1y) / zoom;
  double dx = c1x - c0x, dy = c1y - c0y;
  if (fixAspect) {
    FixAspect(w, h);
    FixAspect(dx, dy);
    rw = std::abs(dx) / zoom;
    rh = std::abs(dy) / zoom;
  }
  if (view->info->rot != 0) {
    double mx, my;
    view->ClientToImage(c0x + dx * 0.5, c0y + dy * 0.5, mx, my);
    x = mx - rw * 0.5;
    y = my - rh * 0.5;
    w = rw;
    h = rh;
  }
  if (fromCenter) {
    rw *= 2;
    rh *= 2;
    x = snapPressImageX - rw * 0.5;
    y = snapPressImageY - rh * 0.5;
    w = rw;
    h = rh;
  }
}

// ---- Helpers -----------------------------------------------------------------

bool CMangaEventMouse::SelectPenMode() const {
  const CMangaEngine* doc = m_hub->view ? m_hub->view->engine : nullptr;
  return doc && doc->System() && doc->System()->quickMask;
}

bool CMangaEventMouse::TransformRunning() const { return m_hub->view->floating->TransformMode(); }

// Brush input: the brush tools, or any tool while the selection pen is on.
bool CMangaEventMouse::BrushInput() const { return m_hub->tool->IsBrush() || SelectPenMode(); }

// The samples go into a free-hand stroke (not a brush figure).
bool CMangaEventMouse::FreeHandBrush() const {
  return (m_hub->tool->IsBrush() && m_hub->control->brushMode == 0) || SelectPenMode();
}

CBrushInfo* CMangaEventMouse::ToolBrush() const {
  CMangaControl* control = m_hub->control;
  if (m_hub->tool->IsBrushErase()) return &control->eraserBrush;
  if (m_hub->tool->IsBrushStamp()) return &control->patternBrush;
  return control->stroke.Info();
}

// The window reports integer client points; x equal to the client width is
// already outside (the last column is width − 1).
bool CMangaEventMouse::PressInsideClient(double x, double y) const {
  const CMangaView& view = *m_hub->view;
  return x >= 0 && x < view.ClientWidth() && y >= 0 && y < view.ClientHeight();
}

// Snapped points keep their outputs when the document has no ruler state.
static void SnapImagePoint(const CMangaView& view, double ix, double iy, double& sx, double& sy) {
  const CMangaEngine* doc = view.engine;
  sx = ix;
  sy = iy;
  if (!doc) return;
  MangaSnapImage(doc->Align(), doc->System() ? &doc->System()->grid : nullptr, doc->Dpi(), ix, iy, &sx, &sy);
}

void CMangaEventMouse::TakePressPosition(double x, double y) {
  const CMangaView& view = *m_hub->view;
  pressX = x;
  pressY = y;
  view.ClientToImage(x, y, pressImageX, pressImageY);
  SnapImagePoint(view, pressImageX, pressImageY, snapPressImageX, snapPressImageY);
  view.ImageToClient(snapPressImageX, snapPressImageY, snapPressX, snapPressY);
}

void CMangaEventMouse::TakeMovePosition(double x, double y) {
  const CMangaView& view = *m_hub->view;
  view.ClientToImage(x, y, pointerImageX, pointerImageY);
  SnapImagePoint(view, pointerImageX, pointerImageY, snapImageX, snapImageY);
  lastX = x;
  lastY = y;
  view.ImageToClient(snapImageX, snapImageY, snapX, snapY);
}

// ---- Press -------------------------------------------------------------------

void CMangaEventMouse::PressScriptMark(ImageDisplay* window) {
  CMangaView& view = *m_hub->view;
  view.markFlag = m_hub->ScriptAsksMark() && m_hub->tool->IsBrushBrush();
  if (!view.markFlag || !m_hub->keys.JustKeydown(platform::VK_CONTROL) || TransformRunning()) return;
  CMangaAlign* align = view.engine ? view.engine->Align() : nullptr;
  if (!align) return;
  align->mark[0] = CVector2<double>(pointerImageX, pointerImageY);
  view.UpdateView(window);
}

void CMangaEventMouse::PressHandRedraw(ImageDisplay* window) {
  if (HandMode() == 0 || TransformRunning() || m_hub->handRedrawDone) return;
  CWaitCursorScope wait;
  CUpdateViewState state = CUpdateViewState::HandScrollStart();
  m_hub->view->UpdateView(window, state);
  m_hub->handRedrawDone = true;
}

void CMangaEventMouse::PressBrush(ImageDisplay* window, TButtonType b, double x, double y, double pressure) {
  if (!BrushInput()) return;
  // The smoothing of the moves averages with the points before them: a new
  // stroke's are its press, not where an earlier stroke or the pointer was.
  smoothX = smoothPrevX = x;
  smoothY = smoothPrevY = y;
  if (FreeHandBrush()) m_hub->OnMouseBrushDraw(window, b, x, y, pressure, false);
  if (m_hub->keyMode == 3 && !m_hub->tool->IsBrushDot()) {
    brushResizing = true;
    brushResized = false;
    resizeLastX = static_cast<int32_t>(x);
    m_hub->SetCaptionDefault();
  }
}

int CMangaEventMouse::PressStamp() {
  if (!m_hub->tool->IsBrushStamp()) return 0;
  const int32_t ix = static_cast<int32_t>(pressImageX), iy = static_cast<int32_t>(pressImageY);
  if (m_hub->keyMode == 9) {
    stampOriginX = ix;
    stampOriginY = iy;
    stampOriginTaken = true;
    stampWaiting = true;
    m_hub->control->stampSourceSet = true;
    return kUpdateStamp;
  }
  if (m_hub->NoKeydown() && stampWaiting) {
    stampTargetX = ix;
    stampTargetY = iy;
    stampWaiting = false;
    CBrushInfo* brush = ToolBrush();
    brush->stampOffsetX = stampOriginX - stampTargetX;
    brush->stampOffsetY = stampOriginY - stampTargetY;
  }
  return 0;
}

// Shift-click with a brush draws a straight line on from where the last
// stroke or click ended. Before anything has set that end, the click draws
// only its own point (never a line from the canvas corner).
void CMangaEventMouse::PressStraightBrush(ImageDisplay* window) {
  const CMangaView& view = *m_hub->view;
  const CMangaAlign* align = view.engine ? view.engine->Align() : nullptr;
  if (!m_hub->tool->IsBrush() || m_hub->keyMode != 10 || (align && align->editing)) return;
  {
    CWaitCursorScope wait;
    const CVector2<double> press(pressImageX, pressImageY);
    const CVector2<double> from = straightSet ? CVector2<double>(straightX, straightY) : press;
    EventFillBrush(m_hub, {from, press}, false, true);
    m_hub->view->UpdateView(window);
  }
  straightX = pressImageX;
  straightY = pressImageY;
  straightSet = true;
}

int CMangaEventMouse::PressEyedropper() {
  if (!m_hub->CursorIsInsideCanvas() || button != buttonLeft) return 0;
  const CMangaTool& tool = *m_hub->tool;
  const bool dropper = tool.IsViewSpoit() && m_hub->NoKeydown();
  const bool pickKey = !tool.IsBrushStamp() && m_hub->keyMode == 8;
  if (!dropper && !pickKey) return 0;
  return m_hub->DoSpoit(static_cast<int>(pressImageX), static_cast<int>(pressImageY));
}

void CMangaEventMouse::PressSelectionMove() {
  if (!m_hub->tool->IsSelect() || !m_hub->NoKeydown() || button != buttonLeft || SelectPenMode()) return;
  if (!m_hub->SelectPixelExists() || !m_hub->pressPoints.empty()) return;
  movingSelection = true;
  m_hub->SetCaptionOffset();
}

int CMangaEventMouse::OnMouseDown(ImageDisplay* window, TButtonType b, double x, double y, double pressure) {
  // A second button pressed under a drag would take over its press point
  // and button (a left fill finished in the background colour from where
  // the right button went down).
  if (OtherButton(b)) return 0;
  pressEntered = true;
  if (m_hub->tool) pressTool.Copy(m_hub->tool);
  if (m_hub->view && m_hub->tool && m_hub->control) DropStalePoints(window);
  pointsPendingAtPress = !m_hub->pressPoints.empty();
  if (!m_hub->view || !m_hub->tool || !m_hub->control) return 0;
  if (!PressInsideClient(x, y)) return 0;
  TakePressPosition(x, y);
  // A press where the pointer last moved may still come after a zoom, scroll
  // or turn of the view under the still pointer (by a key or the menu): the
  // image point under it is taken again, or the eyedropper, the canvas test
  // and the shapes would work at the point that lay there before; so would
  // the path tool at the vertex or object its hover found there.
  if (x == lastX && y == lastY) {
    TakeMovePosition(x, y);
    MoveAnchorHover();
  }
  PressScriptMark(window);
  if (!TransformRunning()) {
    m_hub->SetCaptionDefault();
    m_hub->SetCaptionTemporary();
  }
  const CMangaTool& tool = *m_hub->tool;
  if (doubleClickPending) {
    doubleClickPending = pressEntered = pressed = false;
    // The press the window sends after a double click must not add a point
    // to the polygon the double click has just finished.
    if ((tool.UIPolygon(m_hub->control) || tool.UICurve(m_hub->control)) && m_hub->KeyState().OnSelectable())
      return 0;
  }
  bool done = false;
  int r = PressSnapRuler(window, b, &done);
  if (done) return r;

  const bool editable = m_hub->Editable();
  const bool selectable = m_hub->Selectable();
  pressed = true;
  button = b;
  pressTick = NTick();
  // Key modes 9 (stamp origin) and 10 (straight line, Shift) are the tools'
  // own; the others take the drag from the tool.
  pressForKey = m_hub->keyMode != 0 && m_hub->keyMode != 9 && m_hub->keyMode != 10;
  if (pressForKey) lassoAbandoned = true;
  // Nor does a drag that was not brush input at its press (a hand drag
  // under which the selection pen is switched on): it goes on as it began.
  pressNoStroke = pressForKey || (m_hub->keyMode == 10 && m_hub->tool->IsBrush()) || !BrushInput();
  if (CMangaAlign* align = m_hub->view->engine ? m_hub->view->engine->Align() : nullptr)
    align->SetRadiusThrough(pressImageX, pressImageY);
  PressHandRedraw(window);
  PressBrush(window, b, x, y, pressure);
  r = m_hub->keyMode == 11 && selectable ? m_hub->SetLayerActive() : 0;
  if (editable) {
    r |= PressStamp();
    PressStraightBrush(window);
  }
  r |= PressVector(window, &done);
  if (done) return r;
  r |= PressMaterial(window, &done);
  if (done) return r;
  r |= PressTransform(window, &done);
  if (done) return r;
  r |= PressTextObject(window, &done);
  if (done) return r;
  dragZoomX = static_cast<int32_t>(x);
  dragZoomY = static_cast<int32_t>(y);
  r |= PressEyedropper();
  r |= PressMove(window, &done);
  if (done) return r;
  if (selectable) PressSelectionMove();
  r |= PressPolygonPoints(window, b, x, y, pressure);
  return r;
}

// ---- Move --------------------------------------------------------------------

bool CMangaEventMouse::MoveScriptMark(ImageDisplay* window) {
  CMangaView& view = *m_hub->view;
  const CBrushInfo* brush = m_hub->control->stroke.Info();
  view.markFlag = brush && brush->type == brushProgram && m_hub->ScriptAsksMark();
  if (!view.markFlag) return false;
  if (CMangaAlign* align = view.engine ? view.engine->Align() : nullptr)
    align->mark[1] = CVector2<double>(pointerImageX, pointerImageY);
  if (!m_hub->markShown || TransformRunning()) return false;
  m_hub->OnMark(window);
  return true;
}

// Feeds a free-hand stroke; true while a stroke runs (the move is the
// stroke's and nothing else acts on it).
bool CMangaEventMouse::MoveBrush(ImageDisplay* window, TButtonType b, double x, double y, double pressure) {
  if (!BrushInput() || !m_hub->Editable()) return false;
  if (!m_hub->LowBrushLatency()) {
    const CBrushStroke& stroke = m_hub->control->stroke;
    const bool near = std::hypot(x - smoothX, y - smoothY) <= kSmoothDistance;
    if (m_hub->UseMouseEvent() && stroke.Count() > 0 && near && m_hub->view->info->zoom < kSmoothZoom) {
      // Mouse samples come slower than pen packets: two points smooth enough.
      x = (x + smoothX) / 2.0;
      y = (y + smoothY) / 2.0;
      smoothPrevX = smoothX;
      smoothPrevY = smoothY;
      smoothX = x;
      smoothY = y;
    } else {
      m_hub->SmoothPoint(x, y);
    }
  }
  // A drag a key took at its press, or whose press drew Shift's straight
  // line, starts no stroke once the key is let go.
  const bool refused = pressNoStroke && m_hub->control->stroke.Count() == 0;
  if (FreeHandBrush() && !refused) m_hub->OnMouseBrushDraw(window, b, x, y, pressure, false);
  return m_hub->BrushEvent().running;
}

void CMangaEventMouse::MoveBrushCursor(ImageDisplay* window) {
  CMangaView& view = *m_hub->view;
  const CMangaSystem* system = view.engine ? view.engine->System() : nullptr;
  if (!(system && system->brushSizeShow) && !brushResizing) return;
  const CMangaTool& tool = *m_hub->tool;
  const bool showStamp = tool.IsBrushStamp() && !stampWaiting && m_hub->control->stampMode != 1;
  const CMangaKeyState& keys = m_hub->KeyState();
  const bool handKey = keys.OnHandMove() || keys.OnHandRot();
  const bool brushUp = (tool.TypeBrush() || SelectPenMode()) && !pressed;
  CBrushInfo* brush = ToolBrush();
  if (handKey || (!brushResizing && !showStamp && !brushUp) || !brush) {
    view.UpdateBrushCursor(0);
    return;
  }
  view.UpdateBrushCursor(static_cast<int>(brush->Width(1.0) * view.info->zoom));
  view.DisplayBrushSize(window, m_hub->NoKeydown(), showStamp, brush->stampOffsetX, brush->stampOffsetY);
}

void CMangaEventMouse::RedrawRubberBands(ImageDisplay* window) {
  if (!m_hub->view || !m_hub->tool || !m_hub->control) return;
  PressToolScope asPressed(m_hub->tool, pressTool, pressed);
  MoveRubberBands(window, false);
}

void CMangaEventMouse::MoveAnchorHover() {
  if (!m_hub->tool->IsPath() || m_hub->anchorInfo.Operating()) return;
  OnAnchor(m_hub, static_cast<int>(lastX), static_cast<int>(lastY), &m_hub->anchorInfo);
}

int CMangaEventMouse::OnMouseMove(ImageDisplay* window, TButtonType b, double x, double y, double pressure) {
  CMangaView* view = m_hub->view;
  if (!view || !m_hub->tool || !m_hub->control) return 0;
  PressToolScope asPressed(m_hub->tool, pressTool, pressed);
  DropStalePoints(window);
  view->event->OnMouseMove(static_cast<int>(x), static_cast<int>(y));
  // Deltas and angles of the drags are taken against the previous move.
  const double previousX = lastX, previousY = lastY;
  prevMoveX = previousX;
  prevMoveY = previousY;
  TakeMovePosition(x, y);
  if (MoveScriptMark(window)) return 0;
  if (m_hub->afterTextPopup) {
    m_hub->ResetAfterTextPopup();
    m_hub->anchorInfo.movingObject = false;
    pressed = false;
    return 0;
  }
  m_hub->SetCaptionDefault();
  m_hub->SetCaptionTemporary();
  bool done = false;
  int r = MoveSnapRuler(window, previousX, previousY, &done);
  if (done) return r;
  if (MoveBrush(window, b, x, y, pressure)) return 0;
  MoveBrushCursor(window);
  r |= MoveHand(window, x, y, previousX, previousY);
  MoveAnchorHover();
  r |= MoveTransform(window, x, y, &done);
  if (done) return r;
  r |= MoveVector(window, x, y);
  r |= MoveMaterial(window, x, y);
  r |= MoveExtensionLine(window);
  r |= MoveMoveTool(window, x, y);
  r |= MoveBrushResize(x);
  r |= MoveDragZoom(window, x, y);
  MoveRubberBands(window, true);
  MoveEyedropperCaption();
  MoveMeasure(window);
  if (!m_hub->BrushEvent().running) view->UpdateViewRuler(window);
  if (m_hub->tool->IsBrushStamp()) r |= kUpdateStamp;
  return r;
}

// ---- Release -----------------------------------------------------------------

int CMangaEventMouse::ReleaseStrokeClose(ImageDisplay* window, TButtonType b, double x, double y, double pressure) {
  CMangaEventBrush& brush = m_hub->BrushEvent();
  if (!brush.running) return 0;
  // The pen closes its own strokes when it lifts (its release comes before
  // the button's).
  const bool penDrives = m_hub->UsingTablet() && !m_hub->UseMouseEvent();
  if (penDrives && m_hub->tablet->Pressure() > 0.0) return 0;
  int r = 0;
  if (!penDrives && m_hub->Editable() && FreeHandBrush()) {
    // The brush handler takes stroke points in image coordinates.
    TStrokePoint point;
    InitStrokePoint(point);
    m_hub->view->ClientToImage(x, y, point.x, point.y);
    point.pressure = pressure;
    point.altitude = b == buttonRight ? -1.0 : 0.0;
    point.tick = NTick();
    r = m_hub->OnBrushClose(window, point);
  }
  // A key may have changed the tool or the brush figure, or locked or hidden
  // the layer, under the stroke: it ends with its button all the same, or
  // the next press would go on with it by a line from where it stopped.
  if (brush.running) brush.EndRunningStroke(window);
  return r;
}

int CMangaEventMouse::EndAnchorDrag(ImageDisplay* window) {
  CAnchorInfo& a = m_hub->anchorInfo;
  int r = 0;
  if (pressed && m_hub->view && m_hub->tool && m_hub->control) {
    r |= ReleaseVector(window);
    if (a.materialDrag) r |= ReleaseMaterial(window);
  }
  a.EndOperation();
  return r;
}

// Runs after every release, whatever the tools did: no drag outlives it.
void CMangaEventMouse::ReleaseEpilogue(ImageDisplay* window) {
  EndDragZoom(window);
  m_hub->anchorInfo.EndOperation();
  m_hub->transformInfo.EndOperation();
  m_hub->FollowKeysHeldElsewhere(window);
  pressed = false;
  button = 1;
  m_hub->keyDuringStroke = false;
  dragZoomed = false;
  lassoAbandoned = false;
  pressForKey = pressNoStroke = false;
  pendingUndo.clear();
}

int CMangaEventMouse::OnMouseUp(ImageDisplay* window, TButtonType b, double x, double y, double pressure) {
  if (OtherButton(b)) return 0;
  pressEntered = false;
  if (!m_hub->view || !m_hub->tool || !m_hub->control) {
    pressed = false;
    button = 1;
    return 0;
  }
  int r = ReleaseSnapRuler(window);
  if (!pressed) {
    m_hub->InitStates(false);
    ReleaseEpilogue(window);
    return r;
  }
  // A stroke ends under the tool now chosen, so that it takes that tool's
  // brush for the next stroke.
  r |= ReleaseStrokeClose(window, b, x, y, pressure);
  PressToolScope asPressed(m_hub->tool, pressTool, pressed);
  const bool shapes = !pressForKey;
  if (shapes) r |= ReleaseRectShapes(window);
  if (shapes) r |= ReleaseFrameDivision(window);
  if (shapes) r |= ReleaseEllipseShapes(window);
  if (shapes) r |= ReleaseBrushFigures(window);
  r |= ReleaseLasso(window);
  if (shapes) r |= ReleaseWand(window);
  r |= ReleaseSelectionMove(window);
  if (shapes) r |= ReleasePolygonPoints(window);
  r |= ReleaseMeasure(window);
  if (shapes) r |= ReleaseGradient(window);
  if (shapes) r |= ReleaseBucket(window);
  r |= ReleaseHand(window);
  r |= ReleaseBrushResize(window);
  r |= ReleaseMove(window);
  r |= ReleaseVector(window);
  r |= ReleaseTransform(window);
  r |= ReleaseMaterial(window);
  r |= ReleaseZoom(window, b, x, y);
  ReleaseEpilogue(window);
  return r;
}

// ---- Double click --------------------------------------------------------------

int CMangaEventMouse::OnMouseDouble(ImageDisplay* window) {
  doubleClickPending = true;
  if (!m_hub->view || !m_hub->tool || !m_hub->control) return 0;
  int r = DoubleSnapRuler(window);
  r |= DoubleShapes(window);
  r |= DoubleView(window);
  return r;
}

}  // namespace neet
