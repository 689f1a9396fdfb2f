// Closing a brush stroke: the correction window is drained, a late snap
// redraws the stroke, the script brush gets its last call, an optional taper
// re-renders the whole stroke, and exactly one undo step records the stroke
// area from the document's backup copy, which is then synced to the layer.
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/base/geometry.h"
#include "engine/base/no_memory_message.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/draw/dither_table.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/select_edit_detail.h"
#include "engine/edit/update_flags.h"
#include "engine/input/current_layer_scope.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_brush.h"
#include "engine/view/manga_view.h"

namespace neet {
namespace {

// What a stroke leaves beyond its painted pixels, and the re-rendered
// area's margin before it is aligned to tiles.
constexpr int kStrokeMargin = 8;
constexpr int kRerenderMargin = 64;
constexpr int kTile = 128;
// The close repeats the last sample until the paint is this close to it,
// at most this many times beyond the correction window's length.
constexpr double kDrainTolerance = 0.5;
constexpr int kDrainExtra = 12;
// Flags of a selection-pen stroke committed over a vector layer.
constexpr int kUpdateVectorSelectPen = 0x8080;

// The image differs from its backup copy in the tiles the area (inside the
// image) touches. Whole tile rows are compared, which 1-bit tiles need (they
// pack 8 pixels a byte); outside a stroke's area the two are equal anyway.
template <class Image>
bool Differs(Image& backup, Image& image, const NRECT& area) {
  if (backup.Width() != image.Width() || backup.Height() != image.Height()) return true;
  typename Image::LineCache backupRow(backup), imageRow(image);
  auto* b = reinterpret_cast<const uint8_t*>(backupRow.Row());
  auto* i = reinterpret_cast<const uint8_t*>(imageRow.Row());
  if (!b || !i) return true;
  constexpr int kSide = Image::kTileSize;
  const size_t from = size_t(area.x / kSide) * Image::kRowBytes;
  const size_t bytes = size_t((area.x + area.w - 1) / kSide - area.x / kSide + 1) * Image::kRowBytes;
  for (int y = area.y; y < area.y + area.h; ++y) {
    if (!backup.CachePush(backupRow.Row(), area.x, y, area.w) || !image.CachePush(imageRow.Row(), area.x, y, area.w))
      return true;
    if (std::memcmp(b + from, i + from, bytes) != 0) return true;
  }
  return false;
}

// One undo step for what the stroke changed inside the area, none when it
// changed nothing (outside the selection, on protected or already empty
// pixels); the backup copy then takes the new pixels. A stroke whose step
// cannot be recorded could not be undone: the image goes back to the backup
// there and the user is told why. True when it changed.
template <class Image>
bool CommitRect(CMangaUndo* undo, Image& backup, Image& image, const NRECT& area, int index, const std::string& name) {
  bool changed = Differs(backup, image, area);
  if (changed && undo && !undo->PushUndoRect(backup, &area, index, name)) {
    image.Sync(backup, &area);
    changed = false;
    ShowNoMemory(area.w, area.h);
  }
  image.Optimize(&area);
  backup.Sync(image, &area);
  return changed;
}

// CommitRect on the active layer's pixels of its depth.
bool CommitLayer(CMangaUndo* undo, CMangaEngine& doc, CMangaLayer& layer, const NRECT& area, int index,
                 const std::string& name) {
  switch (layer.Type()) {
    case layerType32: return CommitRect(undo, doc.LayerCopy32(), layer.Image32(), area, index, name);
    case layerType8: return CommitRect(undo, doc.LayerCopy8(), layer.Image8(), area, index, name);
    case layerType1: return CommitRect(undo, doc.LayerCopy1(), layer.Image1(), area, index, name);
    default: return false;
  }
}

}  // namespace

int CMangaEventBrush::BrushClose(platform::ImageDisplay* window, TStrokePoint point) {
  return CloseOnItsLayer(window, point, false);
}

void CMangaEventBrush::EndRunningStroke(platform::ImageDisplay* window) {
  if (!running) return;
  CMangaControl* control = m_hub->control;
  // The paint already happened: commit it whatever the layer's state now;
  // without a brush to commit with, put the pixels back.
  if (control && control->stroke.Count() > 0 && control->stroke.Info() && Doc()) {
    TStrokePoint first = control->stroke.points.front();
    if (m_strokeLayer) {
      first.x += m_strokeLayer->OffsetX();
      first.y += m_strokeLayer->OffsetY();
    }
    CloseOnItsLayer(window, first, true);
  }
  if (!running) return;
  CMangaEngine* doc = Doc();
  CurrentLayerScope scope(doc, m_strokeLayer);
  if (scope.Found()) RestoreStroke(window);
  else EndStroke();
}

void CMangaEventBrush::BeforeActiveChange() { EndRunningStroke(m_window); }

int CMangaEventBrush::CloseOnItsLayer(platform::ImageDisplay* window, TStrokePoint point, bool committing) {
  CMangaEngine* doc = Doc();
  CurrentLayerScope scope(doc, m_strokeLayer);
  if (!scope.Found()) {
    ClearDensityInBrush_Close(doc);
    EndStroke();
    return 0;
  }
  return Close(window, point, committing);
}

int CMangaEventBrush::Close(platform::ImageDisplay* window, TStrokePoint point, bool committing) {
  CMangaEngine* doc = Doc();
  CMangaControl* control = m_hub->control;
  const CMangaTool* tool = m_hub->tool;
  if (!doc || !control || !tool || !running) return 0;
  const bool selectPen = SelectPenMode();
  // A commit forced by a reset or a release also ends a stroke whose tool a
  // key changed under it.
  if (!selectPen && !committing && !tool->IsBrush()) return 0;
  if (!BrushIsOK()) return 0;
  CMangaLayer* layer = doc->ActiveLayer();
  if (!layer) return 0;
  const int index = doc->ActiveIndex();
  // A hidden or locked layer refuses the close; the selection pen paints the
  // mask, which neither concerns. A commit forced by a reset goes on.
  if (!selectPen && !committing && (!doc->LayerVisible(index) || doc->LayerLocked(index))) return 0;

  CBrushStroke& stroke = control->stroke;
  CBrushInfo* brush = stroke.Info();
  if (!brush) return 0;
  const bool post = control->taperIn != 0, taper = control->taperOut != 0;
  bool rerender = brush->RedrawEnabled() ? post && tool->IsBrushBrush() && !tool->keepDensity : post && taper;
  if (selectPen) rerender = false;
  const bool erasing = selectPen && (doc->System()->quickMaskPaint == 1 || renderer.erasing);
  const std::string name = !selectPen ? "Brush" : erasing ? "SelectErase" : "SelectPen";
  CMangaBrushUpdateInfo info = UpdateInfo(*brush, false);
  const int ofsX = selectPen ? 0 : layer->OffsetX(), ofsY = selectPen ? 0 : layer->OffsetY();

  // Drain the correction window so that the line reaches the last sample.
  // A short stroke lags behind its samples as much as a long one: a flick
  // of a few samples far apart is drained too.
  const bool moved = stroke.Count() == 0 || point.x - ofsX != stroke.points.front().x ||
                     point.y - ofsY != stroke.points.front().y;
  if (moved && flushOnClose && stroke.Count() >= 2 && !committing) {
    TStrokePoint last = stroke.lastInput;
    last.x += ofsX;
    last.y += ofsY;
    // A pen stroke thins out at its end, also when the pen has already
    // left the tablet's range (its lift was lost, or a mouse moved).
    last.pressure = m_hub->UsingTablet() || m_penStroke           ? 0.0
                    : point.pressure > 0.0 && point.pressure < 1.0 ? point.pressure
                                                                   : 1.0;
    // The renderer paints up to the point a few behind the newest, and its
    // running average pulls that point back along the stroke by a third of
    // the remaining gap per sample: samples far apart need more repeats
    // than the window's length before the paint arrives.
    auto reached = [&stroke]() {
      const int i = stroke.Count() - (stroke.bezier ? 3 : 2);
      if (i < 0) return false;
      const TStrokePoint& p = stroke.points[i];
      return Distance(p.x - stroke.lastInput.x, p.y - stroke.lastInput.y) < kDrainTolerance;
    };
    m_draining = true;
    for (int i = 0; i < stroke.window + 3 + kDrainExtra && (i < stroke.window + 3 || !reached()); ++i) {
      const int before = stroke.Count();
      BrushDraw(window, last, true);
      if (stroke.Count() == before) break;  // refused: a key, a lost brush
    }
    m_draining = false;
  }
  const CMangaAlign* align = doc->Align();
  if (!snapRedrawDone && DoSnap() && align &&
      (SnapKind() == alignBrushParallel || SnapKind() == alignBrushCrisscross || SnapKind() == alignBrush3D)) {
    BrushSnapRedraw(window);
    snapRedrawDone = true;
  }

  NRECT dirty = stroke.dirtyRect;
  if (tool->TypeBrushScript() && brush->type == brushProgram && stroke.Count() > 0 && BindTarget() != 0) {
    const TStrokePoint& end = stroke.lastInput;
    renderer.LastProgram(&stroke, end.x, end.y, end.pressure);
    dirty.Add(renderer.luaRect);
    if (!dirty.IsNull()) ShowPainted(window, dirty, true);
  }
  NRECT area = dirty;
  area.Extend(kStrokeMargin, kStrokeMargin);
  if (selectPen) area.Clip(doc->Width(), doc->Height());
  else area.Clip(layer->Width(), layer->Height());

  int result = 0;
  const bool target = selectPen ? doc->ActiveSelect() != nullptr : layer->TypeBitmap();
  if (target && !area.IsNull() && area.w > 0 && area.h > 0) {
    CMangaUndo* undo = m_hub->undo;
    bool changed = false;
    if (rerender) {
      if (post && control->taperOut == 1) stroke.SetIriNuki();
      if (post && control->taperOut == 2) stroke.SetIriNukiRand();
      if (control->taperOut != 0) stroke.bezier = true;
      if (control->taperIn == 1) stroke.SetAverage3();
      doc->BrushDensityA().Clear();
      doc->BrushDensityB().Clear();
      doc->BrushColorA().Clear();
      doc->UnsyncCopy(&area);
      NRECT r;
      if (BindTarget() != 0 && renderer.Update(&stroke, &r, &info, 0, stroke.Count())) {
        r.Clip(layer->Width(), layer->Height());
        changed = CommitLayer(undo, *doc, *layer, r, index, name);
        r.Add(area);
        r.Extend(kRerenderMargin, kRerenderMargin);
        r.Align(kTile);
        ShowPainted(window, r, false);
      }
    } else if (selectPen) {
      CMangaSelect* select = doc->ActiveSelect();
      changed = Differs(doc->SelectCopy(), select->Mask(), area);
      if (changed && undo &&
          !undo->PushUndoSelectRect(doc->SelectCopy(), &area, doc->Selects().current(), selectTypeOther, name)) {
        // A stroke that could not be recorded could not be undone: it goes,
        // back to the backup copy (the mask as it was before the stroke),
        // and the user is told why.
        doc->UnsyncCopySelect(&area);
        changed = false;
        ShowNoMemory(doc->Width(), doc->Height());
      }
      if (changed) select->SetShapeState(CMangaSelect::kShapeOther);
      // The tiles the stroke emptied go, and so does a selection left only
      // past the canvas (Select All fills the edge tiles whole; the eraser
      // reaches the canvas only): a mask of nothing would still count as a
      // selection for copy, the filters and every command. The backup copy
      // then drops the released tiles too, or the next stroke's undo would
      // bring them back.
      select_detail::SelectEdit edit;
      edit.select = select;
      edit.mask = &select->Mask();
      const NRECT before = edit.mask->AllocatedRect();
      edit.ReleaseEmptied(area);
      NRECT synced = area;
      if (edit.mask->AllocatedRect().IsNull()) synced.Add(before);
      doc->SelectCopy().Sync(select->Mask(), &synced);
      select->OnUpdate(synced.x, synced.y, synced.w, synced.h);
      if (changed) select->Edit();
    } else {
      changed = CommitLayer(undo, *doc, *layer, area, index, name);
      layer->OnUpdateBrushClose(area.x, area.y, area.w, area.h);
    }
    m_hub->view->AddDirty(area.x + ofsX, area.y + ofsY, area.w, area.h);
    ClearDensityInBrush_Close(doc);
    if (changed) {
      doc->Edit();
      layer->Edit();
    }
    const bool dither1 = layer->Type() == layerType1 && (brush->type == brushWC || brush->type == brushAir);
    if ((tool->IsBrushBrush() && (control->brushDither || dither1)) ||
        (tool->IsBrushStamp() && control->stampType == 2) || (tool->IsBrushErase() && control->eraseDither))
      DitherTableUpdate();
    if (layer->TypeVector()) result = kUpdateVectorSelectPen;
  } else {
    // Nothing to commit: whatever the stroke changed goes back.
    if (!dirty.IsNull()) {
      if (selectPen) doc->UnsyncCopySelect(&dirty);
      else if (layer->TypeBitmap()) doc->UnsyncCopy(&dirty);
    }
    ClearDensityInBrush_Close(doc);
  }
  EndStroke();
  return result;
}

}  // namespace neet
