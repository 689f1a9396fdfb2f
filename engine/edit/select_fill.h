#pragma once
// Painting the active raster layer through the active selection: filling
// it with a colour, stroking a band along its border, clearing the selected
// pixels. Without a selection (a mask that selects no pixel, whatever empty
// tiles it holds) fill and clear act on the whole layer. Each is one undo step and returns kUpdateFillSelect, or
// kUpdateNone when refused: while the edit lock is held, the layer is
// hidden or locked, or (fill, clear) a mouse button is held on the canvas.
// Vector, text and folder layers are left unchanged.
#include <cstdint>

#include "engine/base/progress.h"
#include "engine/image/pixel.h"

namespace neet {

class EditHub;

enum TBorderPlace : int32_t {
  borderInside = 0,
  borderOutside = 1,
  borderLine = 2,  // on the edge: the extra pixel of an odd width outside
};

int32_t EventFillSelect(EditHub* hub, TBpp32 colour);
// With the drawing state's foreground colour.
int32_t EventFillSelect(EditHub* hub);
// The band of the width (≥ 1) along the selection edge, painted in the
// colour. Refused also for vector layers and without a selection; holds
// the edit lock while the band is built.
int32_t EventFillSelectBorder(EditHub* hub, TBpp32 colour, int32_t place, int width, ProgressCallback progress);
int32_t EventClearSelect(EditHub* hub);

}  // namespace neet
