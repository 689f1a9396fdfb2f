/*
 * Decides how each layer takes part in compositing and manages the buffers that folders and
 * clipping groups draw through. LayerRole settles destination, opacity and mode; PassDestination
 * and PassClipBuffer turn that role into an image, and PassMergeClip puts a finished group onto
 * its destination. They share the first-use flags kept per layer and slot, so layers must be
 * handled from the bottom up, with a base before the layers clipped to it.
 */
#include "engine/document/layer_role.h"

#include <algorithm>

#include "engine/document/manga_engine.h"
#include "engine/image/tile_blit.h"

namespace neet {

TLayerRole LayerRole(const CMangaEngine& document, int i) {
  TLayerRole role;
  const CMangaLayer* layer = document.LayerAt(i);
  if (layer == nullptr) {
    role.skip = true;
    return role;
  }
  // The base a clipped layer or mask acts on: the nearest base at or below
  // it with the same parent (the layer itself when it is a base).
  for (int k = i; k >= 0; --k) {
    const CMangaLayer* below = document.LayerAt(k);
    if (below->Base() && below->ParentID() == layer->ParentID()) {
      role.clipBase = k;
      break;
    }
  }
  const bool base = layer->Base();
  if (!base && role.clipBase < 0) {
    role.skip = true;
    return role;
  }
  role.visible = layer->Visible();
  role.opacity = layer->Alpha();
  // Visibility and opacity are passed by pointer and updated on the way up the folders, so they
  // must hold the layer's own values beforehand.
  role.folder = document.FolderIndexThrough(i, &role.visible, &role.opacity);
  // Being the base of a group is tested first, so such a layer gets the base mode even if its
  // masking or clipping flag is set.
  if (base && document.ClipBase(i)) {
    role.mode = drawModeBase;
  } else if (layer->Masking()) {
    role.mode = drawModeMask;
  } else if (layer->Clipping()) {
    role.mode = drawModeClip;
  } else {
    role.mode = drawModeNormal;
    // The search above finds a base layer itself, so a base without a group would otherwise keep
    // its own index here and seem to own a clip buffer.
    role.clipBase = -1;
  }
  role.mergeBase = document.MergeClipping(layer, i);
  return role;
}

CBltInfo<TBpp32> LayerSetting(const CMangaLayer& layer, TLayerDrawMode mode, int opacity, TBpp32 colour) {
  CBltInfo<TBpp32> setting;
  setting.alpha = uint8_t(std::clamp(opacity, 0, 255));
  setting.colour = colour;
  switch (mode) {
    case drawModeNormal: setting.type = layer.MergeOp(); break;
    case drawModeClip: setting.type = layer.ClipOp(); break;
    case drawModeBase: setting.type = bltNormalDA; break;
    case drawModeMask:
      setting.type = layer.MaskingType() == 1 ? bltEraseAlphaOutside : bltEraseAlpha;
      setting.colour = TBpp32{};
      break;
  }
  return setting;
}

CImage32* PassDestination(const CMangaEngine& document, const TLayerRole& role, CImage32* target, int w, int h,
                          int slot) {
  if (role.folder < 0) return target;
  CMangaLayer* folder = document.LayerAt(role.folder);
  CImage32* buffer = folder->FolderBuffer(slot);
  if (buffer == nullptr) return nullptr;
  if (folder->FirstFolder(slot)) {
    if (!buffer->Resize(w, h) || buffer->Width() != w || buffer->Height() != h) return nullptr;
    // Only the first layer drawn into the folder in a pass clears the buffer; with the flag then
    // lowered, later layers add to what is there.
    buffer->Fill(TBpp32{});
    folder->SetFirstFolder(false, slot);
  }
  return buffer;
}

CImage32* PassClipBuffer(const CMangaEngine& document, int i, const TLayerRole& role, int w, int h, int slot) {
  if (role.mode == drawModeNormal || role.clipBase < 0) return nullptr;
  CMangaLayer* base = document.LayerAt(role.clipBase);
  CImage32* clip = base->ClipBuffer(slot);
  if (clip == nullptr) return nullptr;
  if (role.mode == drawModeBase && role.clipBase == i) {
    if (!clip->Resize(w, h) || clip->Width() != w || clip->Height() != h) return nullptr;
    clip->Fill(TBpp32{});
    // Lowering the flag marks the buffer as prepared; clipped layers and PassMergeClip both refuse
    // it while the flag is still raised.
    base->SetFirstClip(false, slot);
    return clip;
  }
  return base->FirstClip(slot) ? nullptr : clip;
}

void PassMergeClip(const CMangaEngine& document, const TLayerRole& role, CImage32* destination, int slot,
                   const NRECT* region) {
  if (role.mergeBase < 0 || destination == nullptr) return;
  CMangaLayer* base = document.LayerAt(role.mergeBase);
  CImage32* clip = base->ClipBuffer(slot);
  if (clip == nullptr || base->FirstClip(slot)) return;
  CBltInfo<TBpp32> info;
  info.type = base->MergeOp();
  // Layer opacities belong to the drawing into the clip buffer, through LayerSetting, so using the
  // base's opacity again here would apply it twice.
  info.alpha = 255;
  NRECT area(0, 0, clip->Width(), clip->Height());
  if (region != nullptr) {
    area.GetAnd(area, *region);
    if (area.IsNull()) return;
  }
  BltPP(&info, destination, area.x, area.y, clip, area.x, area.y, area.w, area.h);
}

}  // namespace neet
