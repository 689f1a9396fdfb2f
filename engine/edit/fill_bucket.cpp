#include "engine/edit/fill_bucket.h"

#include "engine/base/long_operation.h"
#include "engine/base/no_memory_message.h"
#include "engine/base/system_services.h"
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
#include "engine/edit/edit_hub.h"
#include "engine/edit/edit_target.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/manga_after.h"
#include "engine/edit/select_edit_detail.h"
#include "engine/image/blend_ops.h"
#include "engine/image/tile_blit.h"
#include "platform/os/virtual_keys.h"

namespace neet {

namespace {


bool Aligned(const CMangaLayer& layer, int w, int h, int docW, int docH) {
  return layer.OffsetX() == 0 && layer.OffsetY() == 0 && w == docW && h == docH;
}

// A document-sized copy of a layer image placed at its offset; false when
// it could not be had whole (a search in it would flood past lost lines).
template <class Image>
bool AlignedCopy(const CMangaLayer& layer, Image& image, int docW, int docH, Image& copy) {
  if (!copy.Resize(docW, docH)) return false;
  CBltInfo<typename Image::PixelType> info;
  info.type = bltCopy;
  bool lost = false;
  BltTT(&info, copy, layer.OffsetX(), layer.OffsetY(), image, 0, 0, image.Width(), image.Height(), &lost);
  return !lost;
}

// The region on the active layer's own pixels, in document coordinates.
bool FindOnLayer(CMangaEngine& document, CMangaLayer& layer, CImageTile8& region, int x, int y,
                 const NRECT* limit) {
  const int W = document.Width(), H = document.Height();
  switch (layer.Type()) {
    case layerType32: {
      CImageTile32& image = layer.Image32();
      const bool materials = layer.Materials().Exists();
      if (Aligned(layer, image.Width(), image.Height(), W, H) && !materials)
        return FillBucket32(image, region, x, y, 255, limit);
      CImageTile32 copy;
      if (!AlignedCopy(layer, image, W, H, copy)) return false;
      bool lost = false;
      if (materials) {
        // The materials lie over the layer's own pixels, as the canvas
        // shows them: copied in place of those pixels, they would take the
        // lines drawn on the layer out of the search and the fill would
        // flood past them.
        CImageTile32& shown = layer.Materials().Image();
        CBltInfo<TBpp32> info;
        info.type = bltNormalDA;
        BltTT(&info, copy, 0, 0, shown, 0, 0, shown.Width(), shown.Height(), &lost);
      }
      return !lost && FillBucket32(copy, region, x, y, 255, limit);
    }
    case layerType8: {
      CImageTile8& image = layer.Image8();
      if (Aligned(layer, image.Width(), image.Height(), W, H)) return FillBucket(image, region, x, y, 255, limit);
      CImageTile8 copy;
      return AlignedCopy(layer, image, W, H, copy) && FillBucket(copy, region, x, y, 255, limit);
    }
    case layerType1: {
      CImageTile1& image = layer.Image1();
      if (Aligned(layer, image.Width(), image.Height(), W, H)) return FillBucket(image, region, x, y, 255, limit);
      CImageTile1 copy;
      return AlignedCopy(layer, image, W, H, copy) && FillBucket(copy, region, x, y, 255, limit);
    }
    default:
      return false;
  }
}

}  // namespace

void EventFillBucket(EditHub* hub, int x, int y, TBpp32 colour, uint8_t, int extension, ProgressCallback progress) {
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  if (!document) return;
  CMangaControl fallback;
  const CMangaControl& options = hub->Control() ? *hub->Control() : fallback;
  // Line protection: a click on a black line does nothing unless Ctrl is
  // held. A click off the canvas is no line (and is refused below).
  const bool inside = x >= 0 && y >= 0 && x < document->Width() && y < document->Height();
  if (options.bucketProtect && inside && !IsKeydown(platform::VK_CONTROL)) {
    const TBpp32 p = document->PixelGetBucketProtect(x, y);
    if (p.r == 0 && p.g == 0 && p.b == 0) return;
  }
  CEventLockScope lock;
  if (!lock.Held()) return;
  CMangaLayer* layer = EditableActiveLayer(document);
  if (!layer) return;
  NRECT limitRect;
  const NRECT* limit = nullptr;
  if (CMangaSelect* select = document->ActiveSelect(); select && select->Selects()) {
    const CImageTile8& mask = select->Mask();
    if (x < 0 || y < 0 || x >= mask.Width() || y >= mask.Height() || mask.PixelGet(x, y) == 0) return;
    limitRect = mask.AllocatedRectDetail();
    limit = &limitRect;
  }
  CProgressScope window(true);
  if (layer->Type() == layerTypeVector) return;
  // Every step below runs whole or the fill does not happen: a region found
  // in part, grown in part or with part of its soft edge would paint the
  // wrong pixels behind a step that looks sound.
  const auto noMemory = [&] { ShowNoMemory(document->Width(), document->Height()); };
  CImageTile8 region;
  if (!region.Resize(document->Width(), document->Height())) return noMemory();
  bool found = false;
  if (options.bucketType == 0) {
    CDocumentRowSource rows(*document);
    found = FillBucketFast(rows, region, x, y, 255, false, limit);
    document->ClearCache();
  } else {
    found = FindOnLayer(*document, *layer, region, x, y, limit);
  }
  // The search fails for a seed off the canvas, and otherwise only for want
  // of memory.
  if (!found) {
    if (inside) noMemory();
    return;
  }
  if (extension != 0 && !Extend(&region, extension, progress)) {
    // Stopped short: cancelled, or out of memory.
    if (!select_detail::StopAsked(progress)) noMemory();
    return;
  }
  DisableCancelProgress();
  if (options.bucketAA) {
    const NRECT area = region.AllocatedRect();
    if (!FilterAA(&region, &area)) return noMemory();
  }
  NRECT r;
  switch (layer->Type()) {
    case layerType32: r = CMangaAfter::Fill32_(colour, region, document, hub->Undo(), "Fill (Bucket)"); break;
    case layerType8: r = CMangaAfter::Fill8_(colour, region, document, hub->Undo(), "Fill (Bucket)"); break;
    case layerType1: r = CMangaAfter::Fill1_(colour, region, document, hub->Undo(), "Fill (Bucket)"); break;
    default: return;
  }
  if (!r.IsNull()) CMangaAfter::LayerEdit(hub->View(), layer, r);
}

}  // namespace neet
