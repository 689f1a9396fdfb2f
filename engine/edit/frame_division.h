#pragma once
// Division of comic panel frames, always leaving a gutter between the
// pieces (frame_division_spacing.h says which spacing each division uses).
// Frames are frame objects (rectangles and polygons) on a vector layer, or
// frame materials of any other layer.
//
// Each division that changes something is one undo step of the whole active
// layer. A division is refused, changing nothing and recording nothing,
// while edits are locked, when there is nothing to divide, when a piece or
// cell would be under one pixel, and when the object table or material list
// has no room for every piece it would add. The callers redraw the view.
#include <cstdint>

namespace neet {

class EditHub;

// The first frame rectangle of the active vector layer (lowest index) whose
// rectangle holds the document point (left and top edges in, right and
// bottom edges out); its index in *index, -1 and false when none.
bool CanEventDivFrameRect(EditHub* hub, int x, int y, int* index);

// Cuts the frame rectangle under the point into an upper and a lower piece
// (rows) or a left and a right piece at the point. "Div Frame".
void EventDivFrameRect(EditHub* hub, int x, int y, bool rows);

// Cuts a frame into rows × columns cells: the frame rectangle under the
// point on a vector layer, with the margins given (unit 0 millimetres, else
// pixels); on any other layer the current material when it is a frame
// rectangle, with the tool-option spacings.
void EventDivFrameRectN(EditHub* hub, int x, int y, int rows, int columns, int marginH, int marginV, int unit);
void EventDivFrameRectN_Vector(EditHub* hub, int x, int y, int rows, int columns, int marginH, int marginV,
                               int unit);
void EventDivFrameRectN_Layer(EditHub* hub, int rows, int columns);

// Cuts every frame that the dragged segment (x0, y0) – (x1, y1) crosses
// twice, all in one undo step; noGap (vector frames only) leaves no gutter.
void EventDivFrame(EditHub* hub, double x0, double y0, double x1, double y1, bool noGap);
void EventDivFrameVector(EditHub* hub, double x0, double y0, double x1, double y1, bool noGap);
void EventDivFrameLayer(EditHub* hub, double x0, double y0, double x1, double y1, bool noGap);

}  // namespace neet
