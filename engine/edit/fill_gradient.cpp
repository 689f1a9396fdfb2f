#include "engine/edit/fill_gradient.h"

#include "engine/base/no_memory_message.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/draw/dither.h"
#include "engine/draw/gradient.h"
#include "engine/edit/change_probe.h"
#include "engine/edit/edit_hub.h"
#include "engine/edit/edit_target.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/manga_after.h"
#include "engine/edit/manga_undo.h"
#include "engine/image/pixel_helpers.h"

#include <type_traits>

namespace neet {

namespace {

NRECT ImageRect(const CMangaLayer& layer) {
  switch (layer.Type()) {
    case layerType1: return NRECT(0, 0, layer.Image1().Width(), layer.Image1().Height());
    case layerType8: return NRECT(0, 0, layer.Image8().Width(), layer.Image8().Height());
    default: return NRECT(0, 0, layer.Image32().Width(), layer.Image32().Height());
  }
}

// The selection's tile area in layer coordinates with its mask, or the
// fallback area without a mask.
CImageTile8* Area(CMangaEngine& document, const CMangaLayer& layer, const NRECT& fallback, NRECT& area) {
  CMangaSelect* select = document.ActiveSelect();
  if (select && select->Selects()) {
    area = select->SelectedArea();
    area.x -= layer.OffsetX();
    area.y -= layer.OffsetY();
    return &select->Mask();
  }
  area = fallback;
  return nullptr;
}

uint8_t Ink(TBpp32 c) { return uint8_t(255 - ARGB2Y(c)); }


// The layer is still untouched: it gives the undo pixels, then takes the
// gradient drawn into the document's copy. A failed or cancelled gradient,
// one that changes no pixel (no step then) or one whose tiles or step cannot
// be had (the out-of-memory message then says why), puts the copy back
// instead.
// True when the layer changed.
// The layer's tiles over the area are made before the step: a layer that
// could take only part of the gradient would be left half drawn behind it.
template <class Image>
bool TakeGradient(CMangaUndo* undo, Image& image, Image& copy, const NRECT& area, int index, bool drawn) {
  if (drawn && TilesDiffer(copy, image, area)) {
    TilesAhead<Image> tiles;
    if (tiles.Make(image, 0, 0, area, nullptr) && (!undo || undo->PushUndoRect(image, &area, index, "Gradation"))) {
      tiles.PutIn(image);
      image.Copy(copy);
      return true;
    }
    copy.Copy(image);
    ShowNoMemory(area.w, area.h);
    return false;
  }
  copy.Copy(image);
  return false;
}

// The copy's tiles the gradient may draw into, made before it is drawn: a
// tile it could not make would silently keep the old pixels. False, with
// the out-of-memory message shown, when they cannot be had. Kept alpha
// draws only where pixels are, into tiles that exist.
template <class Image>
bool TilesForGradient(Image& copy, const CMangaLayer& layer, const NRECT& area, const CImageTile8* mask,
                      bool keepAlpha) {
  if (keepAlpha) return true;
  NRECT onPage = area;
  onPage.x += layer.OffsetX();
  onPage.y += layer.OffsetY();
  TilesAhead<Image> tiles;
  if (tiles.Make(copy, layer.OffsetX(), layer.OffsetY(), onPage, mask)) {
    tiles.PutIn(copy);
    return true;
  }
  ShowNoMemory(area.w, area.h);
  return false;
}

// The texture fill into the layer's image after recording it; false, with
// nothing recorded or changed, when it would leave every pixel as it was (no
// density, a clear pattern, an alpha-locked empty layer) or its step cannot
// be recorded (the out-of-memory message then says why).
template <class Image, class Fill>
bool FillChanging(CMangaUndo* undo, Image& image, const NRECT& area, int index, const Fill& fill) {
  if (!WouldChange(image, 0, 0, area, [&](Image& probe, const NRECT& r) { fill(probe, r, true); })) return false;
  if (undo && !undo->PushUndoRect(image, &area, index, "Fill (Texture)")) {
    ShowNoMemory(area.w, area.h);
    return false;
  }
  fill(image, area, false);
  return true;
}

}  // namespace

void EventFillGrad(EditHub* hub, int x0, int y0, int x1, int y1, ProgressCallback progress) {
  if (x0 == x1 && y0 == y1) return;
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  if (!document) return;
  CEventLockScope lock;
  if (!lock.Held()) return;
  CMangaLayer* layer = EditableActiveLayer(document);
  if (!layer || !layer->TypeBitmap()) return;
  CMangaControl fallback;
  const CMangaControl& o = hub->Control() ? *hub->Control() : fallback;
  NRECT area;
  CImageTile8* mask = Area(*document, *layer, ImageRect(*layer), area);
  const TBpp32 fore = o.Color(), back = o.ColorBG();
  const auto shape = TGradationType(o.gradType);
  const auto wrap = TGradationWrap(o.gradWrap);
  const auto fill = TGradationFill(o.gradFill);
  const int ofsx = layer->OffsetX(), ofsy = layer->OffsetY();
  const int ax = x0 - ofsx, ay = y0 - ofsy, bx = x1 - ofsx, by = y1 - ofsy;
  bool ready = false;
  switch (layer->Type()) {
    case layerType32:
      ready = TilesForGradient(document->LayerCopy32(), *layer, area, mask, layer->ProtectAlpha());
      break;
    case layerType8:
      ready = TilesForGradient(document->LayerCopy8(), *layer, area, mask, layer->ProtectAlpha());
      break;
    default: ready = TilesForGradient(document->LayerCopy1(), *layer, area, mask, false); break;
  }
  if (!ready) return;
  CProgressScope window(true);
  bool drawn = false;
  CMangaSystem* system = document->System();
  switch (layer->Type()) {
    case layerType32:
      drawn = DrawGrad(document->LayerCopy32(), mask, &area, ax, ay, fore, 0, bx, by, back, 0, ofsx, ofsy, shape, wrap,
                       fill, layer->ProtectAlpha(), progress);
      break;
    case layerType8:
      drawn = DrawGrad(document->LayerCopy8(), mask, &area, ax, ay, TBpp8(Ink(fore)), 0, bx, by, TBpp8(Ink(back)), 0,
                       ofsx, ofsy, shape, wrap, fill, layer->ProtectAlpha(), progress);
      break;
    default:
      drawn = DrawGrad1(document->LayerCopy1(), mask, &area, ax, ay, Ink(fore), bx, by, Ink(back), ofsx, ofsy, shape,
                        wrap, fill, system ? &system->Dither() : nullptr, progress);
      break;
  }
  DisableCancelProgress();
  const int index = document->ActiveIndex();
  CMangaUndo* undo = hub->Undo();
  switch (layer->Type()) {
    case layerType32: drawn = TakeGradient(undo, layer->Image32(), document->LayerCopy32(), area, index, drawn); break;
    case layerType8: drawn = TakeGradient(undo, layer->Image8(), document->LayerCopy8(), area, index, drawn); break;
    default: drawn = TakeGradient(undo, layer->Image1(), document->LayerCopy1(), area, index, drawn); break;
  }
  if (drawn) CMangaAfter::LayerEdit(hub->View(), layer, area);
}

void EventFillTexture(EditHub* hub, CImageTile32* texture32, CImageTile8* texture8, CImageTile1* texture1,
                      CFilterTextureInfo& info, double periodWidth, double periodHeight) {
  if (EventLocked()) return;
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  CMangaLayer* layer = document ? document->ActiveLayer() : nullptr;
  if (!layer) return;
  NRECT area;
  CImageTile8* mask = Area(*document, *layer, NRECT(0, 0, document->Width(), document->Height()), area);
  if (!mask) {
    area.x -= layer->OffsetX();
    area.y -= layer->OffsetY();
  }
  info.offsetX = layer->OffsetX();
  info.offsetY = layer->OffsetY();
  info.maskOffsetX = layer->OffsetX();
  info.maskOffsetY = layer->OffsetY();
  // The layer's own pixels are the target.
  info.pixelScale = 1;
  if (layer != EditableActiveLayer(document) || !layer->TypeBitmap()) return;
  CDither none;
  const CDither& dither = document->System() ? document->System()->Dither() : none;
  const auto period = [](double given, int side) { return given > 0 ? given : double(side); };
  // The probe runs without the progress window.
  CFilterTextureInfo quiet = info;
  quiet.callback = nullptr;
  const auto fill = [&](auto& target, const NRECT& r, bool probe) {
    using Image = std::decay_t<decltype(target)>;
    CImageTile32* t32 = nullptr;
    CImageTile8* t8 = nullptr;
    CImageTile1* t1 = nullptr;
    if constexpr (std::is_same_v<Image, CImageTile32>) t32 = &target;
    if constexpr (std::is_same_v<Image, CImageTile8>) t8 = &target;
    if constexpr (std::is_same_v<Image, CImageTile1>) t1 = &target;
    CFilterTextureInfo& with = probe ? quiet : info;
    if (texture32)
      FilterTexture32(t32, t8, t1, r, mask, texture32, period(periodWidth, texture32->Width()),
                      period(periodHeight, texture32->Height()), &with, dither);
    if (texture8)
      FilterTexture8(t32, t8, t1, r, mask, texture8, period(periodWidth, texture8->Width()),
                     period(periodHeight, texture8->Height()), &with, dither);
    if (texture1)
      FilterTexture1(t32, t8, t1, r, mask, texture1, period(periodWidth, texture1->Width()),
                     period(periodHeight, texture1->Height()), &with);
  };
  const int index = document->ActiveIndex();
  CMangaUndo* undo = hub->Undo();
  bool changed = false;
  switch (layer->Type()) {
    case layerType32: changed = FillChanging(undo, layer->Image32(), area, index, fill); break;
    case layerType8: changed = FillChanging(undo, layer->Image8(), area, index, fill); break;
    default: changed = FillChanging(undo, layer->Image1(), area, index, fill); break;
  }
  if (changed) CMangaAfter::LayerEdit(hub->View(), layer, area);
}

}  // namespace neet
