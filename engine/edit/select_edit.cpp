#include "engine/edit/select_edit.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/arith.h"
#include "engine/base/no_memory_message.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/draw/bezier_path.h"
#include "engine/draw/blur_gaussian.h"
#include "engine/draw/filter_info.h"
#include "engine/draw/mask_grow.h"
#include "engine/draw/polygon_tile_fill.h"
#include "engine/draw/shape.h"
#include "engine/edit/change_probe.h"
#include "engine/edit/edit_hub.h"
#include "engine/edit/manga_after.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/select_edit_detail.h"
#include "engine/image/blend_ops.h"
#include "engine/image/image_filter.h"
#include "engine/image/pixel_helpers.h"
#include "engine/image/span_fill.h"
#include "engine/image/tile_blit.h"
#include "engine/view/manga_view.h"

namespace neet {

namespace select_detail {

bool Begin(EditHub* hub, SelectEdit& edit) {
  if (!hub || EventLocked()) return false;
  edit.hub = hub;
  edit.document = hub->Document();
  if (!edit.document) return false;
  edit.select = edit.document->ActiveSelect();
  if (!edit.select) return false;
  edit.mask = &edit.select->Mask();
  edit.index = edit.document->Selects().current();
  edit.view = hub->View();
  return true;
}

NRECT SelectEdit::Whole() const { return NRECT(0, 0, mask->Width(), mask->Height()); }

bool SelectEdit::Push(const NRECT& rect, const std::string& name) {
  CMangaUndo* undo = hub->Undo();
  return !undo || undo->PushUndoSelectRect(*mask, &rect, index, TSelectType(select->ShapeState()), name);
}

bool SelectEdit::PushDrawing(const NRECT& pushed, const NRECT& drawn, const std::string& name, bool startEmpty) {
  TilesAhead<CImageTile8> tiles;
  if (!tiles.Make(*mask, 0, 0, drawn, nullptr) || !Push(pushed, name)) {
    NoMemory();
    return false;
  }
  if (startEmpty) {
    // Emptied tile by tile rather than cleared: the grid and the tiles to
    // be drawn into stay, so nothing needs memory from here on.
    constexpr int kTile = CImageTile8::kTileSize;
    NRECT kept = drawn;
    kept.Align(kTile);
    for (int row = 0; row < mask->TilesDown(); ++row)
      for (int column = 0; column < mask->TilesAcross(); ++column) {
        CImage8* tile = mask->TileGet(column, row);
        if (!tile) continue;
        NRECT under;
        under.GetAnd(NRECT(column * kTile, row * kTile, kTile, kTile), kept);
        if (under.w > 0 && under.h > 0)
          tile->Fill(TBpp8(0));
        else
          mask->TileFree(column, row);
      }
  }
  tiles.PutIn(*mask);
  return true;
}

void SelectEdit::Outline() { select->Ants().GetRegion(*mask); }

void SelectEdit::ReleaseEmptied(const NRECT& r) {
  mask->Optimize(&r);
  // The canvas's edge tiles reach past it, and Select All fills them whole:
  // a mask left selecting only there (Inverse of a rectangle dragged past
  // every edge, the wand taking everything away from Select All) selects
  // nothing anyone can see, yet would still hold off every brush and fill.
  if (!mask->AllocatedRect().IsNull()) {
    const NRECT selected = mask->AllocatedRectDetail();
    if (selected.w <= 0 || selected.h <= 0) mask->Clear();
  }
  if (mask->AllocatedRect().IsNull()) select->SetShapeState(CMangaSelect::kShapeNone);
}

void SelectEdit::Refresh(const NRECT& r) { CMangaAfter::SelectEdit(view, select, r.x, r.y, r.w, r.h); }

void SelectEdit::RefreshNew(const NRECT& r) { CMangaAfter::SelectEditNew(view, select, r.x, r.y, r.w, r.h); }

void SelectEdit::NoMemory() const { ShowNoMemory(mask->Width(), mask->Height()); }

bool StopAsked(ProgressCallback progress) {
  if (progress == nullptr) return false;
  CProgressCallbackInfo done;
  done.percent = 100.0;
  return !progress(done);
}

const CMangaControl& Options(EditHub* hub, CMangaControl& fallback) {
  CMangaControl* control = hub->Control();
  return control ? *control : fallback;
}

NRECT Join(NRECT a, const NRECT& b) {
  a.Add(b);
  return a;
}

}  // namespace select_detail

using select_detail::Begin;
using select_detail::Join;
using select_detail::SelectEdit;

namespace {

// Runs a filter from the mask into a new image and, when it finishes,
// records the old mask and takes the result: a cancelled filter leaves no
// undo step, and one that ran out of memory says so.
template <class Filter>
void FilterMask(EditHub* hub, const char* name, ProgressCallback progress, Filter filter) {
  SelectEdit edit;
  if (!Begin(hub, edit)) return;
  CEventLockScope lock;
  CImageTile8 work;
  if (!filter(*edit.mask, work)) {
    if (!select_detail::StopAsked(progress)) edit.NoMemory();
    return;
  }
  // Growing or blurring nothing, or a full selection, changes nothing. Only
  // the canvas counts: Select All fills its edge tiles whole, the filters
  // only the canvas's part of them.
  if (!PixelsDiffer(work, *edit.mask, edit.Whole())) return;
  if (!edit.Push(edit.Whole(), name)) return edit.NoMemory();
  NRECT changed = edit.mask->AllocatedRect();
  *edit.mask = std::move(work);
  edit.Outline();
  edit.select->SetShapeState(CMangaSelect::kShapeOther);
  // Contracting by more than the selection's size leaves nothing selected.
  edit.ReleaseEmptied(edit.Whole());
  // A contraction gives up tiles: the selection's copy, its mipmaps and its
  // thumbnail must lose them too, or the selection pen and its undo would
  // bring the old edge back.
  changed.Add(edit.mask->AllocatedRect());
  edit.Refresh(changed);
}

// The painted value over the clipped, whole-pixel rectangle (fill kind 0).
void FillRect(CImageTile8& mask, const NRECT& r, uint8_t value) {
  if (r.w <= 0 || r.h <= 0) return;
  if (value) mask.TileAllocPosRect(r.x, r.y, r.w, r.h);
  const CFillInfo<TBpp8> info{0, 255, TBpp8(value)};
  mask.Fill(&info, r.x, r.y, r.w, r.h);
}

void FillShape(CImageTile8& mask, const std::vector<CVector2<double>>& polygon, uint8_t value, bool aa,
               bool evenOdd) {
  CPolygonInfo info;
  info.antiAlias = aa;
  if (evenOdd)
    FillPolygon_(&mask, polygon, TBpp8(value), 255, &info);
  else
    FillPolygonNZ_(&mask, polygon, TBpp8(value), 255, &info);
}

const char* StepName(TSelectOp op, const char* plain, const char* add, const char* subtract) {
  return op == selectOpAdd ? add : op == selectOpSubtract ? subtract : plain;
}


// The square that holds the dragged shape at any rotation.
NRECT RotatedBounds(double cx, double cy, double rw, double rh) {
  const double s = 2 * std::sqrt(2.0) * std::hypot(rw / 2, rh / 2) + 10;
  return NRECT(TruncToInt32(cx - s / 2), TruncToInt32(cy - s / 2), TruncToInt32(s), TruncToInt32(s));
}

// Every tile present and 255 throughout: all selected.
bool Full(const CImageTile8& mask) {
  for (int row = 0; row < mask.TilesDown(); ++row)
    for (int column = 0; column < mask.TilesAcross(); ++column) {
      const CImage8* tile = mask.TileGet(column, row);
      if (!tile || !tile->IsFlat(TBpp8(255))) return false;
    }
  return true;
}

// Some tile of the image lies under the tile-sized square at (x, y) of
// the image's own coordinates.
template <class Tile>
bool TilesUnder(const Tile& image, int x, int y) {
  constexpr int kTile = Tile::kTileSize;
  const auto floorDiv = [](int v) { return v >= 0 ? v / kTile : -((-v + kTile - 1) / kTile); };
  for (int row = floorDiv(y); row <= floorDiv(y + kTile - 1); ++row)
    for (int column = floorDiv(x); column <= floorDiv(x + kTile - 1); ++column)
      if (image.TileGet(column, row)) return true;
  return false;
}

// Every tile under the pixel rectangle r (within the image) is there.
bool HasTilesOver(const CImageTile8& image, const NRECT& r) {
  constexpr int kTile = CImageTile8::kTileSize;
  for (int row = r.y / kTile; row <= (r.y + r.h - 1) / kTile; ++row)
    for (int column = r.x / kTile; column <= (r.x + r.w - 1) / kTile; ++column)
      if (!image.TileGet(column, row)) return false;
  return true;
}

// Corners all on one line (a click, or a drag out and straight back)
// enclose nothing.
bool EnclosesNothing(const std::vector<CVector2<double>>& points) {
  const CVector2<double>& a = points.front();
  const CVector2<double>* b = nullptr;
  for (const auto& p : points) {
    if (p == a) continue;
    if (!b) {
      b = &p;
      continue;
    }
    if ((b->x - a.x) * (p.y - a.y) != (b->y - a.y) * (p.x - a.x)) return false;
  }
  return true;
}

// Nothing selected by a new, added or subtracted shape: as an empty
// rectangle does, a new selection drops the old one; an addition or
// subtraction changes nothing and records no step.
void SelectNothing(EditHub* hub, const SelectEdit& edit, TSelectOp op) {
  if (op == selectOpNew && !edit.mask->AllocatedRect().IsNull()) EventSelectClear(hub);
}

// The shape's bounds r lie wholly off the canvas.
bool OffCanvas(const SelectEdit& edit, const NRECT& r) {
  NRECT on;
  on.GetAnd(r, edit.Whole());
  return on.w <= 0 || on.h <= 0;
}

double ViewRotation(EditHub* hub) {
  CMangaView* view = hub->View();
  return view && view->info ? view->info->rot : 0.0;
}

}  // namespace

void EventSelectClear(EditHub* hub) {
  SelectEdit edit;
  if (!Begin(hub, edit)) return;
  // Nothing selected: a step would only cost the redo steps.
  if (edit.mask->AllocatedRect().IsNull() && edit.select->ShapeState() == CMangaSelect::kShapeNone) return;
  if (!edit.Push(edit.Whole(), "Select (Clear)")) return edit.NoMemory();
  edit.select->Clear();
  edit.select->SetShapeState(CMangaSelect::kShapeNone);
  CMangaAfter::SelectEditClear(edit.view, edit.select);
}

void EventSelectAll(EditHub* hub) {
  SelectEdit edit;
  if (!Begin(hub, edit)) return;
  if (edit.select->ShapeState() == selectTypeAll && Full(*edit.mask)) return;
  if (!edit.PushDrawing(edit.Whole(), edit.Whole(), "Select (All)", false)) return;
  edit.mask->Fill(TBpp8(255));
  edit.select->Ants().GetRegionRect(*edit.mask, 0, 0, edit.mask->Width(), edit.mask->Height());
  edit.select->SetShapeState(selectTypeAll);
  CMangaAfter::SelectEditFill(edit.view, edit.select);
}

void EventSelectInverse(EditHub* hub) {
  SelectEdit edit;
  if (!Begin(hub, edit)) return;
  if (!edit.PushDrawing(edit.Whole(), edit.Whole(), "Select (Inverse)", false)) return;
  CImageTile8& mask = *edit.mask;
  for (int row = 0; row < mask.TilesDown(); ++row)
    for (int column = 0; column < mask.TilesAcross(); ++column)
      if (CImage8* tile = mask.TileGet(column, row)) tile->Filter(filterNot, TBpp8(0));
  edit.Outline();
  edit.select->SetShapeState(CMangaSelect::kShapeOther);
  // Inverting a whole selection selects nothing.
  edit.ReleaseEmptied(edit.Whole());
  edit.Refresh(edit.Whole());
}

void EventSelectExtend(EditHub* hub, int pixels, ProgressCallback progress) {
  FilterMask(hub, "Select (Extend)", progress,
             [&](const CImageTile8& mask, CImageTile8& out) { return Extend(mask, &out, pixels, progress); });
}

void EventSelectShrink(EditHub* hub, int pixels, ProgressCallback progress) {
  FilterMask(hub, "Select (Shrink)", progress,
             [&](const CImageTile8& mask, CImageTile8& out) { return Shrink(mask, &out, pixels, progress); });
}

void EventSelectGauss(EditHub* hub, int radius, ProgressCallback progress) {
  FilterMask(hub, "Select (Gauss)", progress, [&](const CImageTile8& mask, CImageTile8& out) {
    // The blur works in place.
    if (!out.Copy(mask)) return false;
    CFilterInfo info;
    info.callback = progress;
    info.rect = NRECT(0, 0, out.Width(), out.Height());
    return GaussBlur(&info, &out, double(radius));
  });
}

void EventSelectRectize(EditHub* hub, ProgressCallback) {
  SelectEdit edit;
  if (!Begin(hub, edit)) return;
  CEventLockScope lock;
  const NRECT r = edit.mask->AllocatedRectDetail();
  // Nothing selected stays nothing: no step.
  if (r.w <= 0 || r.h <= 0) return;
  // Built aside with every tile it needs: a rectangle short of a tile would
  // have a hole, and the selection it replaces would be lost.
  CImageTile8 rect;
  if (!rect.Resize(edit.mask->Width(), edit.mask->Height())) return edit.NoMemory();
  rect.TileAllocPosRect(r.x, r.y, r.w, r.h);
  if (!HasTilesOver(rect, r)) return edit.NoMemory();
  FillRect(rect, r, 255);
  if (!edit.Push(edit.Whole(), "Select (to Rect)")) return edit.NoMemory();
  *edit.mask = std::move(rect);
  edit.select->Ants().GetRegionRect(*edit.mask, r.x, r.y, r.w, r.h);
  edit.select->SetShapeState(CMangaSelect::kShapeRect);
  edit.Refresh(r);
}

void EventSelectImportLayer(EditHub* hub, int index, int mode, bool add, ProgressCallback) {
  SelectEdit edit;
  if (!Begin(hub, edit)) return;
  CEventLockScope lock;
  CMangaLayer* layer = edit.document->LayerAt(index);
  if (!layer || layer->Type() == layerTypeVector) return;
  // A folder is flattened before anything changes: a flattening that runs
  // out of memory would select from a blank or partial picture and clear
  // the selection the user had, so the command stops and says why.
  CImageTile32 folder;
  const bool isFolder = layer->Type() == layerTypeFolder;
  if (isFolder && !edit.document->Raster().RasterizeFolder(&folder, layer)) {
    ShowNoMemory(edit.document->Width(), edit.document->Height());
    return;
  }
  // Built apart from the selection: one that comes out as it was (an empty
  // layer with nothing selected, a layer already inside the selection)
  // records no step.
  CImageTile8 mask;
  if (!(add ? mask.Copy(*edit.mask) : mask.Resize(edit.mask->Width(), edit.mask->Height()))) return edit.NoMemory();

  // A canvas turn or resample leaves a layer's image at any whole-pixel
  // offset, not only at whole tiles: each mask tile reads the layer pixels
  // that lie under it.
  const int offsetX = isFolder ? 0 : layer->OffsetX();
  const int offsetY = isFolder ? 0 : layer->OffsetY();
  const auto colourCoverage = [mode](TBpp32 p) { return mode == 1 ? p.a * (255 - ARGB2Y(p)) / 255 : int(p.a); };
  const auto under = [&](int x, int y) {
    switch (layer->Type()) {
      case layerTypeFolder: return TilesUnder(folder, x, y);
      case layerType32: return TilesUnder(layer->Image32(), x, y);
      case layerType8: return TilesUnder(layer->Image8(), x, y);
      case layerType1: return TilesUnder(layer->Image1(), x, y);
      default: return false;
    }
  };
  const auto coverage = [&](int x, int y) {
    switch (layer->Type()) {
      case layerTypeFolder: return colourCoverage(folder.PixelGet(x, y));
      case layerType32: return colourCoverage(layer->Image32().PixelGet(x, y));
      case layerType8: return int(layer->Image8().PixelGet(x, y).v);
      case layerType1: return layer->Image1().PixelGet(x, y).v & 1 ? 255 : 0;
      default: return 0;
    }
  };
  constexpr int kTile = CImageTile8::kTileSize;
  for (int row = 0; row < mask.TilesDown(); ++row)
    for (int column = 0; column < mask.TilesAcross(); ++column) {
      const int x0 = column * kTile - offsetX, y0 = row * kTile - offsetY;
      if (!under(x0, y0)) continue;
      // A tile that cannot be had would leave a hole in the selection.
      CImage8* out = mask.TileAlloc(column, row);
      if (!out) return edit.NoMemory();
      for (int j = 0; j < kTile; ++j)
        for (int i = 0; i < kTile; ++i) {
          const int s = coverage(x0 + i, y0 + j);
          out->PixelSetNC(i, j, TBpp8(uint8_t(add ? std::max<int>(out->PixelGetNC(i, j), s) : s)));
        }
    }
  if (!PixelsDiffer(mask, *edit.mask, edit.Whole())) return;
  if (!edit.Push(edit.Whole(), "Select Pixels")) return edit.NoMemory();
  const NRECT before = edit.mask->AllocatedRect();
  *edit.mask = std::move(mask);
  edit.Outline();
  edit.select->SetShapeState(CMangaSelect::kShapeOther);
  // A layer's tiles may hold nothing (left after erasing).
  edit.ReleaseEmptied(edit.Whole());
  edit.Refresh(Join(edit.mask->AllocatedRect(), before));
}

void EventSelectRect(EditHub* hub, double x, double y, double w, double h, double rw, double rh, TSelectOp op) {
  SelectEdit edit;
  if (!Begin(hub, edit)) return;
  CMangaControl defaults;
  const CMangaControl& options = select_detail::Options(hub, defaults);
  NormaliseBox(x, y, w, h);
  const double theta = ViewRotation(hub);
  const bool plain = theta == 0 && !options.selectRound;
  const double cx = x + w / 2, cy = y + h / 2;
  CImageTile8& mask = *edit.mask;
  NRECT box(TruncToInt32(x), TruncToInt32(y), TruncToInt32(w), TruncToInt32(h));
  bool empty = w * h == 0 && rw * rh == 0;
  if (plain) {
    NRECT clipped;
    clipped.GetAnd(box, edit.Whole());
    empty = empty || clipped.w <= 0 || clipped.h <= 0;
    box = clipped;
  }
  if (empty) {
    if (!mask.AllocatedRect().IsNull()) EventSelectClear(hub);
    return;
  }
  const NRECT r = theta == 0 ? box : RotatedBounds(cx, cy, rw, rh);
  const NRECT before = mask.AllocatedRect();
  // Taking away draws zeros, which need no tiles.
  const NRECT drawn = op == selectOpSubtract ? NRECT() : plain ? box : r;
  if (!edit.PushDrawing(op == selectOpNew ? edit.Whole() : r, drawn,
                        StepName(op, "Select (Rect)", "Select (+Rect)", "Select (-Rect)"), op == selectOpNew))
    return;
  edit.select->SetShapeState(op == selectOpNew && plain ? CMangaSelect::kShapeRect : CMangaSelect::kShapeOther);
  const uint8_t value = op == selectOpSubtract ? 0 : 255;
  if (plain) {
    FillRect(mask, box, value);
  } else {
    CShape shape;
    if (options.selectRound)
      shape.RoundRect(cx, cy, rw, rh, theta, options.selectRoundRatio);
    else
      shape.Rect(cx, cy, rw, rh, theta);
    FillShape(mask, shape.points, value, options.selectAA, true);
  }
  // A turned or rounded shape leaves the corners of its square empty.
  if (op == selectOpSubtract || !plain) edit.ReleaseEmptied(r);
  if (op == selectOpNew && plain)
    edit.select->Ants().GetRegionRect(mask, box.x, box.y, box.w, box.h);
  else
    edit.Outline();
  if (op == selectOpNew)
    edit.RefreshNew(r);
  else
    edit.Refresh(Join(r, before));
}

void EventSelectEllipse(EditHub* hub, double x, double y, double w, double h, double rw, double rh, TSelectOp op) {
  SelectEdit edit;
  if (!Begin(hub, edit)) return;
  CMangaControl defaults;
  const CMangaControl& options = select_detail::Options(hub, defaults);
  NormaliseBox(x, y, w, h);
  CImageTile8& mask = *edit.mask;
  if (w * h == 0 && rw * rh == 0) {
    if (!mask.AllocatedRect().IsNull()) EventSelectClear(hub);
    return;
  }
  const double theta = ViewRotation(hub);
  const double cx = x + w / 2, cy = y + h / 2;
  const NRECT r = theta == 0 ? NRECT(TruncToInt32(x) - 2, TruncToInt32(y) - 2, TruncToInt32(w) + 4, TruncToInt32(h) + 4)
                             : RotatedBounds(cx, cy, rw, rh);
  if (OffCanvas(edit, r)) {
    SelectNothing(hub, edit, op);
    return;
  }
  const NRECT before = mask.AllocatedRect();
  if (!edit.PushDrawing(op == selectOpNew ? edit.Whole() : r, op == selectOpSubtract ? NRECT() : r,
                        StepName(op, "Select (Ellipse)", "Select (+Ellipse)", "Select (-Ellipse)"), op == selectOpNew))
    return;
  edit.select->SetShapeState(CMangaSelect::kShapeOther);
  CShape shape;
  if (theta == 0)
    shape.Ellipse(cx, cy, w, h, 0);
  else
    shape.Ellipse(cx, cy, rw, rh, theta);
  FillShape(mask, shape.points, op == selectOpSubtract ? 0 : 255, options.selectAA, true);
  // A shape too small to cover a pixel leaves nothing selected, and the
  // selection must say so, or Deselect would record a step that clears
  // nothing.
  edit.ReleaseEmptied(r);
  edit.Outline();
  if (op == selectOpNew)
    edit.RefreshNew(r);
  else
    edit.Refresh(Join(r, before));
}

void EventSelectPolygon(EditHub* hub, std::vector<CVector2<double>>& points, TSelectOp op) {
  SelectEdit edit;
  if (!Begin(hub, edit) || points.empty()) {
    points.clear();
    return;
  }
  CMangaControl defaults;
  const CMangaControl& options = select_detail::Options(hub, defaults);
  NRECT b;
  for (const auto& p : points) b.Add(TruncToInt32(p.x), TruncToInt32(p.y));
  b.Extend(1, 1);
  if (EnclosesNothing(points) || OffCanvas(edit, b)) {
    points.clear();
    SelectNothing(hub, edit, op);
    return;
  }
  CImageTile8& mask = *edit.mask;
  const NRECT before = mask.AllocatedRect();
  if (!edit.PushDrawing(op == selectOpNew ? edit.Whole() : b, op == selectOpSubtract ? NRECT() : b,
                        StepName(op, "Select (Polygon)", "Select (+Polygon)", "Select (-Polygon)"), op == selectOpNew)) {
    points.clear();
    return;
  }
  edit.select->SetShapeState(CMangaSelect::kShapeOther);
  std::vector<CVector2<double>> outline = points;
  if (options.selectRound) {
    CBezierPath path;
    path.CreateShape(points, options.selectRoundRatio);
    outline.clear();
    path.ExportVertex(outline);
  }
  FillShape(mask, outline, op == selectOpSubtract ? 0 : 255, options.selectAA, options.selectOddEven);
  // As for the ellipse: a sliver that covers no pixel selects nothing.
  edit.ReleaseEmptied(b);
  edit.Outline();
  edit.Refresh(op == selectOpNew ? Join(b, before) : b);
  points.clear();
}

void EventSelectMove(EditHub* hub, int dx, int dy) {
  SelectEdit edit;
  if (!Begin(hub, edit)) return;
  // The moved mask is built aside, as the old one must be read whole while
  // it is written: one that fell short of memory leaves the selection and
  // the history as they were.
  CImageTile8 moved;
  if (!moved.Resize(edit.mask->Width(), edit.mask->Height())) return edit.NoMemory();
  CBltInfo<TBpp8> info;
  info.type = bltOr;
  bool lost = false;
  const bool drawn = BltTT(&info, moved, dx, dy, *edit.mask, 0, 0, moved.Width(), moved.Height(), &lost);
  NRECT landed(dx, dy, moved.Width(), moved.Height());
  landed.GetAnd(landed, edit.Whole());
  // Nothing drawn though part of the canvas stays under the mask: no line
  // buffer could be had.
  if (lost || (!drawn && landed.w > 0 && landed.h > 0)) return edit.NoMemory();
  if (!edit.Push(edit.Whole(), "Select (Move)")) return edit.NoMemory();
  *edit.mask = std::move(moved);
  edit.mask->Optimize();
  // Moved off its place, a whole-canvas selection covers only part of it.
  if (edit.select->ShapeState() == selectTypeAll && (dx != 0 || dy != 0))
    edit.select->SetShapeState(CMangaSelect::kShapeOther);
  // Moved wholly off the canvas, nothing is selected any more: the type
  // says so too, as its redo and a later Deselect take it.
  edit.ReleaseEmptied(edit.Whole());
  edit.Outline();
  edit.RefreshNew(edit.mask->AllocatedRect());
}

}  // namespace neet
