#pragma once
// The shape tools: filled rectangles, ellipses, frame rectangles, polygons,
// thick lines and polygon frames. On a vector layer each adds one object;
// on a raster layer the shape becomes a coverage mask filled into the
// layer through the mask fills. Point lists are emptied on return.
#include <vector>

#include "engine/base/vector2.h"
#include "engine/image/pixel.h"

namespace neet {

class EditHub;

// (x, y, w, h): the box in document coordinates (w, h may be negative);
// (sw, sh): the shape's size along the view's axes.
void EventFillRect(EditHub* hub, double x, double y, double w, double h, double sw, double sh, TBpp32 colour,
                   uint8_t opacity);
void EventFillEllipse(EditHub* hub, double x, double y, double w, double h, double sw, double sh, TBpp32 colour,
                      uint8_t opacity);
void EventFillFrameRect(EditHub* hub, double x, double y, double w, double h, double sw, double sh,
                        TBpp32 colour, uint8_t opacity);
void EventFillPolygon(EditHub* hub, std::vector<CVector2<double>>& points, TBpp32 colour, uint8_t opacity);
void EventFillLine(EditHub* hub, std::vector<CVector2<double>>& points, TBpp32 colour, uint8_t opacity);
void EventFillFrame(EditHub* hub, std::vector<CVector2<double>>& points, TBpp32 colour, uint8_t opacity);

}  // namespace neet
