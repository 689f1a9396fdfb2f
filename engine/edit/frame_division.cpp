#include "engine/edit/frame_division.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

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
  return t.layer != nullptr;
}

TFrameSpacingSettings Settings(EditHub* hub, const CMangaEngine* document) {
  return FrameSpacingSettings(document->System(), hub->Control(), document->Dpi());
}

void PushUndo(EditHub* hub, const Target& t, const char* name) {
  if (CMangaUndo* undo = hub->Undo()) undo->PushUndoLayer(t.layer, t.index, name);
}

bool ObjectRoom(const CMangaLayer* layer, int64_t pieces) {
  return layer->Vectors().count() + pieces <= decltype(CMangaLayer::VectorList::objects)::capacity();
}

bool MaterialRoom(const CMangaLayerOverlay& materials, int64_t pieces) {
  return materials.Materials().count() + pieces <= CMangaLayerOverlay::kMaxMaterials;
}

void RefreshThumb(CMangaVector* object) {
  object->ResizeThumb();
  object->UpdateThumb();
}

int FindFrameRect(const CMangaLayer* layer, int x, int y) {
  if (!layer || !layer->TypeVector()) return -1;
  const auto& objects = layer->Vectors();
  for (int i = 0; i < objects.count(); ++i) {
    const CMangaVector* object = objects[i];
    if (object->prop.type == vectorTypeFrameRect && object->rect.Inside(x, y)) return i;
  }
  return -1;
}

// Cell sizes of a grid: (length − (count − 1) · margin) / count, truncated;
// false when a cell would be under one pixel.
bool GridCell(int64_t length, int64_t count, int64_t margin, int64_t* cell) {
  *cell = (length - (count - 1) * margin) / count;
  return *cell >= 1;
}

// Rows · columns cells laid from (x, y), cell (0, 0) first, row by row.
template <class PlaceCell>
void ForEachCell(int64_t x, int64_t y, int rows, int columns, int64_t cw, int64_t ch, int64_t mh, int64_t mv,
                 PlaceCell place) {
  for (int j = 0; j < rows; ++j)
    for (int k = 0; k < columns; ++k) place(j, k, x + k * (cw + mh), y + j * (ch + mv));
}

bool Steep(double x0, double y0, double x1, double y1) { return std::fabs(x0 - x1) < std::fabs(y0 - y1); }

}  // namespace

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
  const int at = FindFrameRect(t.layer, px, py);
  if (at < 0) return;
  CMangaVector* frame = t.layer->Vectors()[at];
  const TFrameSpacing g = ResolveFrameSpacing(TFrameDivision::point, Settings(hub, t.document));
  const int64_t x0 = frame->rect.x, y0 = frame->rect.y, w0 = frame->rect.w, h0 = frame->rect.h;
  const int64_t line = frame->prop.lineWidth;
  // Pieces as (x, y, w, h): the divided frame keeps `first`.
  int64_t first[4], second[4];
  if (rows) {
    const int64_t half = g.v / 2;
    if ((py - y0) - half - 2 * line < 1 || (y0 + h0 - py) - half - 2 * line < 1) return;
    const int64_t upper = (py - y0 - g.correctionV) - half;
    const int64_t lower = (y0 + h0 - py) - half;
    if (upper < 1 || lower < 1) return;
    first[0] = x0, first[1] = y0, first[2] = w0, first[3] = upper;
    second[0] = x0, second[1] = py + half, second[2] = w0, second[3] = lower;
  } else {
    const int64_t half = g.h / 2;
    if ((px - x0) - half - 2 * line < 1 || (x0 + w0 - px) - half - 2 * line < 1) return;
    const int64_t left = (px - x0 - g.correctionH) - half;
    const int64_t right = (x0 + w0 - px) - half;
    if (left < 1 || right < 1) return;
    first[0] = x0, first[1] = y0, first[2] = left, first[3] = h0;
    second[0] = px + half, second[1] = y0, second[2] = right, second[3] = h0;
  }
  // A full table would leave the step recorded with the frame undivided.
  if (!ObjectRoom(t.layer, 1)) return;
  PushUndo(hub, t, "Div Frame");
  CMangaVector* piece = t.document->AddVector(t.layer, at);
  if (!piece) return;
  piece->Copy(frame, t.document);
  frame->SetFrameRect(double(first[0]), double(first[1]), double(first[2]), double(first[3]), double(line));
  piece->SetFrameRect(double(second[0]), double(second[1]), double(second[2]), double(second[3]), double(line));
  RefreshThumb(frame);
  RefreshThumb(piece);
  CMangaAfter::LayerEdit(hub->View(), t.layer);
}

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
  settings.gridH = marginH;
  settings.gridV = marginV;
  settings.gridUnit = unit;
  const TFrameSpacing g = ResolveFrameSpacing(TFrameDivision::gridObject, settings);
  int64_t cw = 0, ch = 0;
  if (!GridCell(frame->rect.h, rows, g.v, &ch) || !GridCell(frame->rect.w, columns, g.h, &cw)) return;
  if (!ObjectRoom(t.layer, int64_t(rows) * columns - 1)) return;
  PushUndo(hub, t, "Div Frame (Vector)");
  const double line = frame->prop.lineWidth;
  // Every new cell goes in at the frame's first index, so the cells end up
  // before the frame in reverse order of creation.
  ForEachCell(frame->rect.x, frame->rect.y, rows, columns, cw, ch, g.h, g.v,
              [&](int j, int k, int64_t cx, int64_t cy) {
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
  if (!frame || frame->kind != CMangaLayerOverlayData::kindFrameRect || rows < 1 || columns < 1) return;
  const int64_t rx = int64_t(frame->x0), ry = int64_t(frame->y0);
  const int64_t rw = int64_t(frame->x1 - frame->x0), rh = int64_t(frame->y1 - frame->y0);
  const TFrameSpacing g = ResolveFrameSpacing(TFrameDivision::gridMaterial, Settings(hub, t.document));
  int64_t cw = 0, ch = 0;
  if (!GridCell(rh, rows, g.v, &ch) || !GridCell(rw, columns, g.h, &cw)) return;
  if (!MaterialRoom(materials, int64_t(rows) * columns - 1)) return;
  PushUndo(hub, t, "Div Frame (Vector)");
  const int at = table.current();
  CMangaLayerOverlayProp prop;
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

// One frame object's division, worked out before anything changes.
struct ObjectCut {
  CMangaVector* frame = nullptr;
  bool rect = false;
  double first[4] = {};  // rectangle pieces: x, y, w, h
  double second[4] = {};
  TFramePieces pieces;  // polygon pieces
};

struct Gutter {
  int64_t half;  // pulled back on each side of the cut
  int64_t odd;   // the second piece starts this much closer to the cut
};

// A frame rectangle cut straight across: the gutter is exactly g (with no
// gap the pieces overlap by g mod 2). False when a piece would be under one
// pixel.
bool CutRectStraight(const NRECT& r, const TFrameCrossing c[2], Gutter gh, Gutter gv, ObjectCut& cut) {
  const int64_t x = r.x, y = r.y, w = r.w, h = r.h;
  cut.rect = true;
  if (std::fabs(c[0].point.x - c[1].point.x) > std::fabs(c[0].point.y - c[1].point.y)) {
    const int64_t yc = int64_t(c[0].point.y);
    const int64_t top = yc - y - gv.half;
    const int64_t start = yc + gv.half - gv.odd;
    const int64_t bottom = y + h - start;
    if (top < 1 || bottom < 1) return false;
    cut.first[0] = double(x), cut.first[1] = double(y), cut.first[2] = double(w), cut.first[3] = double(top);
    cut.second[0] = double(x), cut.second[1] = double(start), cut.second[2] = double(w),
    cut.second[3] = double(bottom);
  } else {
    const int64_t xc = int64_t(c[0].point.x);
    const int64_t left = xc - x - gh.half;
    const int64_t start = xc + gh.half - gh.odd;
    const int64_t right = x + w - start;
    if (left < 1 || right < 1) return false;
    cut.first[0] = double(x), cut.first[1] = double(y), cut.first[2] = double(left), cut.first[3] = double(h);
    cut.second[0] = double(start), cut.second[1] = double(y), cut.second[2] = double(right),
    cut.second[3] = double(h);
  }
  return true;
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
  const double half = double(Steep(x0, y0, x1, y1) ? gh.half : gv.half);

  std::vector<ObjectCut> cuts;
  auto& objects = t.layer->Vectors();
  for (int i = 0; i < objects.count(); ++i) {
    CMangaVector* frame = objects[i];
    const bool isRect = frame->prop.type == vectorTypeFrameRect;
    if (!isRect && frame->prop.type != vectorTypeFrame) continue;
    const TFramePoints outline =
        isRect ? FrameRectOutline(frame->rect.x, frame->rect.y, frame->rect.w, frame->rect.h) : frame->points;
    TFrameCrossing c[2];
    if (!FindFrameCrossings(outline, a, b, half, false, c)) continue;
    ObjectCut cut;
    cut.frame = frame;
    if (isRect && (c[0].point.x == c[1].point.x || c[0].point.y == c[1].point.y)) {
      if (!CutRectStraight(frame->rect, c, gh, gv, cut)) continue;
    } else {
      // Each piece must reach at least a pixel past its gutter; the moved
      // crossings stay on their edges.
      double reachFirst = 0, reachSecond = 0;
      FramePieceReach(outline, c, a, b, &reachFirst, &reachSecond);
      if (reachFirst - half < 1 || reachSecond - half < 1) continue;
      cut.pieces = SplitFrameOutline(outline, c, true);
    }
    cuts.push_back(std::move(cut));
  }
  if (cuts.empty() || !ObjectRoom(t.layer, int64_t(cuts.size()))) return;

  PushUndo(hub, t, "Div Frame");
  for (ObjectCut& cut : cuts) {
    CMangaVector* frame = cut.frame;
    CMangaVector* piece = t.document->AddVector(t.layer, objects.count());
    if (!piece) break;
    piece->prop = frame->prop;
    const double line = frame->prop.lineWidth;
    if (cut.rect) {
      frame->SetFrameRect(cut.first[0], cut.first[1], cut.first[2], cut.first[3], line);
      piece->SetFrameRect(cut.second[0], cut.second[1], cut.second[2], cut.second[3], line);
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

struct MaterialCut {
  CMangaLayerOverlayData* material = nullptr;
  bool rect = false;
  double first[4] = {};  // rectangle pieces: corners x0, y0, x1, y1
  double second[4] = {};
  TFramePieces pieces;
};

TFramePoints MaterialOutline(const CMangaLayerOverlayData& m) {
  if (m.kind == CMangaLayerOverlayData::kindFramePoly) return m.points;
  return {{m.x0, m.y0}, {m.x1, m.y0}, {m.x1, m.y1}, {m.x0, m.y1}};
}

}  // namespace

void EventDivFrameLayer(EditHub* hub, double x0, double y0, double x1, double y1, bool) {
  if (EventLocked() || (x0 == x1 && y0 == y1)) return;
  Target t;
  if (!ActiveTarget(hub, t) || t.layer->TypeVector()) return;
  CMangaLayerOverlay& materials = t.layer->Materials();
  auto& table = materials.Materials();
  const TFrameSpacing spacing = ResolveFrameSpacing(TFrameDivision::dragMaterial, Settings(hub, t.document));
  const bool steep = Steep(x0, y0, x1, y1);
  const int64_t g = steep ? spacing.h : spacing.v;
  const int64_t half = (g + 1) / 2, odd = g % 2;
  const Point a(x0, y0), b(x1, y1);

  std::vector<MaterialCut> cuts;
  for (int i = 0; i < table.count(); ++i) {
    CMangaLayerOverlayData* m = table[i];
    const bool isRect = m->kind == CMangaLayerOverlayData::kindFrameRect;
    if (!isRect && m->kind != CMangaLayerOverlayData::kindFramePoly) continue;
    const TFramePoints outline = MaterialOutline(*m);
    TFrameCrossing c[2];
    // Only where each edge holds the gutter on both sides of its crossing.
    if (!FindFrameCrossings(outline, a, b, double(half), true, c)) continue;
    MaterialCut cut;
    cut.material = m;
    if (isRect && (c[0].point.x == c[1].point.x || c[0].point.y == c[1].point.y)) {
      const int64_t rx = int64_t(m->x0), ry = int64_t(m->y0);
      const int64_t rr = rx + int64_t(m->x1 - m->x0), rb = ry + int64_t(m->y1 - m->y0);
      cut.rect = true;
      if (steep) {
        const int64_t xc = int64_t(c[0].point.x);
        if (xc - half - rx < 1 || rr - (xc + half - odd) < 1) continue;
        const double first[4] = {double(rx), double(ry), double(xc - half), double(rb)};
        const double second[4] = {double(xc + half - odd), double(ry), double(rr), double(rb)};
        std::copy(first, first + 4, cut.first);
        std::copy(second, second + 4, cut.second);
      } else {
        const int64_t yc = int64_t(c[0].point.y);
        if (yc - half - ry < 1 || rb - (yc + half - odd) < 1) continue;
        const double first[4] = {double(rx), double(ry), double(rr), double(yc - half)};
        const double second[4] = {double(rx), double(yc + half - odd), double(rr), double(rb)};
        std::copy(first, first + 4, cut.first);
        std::copy(second, second + 4, cut.second);
      }
    } else {
      cut.pieces = SplitFrameOutline(outline, c, false);
    }
    cuts.push_back(std::move(cut));
  }
  if (cuts.empty() || !MaterialRoom(materials, int64_t(cuts.size()))) return;

  PushUndo(hub, t, "Div Frame (Material)");
  t.document->Edit();
  for (MaterialCut& cut : cuts) {
    CMangaLayerOverlayData* m = cut.material;
    CMangaLayerOverlayProp prop;
    prop.color = m->color;
    prop.fw = m->fw;
    if (cut.rect) {
      m->SetFrameRectPos(cut.first[0], cut.first[1], cut.first[2], cut.first[3], m->fw);
      prop.x0 = cut.second[0], prop.y0 = cut.second[1], prop.x1 = cut.second[2], prop.y1 = cut.second[3];
      materials.AddFrame(-1, prop, true, false);
    } else {
      m->kind = CMangaLayerOverlayData::kindFramePoly;
      m->SetFramePolyPos(cut.pieces.first, m->fw);
      m->Align();
      prop.points = std::move(cut.pieces.second);
      if (CMangaLayerOverlayData* piece = materials.AddFrame(-1, prop, false, false)) piece->Align();
    }
  }
  materials.Update();
  CMangaAfter::LayerEdit(hub->View(), t.layer, false);
}

}  // namespace neet
