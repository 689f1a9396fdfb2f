#include "engine/edit/select_fill.h"

#include "engine/base/no_memory_message.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/draw/mask_grow.h"
#include "engine/edit/change_probe.h"
#include "engine/edit/edit_hub.h"
#include "engine/edit/edit_target.h"
#include "engine/edit/manga_after.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/select_edit_detail.h"
#include "engine/edit/update_flags.h"
#include "engine/image/blend_ops.h"
#include "engine/image/pixel_helpers.h"
#include "engine/image/span_fill.h"
#include "engine/image/tile_blit.h"

namespace neet {

namespace {

// The selection mask when it selects some pixel, with the area it covers
// (CMangaSelect::SelectedArea); null otherwise.
CImageTile8* SelectionMask(CMangaEngine* document, NRECT* area = nullptr) {
  CMangaSelect* select = document->ActiveSelect();
  const NRECT selected = select ? select->SelectedArea() : NRECT();
  if (selected.IsNull()) return nullptr;
  if (area) *area = selected;
  return &select->Mask();
}

// Makes, aside, the layer image's tiles under the coverage's tiles over
// document rectangle s before a fill records its step; false, with the image as it
// was and the out-of-memory message shown, when they cannot be had.
template <class Image>
bool TilesUnderCoverage(TilesAhead<Image>& tiles, Image& image, const CMangaLayer& layer, const NRECT& s,
                        const CImageTile8& coverage) {
  if (tiles.Make(image, layer.OffsetX(), layer.OffsetY(), s, &coverage)) return true;
  ShowNoMemory(s.w, s.h);
  return false;
}

NRECT ToLayer(NRECT r, const CMangaLayer& layer) {
  r.x -= layer.OffsetX();
  r.y -= layer.OffsetY();
  return r;
}

// Records the layer's image of its depth over the layer rectangle; false,
// with no step and the out-of-memory message shown, when the pixels cannot
// be packed (the edit must then leave the layer as it is).
bool PushLayerRect(CMangaUndo* undo, CMangaLayer& layer, const NRECT& rect, int index, const char* name) {
  if (!undo) return true;
  bool recorded = false;
  switch (layer.Type()) {
    case layerType1: recorded = undo->PushUndoRect(layer.Image1(), &rect, index, name); break;
    case layerType8: recorded = undo->PushUndoRect(layer.Image8(), &rect, index, name); break;
    default: recorded = undo->PushUndoRect(layer.Image32(), &rect, index, name); break;
  }
  if (!recorded) ShowNoMemory(rect.w, rect.h);
  return recorded;
}

// Blends the 8-bit coverage over document rectangle s into the image at
// the layer's offset, after record(); false, with nothing recorded or
// changed, when the blend would change no pixel or record() refuses.
template <class Image, class Record>
bool BlendChanging(Image& image, const CMangaLayer& layer, CImageTile8& coverage, const NRECT& s,
                   const CBltInfo<typename Image::PixelType>& info, const Record& record) {
  const auto blend = [&](Image& target, const NRECT& area) {
    CBltInfo<typename Image::PixelType> request = info;
    BltTT(&request, target, area.x - layer.OffsetX(), area.y - layer.OffsetY(), coverage, area.x, area.y, area.w,
          area.h);
  };
  if (!WouldChange(image, layer.OffsetX(), layer.OffsetY(), s, blend)) return false;
  if (!record(image)) return false;
  blend(image, s);
  return true;
}

// Blends the 8-bit coverage over document rectangle s into the layer's
// image of its depth, paint (fill kinds) or clear (clear kinds), after
// record(image); false, with nothing recorded, when no pixel would change
// or record() refuses.
template <class Record>
bool BlendCoverage(CMangaLayer& layer, CImageTile8& coverage, const NRECT& s, TBpp32 colour, bool clear,
                   bool keepAlpha, const Record& record) {
  switch (layer.Type()) {
    case layerType1: {
      CBltInfo<TBpp1> info;
      info.type = clear ? bltErase : bltOr;
      return BlendChanging(layer.Image1(), layer, coverage, s, info, record);
    }
    case layerType8: {
      CBltInfo<TBpp8> info;
      info.type = clear ? bltErase : bltPaint;
      info.colour = TBpp8(uint8_t(255 - ARGB2Y(colour)));
      return BlendChanging(layer.Image8(), layer, coverage, s, info, record);
    }
    default: {
      CBltInfo<TBpp32> info;
      info.type = clear ? bltEraseAlpha : keepAlpha ? bltNormal : bltNormalDA;
      info.colour = colour;
      return BlendChanging(layer.Image32(), layer, coverage, s, info, record);
    }
  }
}

// The whole image filled by the request after record() (with its tiles
// created first when `create`); false, with nothing recorded or changed,
// when every pixel holds what the fill would write, the tiles cannot be had
// (the out-of-memory message then says why) or record() refuses.
template <class Image, class Record>
bool FillWhole(Image& image, const CFillInfo<typename Image::PixelType>& info, bool create, const Record& record) {
  const auto fill = [&](Image& target, const NRECT& area) {
    if (create) target.TileAllocPosRect(area.x, area.y, area.w, area.h);
    target.Fill(&info, area.x, area.y, area.w, area.h);
  };
  const NRECT whole(0, 0, image.Width(), image.Height());
  if (!WouldChange(image, 0, 0, whole, fill)) return false;
  TilesAhead<Image> tiles;
  if (create && !tiles.Make(image, 0, 0, whole, nullptr)) {
    ShowNoMemory(image.Width(), image.Height());
    return false;
  }
  if (!record()) return false;
  tiles.PutIn(image);
  fill(image, whole);
  return true;
}

NRECT WholeImage(const CMangaLayer& layer) {
  switch (layer.Type()) {
    case layerType1: return NRECT(0, 0, layer.Image1().Width(), layer.Image1().Height());
    case layerType8: return NRECT(0, 0, layer.Image8().Width(), layer.Image8().Height());
    default: return NRECT(0, 0, layer.Image32().Width(), layer.Image32().Height());
  }
}

NRECT AllocatedArea(const CMangaLayer& layer) {
  switch (layer.Type()) {
    case layerType1: return layer.Image1().AllocatedRect();
    case layerType8: return layer.Image8().AllocatedRect();
    default: return layer.Image32().AllocatedRect();
  }
}

}  // namespace

int32_t EventFillSelect(EditHub* hub, TBpp32 colour) {
  if (!hub || EventLocked() || hub->MousePressed()) return kUpdateNone;
  CMangaEngine* document = hub->Document();
  CMangaLayer* layer = EditableActiveLayer(document);
  if (!layer) return kUpdateNone;
  if (!layer->TypeBitmap()) return kUpdateFillSelect;
  const char* name = "Fill (Selected)";
  NRECT s;
  if (CImageTile8* mask = SelectionMask(document, &s)) {
    const NRECT l = ToLayer(s, *layer);
    const bool keepAlpha = layer->ProtectAlpha() && layer->Type() == layerType32;
    const auto record = [&]<class Image>(Image& image) {
      // Kept alpha paints only where pixels are: no tile to make.
      TilesAhead<Image> tiles;
      if (!keepAlpha && !TilesUnderCoverage(tiles, image, *layer, s, *mask)) return false;
      if (!PushLayerRect(hub->Undo(), *layer, l, document->ActiveIndex(), name)) return false;
      tiles.PutIn(image);
      return true;
    };
    if (BlendCoverage(*layer, *mask, s, colour, false, layer->ProtectAlpha(), record))
      CMangaAfter::LayerEdit(hub->View(), layer, l);
    return kUpdateFillSelect;
  }
  const NRECT whole = WholeImage(*layer);
  const auto record = [&] { return PushLayerRect(hub->Undo(), *layer, whole, document->ActiveIndex(), name); };
  bool filled = false;
  switch (layer->Type()) {
    case layerType1: filled = FillWhole(layer->Image1(), CFillInfo<TBpp1>{0, 255, TBpp1(1)}, true, record); break;
    case layerType8: {
      const CFillInfo<TBpp8> grey{0, 255, TBpp8(uint8_t(255 - ARGB2Y(colour)))};
      filled = FillWhole(layer->Image8(), grey, true, record);
      break;
    }
    default:
      // With the alpha kept, the colour goes only where there are pixels.
      if (layer->ProtectAlpha())
        filled = FillWhole(layer->Image32(), CFillInfo<TBpp32>{1, 255, colour}, false, record);
      else
        filled = FillWhole(layer->Image32(), CFillInfo<TBpp32>{0, 255, colour}, true, record);
      break;
  }
  // Every pixel held the colour already: no step, no edit mark.
  if (!filled) return kUpdateFillSelect;
  CMangaAfter::LayerEdit(hub->View(), layer, whole);
  return kUpdateFillSelect;
}

int32_t EventFillSelect(EditHub* hub) {
  CMangaControl* control = hub ? hub->Control() : nullptr;
  if (!control) return kUpdateNone;
  return EventFillSelect(hub, control->Color());
}

int32_t EventFillSelectBorder(EditHub* hub, TBpp32 colour, int32_t place, int width, ProgressCallback progress) {
  if (!hub || width < 1) return kUpdateNone;
  CEventLockScope lock;
  if (!lock.Held()) return kUpdateNone;
  CMangaEngine* document = hub->Document();
  CMangaLayer* layer = EditableActiveLayer(document);
  if (!layer || layer->Type() == layerTypeVector) return kUpdateNone;
  CImageTile8* mask = SelectionMask(document);
  if (!mask) return kUpdateNone;

  // The band: the outer mask minus the inner one, saturating; the selection
  // itself stands for whichever of the two it is, so that at most the
  // minuend is a copy.
  CImageTile8 outer, inner;
  bool placed = true;
  switch (place) {
    case borderInside: placed = outer.Copy(*mask) && Shrink(*mask, &inner, width, progress); break;
    case borderOutside: placed = Extend(*mask, &outer, width, progress); break;
    case borderLine:
      placed = Extend(*mask, &outer, width / 2 + width % 2, progress) && Shrink(*mask, &inner, width / 2, progress);
      break;
    default: placed = outer.Resize(mask->Width(), mask->Height()); break;
  }
  if (!placed) {
    // Not cancelled: a copy, or the grown or shrunk mask, could not be had.
    if (!select_detail::StopAsked(progress)) ShowNoMemory(mask->Width(), mask->Height());
    return kUpdateNone;
  }
  CImageTile8& taken = place == borderOutside ? *mask : inner;
  CBltInfo<TBpp8> subtract;
  subtract.type = bltErase;
  BltTT(&subtract, outer, 0, 0, taken, 0, 0, outer.Width(), outer.Height());
  outer.Optimize();

  const NRECT r = outer.AllocatedRect();
  const NRECT l = ToLayer(r, *layer);
  if (!layer->TypeBitmap()) {
    CMangaAfter::LayerEdit(hub->View(), layer, l);
    return kUpdateFillSelect;
  }
  const auto record = [&]<class Image>(Image& image) {
    TilesAhead<Image> tiles;
    if (!TilesUnderCoverage(tiles, image, *layer, r, outer)) return false;
    if (!PushLayerRect(hub->Undo(), *layer, l, document->ActiveIndex(), "Fill (Border)")) return false;
    tiles.PutIn(image);
    return true;
  };
  if (BlendCoverage(*layer, outer, r, colour, false, false, record)) CMangaAfter::LayerEdit(hub->View(), layer, l);
  return kUpdateFillSelect;
}

int32_t EventClearSelect(EditHub* hub) {
  if (!hub || EventLocked() || hub->MousePressed()) return kUpdateNone;
  CMangaEngine* document = hub->Document();
  CMangaLayer* layer = EditableActiveLayer(document);
  if (!layer) return kUpdateNone;
  if (!layer->TypeBitmap()) return kUpdateFillSelect;
  const char* name = "Clear (Selected)";
  NRECT s;
  if (CImageTile8* mask = SelectionMask(document, &s)) {
    const NRECT l = ToLayer(s, *layer);
    // Clearing makes no tile.
    const auto record = [&](auto&) { return PushLayerRect(hub->Undo(), *layer, l, document->ActiveIndex(), name); };
    // Pixels already clear: no step, and the document stays unedited.
    if (!BlendCoverage(*layer, *mask, s, TBpp32{}, true, false, record)) return kUpdateFillSelect;
    switch (layer->Type()) {
      case layerType1: layer->Image1().Optimize(&l); break;
      case layerType8: layer->Image8().Optimize(&l); break;
      default: layer->Image32().Optimize(&l); break;
    }
    CMangaAfter::LayerEdit(hub->View(), layer, l);
    return kUpdateFillSelect;
  }
  // A layer without a tile has nothing to clear.
  if (AllocatedArea(*layer).IsNull()) return kUpdateFillSelect;
  if (!PushLayerRect(hub->Undo(), *layer, AllocatedArea(*layer), document->ActiveIndex(), name))
    return kUpdateFillSelect;
  switch (layer->Type()) {
    case layerType1: layer->Image1().Clear(); break;
    case layerType8: layer->Image8().Clear(); break;
    default: layer->Image32().Clear(); break;
  }
  CMangaAfter::LayerEditClear(hub->View(), layer);
  return kUpdateFillSelect;
}

}  // namespace neet
