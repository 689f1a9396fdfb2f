#include "engine/edit/manga_after.h"

#include <type_traits>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_halftone.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_vector.h"
#include "engine/draw/halftone.h"
#include "engine/edit/edit_hub.h"
#include "engine/edit/manga_undo.h"
#include "engine/image/blend_ops.h"
#include "engine/image/pixel_helpers.h"
#include "engine/image/tile_blit.h"
#include "engine/view/manga_view.h"

namespace neet {

namespace {

constexpr int kTile = CImageTile8::kTileSize;

bool IsClear(const TBpp32& c) { return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0; }

// The selection counts only when its mask holds a tile.
CMangaSelect* SettledSelection(CMangaEngine* document) {
  CMangaSelect* select = document->ActiveSelect();
  return select && !select->Mask().AllocatedRect().IsNull() ? select : nullptr;
}

NRECT Moved(NRECT r, int dx, int dy) {
  r.x += dx;
  r.y += dy;
  return r;
}

// What the mask fills share: the undo rectangle of the layer, pushed, and
// the mask's tile area M in document coordinates.
struct FillPlan {
  CMangaLayer* layer = nullptr;
  CMangaSelect* select = nullptr;
  NRECT m;
  NRECT r;
};

template <class Image>
bool Plan(CMangaEngine* document, CImageTile8& mask, Image& (*imageOf)(CMangaLayer&), CMangaUndo* undo,
          const std::string& name, FillPlan& plan) {
  if (!document) return false;
  plan.layer = document->ActiveLayer();
  if (!plan.layer || !document->ActiveSelect()) return false;
  plan.select = SettledSelection(document);
  const int ofsx = plan.layer->OffsetX(), ofsy = plan.layer->OffsetY();
  plan.m = mask.AllocatedRect();
  plan.r = Moved(plan.m, -ofsx, -ofsy);
  if (plan.select) {
    NRECT cut;
    cut.GetAnd(plan.r, Moved(plan.select->Mask().AllocatedRect(), -ofsx, -ofsy));
    plan.r = cut;
  }
  if (undo) undo->PushUndoRect(imageOf(*plan.layer), &plan.r, document->ActiveIndex(), name);
  return true;
}

CImageTile32& Image32Of(CMangaLayer& layer) { return layer.Image32(); }
CImageTile8& Image8Of(CMangaLayer& layer) { return layer.Image8(); }
CImageTile1& Image1Of(CMangaLayer& layer) { return layer.Image1(); }

// Blends the whole of M (not only the undo rectangle: the selection already
// limits the change) and releases the tiles the blend emptied.
template <class Image, class Source>
void BlendOver(const FillPlan& plan, Image& image, CBltInfo<typename Image::PixelType>& info, Source& source) {
  const int dx = plan.m.x - plan.layer->OffsetX(), dy = plan.m.y - plan.layer->OffsetY();
  bool masked = false;
  if constexpr (std::is_same_v<Source, CImageTile8>) {
    if (plan.select) {
      BltMask(&info, image, dx, dy, source, plan.m.x, plan.m.y, plan.m.w, plan.m.h, plan.select->Mask());
      masked = true;
    }
  }
  if (!masked)
    BltTT(&info, image, dx, dy, source, plan.m.x, plan.m.y, plan.m.w, plan.m.h);
  const NRECT area{dx, dy, plan.m.w, plan.m.h};
  image.Optimize(&area);
}

TBltType OneBitKind(const TBpp32& colour) { return ARGB2Y(colour) < 128 ? bltOr : bltErase; }

}  // namespace

CBltInfo<TBpp32> CMangaAfter::FillBlend32(TBpp32 colour, bool protectAlpha) {
  CBltInfo<TBpp32> info;
  info.type = bltNormalDA;
  if (protectAlpha) info.type = bltNormal;
  if (IsClear(colour)) info.type = bltEraseAlpha;
  info.colour = colour;
  return info;
}

CBltInfo<TBpp8> CMangaAfter::FillBlend8(TBpp32 colour) {
  CBltInfo<TBpp8> info;
  info.type = IsClear(colour) ? bltErase : bltPaint;
  info.colour = TBpp8(uint8_t(255 - ARGB2Y2(colour)));
  return info;
}

CBltInfo<TBpp1> CMangaAfter::FillBlend1(TBpp32 colour) {
  CBltInfo<TBpp1> info;
  info.type = IsClear(colour) ? bltErase : OneBitKind(colour);
  return info;
}

NRECT CMangaAfter::Fill32_(TBpp32 colour, CImageTile8& mask, CMangaEngine* document, CMangaUndo* undo,
                           const std::string& name) {
  FillPlan plan;
  if (!Plan(document, mask, &Image32Of, undo, name, plan)) return NRECT{};
  CBltInfo<TBpp32> info = FillBlend32(colour, plan.layer->ProtectAlpha());
  BlendOver(plan, plan.layer->Image32(), info, mask);
  return plan.r;
}

NRECT CMangaAfter::Fill8_(TBpp32 colour, CImageTile8& mask, CMangaEngine* document, CMangaUndo* undo,
                          const std::string& name) {
  FillPlan plan;
  if (!Plan(document, mask, &Image8Of, undo, name, plan)) return NRECT{};
  CBltInfo<TBpp8> info = FillBlend8(colour);
  BlendOver(plan, plan.layer->Image8(), info, mask);
  return plan.r;
}

NRECT CMangaAfter::Fill1_(TBpp32 colour, CImageTile8& mask, CMangaEngine* document, CMangaUndo* undo,
                          const std::string& name) {
  FillPlan plan;
  if (!Plan(document, mask, &Image1Of, undo, name, plan)) return NRECT{};
  CBltInfo<TBpp1> info = FillBlend1(colour);
  BlendOver(plan, plan.layer->Image1(), info, mask);
  return plan.r;
}

NRECT CMangaAfter::Fill1HT_(TBpp32 colour, CImageTile8& mask, int lines, int dpi, CMangaEngine* document,
                            CMangaUndo* undo, const std::string& name) {
  if (!document || !document->ActiveLayer() || !document->ActiveSelect()) return NRECT{};
  CMangaLayer* layer = document->ActiveLayer();
  const int ofsx = layer->OffsetX(), ofsy = layer->OffsetY();
  CImageTile1 dots;
  if (!dots.Resize(mask.Width(), mask.Height())) return NRECT{};
  CHalftoneData screen;
  screen.Create(halftoneCircle, double(lines), dpi);
  UpdateHalftone(screen, dots, mask, 0, 0, dots.Width(), dots.Height(), ofsx, ofsy);

  FillPlan plan;
  if (!Plan(document, mask, &Image1Of, undo, name, plan)) return NRECT{};
  const TBltType kind = OneBitKind(colour);
  CImageTile1& image = layer->Image1();
  if (plan.select) {
    // Only the dots inside the selection change: walk the dot tiles that
    // meet M, reading each selection tile once, and touch only set dots.
    const CImageTile8& selection = plan.select->Mask();
    const NRECT& m = plan.m;
    for (int ty = m.y / kTile; ty * kTile < m.y + m.h; ++ty)
      for (int tx = m.x / kTile; tx * kTile < m.x + m.w; ++tx) {
        const CImage1* dotTile = dots.TileGet(tx, ty);
        const CImage8* selTile = selection.TileGet(tx, ty);
        if (!dotTile || !selTile) continue;
        for (int j = 0; j < kTile; ++j) {
          const int y = ty * kTile + j;
          if (y < m.y || y >= m.y + m.h || y >= selection.Height()) continue;
          for (int i = 0; i < kTile; ++i) {
            const int x = tx * kTile + i;
            if (x < m.x || x >= m.x + m.w || x >= selection.Width()) continue;
            if (!(dotTile->PixelGetNC(i, j) & 1) || selTile->PixelGetNC(i, j) < 128) continue;
            const int lx = x - ofsx, ly = y - ofsy;
            if (lx < 0 || ly < 0 || lx >= image.Width() || ly >= image.Height()) continue;
            if (kind == bltOr)
              image.PixelSet(lx, ly, TBpp1(1));
            else if (image.TileGet(lx / kTile, ly / kTile))
              image.PixelSet(lx, ly, TBpp1(0));
          }
        }
      }
    const NRECT area{m.x - ofsx, m.y - ofsy, m.w, m.h};
    image.Optimize(&area);
  } else {
    CBltInfo<TBpp1> info;
    info.type = kind;
    BlendOver(plan, image, info, dots);
  }
  return plan.r;
}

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
  view->AddDirty();
  select->Edit();
}

void CMangaAfter::SelectEditNew(CMangaView* view, CMangaSelect* select, int x, int y, int w, int h) {
  if (!view || !view->engine || !select) return;
  select->OnUpdateNew(x, y, w, h);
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

void VectorEditSteps(EditHub* hub, CMangaLayer* layer, CMangaVector* object, const NRECT* rect) {
  CMangaView* view = hub ? hub->View() : nullptr;
  if (!view || !view->engine || !layer) return;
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
