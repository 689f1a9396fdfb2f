/*
 * Central hub for a document window's input: it receives pointer, pen, wheel and key events, keeps
 * the state they share, and passes the work to the mouse, brush and display handlers and to the
 * view. Initialize must supply view, tool and control before events can have much effect. Strokes
 * come by two routes, mouse samples through OnMouseBrushDraw and pen samples through OnTabletMove,
 * and UseMouseEvent decides which one feeds the brush. Keys go into the key history first;
 * ChangeKeyState then derives keyMode from it, and the redraws and captions follow that mode. Many
 * handlers return update flags that tell the caller what changed.
 */
#include "engine/input/manga_event.h"

#include <cmath>
#include <numbers>

#include "engine/base/messages/messages_engine.h"
#include "engine/base/system_services.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_vector_render.h"
#include "engine/draw/dither_table.h"
#include "engine/edit/copy_paste.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/fill_brush.h"
#include "engine/edit/fill_shape.h"
#include "engine/edit/select_edit.h"
#include "engine/edit/select_fill.h"
#include "engine/edit/update_flags.h"
#include "engine/input/manga_caption.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_event_display.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/manga_key_state.h"
#include "engine/input/select_only.h"
#include "engine/input/tablet.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_event.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"
#include "platform/os/virtual_keys.h"

namespace neet {
namespace {

using platform::ImageDisplay;

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
// A tap of Muhenkan at most this long (milliseconds) resets the rotation.
constexpr uint32_t kRotationTapMs = 199;
// Below this zoom, pen and mouse points within this many client pixels of
// the latest one are smoothed.
constexpr double kSmoothZoom = 2.0;
constexpr double kSmoothDistance = 3.0;
// A brush wider than this (pixels at full pressure) takes mouse samples only.
constexpr double kTabletMaxWidth = 100.0;
constexpr int kDefaultRotationStep = 30;


// The layers with a pixel at the image point, top first: drafts left out,
// or, when only drafts have one, drafts included.
std::vector<int> LayersAt(CMangaEngine& doc, int x, int y) {
  // The order found here is shared by the layer pick and its caption: the front entry is the layer
  // that SetLayerActive makes active.
  std::vector<int> layers;
  if (doc.PixelGetExist(x, y, true, layers)) return layers;
  // The second query starts from an empty list, so nothing left by the first can mix with its
  // result.
  layers.clear();
  if (doc.PixelGetExist(x, y, false, layers)) return layers;
  return {};
}

}  // namespace

CMangaEvent::CMangaEvent()
    : brushEvent(std::make_unique<CMangaEventBrush>(this)),
      displayEvent(std::make_unique<CMangaEventDisplay>(this)),
      mouseEvent(std::make_unique<CMangaEventMouse>(this)),
      keyState(std::make_unique<CMangaKeyState>(&keys)) {
  // Runs before Initialize has supplied a control, so InitStates has to keep its test for one.
  InitStates(true);
  DitherTableUpdate();
}

CMangaEvent::~CMangaEvent() = default;

// Stores plain pointers and takes no ownership: the objects must stay alive as long as the hub
// uses them, or be replaced by another call.
void CMangaEvent::Initialize(CMangaView* v, CMangaTool* t, CMangaUndo* u, CMangaControl* c, CTablet* pen) {
  view = v;
  tool = t;
  undo = u;
  control = c;
  tablet = pen;
}

CMangaEngine* CMangaEvent::Doc() const { return view ? view->engine : nullptr; }

// Ends a running stroke before handing out the history, so a caller never works on it with a
// stroke half recorded.
CMangaUndo* CMangaEvent::Undo() {
  brushEvent->EndRunningStroke(nullptr);
  return undo;
}

void CMangaEvent::InitStates(bool keysToo) {
  mouseEvent->InitStates(keysToo);
  // A stroke still running is ended properly, never just forgotten.
  brushEvent->EndRunningStroke(nullptr);
  m_penTouch.reset();
  // Must follow the EndRunningStroke above, which still needs the recorded points to finish the
  // stroke; clearing first would leave it nothing to end.
  if (control) control->stroke.Clear();
  pressPoints.clear();
  pointsB.clear();
  mouseEvent->ClearStates(keysToo);
  if (keysToo) {
    keyMode = 0;
    keys.Clear();
  }
}

// The light form of InitStates: a running stroke, the waiting pen touch and the collected outline
// points are left as they are.
void CMangaEvent::ClearStates(bool keysToo) {
  mouseEvent->ClearStates(keysToo);
  if (keysToo) {
    keyMode = 0;
    keys.Clear();
  }
}

// ---- Pointer ---------------------------------------------------------------

int CMangaEvent::OnMouseDown(ImageDisplay* window, TButtonType button, double x, double y, double pressure) {
  return mouseEvent->OnMouseDown(window, button, x, y, pressure);
}
int CMangaEvent::OnMouseMove(ImageDisplay* window, TButtonType button, double x, double y, double pressure) {
  return mouseEvent->OnMouseMove(window, button, x, y, pressure);
}
int CMangaEvent::OnMouseUp(ImageDisplay* window, TButtonType button, double x, double y, double pressure) {
  return mouseEvent->OnMouseUp(window, button, x, y, pressure);
}
int CMangaEvent::OnMouseDouble(ImageDisplay* window) { return mouseEvent->OnMouseDouble(window); }

int CMangaEvent::EndAnchorDrag(ImageDisplay* window) { return mouseEvent->EndAnchorDrag(window); }

void CMangaEvent::OnCancelBrush(ImageDisplay* window) {
  // The press is dropped before the brush is cancelled, so the rest of this drag no longer counts
  // as pressed.
  mouseEvent->pressed = false;
  brushEvent->CancelBrush(window, mouseEvent->movingPart, mouseEvent->movingLayer);
}

int CMangaEvent::OnBrushClose(ImageDisplay* window, const TStrokePoint& point) {
  return brushEvent->BrushClose(window, point);
}

// Completes a sample with image coordinates, pen angles and the current tick. The view is used
// without a test, so callers check it first; without a tablet, azimuth and twist keep what
// InitStrokePoint gave them.
TStrokePoint CMangaEvent::StrokePoint(double x, double y, double pressure, double altitude) const {
  TStrokePoint p;
  InitStrokePoint(p);
  view->ClientToImage(x, y, p.x, p.y);
  p.pressure = pressure;
  p.altitude = altitude;
  if (tablet) {
    p.azimuth = tablet->Azimuth();
    p.twist = tablet->Twist();
  }
  p.tick = NTick();
  return p;
}

void CMangaEvent::OnMouseBrushDraw(ImageDisplay* window, TButtonType button, double x, double y, double pressure,
                                   bool forced) {
  if (button != buttonLeft && button != buttonRight) return;
  if (!view || !control) return;
  const bool penDrives = UsingTablet();
  // While the pen feeds the brush, mouse samples are dropped here, since OnTabletMove already
  // delivers the same movement; drawing both would double the points. A forced call goes past this
  // gate.
  if (penDrives && !UseMouseEvent() && !forced) {
    // The press on the canvas claims the pen's touch: the stroke starts
    // where the pen came down.
    std::optional<TStrokePoint> touch;
    // The swap empties the stored touch whether or not it is used below, so one touch cannot start
    // two strokes.
    touch.swap(m_penTouch);
    if (touch && tablet->Pressure() > 0.0 && control->stroke.Count() == 0) brushEvent->BrushDraw(window, *touch, false);
    return;
  }
  double altitude = 0.0;
  // The mouse route is in use but a pen makes the movement, so its altitude and pressure replace
  // the caller's. With brush pressure off, the pressure is a full 1.0.
  if (penDrives) {
    altitude = tablet->Altitude();
    pressure = control->brushPress ? tablet->Pressure() : 1.0;
  }
  // Comes last so that the right button's -1 also overrides an altitude read from the pen.
  if (button == buttonRight) altitude = -1.0;
  brushEvent->BrushDraw(window, StrokePoint(x, y, pressure, altitude), false);
}

// ---- Pen -------------------------------------------------------------------

int CMangaEvent::OnAppMessage(ImageDisplay* window, const platform::TabletMessage& message, double x, double y,
                              bool* handled) {
  // On this early return *handled is left untouched, so the caller has to set it beforehand.
  if (!tablet || !tablet->Opened()) return 0;
  const bool read = tablet->OnMessage(message);
  if (handled) *handled = read;
  if (!read) return 0;
  bool closed = false;
  return OnTabletMove(window, x, y, &closed);
}

void CMangaEvent::SmoothPoint(double& x, double& y) {
  CMangaEventMouse& m = *mouseEvent;
  // Waits for two points in the stroke, so there is real history to average with. A jump of more
  // than 3 client pixels passes unsmoothed, which keeps fast lines from lagging and cutting
  // corners.
  if (control && control->stroke.Count() >= 2 && view && view->info->zoom < kSmoothZoom &&
      std::hypot(x - m.smoothX, y - m.smoothY) <= kSmoothDistance) {
    // The mean of the new point and the last two results: with 10 and 12 stored, a new 14 becomes
    // 12.
    x = (x + m.smoothX + m.smoothPrevX) / 3.0;
    y = (y + m.smoothY + m.smoothPrevY) / 3.0;
  }
  // Shifted on every call, smoothed or not, so the history is current when smoothing begins. The
  // stored value is the smoothed one and feeds the next mean.
  m.smoothPrevX = m.smoothX;
  m.smoothPrevY = m.smoothY;
  m.smoothX = x;
  m.smoothY = y;
}

int CMangaEvent::OnTabletMove(ImageDisplay* window, double x, double y, bool* closed) {
  if (closed) *closed = false;
  if (!tablet || !view || !control || !tool) return 0;
  // The counterpart of the gate in OnMouseBrushDraw: when mouse samples feed the brush, pen
  // samples must not.
  if (UseMouseEvent()) return 0;
  if (tool->IsBrush() && control->brushMode != 0) return 0;
  if (view->floating->TransformMode()) return 0;

  const CStroke& stroke = control->stroke;
  // With brush pressure on, the first point of a stroke gets pressure 0, so the line starts thin;
  // the pen's real pressure counts from the second point on.
  const double pressure = !control->brushPress ? 1.0 : stroke.Count() > 0 ? tablet->Pressure() : 0.0;
  if (!LowBrushLatency()) SmoothPoint(x, y);
  const TStrokePoint point = StrokePoint(x, y, pressure, tablet->Altitude());

  // A pen that lifts before any press withdraws its waiting touch, so a later mouse press cannot
  // start a stroke at the old place.
  if (tablet->Pressure() == 0.0) m_penTouch.reset();
  if (stroke.Count() > 0 && tablet->Pressure() == 0.0) {
    if (closed) *closed = true;
    const int flags = brushEvent->BrushClose(window, point);
    // A lifted pen ends its stroke even when the close refused it (a key
    // changed the tool or locked the layer): the next touch starts afresh.
    brushEvent->EndRunningStroke(window);
    return flags;
  }
  if (tablet->Pressure() <= 0.0) return 0;
  // The pen reports contact before the window has its mouse press. The newest point is kept,
  // replacing any earlier one, and no stroke starts until OnMouseBrushDraw claims it.
  if (stroke.Count() == 0 && !mouseEvent->pressed) {
    m_penTouch = point;
    return 0;
  }
  // A drag a key took at its press (Space to pan, Alt to pick), or whose
  // press drew Shift's straight line, starts no stroke when the key is let
  // go before the pen lifts.
  if (stroke.Count() == 0 && mouseEvent->pressNoStroke) return 0;
  brushEvent->BrushDraw(window, point, false);
  return 0;
}

// Chooses the route for brush samples, and answers true without a control or brush, which keeps
// the pen route from running without them. At full pressure a width of exactly 100 still goes by
// the pen; above that it goes by the mouse.
bool CMangaEvent::UseMouseEvent() const {
  if (!control) return true;
  const CBrushInfo* brush = control->stroke.Info();
  return control->tabletMouse || !brush || brush->Width(1.0) > kTabletMaxWidth || brush->UseMouseEvent();
}

bool CMangaEvent::UsingTablet() const { return tablet && tablet->Opened() && tablet->InProximity(); }

bool CMangaEvent::LowBrushLatency() const {
  return control && control->lowLatency && UsingTablet() && tablet->MappingMode() == 0;
}

// ---- Keys ------------------------------------------------------------------

bool CMangaEvent::ScriptAsksMark() {
  if (!control) return false;
  const CBrushInfo* info = control->stroke.Info();
  if (!info || info->type != brushProgram) return false;
  bool mark = false;
  // Both the script's call and its answer must be true, so a script that fails to answer shows no
  // mark.
  return Brush()->GetProgramMark(&control->stroke, &mark) && mark;
}

// Uses the view without a test, so it may be called after the caller has made sure there is one.
bool CMangaEvent::DragNeedsRedraw() const {
  return (mouseEvent->pressed && tool && tool->IsMoveMove()) || view->floating->TransformMode() ||
         anchorInfo.Operating();
}

void CMangaEvent::RedrawWithWaitCursor(ImageDisplay* window) {
  CWaitCursorScope wait;
  view->UpdateView(window);
}

int CMangaEvent::OnKeyDown(ImageDisplay* window, uint16_t key) {
  CMangaEngine* doc = Doc();
  if (doc) doc->UpdateKeyState();
  // A key still held here whose release went to a dialog would combine with
  // this one: the Ctrl of a Ctrl+S would make Space the zoom.
  FollowKeysHeldElsewhere(window, key);
  // An auto-repeat ends here, so everything below runs once per physical press.
  if (!keys.OnKeyDown(key)) return 0;
  // Has to come before the keyMode tests further down, which otherwise would see the mode from
  // before this key.
  ChangeKeyState(window);
  if (!view || !doc || !tool) return 0;

  CMangaAlign* align = doc->Align();
  if (ScriptAsksMark() && tool->IsBrushBrush() && !view->floating->TransformMode()) {
    // The mark shows while Ctrl is the sole key held. Another key pressed beside it takes the
    // branch below, which redraws the view to wipe the mark.
    if (keys.JustKeydown(platform::VK_CONTROL)) {
      view->markFlag = true;
      OnMark(window);
      markShown = true;
    } else if (markShown) {
      view->markFlag = true;
      view->UpdateView(window);
      markShown = false;
    }
  }
  SetCaptionDefault();
  // Comes after SetCaptionDefault because it overwrites the status text that call has just set.
  SetCaptionTemporary();

  int result = 0;
  if (CMangaKeyState::AtClearPoints()) {
    pressPoints.clear();
    pointsB.clear();
    // A lasso still being dragged is given up whole: the rest of the drag
    // must not start a new outline that the release would select.
    if (mouseEvent->pressed && tool->IsSelectRope()) mouseEvent->lassoAbandoned = true;
    if (align && align->Brush() == alignBrushCurve && align->editing) {
      // Puts back the curve and ellipse saved when editing began, so giving up the edit leaves the
      // ruler as it was.
      align->curve = align->curveCopy;
      align->ellipse = align->ellipseSaved;
      align->editing = false;
      result = kUpdateKeyCurveAbandoned;
    }
    view->UpdateView(window);
  }
  // Switches to the hand's quick drawing once per hold of Space; handRedrawDone blocks a repeat
  // when other keys go down, until EndHandRedraw clears it.
  if (IsKeydown(platform::VK_SPACE) && !handRedrawDone) {
    CWaitCursorScope wait;
    CUpdateViewState state = CUpdateViewState::HandScrollStart();
    view->UpdateView(window, state);
    handRedrawDone = true;
  }
  if (brushEvent->running) keyDuringStroke = true;
  const CMangaLayer* layer = doc->ActiveLayer();
  if (tool->IsBrush() && keyMode == 10 && layer && !layer->TypeVector()) displayEvent->DisplayStraight(window);
  if (tool->UIShiftSnap() && mouseEvent->pressed) displayEvent->DisplayLine(window);
  if (align && align->Brush() == alignBrushRadial && align->editing) view->UpdateView(window);
  if (DragNeedsRedraw()) view->UpdateView(window);
  return result;
}

int CMangaEvent::OnKeyUp(ImageDisplay* window, uint16_t key) {
  CMangaEngine* doc = Doc();
  if (doc) doc->UpdateKeyState();
  if (view) {
    const CBrushInfo* info = control ? control->stroke.Info() : nullptr;
    if (info && info->type == brushProgram) {
      // Done before the release is recorded, because OnKeyUp may return early for a key the
      // history does not hold, and the mark must be brought up to date even then.
      view->markFlag = ScriptAsksMark();
      if (view->markFlag && markShown) view->UpdateView(window);
    } else {
      view->markFlag = false;
    }
  }
  markShown = false;
  if (!keys.OnKeyUp(key)) return 0;
  statusText2.clear();
  if (!view || !doc || !tool) return 0;

  // The stroke density is kept while Ctrl stays down. It is dropped on the first release that
  // finds Ctrl up, but not under a running stroke, which still uses it.
  if (tool->keepDensity && !brushEvent->running && !IsKeydown(platform::VK_CONTROL)) {
    ClearDensityClose();
    tool->keepDensity = false;
  }
  int result = 0;
  uint32_t held = 0;
  // The press and release must be the two latest events, so using the key together with another
  // does not count. A tap of 150 ms resets the rotation; one of 200 ms does not.
  if (keys.UniqueDownUp(platform::VK_NONCONVERT, &held) && held <= kRotationTapMs) {
    view->event->OnSetRot(window, 0.0, true, true);
    view->CorrectScrollBar();
    result = kUpdateKeyRotationReset;
  }
  // Reads keyMode before ChangeKeyState below replaces it, so mode 2 here means the mode that was
  // in force until this release.
  if ((handRedrawDone && !IsKeydown(platform::VK_SPACE)) || keyMode == 2) EndHandRedraw(window);
  CMangaAlign* align = doc->Align();
  if (align && align->Brush() == alignBrushRadial && align->editing) view->UpdateView(window);
  if (DragNeedsRedraw()) view->UpdateView(window);
  ChangeKeyState(window);
  SetCaptionDefault();
  SetCaptionTemporary();
  // A release the window never saw (the key went up in another program).
  if (CKeySequence::NoKeydownRT()) {
    // Clears the whole history, not just the held keys, so it has to stay after the tap test
    // above, which reads the last two events. The second ChangeKeyState then drops any mode the
    // stale keys had kept alive.
    keys.Clear();
    ChangeKeyState(window);
  }
  view->DisplayView(window);
  // The refresh took the outline of a shape under way off the window.
  mouseEvent->RedrawRubberBands(window);
  if (tool->UIShiftSnap() && mouseEvent->pressed) displayEvent->DisplayLine(window);
  return result;
}

void CMangaEvent::ClearKeyState(ImageDisplay* window) {
  keys.Clear();
  ChangeKeyState(window);
  // Space went up where the window could not see it (the focus left
  // mid-drag): the hand's quick redraws end here, as its release would.
  if (handRedrawDone && view) EndHandRedraw(window);
}

bool CMangaEvent::FollowKeysHeldElsewhere(ImageDisplay* window, uint16_t pressing) {
  bool changed = false;
  // KeyState(0) is fetched anew for each code because every recorded release moves the head; a
  // reference taken before the loop would go on showing the old snapshot.
  for (int code = 1; code < 256; ++code)
    if (keys.KeyState(0)[code] && !IsKeydown(uint16_t(code))) changed |= keys.OnKeyUp(uint16_t(code));
  // Adds modifiers that went down while another window had the focus. The key being pressed is
  // left out: recorded here, it would look like an auto-repeat to OnKeyDown and be ignored.
  for (const uint16_t modifier : {platform::VK_SHIFT, platform::VK_CONTROL, platform::VK_MENU})
    if (modifier != pressing && IsKeydown(modifier)) changed |= keys.OnKeyDown(modifier);
  if (!changed) return false;
  ChangeKeyState(window);
  SetCaptionDefault();
  SetCaptionTemporary();
  if (handRedrawDone && view && !IsKeydown(platform::VK_SPACE)) EndHandRedraw(window);
  return true;
}

void CMangaEvent::ChangeKeyState(ImageDisplay* window) {
  CMangaEventMouse& m = *mouseEvent;
  const int mode = KeyModeFor(keys, tool && tool->IsBrushStamp(), view && view->CursorInside());
  // Stands before the test for an unchanged mode, so the zoom drag's anchor follows the last
  // pointer position on each key change in modes 6 and 7.
  if (mode == 6 || mode == 7) {
    m.dragZoomX = static_cast<int32_t>(m.lastX);
    m.dragZoomY = static_cast<int32_t>(m.lastY);
  }
  if (mode == keyMode) return;
  // Leaves the old mode before entering the new one, so a direct change from 1 to 2 clears the
  // move flag and then sets the rotation flag. A drag still pressed gets a full redraw first.
  if (keyMode == 1 || keyMode == 2) {
    if (m.pressed && view) RedrawWithWaitCursor(window);
    (keyMode == 1 ? m.handMoveKey : m.handRotKey) = false;
  }
  if (mode == 1 || mode == 2) {
    (mode == 1 ? m.handMoveKey : m.handRotKey) = true;
    // The hand drag is measured from where the pointer is when the mode begins, so the picture
    // does not jump when the key goes down mid-movement.
    handStartX = static_cast<int32_t>(m.lastX);
    handStartY = static_cast<int32_t>(m.lastY);
  }
  keyMode = mode;
}

// ---- View ------------------------------------------------------------------

int CMangaEvent::OnWheelDown(ImageDisplay* window) {
  // Zooms about the last pointer position, cut to whole client pixels. The Center forms below pass
  // no point.
  view->event->OnZoomIn(window, double(int(mouseEvent->lastX)), double(int(mouseEvent->lastY)));
  return kUpdateZoom;
}
int CMangaEvent::OnWheelUp(ImageDisplay* window) {
  view->event->OnZoomOut(window, double(int(mouseEvent->lastX)), double(int(mouseEvent->lastY)));
  return kUpdateZoom;
}
int CMangaEvent::OnWheelDownCenter(ImageDisplay* window) {
  view->event->OnZoomIn(window);
  return kUpdateZoom;
}
int CMangaEvent::OnWheelUpCenter(ImageDisplay* window) {
  view->event->OnZoomOut(window);
  return kUpdateZoom;
}
int CMangaEvent::OnSetZoom(ImageDisplay* window, double factor) {
  view->event->OnZoom(window, factor);
  return kUpdateZoom;
}
int CMangaEvent::OnMulZoom(ImageDisplay* window, double factor) {
  // Relative to the current zoom: at 2.0, a factor of 1.5 asks for 3.0, whereas OnSetZoom takes
  // its factor as the zoom itself.
  view->event->OnZoom(window, view->info->zoom * factor);
  return kUpdateZoom;
}

int CMangaEvent::OnViewRotate(ImageDisplay* window, bool direction, int step) {
  // The step comes from a hand-editable setting.
  if (step <= 0) step = kDefaultRotationStep;
  CWaitCursorScope wait;
  // The view keeps radians, so the angle is rounded to whole degrees first; a stored 29.9999 would
  // otherwise leave a remainder and spoil the step.
  const int d = static_cast<int>(std::lround(view->info->rot / kRadiansPerDegree));
  const int r = d % step;
  int angle;
  // Steps to the next multiple of step, the sense being swapped in a mirrored view so that it
  // looks the same on the screen. With step 30, an angle of 40 goes to 30 or 60, and 30 goes to 0
  // or 60.
  if (view->info->UseMirror() != direction)
    angle = r == 0 ? d - step : d - r;
  else
    angle = d + step - r;
  view->event->OnSetRot(window, angle * kRadiansPerDegree, true, true);
  view->CorrectScrollBar();
  return kUpdateViewRotate;
}

void CMangaEvent::OnNaviMouseMove(ImageDisplay* window, int x, int y) { view->event->OnCenter(window, x, y); }

void CMangaEvent::EndHandRedraw(ImageDisplay* window) {
  CWaitCursorScope wait;
  // The view is aligned before the full update, so the picture is drawn at its final place and
  // replaces the hand's quick redraws.
  view->info->AlignView();
  view->UpdateView(window);
  view->ResetMargin();
  // Lets the next press of Space start the quick drawing again.
  handRedrawDone = false;
}

void CMangaEvent::OnNaviMouseUp(ImageDisplay* window) { EndHandRedraw(window); }
void CMangaEvent::EndHandUpdate(ImageDisplay* window) { EndHandRedraw(window); }

// The zoom goes through SetZoom, which keeps it on the ladder: a fast flick
// (delta at or above 100) would otherwise make it 0 or negative.
void CMangaEvent::OnNaviZoom(ImageDisplay* window, int x, int y, int delta) {
  // A delta of 50 halves the zoom and -50 makes it 1.5 times as large. The zoom is set first so
  // that centring works at the new scale.
  view->info->SetZoom(view->info->zoom * (1.0 - delta / 100.0));
  view->event->OnCenter(window, x, y);
}

// The image point stays unrounded: zoomed in, a whole pixel is many screen
// pixels, and its corner is not the spot that was pressed.
void CMangaEvent::OnDragZoom(ImageDisplay* window, double x, double y, double a, double b, int delta) {
  // Gentler than the navigator's zoom: a delta of 25 gives a factor of 0.8. The move follows the
  // zoom, since the place of the image point depends on the scale.
  view->info->SetZoom(view->info->zoom * (1.0 - delta / 125.0));
  view->event->OnMoveNA(window, x, y, a, b);
}

// ---- Picks and commands ----------------------------------------------------

int CMangaEvent::SetLayerActive(int x, int y) {
  CMangaEngine* doc = Doc();
  if (!doc) return 0;
  const std::vector<int> layers = LayersAt(*doc, x, y);
  // A click on an empty spot leaves the active layer as it is and reports no change.
  if (layers.empty()) return 0;
  CWaitCursorScope wait;
  doc->SetActive(layers.front());
  CMangaLayer* layer = doc->ActiveLayer();
  if (!layer) return kUpdateLayerPick;

  CMangaLayerOverlay& materials = layer->Materials();
  if (materials.Exists()) {
    // Stays -1 when no material covers the point, and then the present selection is kept.
    int index = -1;
    materials.GetPixel(x, y, &index);
    if (index >= 0) SelectOnly(materials.Materials(), index);
  }
  if (layer->TypeVector()) {
    // Each object from the top down is drawn into one transparent row
    // holding canvas row y; the first to cover (x, y) is picked.
    CImage32 row;
    // One row is enough to test one point and avoids an image of the whole canvas. If it cannot be
    // allocated, the layer is still picked but no object is.
    if (row.Resize(doc->Width(), 1)) {
      CRenderVectorInfo info;
      info.originX = 0;
      // Shifts the drawing up by y: for a pick at y = 250, canvas row 250 lands in row 0 of the
      // buffer.
      info.originY = -y;
      info.scaleX = info.scaleY = 1.0;
      auto& objects = layer->Vectors();
      for (int i = objects.count() - 1; i >= 0; --i) {
        // Wiped for each object, or the pixels of one tested earlier would count as a hit for the
        // next.
        row.Fill(TBpp32{});
        objects[i]->RenderObject(&row, &info);
        if (row.PixelGet(x, 0).a != 0) {
          SelectOnly(objects, i);
          break;
        }
      }
    }
  }
  return kUpdateLayerPick;
}

int CMangaEvent::SetLayerActive() {
  // Uses the point of the press, not the present pointer, so a slight movement before the release
  // does not pick another layer.
  return SetLayerActive(static_cast<int>(mouseEvent->pressImageX), static_cast<int>(mouseEvent->pressImageY));
}

int CMangaEvent::DoSpoit(int, int) {
  CMangaEngine* doc = Doc();
  // A non-null document implies a view, so the view needs no test of its own. Nothing is picked
  // during a transform.
  if (!doc || !control || view->floating->TransformMode()) return 0;
  const TBpp32 colour =
      doc->PixelGetDetail(static_cast<int>(mouseEvent->pointerImageX), static_cast<int>(mouseEvent->pointerImageY),
                          control->spoitIgnoreLayerColor, control->spoitIgnoreDraft);
  control->SetColor(colour);
  return kUpdateColorPick;
}

int CMangaEvent::FinishPolygon(ImageDisplay* window) {
  if (pressPoints.empty()) return 0;
  if (!view || !control || !tool) return 0;
  CWaitCursorScope wait;
  TSelectOp op = selectOpNew;
  // JustKeydown asks for the key alone, so Ctrl and Shift held together fall back to a new
  // selection.
  if (keys.JustKeydown(platform::VK_CONTROL)) op = selectOpSubtract;
  else if (keys.JustKeydown(platform::VK_SHIFT)) op = selectOpAdd;
  const TBpp32 colour = control->transparent ? TBpp32{} : control->Color();
  // Clamped before narrowing: 300 becomes 255, where a bare cast would wrap it to 44.
  const uint8_t opacity = static_cast<uint8_t>(std::clamp(control->fillAlpha, 0, 255));

  if (tool->IsFillPolygon()) EventFillPolygon(this, pressPoints, colour, opacity);
  else if (tool->IsFillLine()) EventFillLine(this, pressPoints, colour, opacity);
  else if (tool->IsFillFrame()) EventFillFrame(this, pressPoints, colour, opacity);
  else if ((tool->IsSelectPolygon() || tool->IsSelectRope()) && !mouseEvent->movingSelection)
    EventSelectPolygon(this, pressPoints, op);
  else if (tool->IsBrush()) {
    if (control->brushMode == 2) {
      EventFillBrush(this, pressPoints, false, false);
    } else if (control->brushMode == 3) {
      // Mode 3 closes the outline by repeating its first point: A, B, C becomes A, B, C, A.
      pressPoints.push_back(pressPoints.front());
      EventFillBrush(this, pressPoints, false, false);
    } else if (control->brushMode == 6) {
      EventFillBrush(this, pressPoints, false, true);
    }
  }
  // Emptied whichever branch ran, even if none did, so the points cannot leak into the next shape.
  pressPoints.clear();
  pointsB.clear();
  view->UpdateView(window);
  return kUpdateFinishPolygon;
}

int CMangaEvent::OnEvent(ImageDisplay*, TMangaEvent event) {
  switch (event) {
    case eventSelectAll: EventSelectAll(this); return 0;
    case eventSelectInverse: EventSelectInverse(this); return 0;
    case eventSelectClear: EventSelectClear(this); return 0;
    // This, the fill and the cut hand their own update flags back to the caller; the other
    // commands return 0.
    case eventClearSelect: return EventClearSelect(this);
    case eventFillSelect: return EventFillSelect(this);
    case eventCut: return EventCut(this);
    case eventCopy: EventCopy(this); return 0;
  }
  return 0;
}

bool CMangaEvent::ChangeActiveObject(ImageDisplay* window, int a, int b) {
  // Redraws on a real change alone, so it can be called for each pointer movement without a redraw
  // every time.
  if (a == activeObjectA && b == activeObjectB) return false;
  activeObjectA = a;
  activeObjectB = b;
  if (view) view->UpdateView(window);
  return true;
}

void CMangaEvent::OnMark(ImageDisplay* window) {
  if (!view || !view->viewImage) return;
  // Brings the cached image up to date first, because the cross is drawn straight into it. The
  // lines stay there until the view is drawn again, which OnKeyDown and OnKeyUp see to through
  // markShown.
  view->UpdateViewCache();
  CImage32& image = *view->viewImage;
  const int x = static_cast<int>(mouseEvent->lastX);
  const int y = static_cast<int>(mouseEvent->lastY);
  const TBpp32 red = Bpp32(0xffff0000u), white = Bpp32(0xffffffffu);
  constexpr uint8_t kOpacity = 128;
  const int w = image.Width(), h = image.Height();
  // Red and white lines lie side by side so that the cross shows on dark and light pictures alike:
  // at (100, 50), red takes row 50 and column 100, white row 51 and column 101.
  image.DrawXLine(0, w - 1, y, red, kOpacity);
  image.DrawXLine(0, w - 1, y + 1, white, kOpacity);
  image.DrawYLine(x, 0, h - 1, red, kOpacity);
  image.DrawYLine(x + 1, 0, h - 1, white, kOpacity);
  view->PushDisplay(window, view->viewImage.get());
}

// ---- Status texts ----------------------------------------------------------

void CMangaEvent::SetCaptionDefault() {
  // During a stroke both texts stand still, which spares building them anew for each key event.
  if (brushEvent->running) return;
  statusText = CMangaCaption::Coord(*this);
  hintText = CMangaCaption::Default(*this);
}

void CMangaEvent::FollowStillPointer() {
  if (!view || !Doc() || mouseEvent->pressed || brushEvent->running) return;
  // Goes on only if the status still shows the coordinates of the stored pointer. Any other text,
  // such as a ruler or layer list, is not overwritten.
  if (statusText != CMangaCaption::Coord(*this)) return;
  mouseEvent->RetakePointer();
  statusText = CMangaCaption::Coord(*this);
}

std::wstring CMangaEvent::LayerPickText(const std::vector<std::wstring>& names) {
  std::wstring text = S(52);
  if (names.empty()) return text + L" [ ]";
  text += L" ";
  // The star marks the first name, the topmost layer, which a click would pick: A and B give "[ *
  // A] [B] " after the label.
  for (size_t i = 0; i < names.size(); ++i) text += L"[" + std::wstring(i == 0 ? L" * " : L"") + names[i] + L"] ";
  return text;
}

void CMangaEvent::SetCaptionTemporary() {
  // Mode 11 is the layer pick; in other modes the text set by SetCaptionDefault stands.
  if (keyMode != 11) return;
  CMangaEngine* doc = Doc();
  if (!doc) return;
  std::vector<std::wstring> names;
  for (int i : LayersAt(*doc, static_cast<int>(mouseEvent->pointerImageX), static_cast<int>(mouseEvent->pointerImageY)))
    if (const CMangaLayer* layer = doc->LayerAt(i)) names.push_back(layer->Name());
  statusText = LayerPickText(names);
}

void CMangaEvent::SetCaptionRect() { statusText = CMangaCaption::Rect(*this); }
void CMangaEvent::SetCaptionRuler() { statusText = CMangaCaption::Ruler(*this); }
void CMangaEvent::SetCaptionColor() { statusText = CMangaCaption::Color(*this); }
void CMangaEvent::SetCaptionOffset() {
  std::wstring text = CMangaCaption::Offset(*this);
  // An empty text means nothing is being moved, and the status then keeps what it showed.
  if (!text.empty()) statusText = std::move(text);
}

// ---- EditHub ---------------------------------------------------------------

CMangaBrush* CMangaEvent::Brush() { return &brushEvent->renderer; }
// This and the calls below give editing code that holds just the hub a way to the brush and
// pointer state.
bool CMangaEvent::SetBrushMethod(const TStrokePoint& point) { return brushEvent->SetBrushMethod(point); }
bool CMangaEvent::MousePressed() const { return mouseEvent->pressed; }
void CMangaEvent::ClearDensityBegin() { brushEvent->ClearDensityBegin(); }
void CMangaEvent::ClearDensityClose() { brushEvent->ClearDensityClose(); }

}  // namespace neet
