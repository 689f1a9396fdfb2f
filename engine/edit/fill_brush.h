#pragma once
// One stroke of the current brush along a point list on the active raster
// layer, drawn at once and recorded as one undo step: the brush tool's
// shape modes and the snap-draw commands.
#include <vector>

#include "engine/base/vector2.h"

namespace neet {

class EditHub;

// points: document coordinates, closed shapes already closed by the
// caller; taper: pressure rises over the first and falls over the last 40 %
// of the points; smooth: a Catmull-Rom curve through the points.
void EventFillBrush(EditHub* hub, const std::vector<CVector2<double>>& points, bool taper, bool smooth);

}  // namespace neet
