// The two selections found from pixels: the magic wand (the connected
// region of exactly one colour) and every pixel of the foreground colour.
#include <algorithm>

#include "engine/base/long_operation.h"
#include "engine/brush/manga_control.h"
#include "engine/document/document_row_source.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_select.h"
#include "engine/draw/flood_fill.h"
#include "engine/draw/mask_grow.h"
#include "engine/draw/mask_grow_antialias.h"
#include "engine/edit/change_probe.h"
#include "engine/edit/edit_hub.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/select_edit.h"
#include "engine/edit/select_edit_detail.h"
#include "engine/image/blend_ops.h"
#include "engine/image/tile_blit.h"

namespace neet {

using select_detail::Begin;
using select_detail::Join;
using select_detail::SelectEdit;

namespace {


// The region around (x, y) of the active layer's pixels into found, sized
// here to the layer's image (or the document, for vector layers).
bool FindOnLayer(CMangaEngine& document, CMangaLayer& layer, CImageTile8& found, int x, int y,
                 ProgressCallback progress, bool& cancelled) {
  switch (layer.Type()) {
    case layerType32: {
      const CImageTile32& image = layer.Image32();
      if (!found.Resize(image.Width(), image.Height())) return false;
      if (!layer.Materials().Exists()) return FillBucket32(image, found, x, y, 255, nullptr);
      // Materials are part of what the layer shows: search their composite.
      CImageTile32 shown;
      if (!shown.Copy(image)) return false;
      CBltInfo<TBpp32> info;
      info.type = bltNormalDA;
      CImageTile32& materials = layer.Materials().Image();
      BltTT(&info, shown, -layer.OffsetX(), -layer.OffsetY(), materials, 0, 0, materials.Width(),
            materials.Height());
      return FillBucket32(shown, found, x, y, 255, nullptr);
    }
    case layerType8:
      return found.Resize(layer.Image8().Width(), layer.Image8().Height()) &&
             FillBucket(layer.Image8(), found, x, y, 255, nullptr);
    case layerType1:
      return found.Resize(layer.Image1().Width(), layer.Image1().Height()) &&
             FillBucket(layer.Image1(), found, x, y, 255, nullptr);
    case layerTypeVector: {
      CImageTile32 objects;
      if (!objects.Resize(document.Width(), document.Height())) return false;
      layer.RenderObjects(&objects, progress);
      // The render reports its bands but always runs to the end; a Cancel
      // pressed meanwhile stops the wand here, before anything is selected.
      if (select_detail::StopAsked(progress)) {
        cancelled = true;
        return false;
      }
      return found.Resize(objects.Width(), objects.Height()) && FillBucket(objects, found, x, y, 255, nullptr);
    }
    default:
      return false;
  }
}

}  // namespace

void EventSelectWand(EditHub* hub, int x, int y, TSelectOp op, int extension, ProgressCallback progress) {
  SelectEdit edit;
  if (!Begin(hub, edit)) return;
  CEventLockScope lock;
  CProgressScope window(true);
  CMangaControl defaults;
  const CMangaControl& options = select_detail::Options(hub, defaults);
  CMangaEngine& document = *edit.document;
  CImageTile8 found;
  int ox = 0, oy = 0;
  bool ok = false;
  bool cancelled = false;
  if (options.wandType == 0) {
    CDocumentRowSource rows(document);
    ok = found.Resize(document.Width(), document.Height()) &&
         FillBucketFast(rows, found, x, y, 255, options.wandRef, nullptr);
    document.ClearCache();
  } else if (CMangaLayer* layer = document.ActiveLayer()) {
    if (layer->Type() != layerTypeVector) {
      ox = layer->OffsetX();
      oy = layer->OffsetY();
    }
    ok = FindOnLayer(document, *layer, found, x - ox, y - oy, progress, cancelled);
  }
  if (cancelled) return;
  // The search fails for a point outside the image it searched, and
  // otherwise only for want of memory: then it says so, rather than select
  // nothing (or, grown, a region found in part).
  const int sx = x - ox, sy = y - oy;
  if (!ok && sx >= 0 && sy >= 0 && sx < found.Width() && sy < found.Height()) return edit.NoMemory();
  if (extension > 0) {
    if (found.Width() == 0 && !found.Resize(document.Width(), document.Height())) return edit.NoMemory();
    // A growth stopped short selects only part of the region: cancelled,
    // or said to have run out of memory.
    if (!Extend(&found, extension, progress)) {
      if (!select_detail::StopAsked(progress)) edit.NoMemory();
      return;
    }
    ok = true;
  }
  if (!ok) return;
  DisableCancelProgress();
  if (options.wandAA) {
    const NRECT area = found.AllocatedRect();
    if (!FilterAA(&found, &area)) return edit.NoMemory();
  }
  NRECT u = found.AllocatedRect();
  u.x += ox;
  u.y += oy;
  CImageTile8& mask = *edit.mask;
  // Adds or subtracts the region over the document rectangle r of the
  // target (the region is empty outside u).
  const auto combine = [&](CImageTile8& target, const NRECT& r) {
    CBltInfo<TBpp8> info;
    info.type = op == selectOpSubtract ? bltErase : bltAdd;
    BltTT(&info, target, r.x, r.y, found, r.x - ox, r.y - oy, r.w, r.h);
  };
  // A second click on a region already selected (or, subtracting, one not
  // selected) changes nothing: no step, which would cost an Undo press.
  const auto result = [&](CImageTile8& target, const NRECT& r) {
    if (op == selectOpNew) {
      const CFillInfo<TBpp8> clear{0, 255, TBpp8(0)};
      target.Fill(&clear, r.x, r.y, r.w, r.h);
    }
    combine(target, r);
  };
  NRECT probed = edit.Whole();
  if (op != selectOpNew) probed.GetAnd(u, edit.Whole());
  if (!WouldChange(mask, 0, 0, probed, result)) return;
  const NRECT before = mask.AllocatedRect();
  if (!edit.PushDrawing(op == selectOpNew ? edit.Whole() : u, op == selectOpSubtract ? NRECT() : u,
                        op == selectOpAdd        ? "Select (+Auto)"
                        : op == selectOpSubtract ? "Select (-Auto)"
                                                 : "Select (Auto)",
                        op == selectOpNew))
    return;
  edit.select->SetShapeState(2);
  combine(mask, u);
  // A region that selects nothing (taken away, or a grown search that found
  // nothing) leaves no shape behind.
  edit.ReleaseEmptied(u);
  edit.Outline();
  if (op == selectOpNew)
    edit.RefreshNew(u);
  else
    edit.Refresh(Join(u, before));
}

void EventSelectForeColor(EditHub* hub) {
  SelectEdit edit;
  if (!Begin(hub, edit)) return;
  CEventLockScope lock;
  CMangaControl defaults;
  const TBpp32 colour = select_detail::Options(hub, defaults).Color();
  CMangaEngine& document = *edit.document;
  // Found apart from the selection: the colour's pixels that are already
  // the selection (or no such pixel with nothing selected) record no step.
  CImageTile8 mask;
  if (!mask.Resize(edit.mask->Width(), edit.mask->Height())) return edit.NoMemory();
  // Row by row from the document's flattened rows: one composite per band
  // of rows, not one per pixel. A row or a tile that cannot be had would
  // leave the colour's pixels there unselected: the command stops instead.
  bool complete = true;
  {
    CDocumentRowSource rows(document);
    constexpr int kTile = CImageTile8::kTileSize;
    for (int y = 0; y < document.Height() && complete; ++y) {
      const TBpp32* row = rows.CacheLine(y, false);
      if (!row) {
        complete = false;
        break;
      }
      for (int x = 0; x < document.Width(); ++x) {
        const TBpp32 p = row[x];
        if (p.a != 255 || p.r != colour.r || p.g != colour.g || p.b != colour.b) continue;
        CImage8* tile = mask.TileAlloc(x / kTile, y / kTile);
        if (!tile) {
          complete = false;
          break;
        }
        tile->PixelSetNC(x % kTile, y % kTile, TBpp8(255));
      }
    }
  }
  document.ClearCache();
  if (!complete) return edit.NoMemory();
  if (!PixelsDiffer(mask, *edit.mask, edit.Whole())) return;
  if (!edit.Push(edit.Whole(), "Select (Range)")) return edit.NoMemory();
  *edit.mask = std::move(mask);
  // Nothing of the colour: no selection, not an empty shape.
  edit.select->SetShapeState(edit.mask->AllocatedRect().IsNull() ? 0 : 2);
  edit.select->OnUpdate();
  edit.Outline();
  // The copy, the view and the edit mark follow as for every other edit.
  edit.Refresh(edit.Whole());
}

}  // namespace neet
