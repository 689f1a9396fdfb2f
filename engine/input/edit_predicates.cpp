// The edit questions of the input hub: may the active layer be painted or
// selected, what the selection mask and the materials hold under the
// pointer, where a text can be edited or added, and the snap-curve helpers
// of the curve ruler.
#include <cmath>
#include <numbers>

#include "engine/base/system_services.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/manga_key_state.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"
#include "platform/os/virtual_keys.h"

namespace neet {
namespace {

// Ruler ellipses smaller than this (|rx · ry|, pixels²) are refused.
constexpr double kMinEllipseArea = 9.0;
// Each step is 360 / 32 = 11.25 degrees. The finished curve holds 33 points, as the first is
// repeated at the end.
constexpr int kEllipseSteps = 32;
// A snap-curve vertex is hit within this many client pixels.
constexpr double kCurveVertexRadius = 8.0;

// Rounds down on both sides of zero, so −0.5 falls in pixel −1. A plain cast would put it in pixel
// 0, inside the canvas.
int Floor(double v) { return static_cast<int>(std::floor(v)); }

// The text tool may pick a text now: no transform, neither Space nor
// Muhenkan physically down.
bool TextPickAllowed(const CMangaTool* tool, const CMangaView* view) {
  // The view is tested before its floating part is read, so callers may pass a null tool or view.
  return tool && tool->IsText() && view && !view->floating->TransformMode() && !IsKeydown(platform::VK_SPACE) &&
         !IsKeydown(platform::VK_NONCONVERT);
}

// A visible text object of the layer's whose region holds (x, y); its index or −1.
int TextObjectAt(const CMangaLayer& layer, int x, int y) {
  const auto& objects = layer.Vectors();
  // Objects are searched from index 0 up and the first match returns, so where texts overlap the
  // lowest index wins.
  for (int i = 0; i < objects.count(); ++i) {
    const CMangaVector* v = objects[i];
    if (v && v->prop.visible && v->prop.type == vectorTypeText && v->RegionRect().Inside(x, y)) return i;
  }
  return -1;
}

// A visible, unlocked text layer whose text image covers (x, y).
bool TextLayerAt(const CMangaEngine& doc, int i, double x, double y) {
  const CMangaLayer* layer = doc.LayerAt(i);
  if (!layer || layer->Type() != layerTypeText || !doc.LayerVisible(i) || doc.LayerLocked(i)) return false;
  const double left = double(layer->OffsetX()) + layer->TextOffsetX();
  const double top = double(layer->OffsetY()) + layer->TextOffsetY();
  // The left and top borders count as inside, the right and bottom ones do not: with left 10 and
  // width 5, x from 10 up to but not including 15 is covered.
  return left <= x && x < left + layer->Width() && top <= y && y < top + layer->Height();
}

}  // namespace

bool CMangaEvent::SelectPenMode() const {
  const CMangaEngine* doc = Doc();
  return doc && doc->System() && doc->System()->quickMask;
}

bool CMangaEvent::PressedWith(int b) const { return mouseEvent->pressed && mouseEvent->button == b; }

// A mask with no allocated area is treated like no selection at all: both give null, so callers
// need only one test.
const CMangaSelect* CMangaEvent::SelectWithTiles() const {
  const CMangaEngine* doc = Doc();
  const CMangaSelect* select = doc ? doc->ActiveSelect() : nullptr;
  return select && !select->Mask().AllocatedRect().IsNull() ? select : nullptr;
}

bool CMangaEvent::RectEllipseEnabled() const {
  const CMangaEngine* doc = Doc();
  const CMangaLayer* layer = doc ? doc->ActiveLayer() : nullptr;
  if (!layer) return false;
  // Only a vector layer in a view with UseRM set can refuse, and then only for the three fill
  // tools tested below. With no tool chosen the answer is true.
  if (!layer->TypeVector() || !view->info->UseRM() || !tool) return true;
  return !(tool->IsFillRect() || tool->IsFillEllipse() || tool->IsFillFrameRect());
}

bool CMangaEvent::Editable() const {
  if (!view || view->floating->TransformMode() || PressedWith(buttonMiddle)) return false;
  // Asked before the layer tests: while the quick mask is on, a hidden or locked active layer does
  // not stop the edit, and neither does the right-button rule at the end.
  if (SelectPenMode()) return true;
  const CMangaEngine* doc = Doc();
  if (!doc) return false;
  const int i = doc->ActiveIndex();
  if (!doc->LayerVisible(i) || doc->LayerLocked(i)) return false;
  const CMangaSystem* system = doc->System();
  return !(system && system->rightSpoit && PressedWith(buttonRight));
}

// Unlike Editable, this does not ask whether the active layer is visible or unlocked, so a
// selection can be made over a hidden or locked layer.
bool CMangaEvent::Selectable() const {
  if (!view || view->floating->TransformMode() || PressedWith(buttonMiddle)) return false;
  const CMangaEngine* doc = Doc();
  const CMangaSystem* system = doc ? doc->System() : nullptr;
  return !(system && system->rightSpoit && PressedWith(buttonRight));
}

int CMangaEvent::SelectOp() const {
  // Ctrl is asked first, so 2 wins when both keys qualify.
  if (keys.JustKeydown(platform::VK_CONTROL)) return 2;
  if (keys.JustKeydown(platform::VK_SHIFT)) return 1;
  return 0;
}

bool CMangaEvent::SelectKeydown() const { return keyState->OnSelectable(); }
bool CMangaEvent::EllipseKeyDown() const { return keys.JustKeydown(platform::VK_CONTROL); }

bool CMangaEvent::CursorIsInsideCanvas() const {
  const CMangaEngine* doc = Doc();
  if (!doc) return false;
  const double x = mouseEvent->pointerImageX, y = mouseEvent->pointerImageY;
  return 0 <= x && x < doc->Width() && 0 <= y && y < doc->Height();
}

int CMangaEvent::SelectPixelGet() const {
  const CMangaSelect* select = SelectWithTiles();
  // With no selection every pixel counts as fully selected, hence 255 and not 0.
  if (!select) return 255;
  return select->Mask().PixelGet(Floor(mouseEvent->pointerImageX), Floor(mouseEvent->pointerImageY)).v;
}

// SelectWithTiles has to be asked as well: without a selection SelectPixelGet returns 255, which
// alone would read as a selected pixel here.
bool CMangaEvent::SelectPixelExists() const { return SelectWithTiles() && SelectPixelGet() != 0; }

int CMangaEvent::InsideMaterial() const {
  const CMangaEngine* doc = Doc();
  const CMangaLayer* layer = doc ? doc->ActiveLayer() : nullptr;
  if (!layer || !layer->Materials().Exists()) return -1;
  // Stays the answer unless IsInside writes an index, whose return value is not looked at.
  int index = -1;
  layer->Materials().IsInside(Floor(mouseEvent->pointerImageX), Floor(mouseEvent->pointerImageY), &index);
  return index;
}

bool CMangaEvent::CanEditTextVector(int* index, bool activate) {
  CMangaEngine* doc = Doc();
  if (!doc || !TextPickAllowed(tool, view)) return false;
  const int x = Floor(mouseEvent->pointerImageX), y = Floor(mouseEvent->pointerImageY);
  // Layers are searched from the highest index down, and the first one with a text under the
  // pointer ends the search. Hidden and locked layers are passed over, so a text below them can
  // still be picked.
  for (int i = doc->LayerNum() - 1; i >= 0; --i) {
    const CMangaLayer* layer = doc->LayerAt(i);
    if (!layer || !layer->TypeVector() || !doc->LayerVisible(i) || doc->LayerLocked(i)) continue;
    const int found = TextObjectAt(*layer, x, y);
    if (found < 0) continue;
    // The index stored next counts within this layer, not the document. A caller that passes
    // activate = false learns that a text was found, but not on which layer.
    if (activate) doc->SetActive(i);
    if (index) *index = found;
    return true;
  }
  return false;
}

bool CMangaEvent::CanEditTextLayer(int* layer) const {
  const CMangaEngine* doc = Doc();
  if (!doc || !TextPickAllowed(tool, view)) return false;
  const double x = mouseEvent->pointerImageX, y = mouseEvent->pointerImageY;
  // The active layer is tried first, so it keeps the pick where text layers overlap. Among the
  // others the lowest index wins, the reverse of CanEditTextVector's order.
  const int active = doc->ActiveIndex();
  if (TextLayerAt(*doc, active, x, y)) {
    if (layer) *layer = active;
    return true;
  }
  for (int i = 0; i < doc->LayerNum(); ++i)
    if (TextLayerAt(*doc, i, x, y)) {
      if (layer) *layer = i;
      return true;
    }
  return false;
}

bool CMangaEvent::CanAddText(int x, int y) const {
  const CMangaEngine* doc = Doc();
  if (!doc || !tool || !tool->IsText() || !keys.NoKeydown() || view->floating->TransformMode()) return false;
  const int i = doc->ActiveIndex();
  if (!doc->LayerVisible(i) || doc->LayerLocked(i)) return false;
  const CMangaLayer* layer = doc->ActiveLayer();
  // Only the active layer's text objects block a new text here, tested at (x, y). The text layers
  // are tested by CanEditTextLayer at the hub's own pointer position.
  if (layer && layer->TypeVector() && TextObjectAt(*layer, x, y) >= 0) return false;
  return !CanEditTextLayer(nullptr);
}

double CMangaEvent::SelectMoveX() const {
  return mouseEvent->movingSelection ? mouseEvent->pointerImageX - mouseEvent->pressImageX : 0.0;
}
double CMangaEvent::SelectMoveY() const {
  return mouseEvent->movingSelection ? mouseEvent->pointerImageY - mouseEvent->pressImageY : 0.0;
}

bool CMangaEvent::SetSnapCurveEllipse(bool checkSize) {
  CMangaEngine* doc = Doc();
  CMangaAlign* align = doc ? doc->Align() : nullptr;
  if (!align) return false;
  // Cleared before the size test, so a refused ellipse leaves an empty curve rather than the
  // previous one.
  align->curve.clear();
  const double cx = (mouseEvent->pressImageX + mouseEvent->pointerImageX) / 2.0;
  const double cy = (mouseEvent->pressImageY + mouseEvent->pointerImageY) / 2.0;
  // The radii are signed: a drag to the left or upwards makes them negative, which is why the size
  // test takes absolute values. Press at x = 10 and pointer at 30 give cx = 20 and rx = 10.
  const double rx = mouseEvent->pointerImageX - cx, ry = mouseEvent->pointerImageY - cy;
  // The limit itself is refused too: a 6 by 6 pixel drag has radii of 3, and 3 · 3 = 9 fails.
  if (checkSize && std::abs(rx) * std::abs(ry) <= kMinEllipseArea) return false;
  align->curve.reserve(kEllipseSteps + 1);
  for (int t = 0; t < kEllipseSteps; ++t) {
    // Step 0 lies at (cx, cy + ry) and step 8, a quarter turn on, at (cx + rx, cy).
    const double a = 2.0 * std::numbers::pi * t / kEllipseSteps;
    align->curve.emplace_back(cx + rx * std::sin(a), cy + ry * std::cos(a));
  }
  align->curve.push_back(align->curve.front());  // closed exactly
  return true;
}

int CMangaEvent::OnSnapCurveVertex() const {
  const CMangaEngine* doc = Doc();
  const CMangaAlign* align = doc ? doc->Align() : nullptr;
  if (!align || align->editing || align->Brush() != alignBrushCurve || align->ellipse ||
      !IsKeydown(platform::VK_CONTROL) || align->curve.empty())
    return -1;
  double px = 0, py = 0;
  // Both points are compared in client pixels, so the reach on screen is the same at every zoom:
  // at zoom 4 it spans 2 image pixels.
  view->ImageToClient(align->pointer.x, align->pointer.y, px, py);
  int found = -1;
  double best = kCurveVertexRadius;
  for (size_t i = 0; i < align->curve.size(); ++i) {
    double cx = 0, cy = 0;
    view->ImageToClient(align->curve[i].x, align->curve[i].y, cx, cy);
    const double d = std::hypot(cx - px, cy - py);
    // Strictly nearer only: a vertex exactly 8 pixels away is missed, and of two at the same
    // distance the lower index stays.
    if (d < best) {
      best = d;
      found = static_cast<int>(i);
    }
  }
  return found;
}

}  // namespace neet
