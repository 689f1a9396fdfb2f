/*
 * Puts filled shapes on the active layer in one of two forms: an editable object on a vector
 * layer, or pixels on a raster layer. The public functions only pick a kind and hand over to
 * FillBox, for shapes given as a box, or FillPoints, for shapes given as a point list. Both give
 * up while the edit lock is held, gather document, layer and options into a Target, then branch on
 * the layer type. The vector branch goes through AddObject and SetLook; the raster branch draws
 * coverage into a mask that FillRaster turns into coloured pixels. Each branch hands its undo step
 * name down with the work.
 */
#include "engine/edit/fill_shape.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/base/arith.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_vector.h"
#include "engine/draw/bezier_path.h"
#include "engine/draw/polygon_tile_fill.h"
#include "engine/draw/shape.h"
#include "engine/edit/edit_hub.h"
#include "engine/edit/edit_target.h"
#include "engine/edit/manga_after.h"
#include "engine/edit/manga_undo.h"
#include "engine/image/span_fill.h"
#include "engine/view/manga_view.h"

namespace neet {

namespace {

// Names of the kinds in the engine messages.
constexpr int kMessageRect = 11;
constexpr int kMessageEllipse = 13;
constexpr int kMessagePolygon = 14;
constexpr int kMessageLine = 15;
// Shared by the frame rectangle and the free-form frame, so objects of both kinds carry the same
// word in their names.
constexpr int kMessageFrame = 19;

using Points = std::vector<CVector2<double>>;

// What one call works on. The options pointer may point at the fallback member of the same struct,
// so pass a Target by reference: a copy would still point into the original.
struct Target {
  CMangaEngine* document = nullptr;
  CMangaLayer* layer = nullptr;
  const CMangaControl* options = nullptr;
  CMangaControl fallback;
};

// The active layer when it may be drawn on: shown and unlocked, with its
// folders.
bool Editable(EditHub* hub, Target& t) {
  t.document = hub ? hub->Document() : nullptr;
  // A null hub arrives here as a null document and has to come back as no layer, because the hub
  // is dereferenced right after the check below.
  t.layer = EditableActiveLayer(t.document);
  if (!t.layer) return false;
  t.options = hub->Control() ? hub->Control() : &t.fallback;
  return true;
}

// Radians, as the sine and cosine in FillBox need; 0 without a view. Callers compare the result
// with exactly 0 to choose the unrotated path.
double ViewRotation(EditHub* hub) {
  CMangaView* view = hub->View();
  return view && view->info ? view->info->rot : 0.0;
}

CPolygonInfo PolygonRequest(bool aa) {
  CPolygonInfo info;
  info.antiAlias = aa;
  info.overSample = aa;
  return info;
}

// Draws the shape into a document-sized coverage mask and fills it into
// the raster layer under the step name.
void FillRaster(EditHub* hub, Target& t, TBpp32 colour, const char* name,
                const std::function<void(CImageTile8&)>& draw) {
  // The mask has the document's size, so shapes are drawn in document coordinates. It also carries
  // the opacity, as its highest coverage value; the colour is applied separately. If it cannot be
  // had, nothing is drawn and no step is recorded.
  CImageTile8 mask;
  if (!mask.Resize(t.document->Width(), t.document->Height())) return;
  draw(mask);
  NRECT r;
  switch (t.layer->Type()) {
    case layerType32: r = CMangaAfter::Fill32_(colour, mask, t.document, hub->Undo(), name); break;
    case layerType8: r = CMangaAfter::Fill8_(colour, mask, t.document, hub->Undo(), name); break;
    case layerType1: r = CMangaAfter::Fill1_(colour, mask, t.document, hub->Undo(), name); break;
    default: break;
  }
  // Nothing filled (a text layer or folder, or pixels that already held
  // the colour): no notice, so the document is not marked edited.
  if (!r.IsNull()) CMangaAfter::LayerEdit(hub->View(), t.layer, r);
}

// A new object on the vector layer, recorded and named; null when the
// object table is full.
CMangaVector* AddObject(EditHub* hub, Target& t, const char* step, int message) {
  // Index and selection are read before the object is added, so that the undo step holds the state
  // from before it. The step is pushed only once the object exists: a full table leaves neither a
  // step nor a used-up name number.
  const int at = t.layer->VectorAddIndex();
  const TVectorSelection before = TVectorSelection::Of(*t.layer);
  CMangaVector* object = t.document->AddVector(t.layer, at);
  if (!object) return nullptr;
  if (CMangaUndo* undo = hub->Undo()) undo->PushUndoVectorAdd(t.document->ActiveIndex(), at, step, before);
  object->prop.name = std::to_wstring(t.layer->IncVectorCount()) + L" " + S(TMangaString(message));
  return object;
}

void SetLook(CMangaVector* object, const Target& t, TBpp32 colour, uint8_t opacity) {
  object->prop.color = colour;
  object->prop.alpha = opacity;
  object->prop.aa = t.options->fillAA;
}


// The order indexes the step name and message tables in FillBox; a new kind needs an entry in each
// of them.
enum class BoxKind { rect, ellipse, frame };

// x, y, w and h give the box and its centre; sw and sh are the sides used for rotated shapes and
// for rounded rectangles. A vector object takes neither sw, sh nor the view's rotation.
void FillBox(EditHub* hub, BoxKind kind, double x, double y, double w, double h, double sw, double sh,
             TBpp32 colour, uint8_t opacity) {
  // Every box tool waits while a long edit holds the lock, the frame
  // rectangle too: it would change a layer the long edit is working on.
  if (EventLocked()) return;
  if (kind != BoxKind::frame) NormaliseBox(x, y, w, h);
  Target t;
  if (!Editable(hub, t)) return;
  const CMangaControl& o = *t.options;
  if (t.layer->Type() == layerTypeVector) {
    // Leaves before AddObject, so a box of 10 by 0 adds no object and no step. A frame passes,
    // since its shape also depends on the frame width.
    if (kind != BoxKind::frame && w * h == 0) return;
    static constexpr const char* kSteps[] = {"Add (Rect)", "Add (Ellipse)", "Add (RectFrame)"};
    static constexpr int kMessages[] = {kMessageRect, kMessageEllipse, kMessageFrame};
    CMangaVector* object = AddObject(hub, t, kSteps[int(kind)], kMessages[int(kind)]);
    if (!object) return;
    if (kind == BoxKind::rect) object->SetRect(x, y, w, h);
    if (kind == BoxKind::ellipse) object->SetEllipse(x, y, w, h);
    if (kind == BoxKind::frame) object->SetFrameRect(x, y, w, h, o.fillWidth);
    SetLook(object, t, colour, opacity);
    if (kind == BoxKind::rect) {
      object->prop.round = o.fillRound;
      object->prop.roundRate = o.fillRoundRatio;
    }
    CMangaAfter::VectorEdit(hub, t.layer, object, TruncToInt32(x), TruncToInt32(y), TruncToInt32(w),
                            TruncToInt32(h));
    return;
  }
  const double a = ViewRotation(hub);
  const double cx = x + w * 0.5, cy = y + h * 0.5;
  static constexpr const char* kSteps[] = {"Fill (Rect)", "Fill (Ellipse)", "Fill (RectFrame)"};
  FillRaster(hub, t, colour, kSteps[int(kind)], [&](CImageTile8& mask) {
    CPolygonInfo info = PolygonRequest(o.fillAA);
    CShape shape;
    switch (kind) {
      case BoxKind::rect:
        // Position and size are truncated separately: x 10.7 with w 5.9 fills columns 10 to 14. A
        // side below one pixel becomes 0 and leaves the mask empty.
        if (a == 0 && !o.fillRound) {
          // Exact pixels: no rounding, no anti-aliasing.
          const NRECT r(TruncToInt32(x), TruncToInt32(y), TruncToInt32(w), TruncToInt32(h));
          if (r.w <= 0 || r.h <= 0) return;
          mask.TileAllocPosRect(r.x, r.y, r.w, r.h);
          const CFillInfo<TBpp8> fill{0, 255, TBpp8(opacity)};
          mask.Fill(&fill, r.x, r.y, r.w, r.h);
          return;
        }
        if (o.fillRound)
          shape.RoundRect(cx, cy, sw, sh, a, o.fillRoundRatio);
        else
          shape.Rect(cx, cy, sw, sh, a);
        FillPolygon_(&mask, shape.points, TBpp8(opacity), 255, &info);
        return;
      case BoxKind::ellipse:
        if (a == 0)
          shape.Ellipse(cx, cy, w, h, 0);
        else
          shape.Ellipse(cx, cy, sw, sh, a);
        FillPolygon_(&mask, shape.points, TBpp8(opacity), 255, &info);
        return;
      case BoxKind::frame: {
        Points corners;
        if (a == 0) {
          corners = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        } else {
          // Turns each corner's offset around the centre. With sw 40, sh 20 and a quarter turn,
          // the offset (-20, -10) becomes (10, -20).
          const double c = std::cos(a), s = std::sin(a);
          for (const auto& [dx, dy] : {std::pair{-sw / 2, -sh / 2}, std::pair{sw / 2, -sh / 2},
                                       std::pair{sw / 2, sh / 2}, std::pair{-sw / 2, sh / 2}})
            corners.emplace_back(cx + dx * c - dy * s, cy + dx * s + dy * c);
        }
        CShape2 frame;
        frame.Frame(corners, o.fillWidth, false);
        // Even-odd filling: an area enclosed by two outlines counts as outside and stays empty.
        FillPolygon_(&mask, frame.outlines, TBpp8(opacity), 255, &info);
        return;
      }
    }
  });
}

// Indexes the tables in FillPoints, so order and entries must match here too.
enum class PointKind { polygon, line, frame };

void FillPoints(EditHub* hub, PointKind kind, Points& points, TBpp32 colour, uint8_t opacity) {
  if (EventLocked()) return;
  Points pts;
  // Takes the caller's points, leaving that vector empty even when the shape is then refused.
  // Under the edit lock the points stay with the caller.
  pts.swap(points);
  const size_t need = kind == PointKind::line ? 2 : 3;
  if (pts.size() < need) return;
  // Drops a repeated closing point, so A, B, C, A becomes three corners. A line keeps it, since
  // without it the stroke back to the start would be missing.
  if (kind != PointKind::line && pts.front().x == pts.back().x && pts.front().y == pts.back().y) pts.pop_back();
  Target t;
  if (!Editable(hub, t)) return;
  const CMangaControl& o = *t.options;
  if (t.layer->Type() == layerTypeVector) {
    static constexpr const char* kSteps[] = {"Add (Polygon)", "Add (Line)", "Add (Frame)"};
    static constexpr int kMessages[] = {kMessagePolygon, kMessageLine, kMessageFrame};
    CMangaVector* object = AddObject(hub, t, kSteps[int(kind)], kMessages[int(kind)]);
    if (!object) return;
    if (kind == PointKind::polygon) object->SetPolygon(pts, o.fillRound, o.fillRoundRatio);
    if (kind == PointKind::line) object->SetLine(pts, o.fillRound, o.fillRoundRatio, o.fillWidth);
    if (kind == PointKind::frame) object->SetFrame(pts, o.fillWidth);
    SetLook(object, t, colour, opacity);
    if (kind == PointKind::polygon) object->prop.oddEven = o.fillOddEven;
    CMangaAfter::VectorEdit(hub, t.layer, object);
    return;
  }
  static constexpr const char* kSteps[] = {"Fill (Polygon)", "Fill (Line)", "Fill (Frame)"};
  FillRaster(hub, t, colour, kSteps[int(kind)], [&](CImageTile8& mask) {
    CPolygonInfo info = PolygonRequest(o.fillAA);
    switch (kind) {
      case PointKind::polygon: {
        // Works on a copy, which rounding replaces with the vertices exported from the curve path.
        Points outline = pts;
        if (o.fillRound) {
          CBezierPath path;
          path.CreateShape(pts, o.fillRoundRatio);
          outline.clear();
          path.ExportVertex(outline);
        }
        // The rules differ where an outline crosses itself: the middle of a five-pointed star
        // drawn in one stroke has winding number 2, so even-odd leaves it empty and non-zero fills
        // it.
        if (o.fillOddEven)
          FillPolygon_(&mask, outline, TBpp8(opacity), 255, &info);
        else
          FillPolygonNZ_(&mask, outline, TBpp8(opacity), 255, &info);
        return;
      }
      case PointKind::line: {
        CShape band;
        band.NLine(pts, o.fillWidth);
        // Non-zero, so that places where the band overlaps itself in the same direction stay
        // filled instead of turning into holes.
        FillPolygonNZ_(&mask, band.points, TBpp8(opacity), 255, &info);
        return;
      }
      case PointKind::frame: {
        CShape2 frame;
        frame.Frame(pts, o.fillWidth, false);
        FillPolygon_(&mask, frame.outlines, TBpp8(opacity), 255, &info);
        return;
      }
    }
  });
}

}  // namespace

void EventFillRect(EditHub* hub, double x, double y, double w, double h, double sw, double sh, TBpp32 colour,
                   uint8_t opacity) {
  FillBox(hub, BoxKind::rect, x, y, w, h, sw, sh, colour, opacity);
}

void EventFillEllipse(EditHub* hub, double x, double y, double w, double h, double sw, double sh, TBpp32 colour,
                      uint8_t opacity) {
  FillBox(hub, BoxKind::ellipse, x, y, w, h, sw, sh, colour, opacity);
}

void EventFillFrameRect(EditHub* hub, double x, double y, double w, double h, double sw, double sh,
                        TBpp32 colour, uint8_t opacity) {
  FillBox(hub, BoxKind::frame, x, y, w, h, sw, sh, colour, opacity);
}

// The point list is consumed, as in the two functions below: a caller that still needs it must
// keep a copy.
void EventFillPolygon(EditHub* hub, std::vector<CVector2<double>>& points, TBpp32 colour, uint8_t opacity) {
  FillPoints(hub, PointKind::polygon, points, colour, opacity);
}

void EventFillLine(EditHub* hub, std::vector<CVector2<double>>& points, TBpp32 colour, uint8_t opacity) {
  FillPoints(hub, PointKind::line, points, colour, opacity);
}

void EventFillFrame(EditHub* hub, std::vector<CVector2<double>>& points, TBpp32 colour, uint8_t opacity) {
  FillPoints(hub, PointKind::frame, points, colour, opacity);
}

}  // namespace neet
