// Selection, fill and shape tools with the pointer: polygon and curve
// points, the rubber bands of the drags, the pen-size drag and the releases
// that commit the shapes. Steps of CMangaEventMouse, called in the order of
// its handlers.
//
// Not built yet: every step changes nothing and returns 0.
#include "engine/input/manga_event_mouse.h"

namespace neet {

using platform::ImageDisplay;

int CMangaEventMouse::PressPolygonPoints(ImageDisplay*, TButtonType, double, double, double) { return 0; }
int CMangaEventMouse::MoveExtensionLine(ImageDisplay*) { return 0; }
int CMangaEventMouse::MoveBrushResize(double) { return 0; }
void CMangaEventMouse::MoveRubberBands(ImageDisplay*) {}
int CMangaEventMouse::ReleaseRectShapes(ImageDisplay*) { return 0; }
int CMangaEventMouse::ReleaseFrameDivision(ImageDisplay*) { return 0; }
int CMangaEventMouse::ReleaseEllipseShapes(ImageDisplay*) { return 0; }
int CMangaEventMouse::ReleaseBrushFigures(ImageDisplay*) { return 0; }
int CMangaEventMouse::ReleaseLasso(ImageDisplay*) { return 0; }
int CMangaEventMouse::ReleaseWand(ImageDisplay*) { return 0; }
int CMangaEventMouse::ReleaseSelectionMove(ImageDisplay*) { return 0; }
int CMangaEventMouse::ReleasePolygonPoints(ImageDisplay*) { return 0; }
int CMangaEventMouse::ReleaseGradient(ImageDisplay*) { return 0; }
int CMangaEventMouse::ReleaseBucket(ImageDisplay*) { return 0; }
int CMangaEventMouse::ReleaseBrushResize(ImageDisplay*) { return 0; }
int CMangaEventMouse::DoubleShapes(ImageDisplay*) { return 0; }

}  // namespace neet
