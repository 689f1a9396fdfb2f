#pragma once
// The part a layer plays when a document's layer stack is composited from the
// bottom up: where it draws, with which opacity, and what it does for a
// clipping group. Shared by every compositor of the stack (flattening,
// previews, the canvas view), so that they all agree on folders, pass-through
// folding and clipping. Filters that only some compositors apply (drafts,
// animation frames, a folder filter) are left to the caller.
#include "engine/image/blt_info.h"

namespace neet {

class CImage32;
class CMangaEngine;
class CMangaLayer;

// How a layer is drawn: 0 onto its destination with its merge blend; 1 a
// clipped layer onto the clip buffer with its clip blend; 2 a mask onto the
// clip buffer (erasing alpha); 3 the base of a clipping group into its own
// clip buffer with the plain alpha blend.
enum TLayerDrawMode : int { drawModeNormal = 0, drawModeClip = 1, drawModeMask = 2, drawModeBase = 3 };

struct TLayerRole {
  // A clipped layer or mask with no base below it in its folder: nothing of
  // it is drawn and it closes no group.
  bool skip = false;
  // The layer's visibility, cleared by a hidden pass-through folder above it
  // (up to the first folder that is not pass-through).
  bool visible = false;
  // The layer's opacity times that of every pass-through folder passed,
  // truncated at each step.
  int opacity = 0;
  // The nearest enclosing folder that is not pass-through: the layer draws
  // into its folder buffer; −1 draws onto the compositor's target.
  int folder = -1;
  TLayerDrawMode mode = drawModeNormal;
  // The base whose clip buffer this layer draws into (modes 1 to 3); −1 for
  // none.
  int clipBase = -1;
  // When this layer closes a clipping group: the index of the group's base,
  // whose clip buffer is merged onto the destination after the layer; −1
  // otherwise.
  int mergeBase = -1;
};

// The role of layer i (valid); an invalid index gives a skipped role.
TLayerRole LayerRole(const CMangaEngine& document, int i);

// The blit request of a layer drawn in the mode at the opacity: its merge
// blend (mode 0), its clip blend (1), erasing alpha where the mask has ink,
// or with masking type 1 where it has none (2, no colour), the plain alpha
// blend (3); the colour is the ink of 8-bit and 1-bit sources.
CBltInfo<TBpp32> LayerSetting(const CMangaLayer& layer, TLayerDrawMode mode, int opacity, TBpp32 colour);

// The buffers of one compositing pass of w × h pixels through worker slot
// `slot`, after InitFirstFolder(slot):
// - the image layer i draws onto in mode 0: `target`, or its folder's
//   buffer, sized and cleared on its first use in the pass; null when that
//   buffer cannot be had (the layer is then left out);
// - the clip buffer it draws onto in modes 1 to 3: a base's own, sized and
//   cleared here; a clipped layer's or mask's only when its base prepared it
//   in this pass (otherwise it would hold an earlier pass); null otherwise;
// - the merge of a clipping group's buffer onto the destination when layer
//   i closes the group (at full opacity, in the base's merge blend), over
//   the whole buffer or only over `region` (buffer coordinates) when given:
//   the rest of the buffer is transparent and would change nothing.
CImage32* PassDestination(const CMangaEngine& document, const TLayerRole& role, CImage32* target, int w, int h,
                          int slot);
CImage32* PassClipBuffer(const CMangaEngine& document, int i, const TLayerRole& role, int w, int h, int slot);
void PassMergeClip(const CMangaEngine& document, const TLayerRole& role, CImage32* destination, int slot,
                   const NRECT* region = nullptr);

}  // namespace neet
