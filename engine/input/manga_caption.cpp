/*
 * Builds status and hint texts from the input hub's pointer, drag and tool state, storing nothing
 * itself. The functions reach the document and active layer through helpers that give null when
 * there is none, then join message-table words with numbers. Default works by overwriting: a later
 * test replaces the hint of an earlier one, so the order of its statements is the order of
 * precedence. The hub's mouse state must exist; Rect needs a tool as well, while Default answers
 * with an empty text when there is none.
 */
#include "engine/input/manga_caption.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/geometry.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/base/number_strings.h"
#include "engine/base/units.h"
#include "engine/brush/brush_info.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_vector.h"
#include "engine/image/colour_convert.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/manga_key_state.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"

namespace neet {
namespace {

// Message-table entries of the texts.
enum : int {
  // The values are indices passed to S(), so each must stay in step with the message table's
  // order.
  kPosition = 23,
  kRange = 25,
  kSize = 26,
  kMoveDistance = 43,
  kRulerRange = 44,
  kDistance = 45,
  kAngle = 46,
  kDegrees = 47,
  kMergedColour = 48,
  kLayer32 = 49,
  kLayer8 = 50,
  kLayer1 = 51,
  kHintSelect = 53,
  kHintRotated = 54,
  kHintBrushSize = 55,
  kHintMove = 56,
  kHintBrush = 57,
  kHintStampSource = 58,
  kHintLocked = 59,
  kHintTextLayer = 60,
  kHintVanish = 62,
  kHintCurveEllipse = 63,
  kHintParallel = 64,
  kHintCurveVertex = 65,
  kHintEdgeCtrl = 66,
  kHintEdgeOpaque = 67,
  kHintBasePoint = 68,
  kHintMoveVector = 69,
  kHintProtect = 70,
  kHintShiftLine = 71,
  kHintPathVertex = 72,
  kHintPathAdd = 73,
  kHintPathDelete = 74,
  kHintPathBend = 75,
  kHintRotatedObject = 77,
  kHintDivide = 78,
  kHintZoomIn = 79,
  kHintZoomOut = 80,
  kHintDragVertical = 81,
  kHintDragHorizontal = 82,
};

std::wstring N(int v) { return IntToStringN(v); }
std::wstring N2(double v) { return DoubleToStringN(v, 2); }
// Cuts toward zero, so both 0.9 and -0.9 give 0.
int Trunc(double v) { return static_cast<int>(v); }
// Rounds halves upward on both sides of zero: 2.5 gives 3 and -2.5 gives -2. Used for offsets and
// turned sizes, where a value such as 99.9999 should read 100.
int HalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

std::wstring Pair(const std::wstring& label, int a, int b) {
  return label + L" ( " + N(a) + L", " + N(b) + L" )";
}
// "( x0, y0 ) - ( x1, y1 )"
std::wstring Span(int x0, int y0, int x1, int y1) {
  return L"( " + N(x0) + L", " + N(y0) + L" ) - ( " + N(x1) + L", " + N(y1) + L" )";
}

const CMangaEngine* Doc(const CMangaEvent& hub) { return hub.view ? hub.view->engine : nullptr; }
const CMangaLayer* ActiveLayer(const CMangaEvent& hub) {
  const CMangaEngine* doc = Doc(hub);
  return doc ? doc->ActiveLayer() : nullptr;
}
const CMangaEventMouse& Mouse(const CMangaEvent& hub) { return *hub.mouseEvent; }

bool TransformRunning(const CMangaEvent& hub) { return hub.view && hub.view->floating->TransformMode(); }

// The current object of a vector layer, when its index is valid.
const CMangaVector* CurrentObject(const CMangaLayer& layer) {
  // The current index may be out of range, so it is checked against both ends before the list is
  // read; callers must expect null.
  const auto& objects = layer.Vectors();
  const int i = objects.current();
  return i >= 0 && i < objects.count() ? objects.at(i) : nullptr;
}

// Rule 2 of the hint: what the active layer and the tool say together.
std::wstring LayerHint(const CMangaEvent& hub, const CMangaLayer& layer, std::wstring text) {
  const CMangaTool& tool = *hub.tool;
  // A vector layer returns from this branch, so the brush, stamp and text hints further down are
  // for the other layer types. Within the branch the last match wins.
  if (layer.TypeVector()) {
    if (const CMangaVector* object = CurrentObject(layer)) {
      const bool vertex = object->prop.TypeVertex();
      if (tool.IsPathVertex() && vertex) text = S(kHintPathVertex);
      if (vertex && tool.IsPathAdd()) text = S(kHintPathAdd);
      if (vertex && tool.IsPathDelete()) text = S(kHintPathDelete);
      // Bending is offered by object type and not by the vertex test above, and it replaces a
      // vertex hint set before it.
      const int type = object->prop.type;
      if (tool.IsPathPick() && (type == vectorTypeStroke || type == vectorTypeLine)) text = S(kHintPathBend);
    }
    if (tool.IsDiv()) text = S(kHintDivide);
    if (tool.IsMoveMove()) text = S(kHintMoveVector);
    return text;
  }
  if (tool.IsText()) text = S(kHintTextLayer);
  if (tool.IsDiv() && layer.Materials().ExistsFrame()) text = S(kHintDivide);
  // One chain, so one of these hints at most is set, and it replaces the text or divide hint
  // above. Resizing the brush comes first because it happens while a brush tool is still chosen.
  if (Mouse(hub).brushResizing)
    text = S(kHintBrushSize);
  else if (tool.IsMoveMove())
    text = S(kHintMove);
  else if (tool.IsBrushBrush())
    text = S(kHintBrush);
  else if (tool.IsBrushStamp() && hub.control && !hub.control->stampSourceSet)
    text = S(kHintStampSource);
  return text;
}

}  // namespace

std::wstring CMangaCaption::Coord(const CMangaEvent& hub) {
  const CMangaEventMouse& m = Mouse(hub);
  return Pair(S(kPosition), Trunc(m.snapImageX), Trunc(m.snapImageY));
}

std::wstring CMangaCaption::Rect(const CMangaEvent& hub) {
  const CMangaEventMouse& m = Mouse(hub);
  const CMangaTool& tool = *hub.tool;
  const CMangaControl* control = hub.control;
  // The aspect and centre options belong to the tool family: the fill settings count for a fill
  // tool and the selection settings for a selection tool, so one family's options never shape the
  // other's caption.
  const bool fixAspect = control && ((tool.IsFill() && control->fillAspect) || (tool.IsSelect() && control->selectAspect));
  const bool fromCenter =
      control && ((tool.IsFill() && control->fillCenter) || (tool.IsSelect() && control->selectCenter));
  std::wstring size;
  if (hub.view && hub.view->info->rot != 0) {
    // In a turned view the shape stands upright on the screen, so its size
    // is the drag on the screen at the view's scale, not the spread of the
    // image points (to whole pixels: the screen route leaves rounding noise).
    double x, y, w, h, rw, rh;
    m.GetFillSelectRect(x, y, w, h, rw, rh, fixAspect, fromCenter);
    size = Pair(S(kSize), HalfUp(rw), HalfUp(rh));
  } else if (fixAspect || fromCenter) {
    double w = m.snapImageX - m.snapPressImageX, h = m.snapImageY - m.snapPressImageY;
    // The aspect is fixed on the half extent, before doubling. A drag from the centre covers the
    // same distance on the far side, so 30 by 20 from the press point makes a shape of 60 by 40.
    if (fixAspect) FixAspect(w, h);
    if (fromCenter) {
      w *= 2;
      h *= 2;
    }
    // A drag to the left or upward gives negative extents; the caption shows their absolute
    // values.
    size = Pair(S(kSize), std::abs(Trunc(w)), std::abs(Trunc(h)));
  } else {
    size = Pair(S(kSize), std::abs(Trunc(m.snapImageX - m.snapPressImageX)),
                std::abs(Trunc(m.snapImageY - m.snapPressImageY)));
  }
  // With a fixed aspect or a centre start, the press and pointer points are not the corners of the
  // shape, so the range is left out.
  if (fixAspect || fromCenter) return size;
  return S(kRange) + L" " +
         Span(Trunc(m.snapPressImageX), Trunc(m.snapPressImageY), Trunc(m.snapImageX), Trunc(m.snapImageY)) + L"  " +
         size;
}

std::wstring CMangaCaption::Offset(const CMangaEvent& hub) {
  const CMangaEventMouse& m = Mouse(hub);
  const CMangaLayer* layer = ActiveLayer(hub);
  const CMangaViewFloating* floating = hub.view ? hub.view->floating.get() : nullptr;
  // Tells a move of zero from no move at all: a drag that is back at its start still reads ( 0, 0
  // ), while no drag gives the empty text, on which SetCaptionOffset keeps the old status.
  bool any = false;
  int dx = 0, dy = 0;
  // The four sources are tested in turn and a later one overwrites dx and dy, so a running
  // transform outranks a moving selection, and a moved object or part outranks both.
  if (m.movingSelection) {
    dx = static_cast<int>(std::floor(m.pointerImageX + 0.5 - m.pressImageX));
    dy = static_cast<int>(std::floor(m.pointerImageY + 0.5 - m.pressImageY));
    any = true;
  }
  if (floating && floating->TransformMode()) {
    dx = HalfUp(floating->TransformOfsX());
    dy = HalfUp(floating->TransformOfsY());
    any = true;
  }
  if (layer && m.ObjectMoving()) {
    dx = HalfUp(layer->MovingX());
    dy = HalfUp(layer->MovingY());
    any = true;
  }
  if (layer && floating && !layer->TypeVector() && m.movingPart) {
    // Doc cannot be null here, since the layer was obtained through it. The Shift state is handed
    // on because the part's offset depends on it.
    const bool shift = Doc(hub)->IsShiftKeyDown();
    dx = HalfUp(floating->MovePartOfsX(shift));
    dy = HalfUp(floating->MovePartOfsY(shift));
    any = true;
  }
  return any ? Pair(S(kMoveDistance), dx, dy) : std::wstring();
}

std::wstring CMangaCaption::Ruler(const CMangaEvent& hub) {
  const CMangaEventMouse& m = Mouse(hub);
  const int32_t x0 = Trunc(m.snapPressImageX), y0 = Trunc(m.snapPressImageY);
  int32_t x1 = Trunc(m.snapImageX), y1 = Trunc(m.snapImageY);
  // Moves the end point in place, so the length, angle and printed range below all describe the
  // snapped line and not the raw pointer.
  ShiftSnap(x0, y0, x1, y1);
  const double d = Distance(x0 - x1, y0 - y1);
  const CMangaEngine* doc = Doc(hub);
  // Cut, not rounded, to two decimals: 2.549 cm reads 2.54.
  const double cm = std::trunc(Pixel2Cm(d, doc ? doc->Dpi() : 0) * 100) / 100;
  double angle;
  // A vertical line is settled here without the arctangent, and a drag of no length gets angle 0.
  // With y growing downward, a line straight up has angle -pi/2 and reads 90 degrees; one straight
  // down has pi/2 and reads 270.
  if (x1 == x0)
    angle = y1 < y0 ? -kPi / 2 : y1 > y0 ? kPi / 2 : 0.0;
  else
    angle = Atan3(y1 - y0, x1 - x0);
  // Image y grows downward: the screen angle runs the other way.
  const double degrees = angle > 0 ? (2 * kPi - angle) / (2 * kPi) * 360 : -angle / (2 * kPi) * 360;
  return S(kDistance) + L" ( " + N(Trunc(d)) + L" pixel / " + N2(cm) + L" cm )" + L"  " + S(kAngle) + L" ( " +
         N2(degrees) + L" " + S(kDegrees) + L" )" + L" " + S(kRulerRange) + L" " + Span(x0, y0, x1, y1);
}

std::wstring CMangaCaption::Color(const CMangaEvent& hub) {
  const CMangaEventMouse& m = Mouse(hub);
  const CMangaEngine* doc = Doc(hub);
  const int x = Trunc(m.pointerImageX), y = Trunc(m.pointerImageY);
  // Without a document the merged colour is the default pixel value, so the text keeps its form.
  const TBpp32 merged = doc ? doc->PixelGetB(x, y) : TBpp32{};
  std::wstring text = S(kMergedColour) + L" ( " + N(merged.r) + L", " + N(merged.g) + L", " + N(merged.b) + L" )   ";
  const CMangaLayer* layer = ActiveLayer(hub);
  if (!layer) return text;
  // Layer images have their own origin: at canvas x 120, a layer with offset 100 is read at its
  // column 20.
  const int lx = x - layer->OffsetX(), ly = y - layer->OffsetY();
  switch (layer->Type()) {
    case layerType32: {
      const TBpp32 p = layer->Image32().PixelGet(lx, ly);
      text += S(kLayer32) + L" ( " + N(p.r) + L", " + N(p.g) + L", " + N(p.b) + L" / " + N(p.a) + L" )";
      break;
    }
    case layerType8: {
      const int v = layer->Image8().PixelGet(lx, ly);
      // The percentage is an integer division, so 128 gives 12800 / 255 = 50 and 100 appears at
      // 255 alone.
      text += S(kLayer8) + L" ( " + N(v) + L" / " + N(v * 100 / 255) + L"% )";
      break;
    }
    case layerType1:
      text += S(kLayer1) + (layer->Image1().PixelGet(lx, ly) ? L" ( 1 )" : L" ( 0 )");
      break;
    default:
      break;
  }
  return text;
}

std::wstring CMangaCaption::Default(const CMangaEvent& hub) {
  if (!hub.tool) return {};
  const CMangaTool& tool = *hub.tool;
  const CMangaEngine* doc = Doc(hub);
  const CMangaLayer* layer = ActiveLayer(hub);
  const CMangaEventMouse& m = Mouse(hub);
  std::wstring text;
  // Set first and therefore weakest: any hint found below replaces it.
  if (tool.IsSelect() && !tool.IsSelectPen()) text = S(kHintSelect);
  if (layer) text = LayerHint(hub, *layer, std::move(text));
  const CMangaKeyState& keys = *hub.keyState;
  if (keys.OnZoomIn() || keys.OnZoomOut()) {
    if (keys.OnZoomIn()) text = S(kHintZoomIn);
    // Tested after zoom-in, so zoom-out wins if both hold. The drag direction is then appended to
    // the zoom hint, not put in its place.
    if (keys.OnZoomOut()) text = S(kHintZoomOut);
    const CMangaSystem* system = doc ? doc->System() : nullptr;
    if (system && system->dragZoomDir == 0) text += S(kHintDragVertical);
    if (system && system->dragZoomDir == 1) text += S(kHintDragHorizontal);
  }
  const bool turned = hub.view && hub.view->info->UseRM();
  if (tool.IsPath() && turned) text = S(kHintRotatedObject);
  if (const CMangaAlign* align = doc ? doc->Align() : nullptr) {
    if (align->editing) {
      if (align->Brush() == alignBrushVanish) text = S(kHintVanish);
      // Once the curve has points, the hint is emptied on purpose, which also removes whatever the
      // layer or tool had set.
      if (align->Brush() == alignBrushCurve) text = align->curve.empty() ? S(kHintCurveEllipse) : std::wstring();
      if (align->Brush() == alignBrushParallel) text = S(kHintParallel);
    } else if (align->Brush() == alignBrushCurve && !align->ellipse) {
      text = S(kHintCurveVertex);
    }
  }
  if (tool.IsGrad() || tool.IsViewRuler()) text = S(kHintShiftLine);
  const CBrushInfo* brush = hub.control ? hub.control->stroke.Info() : nullptr;
  if (tool.IsBrushBrush() && brush && brush->type == brushEdge)
    text = S(brush->CanKeepEdge() ? kHintEdgeCtrl : kHintEdgeOpaque);
  // Taken from the view again because Doc returns a const pointer, and the bucket query below is
  // made through a non-const one.
  CMangaEngine* engine = hub.view ? hub.view->engine : nullptr;
  // Off the canvas the protected picture reads black, but nothing is
  // protected there: the bucket just has nothing to fill.
  if (tool.IsFillBucket() && hub.control && hub.control->bucketProtect && engine && hub.CursorIsInsideCanvas() &&
      IsBlack(engine->PixelGetBucketProtect(Trunc(m.pointerImageX), Trunc(m.pointerImageY))))
    text = S(kHintProtect);
  if (tool.IsBrushBrush() && brush && brush->type == brushProgram && brush->useBase) text = S(kHintBasePoint);
  if (hub.view && hub.view->info->rot != 0) text = S(kHintRotated);
  // A non-null layer implies a document, so doc needs no test of its own. The lock outranks the
  // rotation hint above it.
  if (layer && doc->LayerLocked(doc->ActiveIndex()) && tool.TypeEdit()) text = S(kHintLocked);
  // Must stay last: during a transform no tool hint applies, whatever was chosen above.
  if (TransformRunning(hub)) text.clear();
  return text;
}

}  // namespace neet
