/*
 * Puts one colour through a coverage mask into the active layer, and refreshes what hangs on a
 * changed layer, selection or vector object. A fill runs in three stages: Plan finds layer,
 * selection and rectangles, a FillBlend function or a dot screen settles how the colour acts, and
 * Commit tests, records undo and blends. The fills do no refresh themselves; the notices do that
 * in separate calls. Each notice does nothing without its view, engine or target.
 */
#include "engine/edit/manga_after.h"

#include <algorithm>
#include <type_traits>

#include "engine/base/no_memory_message.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_halftone.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_vector.h"
#include "engine/draw/halftone.h"
#include "engine/edit/change_probe.h"
#include "engine/edit/edit_hub.h"
#include "engine/edit/manga_undo.h"
#include "engine/image/blend_ops.h"
#include "engine/image/pixel_helpers.h"
#include "engine/image/tile_blit.h"
#include "engine/view/manga_view.h"

namespace neet {

namespace {

// DotsThroughSelection uses this size for 1-bit tiles as well, so both tile kinds must share it.
constexpr int kTile = CImageTile8::kTileSize;

// All four channels must be zero: a transparent colour with r = 10 does not count as clear.
bool IsClear(const TBpp32& c) { return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0; }

// The selection counts only when it selects some pixel.
CMangaSelect* SettledSelection(CMangaEngine* document) {
  CMangaSelect* select = document->ActiveSelect();
  return select && select->Selects() ? select : nullptr;
}

NRECT Moved(NRECT r, int dx, int dy) {
  r.x += dx;
  r.y += dy;
  return r;
}

// What the mask fills share: the active layer and selection, the mask's
// tile area M in document coordinates and the undo rectangle R of the
// layer.
struct FillPlan {
  CMangaLayer* layer = nullptr;
  CMangaSelect* select = nullptr;
  NRECT m;
  NRECT r;
};

// Fails without a document, active layer or active selection. An active selection that selects
// nothing passes, with plan.select left null, and the fill is then not limited.
bool Plan(CMangaEngine* document, CImageTile8& mask, FillPlan& plan) {
  if (!document) return false;
  plan.layer = document->ActiveLayer();
  if (!plan.layer || !document->ActiveSelect()) return false;
  plan.select = SettledSelection(document);
  const int ofsx = plan.layer->OffsetX(), ofsy = plan.layer->OffsetY();
  plan.m = mask.AllocatedRect();
  // M at x = 64 with a layer offset of 10 gives R at x = 54.
  plan.r = Moved(plan.m, -ofsx, -ofsy);
  if (plan.select) {
    NRECT cut;
    cut.GetAnd(plan.r, Moved(plan.select->SelectedArea(), -ofsx, -ofsy));
    plan.r = cut;
  }
  return true;
}

// Blends the mask over the document rectangle `area` (a part of M) into
// the image, through the selection when there is one.
template <class Image, class Source>
void BlendArea(const FillPlan& plan, const NRECT& area, Image& image, CBltInfo<typename Image::PixelType> info,
               Source& source) {
  const int dx = area.x - plan.layer->OffsetX(), dy = area.y - plan.layer->OffsetY();
  // The masked blit is used for 8-bit sources. A 1-bit dot image gets here only without a
  // selection, since Fill1HT_ sends the other case to DotsThroughSelection.
  if constexpr (std::is_same_v<Source, CImageTile8>) {
    if (plan.select) {
      BltMask(&info, image, dx, dy, source, area.x, area.y, area.w, area.h, plan.select->Mask());
      return;
    }
  }
  BltTT(&info, image, dx, dy, source, area.x, area.y, area.w, area.h);
}

// The fill's commit: unless blend(target, area) would change nothing
// (then the null rectangle, no step), push R, blend the whole of M (not
// only R: the selection already limits the change) and release the tiles
// the blend emptied. Returns R. The tiles the blend may write into (under
// each tile of `under`, or all of M) are made before the step: without the
// memory for them the image stays as it was, no step is recorded and the
// out-of-memory message says why (the null rectangle then too).
template <class Image, class Blend>
NRECT Commit(const FillPlan& plan, Image& image, const Blend& blend, const CImageTile8* under, CMangaUndo* undo,
             int index, const std::string& name) {
  // Probed as committed, tiles the blend left empty released: colour laid
  // under an alpha lock on transparent pixels of a missing tile is gone
  // again, and no change.
  const int ofsx = plan.layer->OffsetX(), ofsy = plan.layer->OffsetY();
  const auto settled = [&](Image& probe, const NRECT& band) {
    blend(probe, band);
    const NRECT at = Moved(band, -ofsx, -ofsy);
    probe.Optimize(&at);
  };
  if (!WouldChange(image, ofsx, ofsy, plan.m, settled)) return NRECT{};
  TilesAhead<Image> tiles;
  if (!tiles.Make(image, ofsx, ofsy, plan.m, under)) {
    ShowNoMemory(plan.m.w, plan.m.h);
    return NRECT{};
  }
  // The new tiles are still apart from the image here, so a failed push can return with nothing to
  // take back.
  if (undo && !undo->PushUndoRect(image, &plan.r, index, name)) {
    ShowNoMemory(plan.r.w, plan.r.h);
    return NRECT{};
  }
  // After the push, so the step holds the image from before the new tiles; before the blend, so
  // that it finds its tiles ready.
  tiles.PutIn(image);
  blend(image, plan.m);
  const NRECT area = Moved(plan.m, -plan.layer->OffsetX(), -plan.layer->OffsetY());
  image.Optimize(&area);
  return plan.r;
}

// The mask is both the source and the map of tiles to make, as the blend can reach only what lies
// under its tiles.
template <class Image>
NRECT CommitMask(const FillPlan& plan, Image& image, const CBltInfo<typename Image::PixelType>& info,
                 CImageTile8& mask, CMangaUndo* undo, int index, const std::string& name) {
  const auto blend = [&](Image& target, const NRECT& area) { BlendArea(plan, area, target, info, mask); };
  return Commit(plan, image, blend, &mask, undo, index, name);
}

// Sets (bltOr) or clears the layer pixels under the set dots of the
// document rectangle `area` where the selection is at least half on,
// reading each dot and selection tile once.
void DotsThroughSelection(const FillPlan& plan, const NRECT& area, const CImageTile1& dots, CImageTile1& image,
                          TBltType kind) {
  const CImageTile8& selection = plan.select->Mask();
  const int ofsx = plan.layer->OffsetX(), ofsy = plan.layer->OffsetY();
  const int right = area.x + area.w, bottom = area.y + area.h;
  // Tile indices start at 0, so a negative area corner is clamped. The pixel tests below then cut
  // the tiles to the area.
  for (int ty = std::max(area.y, 0) / kTile; ty * kTile < bottom; ++ty)
    for (int tx = std::max(area.x, 0) / kTile; tx * kTile < right; ++tx) {
      const CImage1* dotTile = dots.TileGet(tx, ty);
      const CImage8* selTile = selection.TileGet(tx, ty);
      if (!dotTile || !selTile) continue;
      for (int j = 0; j < kTile; ++j) {
        const int y = ty * kTile + j;
        if (y < area.y || y >= bottom || y >= selection.Height()) continue;
        for (int i = 0; i < kTile; ++i) {
          const int x = tx * kTile + i;
          if (x < area.x || x >= right || x >= selection.Width()) continue;
          // Selection values of 127 and less block the dot, 128 and more let it through.
          if (!(dotTile->PixelGetNC(i, j) & 1) || selTile->PixelGetNC(i, j) < 128) continue;
          const int lx = x - ofsx, ly = y - ofsy;
          // A layer can be shifted against the document: x = 5 with an offset of 10 is -5 in the
          // image, and is skipped.
          if (lx < 0 || ly < 0 || lx >= image.Width() || ly >= image.Height()) continue;
          // Setting may write where no tile is yet; clearing keeps to tiles that exist, since a
          // missing one holds no dots to remove.
          if (kind == bltOr)
            image.PixelSet(lx, ly, TBpp1(1));
          else if (image.TileGet(lx / kTile, ly / kTile))
            image.PixelSet(lx, ly, TBpp1(0));
        }
      }
    }
}

// Dark colours set dots and light ones remove them: brightness 127 sets, 128 erases.
TBltType OneBitKind(const TBpp32& colour) { return ARGB2Y(colour) < 128 ? bltOr : bltErase; }

}  // namespace

CBltInfo<TBpp32> CMangaAfter::FillBlend32(TBpp32 colour, bool protectAlpha) {
  CBltInfo<TBpp32> info;
  info.type = bltNormalDA;
  if (protectAlpha) info.type = bltNormal;
  // The later test wins, so a clear colour erases whether or not protectAlpha is set.
  if (IsClear(colour)) info.type = bltEraseAlpha;
  info.colour = colour;
  return info;
}

CBltInfo<TBpp8> CMangaAfter::FillBlend8(TBpp32 colour) {
  CBltInfo<TBpp8> info;
  info.type = IsClear(colour) ? bltErase : bltPaint;
  // An 8-bit layer stores darkness: black gives 255 and white 0.
  info.colour = TBpp8(uint8_t(255 - ARGB2Y2(colour)));
  return info;
}

CBltInfo<TBpp1> CMangaAfter::FillBlend1(TBpp32 colour) {
  CBltInfo<TBpp1> info;
  // Clear is tested before brightness, so it erases whatever OneBitKind would say.
  info.type = IsClear(colour) ? bltErase : OneBitKind(colour);
  return info;
}

NRECT CMangaAfter::Fill32_(TBpp32 colour, CImageTile8& mask, CMangaEngine* document, CMangaUndo* undo,
                           const std::string& name) {
  FillPlan plan;
  if (!Plan(document, mask, plan)) return NRECT{};
  return CommitMask(plan, plan.layer->Image32(), FillBlend32(colour, plan.layer->ProtectAlpha()), mask, undo,
                    document->ActiveIndex(), name);
}

NRECT CMangaAfter::Fill8_(TBpp32 colour, CImageTile8& mask, CMangaEngine* document, CMangaUndo* undo,
                          const std::string& name) {
  FillPlan plan;
  if (!Plan(document, mask, plan)) return NRECT{};
  return CommitMask(plan, plan.layer->Image8(), FillBlend8(colour), mask, undo, document->ActiveIndex(), name);
}

NRECT CMangaAfter::Fill1_(TBpp32 colour, CImageTile8& mask, CMangaEngine* document, CMangaUndo* undo,
                          const std::string& name) {
  FillPlan plan;
  if (!Plan(document, mask, plan)) return NRECT{};
  return CommitMask(plan, plan.layer->Image1(), FillBlend1(colour), mask, undo, document->ActiveIndex(), name);
}

NRECT CMangaAfter::Fill1HT_(TBpp32 colour, CImageTile8& mask, int lines, int dpi, CMangaEngine* document,
                            CMangaUndo* undo, const std::string& name) {
  FillPlan plan;
  if (!Plan(document, mask, plan)) return NRECT{};
  CImageTile1 dots;
  if (!dots.Resize(mask.Width(), mask.Height())) return NRECT{};
  CHalftoneData screen;
  // Lines per inch against dots per inch set the cell: 60 lines at 600 dpi make a dot every 10
  // pixels.
  screen.Create(halftoneCircle, double(lines), dpi);
  UpdateHalftone(screen, dots, mask, 0, 0, dots.Width(), dots.Height(), plan.layer->OffsetX(),
                 plan.layer->OffsetY());
  const TBltType kind = OneBitKind(colour);
  const auto blend = [&](CImageTile1& target, const NRECT& area) {
    if (plan.select) {
      DotsThroughSelection(plan, area, dots, target, kind);
    } else {
      CBltInfo<TBpp1> info;
      info.type = kind;
      BlendArea(plan, area, target, info, dots);
    }
  };
  // The mask says which tiles to make, because dots come only from its coverage.
  return Commit(plan, plan.layer->Image1(), blend, &mask, undo, document->ActiveIndex(), name);
}

// Levels are refreshed first, then the document's copy, then the view. With an offset of (10, 20)
// a change at (5, 5) dirties the view at (15, 25).
void CMangaAfter::LayerEdit(CMangaView* view, CMangaLayer* layer, int x, int y, int w, int h) {
  if (!view || !view->engine || !layer) return;
  layer->OnUpdate(x, y, w, h);
  view->engine->UpdateCopy(x, y, w, h);
  view->AddDirty(x + layer->OffsetX(), y + layer->OffsetY(), w, h);
  view->engine->Edit();
  layer->Edit();
}

void CMangaAfter::LayerEdit(CMangaView* view, CMangaLayer* layer, const NRECT& rect) {
  LayerEdit(view, layer, rect.x, rect.y, rect.w, rect.h);
}

void CMangaAfter::LayerEdit(CMangaView* view, CMangaLayer* layer) { LayerEdit(view, layer, true); }

void CMangaAfter::LayerEdit(CMangaView* view, CMangaLayer* layer, bool retakeCopy) {
  if (!view || !view->engine || !layer) return;
  // The layer may have new proportions, so the thumbnail is sized and emptied before OnUpdate
  // refreshes the layer.
  layer->ResizeThumb();
  layer->ClearThumb();
  layer->OnUpdate();
  if (retakeCopy) view->engine->UpdateCopy();
  view->AddDirty();
  view->engine->Edit();
  layer->Edit();
}

void CMangaAfter::LayerEditClear(CMangaView* view, CMangaLayer* layer) {
  if (!view || !view->engine || !layer) return;
  layer->OnUpdateClear();
  view->engine->UpdateCopy();
  view->AddDirty();
  view->engine->Edit();
  layer->Edit();
}

void CMangaAfter::SelectEdit(CMangaView* view, CMangaSelect* select, int x, int y, int w, int h) {
  if (!view || !view->engine || !select) return;
  select->OnUpdate(x, y, w, h);
  view->engine->UpdateCopySelect(x, y, w, h);
  // The copy is refreshed in the rectangle, the view as a whole, and only the selection is
  // stamped, not the document.
  view->AddDirty();
  select->Edit();
}

void CMangaAfter::SelectEditNew(CMangaView* view, CMangaSelect* select, int x, int y, int w, int h) {
  if (!view || !view->engine || !select) return;
  select->OnUpdateNew(x, y, w, h);
  // Here the copy is retaken whole, though OnUpdateNew gets a rectangle: a replaced selection may
  // have reached outside it.
  view->engine->UpdateCopySelect();
  view->AddDirty();
  select->Edit();
}

void CMangaAfter::SelectEditClear(CMangaView* view, CMangaSelect* select) {
  if (!view || !view->engine || !select) return;
  select->OnUpdateClear();
  view->engine->UpdateCopySelect();
  view->AddDirty();
  select->Edit();
}

void CMangaAfter::SelectEditFill(CMangaView* view, CMangaSelect* select) {
  if (!view || !view->engine || !select) return;
  select->OnUpdateFill();
  view->engine->UpdateCopySelect();
  view->AddDirty();
  select->Edit();
}

namespace {

// The object may be null, and then no object thumbnail is touched; a null rect dirties the whole
// view.
void VectorEditSteps(EditHub* hub, CMangaLayer* layer, CMangaVector* object, const NRECT* rect) {
  CMangaView* view = hub ? hub->View() : nullptr;
  if (!view || !view->engine || !layer) return;
  // UpdateCanvas gets the active index, not the layer, so the refresh fits only when the two mean
  // the same layer.
  view->UpdateCanvas(view->engine->ActiveIndex());
  if (object) {
    object->ResizeThumb();
    object->UpdateThumb();
  }
  layer->Edit();
  layer->UpdateNavi();
  if (rect)
    view->AddDirty(rect->x, rect->y, rect->w, rect->h);
  else
    view->AddDirty();
  view->engine->Edit();
}

}  // namespace

void CMangaAfter::VectorEdit(EditHub* hub, CMangaLayer* layer, CMangaVector* object) {
  VectorEditSteps(hub, layer, object, nullptr);
}

void CMangaAfter::VectorEdit(EditHub* hub, CMangaLayer* layer, CMangaVector* object, int x, int y, int w, int h) {
  const NRECT rect{x, y, w, h};
  VectorEditSteps(hub, layer, object, &rect);
}

}  // namespace neet
