#include "engine/edit/layer_mirror.h"

#include <utility>

#include "engine/base/no_memory_message.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_vector.h"
#include "engine/draw/tile_flip.h"
#include "engine/edit/edit_hub.h"
#include "engine/edit/manga_after.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/manga_undo_capture.h"
#include "engine/edit/update_flags.h"
#include "engine/image/blend_ops.h"
#include "engine/image/tile_blit.h"

namespace neet {

namespace {

template <class Image>
void Flip(Image& image, const NRECT& rect, bool horizontal, bool* lost = nullptr) {
  if (horizontal)
    Mirror(&image, &rect, nullptr, lost);
  else
    UpsideDown(&image, &rect, nullptr, lost);
}

// The rectangle flipped in work, a copy of the image: a flip in place that
// ran short of a tile would leave pixels lost. False when the copy or a
// tile of the flip could not be had.
template <class Image>
bool FlippedAside(const Image& image, const NRECT& rect, bool horizontal, Image& work) {
  bool lost = !work.Copy(image);
  if (!lost) Flip(work, rect, horizontal, &lost);
  return !lost;
}

// The blend kinds that cut the selected part out of the layer, keep only
// that part in the copy, and put the flipped copy back.
struct TFlipKinds {
  TBltType cut, keep, put;
};
constexpr TFlipKinds kFlipKinds32{bltEraseAlpha, bltEraseAlphaOutside, bltNormalDA};
constexpr TFlipKinds kFlipKindsMask{bltErase, bltEraseOutside, bltOr};
constexpr TFlipKinds FlipKinds(const CImageTile32*) { return kFlipKinds32; }
constexpr TFlipKinds FlipKinds(const CImageTile8*) { return kFlipKindsMask; }
constexpr TFlipKinds FlipKinds(const CImageTile1*) { return kFlipKindsMask; }

// The selected part flipped within the box; `part` is a copy of the image
// made beforehand, and is consumed. False when memory ran out on the way:
// the image is then partly done and must not be kept.
template <class Image>
bool MirrorWithCopy(Image& image, Image& part, CImageTile8& mask, const NRECT& box, int dx, int dy, bool horizontal) {
  const TFlipKinds kinds = FlipKinds(&image);
  CBltInfo<typename Image::PixelType> info;
  bool lost = false;
  info.type = kinds.cut;
  BltTT(&info, image, dx, dy, mask, 0, 0, mask.Width(), mask.Height(), &lost);
  info.type = kinds.keep;
  BltTT(&info, part, dx, dy, mask, 0, 0, mask.Width(), mask.Height(), &lost);
  NRECT moved = box;
  moved.x += dx;
  moved.y += dy;
  Flip(part, moved, horizontal, &lost);
  info.type = kinds.put;
  if (!lost) BltTT(&info, image, 0, 0, part, 0, 0, part.Width(), part.Height(), &lost);
  return !lost;
}

template <class Image>
void MirrorSelected(Image& image, CImageTile8& mask, const NRECT& box, int dx, int dy, bool horizontal) {
  Image part;
  if (part.Copy(image)) MirrorWithCopy(image, part, mask, box, dx, dy, horizontal);
}

// The flip of a raster layer's image; false, with no step and nothing
// changed, when there is nothing to flip or the work copy cannot be made.
template <class Image>
bool FlipLayerImage(EditHub* hub, CMangaLayer& layer, Image& image, CMangaSelect* select, int index,
                    const std::string& name, bool horizontal) {
  CMangaUndo* undo = hub->Undo();
  CImageTile8* mask = select && select->Selects() ? &select->Mask() : nullptr;
  if (!mask) {
    if (image.AllocatedRect().IsNull()) return false;
    std::unique_ptr<CMangaLayerPacked> before = undo ? PackLayer(layer) : nullptr;
    Image work;
    if ((undo && !before) || !FlippedAside(image, NRECT(0, 0, image.Width(), image.Height()), horizontal, work)) {
      ShowNoMemory(image.Width(), image.Height());
      return false;
    }
    if (undo) undo->PushUndoLayer(std::move(before), index, name);
    image = std::move(work);
    return true;
  }
  const NRECT box = mask->AllocatedRectDetail();
  const int dx = -layer.OffsetX(), dy = -layer.OffsetY();
  if (select->ShapeState() == CMangaSelect::kShapeOther) {
    // The work is done on copies of the layer and of the selection, taken
    // only once all of it went through: a part that could not be put back
    // for want of memory leaves pixels and selection as they were, with no
    // step, and the user learns why.
    Image part, work;
    CImageTile8 flipped;
    bool lost = !part.Copy(image) || !work.Copy(image) || !flipped.Copy(*mask);
    lost = lost || !MirrorWithCopy(work, part, *mask, box, dx, dy, horizontal);
    // The selection follows the pixels it moved.
    if (!lost) Flip(flipped, box, horizontal, &lost);
    if (lost || (undo && !undo->PushUndoLayerSelect(&layer, index, select, name))) {
      ShowNoMemory(image.Width(), image.Height());
      return false;
    }
    // Moves keep the addresses the layer's reduced levels and the selection
    // point at.
    image = std::move(work);
    *mask = std::move(flipped);
    select->Ants().GetRegion(*mask);
    select->OnUpdate();
    return true;
  }
  NRECT inLayer = box;
  inLayer.x += dx;
  inLayer.y += dy;
  Image work;
  if (!FlippedAside(image, inLayer, horizontal, work) ||
      (undo && !undo->PushUndoRect(image, &inLayer, index, name))) {
    ShowNoMemory(inLayer.w, inLayer.h);
    return false;
  }
  image = std::move(work);
  return true;
}

int32_t FlipLayer(EditHub* hub, bool horizontal, const char* vectorStep) {
  // Another edit (a gradient, a bucket fill) is under way: its undo record
  // would not match the layer any more.
  if (EventLocked()) return kUpdateNone;
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  CMangaLayer* layer = document ? document->ActiveLayer() : nullptr;
  if (!layer) return kUpdateLayerMirror;
  const std::string name = horizontal ? "Layer Edit (Mirror)" : "Layer Edit (Upside Down)";
  const int index = document->ActiveIndex();
  CMangaSelect* select = document->ActiveSelect();
  bool changed = false;
  switch (layer->Type()) {
    case layerTypeVector: {
      CMangaLayer::VectorList& objects = layer->Vectors();
      for (int i = 0; i < objects.count() && !changed; ++i) changed = objects.selected(i);
      // No object selected: nothing moves, so no step and no edit mark.
      if (!changed) break;
      // Recorded here so that every caller gets an undo step; objects that
      // could not be recorded stay as they were.
      if (hub->Undo() && !hub->Undo()->PushUndoLayer(layer, index, vectorStep ? std::string(vectorStep) : name)) {
        ShowNoMemory(layer->Width(), layer->Height());
        changed = false;
        break;
      }
      for (int i = 0; i < objects.count(); ++i) {
        if (!objects.selected(i)) continue;
        if (horizontal)
          objects[i]->Mirror();
        else
          objects[i]->UpsideDown();
      }
      break;
    }
    case layerType1: changed = FlipLayerImage(hub, *layer, layer->Image1(), select, index, name, horizontal); break;
    case layerType8: changed = FlipLayerImage(hub, *layer, layer->Image8(), select, index, name, horizontal); break;
    case layerType32: changed = FlipLayerImage(hub, *layer, layer->Image32(), select, index, name, horizontal); break;
    default: break;
  }
  if (changed) CMangaAfter::LayerEdit(hub->View(), layer);
  return kUpdateLayerMirror;
}

}  // namespace

void MirrorSelected32(CImageTile32& image, CImageTile8& mask, const NRECT& box, int dx, int dy, bool horizontal) {
  MirrorSelected(image, mask, box, dx, dy, horizontal);
}

void MirrorSelected8(CImageTile8& image, CImageTile8& mask, const NRECT& box, int dx, int dy, bool horizontal) {
  MirrorSelected(image, mask, box, dx, dy, horizontal);
}

void MirrorSelected1(CImageTile1& image, CImageTile8& mask, const NRECT& box, int dx, int dy, bool horizontal) {
  MirrorSelected(image, mask, box, dx, dy, horizontal);
}

int32_t EventLayerMirror(EditHub* hub, const char* vectorStep) { return FlipLayer(hub, true, vectorStep); }

int32_t EventLayerUpsideDown(EditHub* hub, const char* vectorStep) { return FlipLayer(hub, false, vectorStep); }

}  // namespace neet
