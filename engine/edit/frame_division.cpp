/*
 * Divides comic frames by a click, a grid or a dragged line, on vector objects or on layer
 * materials. The dividing functions share one order: check the edit lock, find the active layer,
 * work out the spacing, the pieces and the free room, then record the undo step and change the
 * layer. Refusals come before PushUndo, so a refused division leaves no step behind. The old frame
 * is reused as one of the pieces, and new entries are added for the others. Drag divisions first
 * collect a FrameCut for every frame they can cut and apply the list afterwards.
 */
#include "engine/edit/frame_division.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/arith.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/edit_hub.h"
#include "engine/edit/frame_division_cut.h"
#include "engine/edit/frame_division_spacing.h"
#include "engine/edit/manga_after.h"
#include "engine/edit/manga_undo.h"

namespace neet {

namespace {

using Point = CVector2<double>;
// Rectangle corners x0, y0, x1, y1.
using Corners = std::array<int64_t, 4>;

struct Target {
  CMangaEngine* document = nullptr;
  CMangaLayer* layer = nullptr;
  int index = -1;
};

// The active layer of the hub's document, when there is one.
bool ActiveTarget(EditHub* hub, Target& t) {
  t.document = hub ? hub->Document() : nullptr;
  t.layer = t.document ? t.document->ActiveLayer() : nullptr;
  t.index = t.document ? t.document->ActiveIndex() : -1;
  // On true, hub, document and layer are all non-null, and the callers use them without further
  // checks.
  return t.layer != nullptr;
}

TFrameSpacingSettings Settings(EditHub* hub, const CMangaEngine* document) {
  return FrameSpacingSettings(document->System(), hub->Control(), document->Dpi());
}

// Must run before the layer's objects or materials change, because the step has to hold them
// undivided. Without an undo object the division still goes ahead, unrecorded.
void PushUndo(EditHub* hub, const Target& t, const char* name) {
  if (CMangaUndo* undo = hub->Undo()) undo->PushUndoLayer(t.layer, t.index, name);
}

// pieces counts the entries to be added, not the cells in total. It is 64-bit so that a large rows
// · columns product reaches the comparison without overflowing.
bool ObjectRoom(const CMangaLayer* layer, int64_t pieces) {
  return layer->Vectors().count() + pieces <= decltype(CMangaLayer::VectorList::objects)::capacity();
}

bool MaterialRoom(const CMangaLayerOverlay& materials, int64_t pieces) {
  return materials.Materials().count() + pieces <= CMangaLayerOverlay::kMaxMaterials;
}

// Corners hold two edges per axis while SetFrameRect takes a size: corners 10, 20, 110, 70 become
// a 100 × 50 frame at (10, 20).
void SetFrameCorners(CMangaVector* object, const Corners& c, double line) {
  object->SetFrameRect(double(c[0]), double(c[1]), double(c[2] - c[0]), double(c[3] - c[1]), line);
}

void RefreshThumb(CMangaVector* object) {
  object->ResizeThumb();
  object->UpdateThumb();
}

// A frame hidden in the object list is left whole, as on a hidden layer: the
// user cannot see what a cut would do to it, and the visible frame under the
// pointer is the one meant.
bool DivisibleFrame(const CMangaVector* object) {
  return object->prop.visible &&
         (object->prop.type == vectorTypeFrameRect || object->prop.type == vectorTypeFrame);
}

// Where frames overlap, the earlier object in the table wins. Polygon frames are passed over,
// since the click and grid divisions work on plain rectangles.
int FindFrameRect(const CMangaLayer* layer, int x, int y) {
  if (!layer || !layer->TypeVector()) return -1;
  const auto& objects = layer->Vectors();
  for (int i = 0; i < objects.count(); ++i) {
    const CMangaVector* object = objects[i];
    if (object->prop.type == vectorTypeFrameRect && DivisibleFrame(object) && object->rect.Inside(x, y)) return i;
  }
  return -1;
}

// Cell sizes of a grid: (length − (count − 1) · margin) / count, truncated;
// false when a cell would be under one pixel.
bool GridCell(int64_t length, int64_t count, int64_t margin, int64_t* cell) {
  *cell = (length - (count - 1) * margin) / count;
  // A length of 100 with 3 cells and margin 10 gives (100 − 20) / 3 = 26; the 2 pixels left over
  // stay unused at the far end. Margins longer than the length give zero or less and fail here.
  // count must be at least 1, which the callers check first.
  return *cell >= 1;
}

// Rows · columns cells laid from (x, y), cell (0, 0) first, row by row.
template <class PlaceCell>
void ForEachCell(int64_t x, int64_t y, int rows, int columns, int64_t cw, int64_t ch, int64_t mh, int64_t mv,
                 PlaceCell place) {
  // The origin is passed by value, so place may resize the frame it was read from while the loop
  // goes on. With x = 10, cw = 26 and mh = 10, three columns start at 10, 46 and 82.
  for (int j = 0; j < rows; ++j)
    for (int k = 0; k < columns; ++k) place(j, k, x + k * (cw + mh), y + j * (ch + mv));
}

// A drag at exactly 45 degrees counts as not steep, so it takes the v spacing.
bool Steep(double x0, double y0, double x1, double y1) { return std::fabs(x0 - x1) < std::fabs(y0 - y1); }

}  // namespace

// The index is set to -1 before the layer is looked up, so the caller gets a defined value on
// either failure. index may be null, and the edit lock is not consulted.
bool CanEventDivFrameRect(EditHub* hub, int x, int y, int* index) {
  if (index) *index = -1;
  Target t;
  if (!ActiveTarget(hub, t)) return false;
  const int found = FindFrameRect(t.layer, x, y);
  if (index) *index = found;
  return found >= 0;
}

void EventDivFrameRect(EditHub* hub, int px, int py, bool rows) {
  if (EventLocked()) return;
  Target t;
  if (!ActiveTarget(hub, t)) return;
  const int index = FindFrameRect(t.layer, px, py);
  if (index < 0) return;
  CMangaVector* frame = t.layer->Vectors()[index];
  const TFrameSpacing g = ResolveFrameSpacing(TFrameDivision::point, Settings(hub, t.document));
  const int64_t line = frame->prop.lineWidth;
  // Rows cut across y, columns across x; the divided frame keeps `first`,
  // made narrower by the correction.
  const size_t lo = rows ? 1 : 0, hi = lo + 2;
  const int64_t at = rows ? py : px;
  const int64_t half = (rows ? g.v : g.h) / 2;
  const int64_t correction = rows ? g.correctionV : g.correctionH;
  const NRECT& r = frame->rect;
  const Corners corners{r.x, r.y, int64_t(r.x) + r.w, int64_t(r.y) + r.h};
  // Both sides must keep a pixel beyond half the gutter and two line widths. With the near edge at
  // 0, half 5 and line width 4, the cut must lie at 14 or later: 14 − 5 − 8 = 1.
  if ((at - corners[lo]) - half - 2 * line < 1 || (corners[hi] - at) - half - 2 * line < 1) return;
  Corners first = corners, second = corners;
  // With half 5 and correction 1, a cut at 100 ends the first piece at 94 and starts the second at
  // 105.
  first[hi] = at - correction - half;
  second[lo] = at + half;
  // The check above leaves the correction out, so the final sizes are tested again before anything
  // is recorded.
  if (first[hi] - first[lo] < 1 || second[hi] - second[lo] < 1) return;
  // A full table would leave the step recorded with the frame undivided.
  if (!ObjectRoom(t.layer, 1)) return;
  PushUndo(hub, t, "Div Frame");
  // The piece goes in at the frame's own index. frame is used again below, so its pointer must
  // outlive the insertion; a new lookup by index could return the piece instead.
  CMangaVector* piece = t.document->AddVector(t.layer, index);
  if (!piece) return;
  piece->Copy(frame, t.document);
  SetFrameCorners(frame, first, double(line));
  SetFrameCorners(piece, second, double(line));
  RefreshThumb(frame);
  RefreshThumb(piece);
  CMangaAfter::LayerEdit(hub->View(), t.layer);
}

// The point, margins and unit matter only on a vector layer; elsewhere the current material is
// divided with the spacings from Settings.
void EventDivFrameRectN(EditHub* hub, int x, int y, int rows, int columns, int marginH, int marginV, int unit) {
  if (EventLocked()) return;
  Target t;
  if (!ActiveTarget(hub, t)) return;
  if (t.layer->TypeVector()) {
    EventDivFrameRectN_Vector(hub, x, y, rows, columns, marginH, marginV, unit);
  } else {
    EventDivFrameRectN_Layer(hub, rows, columns);
  }
}

void EventDivFrameRectN_Vector(EditHub* hub, int x, int y, int rows, int columns, int marginH, int marginV,
                               int unit) {
  if (EventLocked()) return;
  Target t;
  if (!ActiveTarget(hub, t)) return;
  const int at = FindFrameRect(t.layer, x, y);
  if (at < 0 || rows < 1 || columns < 1) return;
  CMangaVector* frame = t.layer->Vectors()[at];
  TFrameSpacingSettings settings = Settings(hub, t.document);
  // The caller's margins and unit replace the grid values taken from the tool options; the other
  // settings stay as they were.
  settings.gridH = marginH;
  settings.gridV = marginV;
  settings.gridUnit = unit;
  const TFrameSpacing g = ResolveFrameSpacing(TFrameDivision::gridObject, settings);
  int64_t cw = 0, ch = 0;
  if (!GridCell(frame->rect.h, rows, g.v, &ch) || !GridCell(frame->rect.w, columns, g.h, &cw)) return;
  // The frame itself becomes cell (0, 0), so a 3 × 4 grid needs room for 11 new objects.
  if (!ObjectRoom(t.layer, int64_t(rows) * columns - 1)) return;
  PushUndo(hub, t, "Div Frame (Vector)");
  const double line = frame->prop.lineWidth;
  // Every new cell goes in at the frame's first index, so the cells end up
  // before the frame in reverse order of creation.
  ForEachCell(frame->rect.x, frame->rect.y, rows, columns, cw, ch, g.h, g.v,
              [&](int j, int k, int64_t cx, int64_t cy) {
                // Cell (0, 0) comes first and resizes frame, so later cells are copied from the
                // already shrunken frame. SetFrameRect below then gives them their own rectangle.
                CMangaVector* cell = frame;
                if (j != 0 || k != 0) {
                  cell = t.document->AddVector(t.layer, at);
                  if (!cell) return;
                  cell->Copy(frame, t.document);
                }
                cell->SetFrameRect(double(cx), double(cy), double(cw), double(ch), line);
                RefreshThumb(cell);
              });
  CMangaAfter::LayerEdit(hub->View(), t.layer);
}

void EventDivFrameRectN_Layer(EditHub* hub, int rows, int columns) {
  if (EventLocked()) return;
  Target t;
  if (!ActiveTarget(hub, t) || t.layer->TypeVector()) return;
  CMangaLayerOverlay& materials = t.layer->Materials();
  auto& table = materials.Materials();
  CMangaLayerOverlayData* frame = table.at(table.current());
  // A missing current material or one of another kind ends the call here. rows and columns are
  // tested before GridCell divides by them.
  if (!frame || frame->kind != CMangaLayerOverlayData::kindFrameRect || rows < 1 || columns < 1) return;
  const int64_t rx = TruncToInt32(frame->x0), ry = TruncToInt32(frame->y0);
  // The size is converted from the difference, not taken between two converted corners, so
  // fractional positions can put the far edge a pixel away from the converted x1 or y1.
  const int64_t rw = TruncToInt32(frame->x1 - frame->x0), rh = TruncToInt32(frame->y1 - frame->y0);
  const TFrameSpacing g = ResolveFrameSpacing(TFrameDivision::gridMaterial, Settings(hub, t.document));
  int64_t cw = 0, ch = 0;
  if (!GridCell(rh, rows, g.v, &ch) || !GridCell(rw, columns, g.h, &cw)) return;
  if (!MaterialRoom(materials, int64_t(rows) * columns - 1)) return;
  PushUndo(hub, t, "Div Frame (Vector)");
  const int at = table.current();
  CMangaLayerOverlayProp prop;
  // Colour and line width are copied out first, so cells after the first do not read frame once
  // AddFrame has changed the list.
  prop.color = frame->color;
  prop.fw = frame->fw;
  ForEachCell(rx, ry, rows, columns, cw, ch, g.h, g.v, [&](int j, int k, int64_t cx, int64_t cy) {
    CMangaLayerOverlayData* cell = frame;
    if (j != 0 || k != 0) {
      cell = materials.AddFrame(at, prop, true, false);
      if (!cell) return;
    }
    cell->SetFrameRectPos(double(cx), double(cy), double(cx + cw), double(cy + ch), prop.fw);
    cell->color = prop.color;
  });
  materials.Update();
  CMangaAfter::LayerEdit(hub->View(), t.layer);
}

// A drag without length has no direction to cut along and is refused. noGap is not passed on to
// materials, which keep their gutter.
void EventDivFrame(EditHub* hub, double x0, double y0, double x1, double y1, bool noGap) {
  if (EventLocked() || (x0 == x1 && y0 == y1)) return;
  Target t;
  if (!ActiveTarget(hub, t)) return;
  if (t.layer->TypeVector()) {
    EventDivFrameVector(hub, x0, y0, x1, y1, noGap);
  } else {
    EventDivFrameLayer(hub, x0, y0, x1, y1, false);
  }
}

namespace {

// One frame's division, worked out before anything changes: two rectangles
// for a straight cut of a frame rectangle, else two polygons.
struct FrameCut {
  // Place in the object table or material list, used to find the frame again when the cuts are
  // applied. It stays right only while new entries do not shift the ones still to be cut.
  int index = -1;
  bool rect = false;
  Corners first{};
  Corners second{};
  TFramePieces pieces;
};

// Splits a spacing into whole pixels around the cut. Spacing 5 gives half 3 and odd 1, so a cut at
// 100 ends the first piece at 97 and starts the second at 102; spacing 4 gives 2 and 0, hence 98
// and 102.
struct Gutter {
  int64_t half;  // pulled back from the cut on the first side
  int64_t odd;   // the second side starts this much closer to the cut
};

// Cuts the rectangle across x at `at` (vertical) or across y; false when a
// piece would be under one pixel.
bool CutRectStraight(const Corners& r, bool vertical, int64_t at, Gutter g, FrameCut& cut) {
  // Corners are ordered x0, y0, x1, y1, so the far edge of an axis lies two places after its near
  // edge.
  const int lo = vertical ? 0 : 1, hi = lo + 2;
  cut.rect = true;
  cut.first = cut.second = r;
  cut.first[size_t(hi)] = at - g.half;
  cut.second[size_t(lo)] = at + g.half - g.odd;
  return cut.first[size_t(hi)] - r[size_t(lo)] >= 1 && r[size_t(hi)] - cut.second[size_t(lo)] >= 1;
}

// The comparison is exact: crossings that differ by a fraction of a pixel on both axes fail it,
// and the rectangle is then split into two polygons.
bool SharesAnAxis(const TFrameCrossing c[2]) {
  return c[0].point.x == c[1].point.x || c[0].point.y == c[1].point.y;
}

}  // namespace

void EventDivFrameVector(EditHub* hub, double x0, double y0, double x1, double y1, bool noGap) {
  if (EventLocked() || (x0 == x1 && y0 == y1)) return;
  Target t;
  if (!ActiveTarget(hub, t) || !t.layer->TypeVector()) return;
  const TFrameSpacing g = ResolveFrameSpacing(TFrameDivision::dragObject, Settings(hub, t.document));
  const Gutter gh{noGap ? 0 : (int64_t(g.h) + 1) / 2, g.h % 2};
  const Gutter gv{noGap ? 0 : (int64_t(g.v) + 1) / 2, g.v % 2};
  const Point a(x0, y0), b(x1, y1);
  // The crossing test and the polygon split share one gutter width, picked by the drag's
  // direction; a straight cut picks its own from the crossings below.
  const double half = double(Steep(x0, y0, x1, y1) ? gh.half : gv.half);

  // The loop only reads the objects. A frame that cannot be cut is skipped without stopping the
  // others, and nothing has to be taken back when none is left.
  std::vector<FrameCut> cuts;
  auto& objects = t.layer->Vectors();
  for (int i = 0; i < objects.count(); ++i) {
    CMangaVector* frame = objects[i];
    const bool isRect = frame->prop.type == vectorTypeFrameRect;
    if (!DivisibleFrame(frame)) continue;
    const TFramePoints outline =
        isRect ? FrameRectOutline(frame->rect.x, frame->rect.y, frame->rect.w, frame->rect.h) : frame->points;
    TFrameCrossing c[2];
    if (!FindFrameCrossings(outline, a, b, half, false, c)) continue;
    FrameCut cut;
    cut.index = i;
    if (isRect && SharesAnAxis(c)) {
      const NRECT& r = frame->rect;
      // Crossings with the same x mean the line runs down the frame, so the cut is vertical and
      // takes the h spacing.
      const bool vertical = !(std::fabs(c[0].point.x - c[1].point.x) > std::fabs(c[0].point.y - c[1].point.y));
      const Corners corners{r.x, r.y, int64_t(r.x) + r.w, int64_t(r.y) + r.h};
      const double at = vertical ? c[0].point.x : c[0].point.y;
      if (!CutRectStraight(corners, vertical, TruncToInt32(at), vertical ? gh : gv, cut)) continue;
    } else if (!SplitFrameOutline(outline, c, a, b, half, cut.pieces)) {
      continue;
    }
    cuts.push_back(std::move(cut));
  }
  // Each cut adds one object. If they do not all fit, the whole drag is refused rather than
  // dividing some of the frames.
  if (cuts.empty() || !ObjectRoom(t.layer, int64_t(cuts.size()))) return;

  PushUndo(hub, t, "Div Frame");
  for (FrameCut& cut : cuts) {
    CMangaVector* frame = objects[cut.index];
    // Added at the end of the table, so the indexes held by the remaining cuts still lead to their
    // frames.
    CMangaVector* piece = t.document->AddVector(t.layer, objects.count());
    // Leaves the loop before this frame is resized, so it stays whole, and frames already divided
    // still get the refresh below.
    if (!piece) break;
    piece->prop = frame->prop;
    const double line = frame->prop.lineWidth;
    if (cut.rect) {
      SetFrameCorners(frame, cut.first, line);
      SetFrameCorners(piece, cut.second, line);
    } else {
      frame->SetFrame(cut.pieces.first, line);
      piece->SetFrame(cut.pieces.second, line);
    }
    RefreshThumb(frame);
    RefreshThumb(piece);
  }
  CMangaAfter::LayerEdit(hub->View(), t.layer);
}

namespace {

// A rectangle's corners follow the order of FrameRectOutline, starting at (x0, y0), and keep their
// fractions; whole pixels come in later, for straight cuts.
TFramePoints MaterialOutline(const CMangaLayerOverlayData& m) {
  if (m.kind == CMangaLayerOverlayData::kindFramePoly) return m.points;
  return {{m.x0, m.y0}, {m.x1, m.y0}, {m.x1, m.y1}, {m.x0, m.y1}};
}

}  // namespace

// The last parameter is ignored, so a direct call with it set still leaves a gutter.
void EventDivFrameLayer(EditHub* hub, double x0, double y0, double x1, double y1, bool) {
  if (EventLocked() || (x0 == x1 && y0 == y1)) return;
  Target t;
  if (!ActiveTarget(hub, t) || t.layer->TypeVector()) return;
  CMangaLayerOverlay& materials = t.layer->Materials();
  auto& table = materials.Materials();
  const TFrameSpacing spacing = ResolveFrameSpacing(TFrameDivision::dragMaterial, Settings(hub, t.document));
  const bool steep = Steep(x0, y0, x1, y1);
  const int64_t g = steep ? spacing.h : spacing.v;
  const Gutter gutter{(g + 1) / 2, g % 2};
  const Point a(x0, y0), b(x1, y1);

  std::vector<FrameCut> cuts;
  for (int i = 0; i < table.count(); ++i) {
    CMangaLayerOverlayData* m = table[i];
    const bool isRect = m->kind == CMangaLayerOverlayData::kindFrameRect;
    if (!isRect && m->kind != CMangaLayerOverlayData::kindFramePoly) continue;
    const TFramePoints outline = MaterialOutline(*m);
    TFrameCrossing c[2];
    // Only where each edge holds the gutter on both sides of its crossing.
    if (!FindFrameCrossings(outline, a, b, double(gutter.half), true, c)) continue;
    FrameCut cut;
    cut.index = i;
    if (isRect && SharesAnAxis(c)) {
      const int64_t rx = TruncToInt32(m->x0), ry = TruncToInt32(m->y0);
      // The far edges are the converted origin plus the converted size, as in the grid division of
      // materials.
      const Corners corners{rx, ry, rx + TruncToInt32(m->x1 - m->x0), ry + TruncToInt32(m->y1 - m->y0)};
      const double at = steep ? c[0].point.x : c[0].point.y;
      if (!CutRectStraight(corners, steep, TruncToInt32(at), gutter, cut)) continue;
    } else if (!SplitFrameOutline(outline, c, a, b, double(gutter.half), cut.pieces)) {
      continue;
    }
    cuts.push_back(std::move(cut));
  }
  // One new material is needed per cut frame, and the drag is refused as a whole when the list
  // cannot take them.
  if (cuts.empty() || !MaterialRoom(materials, int64_t(cuts.size()))) return;

  PushUndo(hub, t, "Div Frame (Material)");
  t.document->Edit();
  for (FrameCut& cut : cuts) {
    // Looked up afresh for each cut and not touched after AddFrame, so no pointer has to outlive a
    // change of the list.
    CMangaLayerOverlayData* m = table[cut.index];
    CMangaLayerOverlayProp prop;
    prop.color = m->color;
    prop.fw = m->fw;
    if (cut.rect) {
      const Corners& f = cut.first;
      m->SetFrameRectPos(double(f[0]), double(f[1]), double(f[2]), double(f[3]), m->fw);
      prop.x0 = double(cut.second[0]), prop.y0 = double(cut.second[1]);
      prop.x1 = double(cut.second[2]), prop.y1 = double(cut.second[3]);
      materials.AddFrame(-1, prop, true, false);
    } else {
      // A slanted cut turns a rectangle into a polygon, so the kind changes along with the points.
      // For a frame that was already a polygon this changes nothing.
      m->kind = CMangaLayerOverlayData::kindFramePoly;
      m->SetFramePolyPos(cut.pieces.first, m->fw);
      m->Align();
      // The points are moved out, which leaves the cut spent; the loop visits each one once.
      prop.points = std::move(cut.pieces.second);
      if (CMangaLayerOverlayData* piece = materials.AddFrame(-1, prop, false, false)) piece->Align();
    }
  }
  materials.Update();
  CMangaAfter::LayerEdit(hub->View(), t.layer, false);
}

}  // namespace neet
