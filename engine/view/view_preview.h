#pragma once
// Whole-document and single-layer pictures shown by a canvas view away from
// its own redraw: the overview cache of the navigator and the picture of one
// layer while the pointer rests on it in the layer panel.
#include "engine/image/image32.h"
#include "platform/os/image_display.h"

namespace neet {

class CMangaView;

// Renders the view's whole document into target at the largest power-of-two
// scale not above 1 that fits a box of bw × bh; the scale goes to *scale.
// Nothing is drawn (and the target is left alone) when the box is smaller
// than 1 × 1 (scale 1) or the scaled document would be smaller than 2 × 2.
// The picture is mirrored when the view is.
void GetViewCache(CMangaView* view, CImage32* target, int bw, int bh, double* scale);

// Shows layer `index` centred over the current canvas picture: its first
// reduced level that fits the picture (vector layers rendered to 70 % of
// it), on a white panel with a dark frame, the active layer with a red
// double frame. An invalid index shows nothing.
void DisplayLayerPreview(platform::ImageDisplay* hwnd, CMangaView* view, int index);

}  // namespace neet
