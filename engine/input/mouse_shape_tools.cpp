// Selection, fill and shape tools with the pointer: polygon and curve
// points, the rubber bands of the drags, the pen-size drag and the releases
// that commit the shapes. Steps of CMangaEventMouse, called in the order of
// its handlers. The edits push their own undo steps; these steps only decide
// which edit a drag makes and with which shape.
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/long_operation.h"
#include "engine/brush/brush_info.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_engine.h"
#include "engine/draw/point_list.h"
#include "engine/draw/shape.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/fill_brush.h"
#include "engine/edit/fill_bucket.h"
#include "engine/edit/fill_gradient.h"
#include "engine/edit/fill_shape.h"
#include "engine/edit/frame_division.h"
#include "engine/edit/path_select.h"
#include "engine/edit/select_edit.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_event_display.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/manga_key_state.h"
#include "engine/input/mouse_update_flags.h"
#include "engine/input/view_draw.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_info.h"
#include "platform/os/key_state.h"
#include "platform/os/virtual_keys.h"

namespace neet {

using platform::ImageDisplay;

namespace {

// Brushes wider than this change size twice as fast under the pen-size drag,
// so that large sizes are reachable without crossing the screen.
constexpr double kFastResizeWidth = 100.0;
constexpr double kResizePerPixel = 0.25;

// Polygon and curve points are whole pixels: +0.5, then toward zero.
CVector2<double> RoundedPoint(double x, double y) {
  return CVector2<double>(static_cast<int>(x + 0.5), static_cast<int>(y + 0.5));
}

bool RectTool(const CMangaTool& tool) { return tool.IsFillRect() || tool.IsFillFrameRect() || tool.IsSelectRect(); }

// The press point lies on the canvas; the seed tools refuse others (the
// cursor already shows "not allowed" there). Floored, not truncated: zoomed
// in, a point less than a pixel left of or above the canvas is off it too.
bool PressOnCanvas(const CMangaEvent& hub, const CMangaEventMouse& m) {
  const CMangaEngine* doc = hub.view->engine;
  if (!doc) return false;
  const double x = std::floor(m.pressImageX), y = std::floor(m.pressImageY);
  return x >= 0 && y >= 0 && x < doc->Width() && y < doc->Height();
}

TBpp32 ShapeColour(const CMangaControl& control, int32_t button) {
  if (control.transparent) return TBpp32{};
  return button == buttonRight ? control.ColorBG() : control.Color();
}

// A drag on a snap-curve vertex, or a selection tool pressed with another
// button than the first, commits no shape. Ctrl both picks a ruler vertex
// and counts as a selection key, so the gradient, bucket and wand test the
// vertex drag too: reshaping the ruler must not fill or select.
bool ShapeBlocked(const CMangaEvent& hub, const CMangaEventMouse& m) {
  return m.rulerVertexDragged || (hub.tool->IsSelect() && m.button != buttonLeft);
}

// A selection rectangle or ellipse: a drag that ends on a running selection
// move only shows the view again (the move's own release step commits it).
void SelectShape(CMangaEvent& hub, const CMangaEventMouse& m, ImageDisplay* window, bool ellipse, double x, double y,
                 double w, double h, double rw, double rh) {
  const bool moved = static_cast<int>(m.lastX - m.pressX) != 0 || static_cast<int>(m.lastY - m.pressY) != 0;
  if (moved && m.movingSelection) {
    hub.view->DisplayView(window);
    return;
  }
  const TSelectOp op = static_cast<TSelectOp>(hub.SelectOp());
  if (ellipse)
    EventSelectEllipse(&hub, x, y, w, h, rw, rh, op);
  else
    EventSelectRect(&hub, x, y, w, h, rw, rh, op);
  hub.view->UpdateView(window);
}

// The outline of the brush's rectangle figure. The dot brush's runs through
// pixel centres, and its far edges step in by the dot size so that the dots
// stay inside the dragged box.
std::vector<CVector2<double>> BrushRectOutline(const CMangaEvent& hub, const CMangaEventMouse& m) {
  double x, y, w, h;
  m.GetBrushRect(x, y, w, h);
  double x0 = x, y0 = y, x1 = x + w, y1 = y + h;
  if (hub.tool->IsBrushDot()) {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    x0 = std::round(x0) + 0.5;
    y0 = std::round(y0) + 0.5;
    x1 = std::round(x1) + 0.5;
    y1 = std::round(y1) + 0.5;
    if (x0 != x1 && y0 != y1) {
      x1 -= hub.control->dotSize;
      y1 -= hub.control->dotSize;
    }
  }
  std::vector<CVector2<double>> outline = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  const double rot = hub.view->info->rot;
  if (rot != 0) Rotate(outline, (x0 + x1) * 0.5, (y0 + y1) * 0.5, rot);
  return outline;
}

}  // namespace

// ---- Press ---------------------------------------------------------------------------

int CMangaEventMouse::PressPolygonPoints(ImageDisplay* window, TButtonType b, double x, double y, double pressure) {
  const CMangaTool& tool = *m_hub->tool;
  const CMangaControl* control = m_hub->control;
  // The lasso's outline starts where the button went down. The window sends
  // no move between a press and the first motion, which on a quick drag lies
  // well off it; and a click alone must still give an outline, so that it
  // drops the selection as a rectangle click does.
  if (tool.IsSelectRope())
    return m_hub->Selectable() && m_hub->KeyState().OnSelectable() ? OnMouseMove(window, b, x, y, pressure) : 0;
  bool polygon = tool.UIPolygon(control);
  if ((tool.IsFill() && !m_hub->Editable()) || (tool.IsSelect() && !m_hub->Selectable())) polygon = false;
  bool curve = tool.UICurve(control);
  if (tool.IsBrush() && IsKeydown(platform::VK_SHIFT)) polygon = curve = false;
  if ((!polygon && !curve) || !m_hub->KeyState().OnSelectable()) return 0;

  std::vector<CVector2<double>>& points = m_hub->pressPoints;
  if (b == buttonRight) {
    if (!points.empty()) {
      points.pop_back();
      if (!m_hub->pointsB.empty()) m_hub->pointsB.pop_back();
      if (points.empty()) m_hub->view->UpdateView(window);
    }
  } else if (b == buttonLeft) {
    // Compared as stored, so that two clicks on one pixel make one point.
    const CVector2<double> point = RoundedPoint(snapPressImageX, snapPressImageY);
    const bool fresh = points.empty() || points.back().x != point.x || points.back().y != point.y;
    // No corners on a locked layer, a folder's lock counting as its own:
    // the shape they close is painted without asking again.
    const CMangaEngine* doc = m_hub->view->engine;
    const bool layerOpen = (doc && doc->ActiveLayer() && !doc->LayerLocked(doc->ActiveIndex())) || tool.IsSelect();
    if (fresh && !(points.empty() && movingSelection) && (!tool.IsFill() || m_hub->NoKeydown()) && layerOpen)
      points.push_back(point);
  }
  return OnMouseMove(window, b, x, y, pressure);
}

// Points a polygon, curve or lasso tool left behind when a shortcut or the
// toolbar chose another tool (or brush figure) would keep undo off and end up
// in the next polygon tool's shape; the first pointer event of the new tool
// drops them and wipes their outline.
void CMangaEventMouse::DropStalePoints(ImageDisplay* window) {
  if (m_hub->pressPoints.empty() && m_hub->pointsB.empty()) return;
  const CMangaTool& tool = *m_hub->tool;
  if (tool.UIPolygon(m_hub->control) || tool.UICurve(m_hub->control) || tool.IsSelectRope()) return;
  m_hub->pressPoints.clear();
  m_hub->pointsB.clear();
  m_hub->view->DisplayView(window);
}

// ---- Move ----------------------------------------------------------------------------

int CMangaEventMouse::MoveExtensionLine(ImageDisplay* window) {
  if (m_hub->tool->IsExt(0) && pressed && m_hub->Editable()) m_hub->DisplayEvent().DisplayLine(window);
  return 0;
}

int CMangaEventMouse::MoveBrushResize(double x) {
  if (!brushResizing) return 0;
  CBrushInfo* brush = ToolBrush();
  const double d = x - resizeLastX;
  if (d != 0) brushResized = true;
  const double width = brush->Width(1.0);
  double step = d * kResizePerPixel / m_hub->view->info->zoom;
  if (width > kFastResizeWidth) step *= 2;
  brush->SetR(width + step);
  resizeLastX = static_cast<int32_t>(x);
  return kUpdateBrushSizeStep;
}

void CMangaEventMouse::MoveRubberBands(ImageDisplay* window, bool pointerMoved) {
  CMangaView& view = *m_hub->view;
  const CMangaTool& tool = *m_hub->tool;
  const CMangaControl* control = m_hub->control;
  CMangaEventDisplay& display = m_hub->DisplayEvent();
  const CMangaLayer* layer = view.engine ? view.engine->ActiveLayer() : nullptr;
  const bool rasterLayer = layer && !layer->TypeVector();
  const bool editable = m_hub->Editable();
  const bool selectable = m_hub->Selectable();
  // Space and the hand-rotate key belong to the hand; the pen-size drag
  // shows the brush outline instead. A drag a key took at its press makes no
  // shape, so none is shown once the key is let go.
  const bool draw = !IsKeydown(platform::VK_SPACE) && !handRotKey && !brushResizing && !pressForKey;
  const bool dragging = pressed && (tool.IsFill() || button == buttonLeft);
  const bool boxDrag = dragging && selectable && m_hub->SelectKeydown();

  const bool pathBox = tool.IsPath() && !m_hub->anchorInfo.Operating() && !view.info->UseRM();
  if ((RectTool(tool) || pathBox) && boxDrag) {
    if (draw && !tool.IsDiv() && !(tool.IsPath() && !(layer && layer->TypeVector()))) display.DisplayRect(window);
    if (movingSelection)
      m_hub->SetCaptionOffset();
    else
      m_hub->SetCaptionRect();
  }
  if (tool.IsDiv() && editable && dragging && m_hub->SelectKeydown() && !pressForKey) display.DisplayLine(window);
  if ((tool.IsFillEllipse() || tool.IsSelectEllipse()) && boxDrag) {
    if (draw) display.DisplayEllipse(window);
    if (movingSelection)
      m_hub->SetCaptionOffset();
    else
      m_hub->SetCaptionRect();
  }
  if (editable && tool.IsBrush() && rasterLayer && draw) {
    if (m_hub->keyMode == 10) display.DisplayStraight(window);
    if (pressed && control->brushMode == 1) display.DisplayLine(window);
    if (pressed && control->brushMode == 4) display.DisplayRect(window);
    if (pressed && control->brushMode == 5) display.DisplayEllipse(window);
  }
  std::vector<CVector2<double>>& points = m_hub->pressPoints;
  if (tool.UIPolygon(control) && !points.empty()) {
    if (draw) display.DisplayPolygon(window, tool.IsBrush() && control->brushMode == 3);
    if (movingSelection) m_hub->SetCaptionOffset();
  }
  if (tool.UICurve(control) && editable && !points.empty() && draw) display.DisplayCurve(window);
  if (editable && movingSelection && (tool.IsSelectWand() || tool.IsSelectPolygon())) {
    view.DisplayView(window);
    m_hub->SetCaptionOffset();
  }
  if (selectable && pressed && tool.IsSelectRope() && !lassoAbandoned && m_hub->KeyState().OnSelectable()) {
    if (button == buttonLeft && pointerMoved) points.emplace_back(snapImageX, snapImageY);
    display.DisplayPolygon(window, false);
    if (movingSelection) m_hub->SetCaptionOffset();
  }
  if (tool.IsGrad() && editable && pressed && m_hub->SelectKeydown() && rasterLayer && !pressForKey) {
    display.DisplayLine(window);
    m_hub->SetCaptionRuler();
  }
}

// ---- Release -------------------------------------------------------------------------

int CMangaEventMouse::ReleaseRectShapes(ImageDisplay* window) {
  CMangaView& view = *m_hub->view;
  const CMangaTool& tool = *m_hub->tool;
  const bool pathBox = tool.IsPath() && !view.info->UseRM();
  if ((!RectTool(tool) && !pathBox) || ShapeBlocked(*m_hub, *this)) return 0;
  if (!m_hub->SelectKeydown() || !m_hub->RectEllipseEnabled()) return 0;
  CWaitCursorScope wait;
  int r = 0;
  if (RectTool(tool)) {
    const CMangaControl& control = *m_hub->control;
    const bool fixAspect = tool.IsFill() ? control.fillAspect : control.selectAspect;
    const bool fromCenter = tool.IsFill() ? control.fillCenter : control.selectCenter;
    double x, y, w, h, rw, rh;
    GetFillSelectRect(x, y, w, h, rw, rh, fixAspect, fromCenter);
    if ((tool.IsFillRect() || tool.IsFillFrameRect()) && m_hub->Editable() && (w * h != 0 || rw * rh != 0)) {
      const uint8_t opacity = static_cast<uint8_t>(control.fillAlpha);
      if (tool.IsFillRect())
        EventFillRect(m_hub, x, y, w, h, rw, rh, ShapeColour(control, button), opacity);
      else
        EventFillFrameRect(m_hub, x, y, w, h, rw, rh, ShapeColour(control, button), opacity);
      view.UpdateView(window);
      r |= kUpdateShapeFill;
    } else if (tool.IsFill()) {
      // Nothing to fill (a drag flattened to a line, or a layer that takes
      // no edit): no redraw comes, so the outline is wiped here.
      view.DisplayView(window);
    }
    if (tool.IsSelectRect() && m_hub->Selectable()) SelectShape(*m_hub, *this, window, false, x, y, w, h, rw, rh);
  }
  const CMangaLayer* layer = view.engine ? view.engine->ActiveLayer() : nullptr;
  const CAnchorInfo& anchors = m_hub->anchorInfo;
  if (pathBox && layer && layer->TypeVector() && m_hub->Selectable() && !anchors.Operating() && !anchors.modified) {
    // The box the rubber band showed, from the very spot pressed: zoomed in,
    // the whole pixel under the press lies several screen pixels off it.
    double c0x, c0y, c1x, c1y;
    view.ImageToClient(pressImageX, pressImageY, c0x, c0y);
    view.ImageToClient(pointerImageX, pointerImageY, c1x, c1y);
    const CMangaKeyState& keys = m_hub->KeyState();
    const int mode = keys.OnSelectSub() ? 2 : keys.OnSelectAdd() ? 1 : 0;
    EventPathRect(m_hub, ViewPixel(c0x), ViewPixel(c0y), ViewPixel(c1x - c0x), ViewPixel(c1y - c0y), mode);
    view.UpdateView(window);
    r |= kUpdatePathRect;
  }
  return r;
}

int CMangaEventMouse::ReleaseFrameDivision(ImageDisplay* window) {
  // A locked or hidden layer keeps its frames whole, as the missing cut
  // line during the drag already said.
  if (!m_hub->tool->IsDiv() || ShapeBlocked(*m_hub, *this) || !m_hub->Editable()) return 0;
  CWaitCursorScope wait;
  // Along the snapped points, where the drag's line was shown.
  const int32_t x0 = static_cast<int32_t>(snapPressImageX), y0 = static_cast<int32_t>(snapPressImageY);
  int32_t x1 = static_cast<int32_t>(snapImageX), y1 = static_cast<int32_t>(snapImageY);
  NoShiftSnap(x0, y0, x1, y1);
  EventDivFrame(m_hub, x0, y0, x1, y1, IsKeydown(platform::VK_CONTROL));
  m_hub->view->UpdateView(window);
  return kUpdateDivFrame;
}

int CMangaEventMouse::ReleaseEllipseShapes(ImageDisplay* window) {
  const CMangaTool& tool = *m_hub->tool;
  if (!tool.IsFillEllipse() && !(tool.IsSelectEllipse() && button == buttonLeft)) return 0;
  if (rulerVertexDragged || !m_hub->SelectKeydown() || !m_hub->RectEllipseEnabled()) return 0;
  CWaitCursorScope wait;
  const CMangaControl& control = *m_hub->control;
  const bool fixAspect = tool.IsFill() ? control.fillAspect : control.selectAspect;
  const bool fromCenter = tool.IsFill() ? control.fillCenter : control.selectCenter;
  double x, y, w, h, rw, rh;
  GetFillSelectRect(x, y, w, h, rw, rh, fixAspect, fromCenter);
  int r = 0;
  if (tool.IsFillEllipse() && m_hub->Editable() && (w * h != 0 || rw * rh != 0)) {
    EventFillEllipse(m_hub, x, y, w, h, rw, rh, ShapeColour(control, button), static_cast<uint8_t>(control.fillAlpha));
    m_hub->view->UpdateView(window);
    r |= kUpdateShapeFill;
  }
  if (tool.IsSelectEllipse() && m_hub->Selectable()) SelectShape(*m_hub, *this, window, true, x, y, w, h, rw, rh);
  return r;
}

int CMangaEventMouse::ReleaseBrushFigures(ImageDisplay* window) {
  const CMangaTool& tool = *m_hub->tool;
  const int64_t figure = tool.IsBrush() ? m_hub->control->brushMode : -1;
  CMangaView& view = *m_hub->view;
  if (!m_hub->Editable() || !m_hub->BrushEvent().ValidKeyState()) {
    // A key held at the release (Shift, Alt, Space) holds the figure back:
    // no redraw comes, so the outline the drag showed is wiped here.
    if (figure == 1 || figure == 4 || figure == 5 || tool.IsExt(0)) view.DisplayView(window);
    return 0;
  }
  if (figure == 1 || tool.IsExt(0)) {
    CWaitCursorScope wait;
    // Between the snapped points, where the drag's line was shown.
    EventFillBrush(m_hub, {{snapPressImageX, snapPressImageY}, {snapImageX, snapImageY}}, false, true);
    view.UpdateView(window);
  } else if (figure == 4) {
    EventFillBrush(m_hub, BrushRectOutline(*m_hub, *this), false, false);
    view.UpdateView(window);
  } else if (figure == 5) {
    double x, y, w, h;
    GetBrushRect(x, y, w, h);
    CShape shape;
    shape.Ellipse(x + w * 0.5, y + h * 0.5, w, h, view.info->rot);
    shape.CloseVertex();
    EventFillBrush(m_hub, shape.points, false, false);
    view.UpdateView(window);
  }
  return 0;
}

int CMangaEventMouse::ReleaseLasso(ImageDisplay* window) {
  if (!m_hub->Selectable() || !m_hub->tool->IsSelectRope() || lassoAbandoned) return 0;
  return m_hub->FinishPolygon(window);
}

int CMangaEventMouse::ReleaseWand(ImageDisplay*) {
  if (!m_hub->Selectable() || !m_hub->tool->IsSelectWand() || !m_hub->KeyState().OnSelectable()) return 0;
  if (movingSelection || rulerVertexDragged || button != buttonLeft || !PressOnCanvas(*m_hub, *this)) return 0;
  EventSelectWand(m_hub, static_cast<int>(pressImageX), static_cast<int>(pressImageY),
                  static_cast<TSelectOp>(m_hub->SelectOp()), m_hub->control->wandExtend, MangaCallback());
  return kUpdateWand;
}

int CMangaEventMouse::ReleaseSelectionMove(ImageDisplay* window) {
  if (!movingSelection) return 0;
  // The outline followed the pointer here: it lands with the button, even
  // when a key chose another tool meanwhile.
  if (m_hub->Selectable()) {
    const int dx = static_cast<int>(std::floor(m_hub->SelectMoveX() + 0.5));
    const int dy = static_cast<int>(std::floor(m_hub->SelectMoveY() + 0.5));
    if (dx != 0 || dy != 0) {
      EventSelectMove(m_hub, dx, dy);
      m_hub->view->UpdateView(window);
    }
  }
  // Whatever happened, the outline no longer follows the pointer (a flag
  // left set would keep the hand gestures off).
  movingSelection = false;
  return 0;
}

int CMangaEventMouse::ReleasePolygonPoints(ImageDisplay*) {
  const CMangaTool& tool = *m_hub->tool;
  if (!m_hub->Editable() || !(tool.UIPolygon(m_hub->control) || tool.UICurve(m_hub->control))) return 0;
  if (m_hub->KeyState().OnSelectable() && button == buttonLeft)
    m_hub->pointsB.push_back(RoundedPoint(snapImageX, snapImageY));
  return 0;
}

int CMangaEventMouse::ReleaseGradient(ImageDisplay*) {
  if (!m_hub->tool->IsGrad()) return 0;
  if (m_hub->Editable() && pressed && m_hub->SelectKeydown() && !rulerVertexDragged) {
    const int32_t x0 = static_cast<int32_t>(snapPressImageX), y0 = static_cast<int32_t>(snapPressImageY);
    int32_t x1 = static_cast<int32_t>(snapImageX), y1 = static_cast<int32_t>(snapImageY);
    ShiftSnap(x0, y0, x1, y1);
    pressed = false;
    EventFillGrad(m_hub, x0, y0, x1, y1, MangaCallback());
  }
  return kUpdateGradient;
}

int CMangaEventMouse::ReleaseBucket(ImageDisplay* window) {
  if (!m_hub->Editable() || !m_hub->tool->IsFillBucket() || !m_hub->KeyState().OnSelectable()) return 0;
  if (button != buttonLeft || rulerVertexDragged || !PressOnCanvas(*m_hub, *this)) return 0;
  const CMangaControl& control = *m_hub->control;
  const TBpp32 colour = control.transparent ? TBpp32{} : control.Color();
  EventFillBucket(m_hub, static_cast<int>(pressImageX), static_cast<int>(pressImageY), colour, 255,
                  control.bucketExtend, MangaCallback());
  m_hub->view->UpdateView(window);
  return kUpdateBucket;
}

int CMangaEventMouse::ReleaseBrushResize(ImageDisplay* window) {
  if (!brushResizing) return 0;
  brushResizing = false;
  if (!brushResized) {
    CBrushInfo* brush = ToolBrush();
    brush->SetR(brush->R);
  }
  m_hub->view->UpdateView(window);
  return kUpdateBrushSizeEnd;
}

int CMangaEventMouse::DoubleShapes(ImageDisplay* window) {
  const CMangaTool& tool = *m_hub->tool;
  if (!m_hub->KeyState().OnSelectable()) return 0;
  if (tool.UIPolygon(m_hub->control) || tool.UICurve(m_hub->control)) return m_hub->FinishPolygon(window);
  if (tool.IsSelectRope() && !TransformRunning()) {
    m_hub->pressPoints.clear();
    m_hub->pointsB.clear();
    EventSelectClear(m_hub);
    m_hub->view->UpdateView(window);
  }
  return 0;
}

}  // namespace neet
