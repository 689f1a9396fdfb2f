#pragma once
// Edits of the document's active selection, each one undo step recorded
// before the mask changes: the whole-mask commands (clear, all, inverse),
// the mask filters (extend, shrink, blur, to rectangle), selecting from a
// layer's pixels or the foreground colour, the commits of the selection
// tools (rectangle, ellipse, polygon, magic wand) and moving the selection.
// Every edit does nothing while the edit lock is held; the long ones hold
// it themselves and release it on every way out.
#include <cstdint>
#include <vector>

#include "engine/base/progress.h"
#include "engine/base/vector2.h"

namespace neet {

class EditHub;

enum TSelectOp : int32_t {
  selectOpNew = 0,
  selectOpAdd = 1,
  selectOpSubtract = 2,
};

void EventSelectClear(EditHub* hub);
void EventSelectAll(EditHub* hub);
void EventSelectInverse(EditHub* hub);
void EventSelectExtend(EditHub* hub, int pixels, ProgressCallback progress);
void EventSelectShrink(EditHub* hub, int pixels, ProgressCallback progress);
void EventSelectGauss(EditHub* hub, int radius, ProgressCallback progress);
void EventSelectRectize(EditHub* hub, ProgressCallback progress);
// The pixels of layer index (a folder flattened) as the selection; mode 1
// weights colour layers by darkness. add keeps the larger of old and new.
void EventSelectImportLayer(EditHub* hub, int index, int mode, bool add, ProgressCallback progress);
// Every flattened pixel of exactly the foreground colour, opaque.
void EventSelectForeColor(EditHub* hub);
// (x, y, w, h): the dragged rectangle's box in document coordinates;
// (rw, rh): its size in the window's orientation.
void EventSelectRect(EditHub* hub, double x, double y, double w, double h, double rw, double rh, TSelectOp op);
void EventSelectEllipse(EditHub* hub, double x, double y, double w, double h, double rw, double rh, TSelectOp op);
// Document points; the list is emptied on return.
void EventSelectPolygon(EditHub* hub, std::vector<CVector2<double>>& points, TSelectOp op);
// The connected region of exactly equal colour around the point.
void EventSelectWand(EditHub* hub, int x, int y, TSelectOp op, int extension, ProgressCallback progress);
void EventSelectMove(EditHub* hub, int dx, int dy);

}  // namespace neet
