// View navigation with the pointer: the hand gestures, drag zoom, the zoom
// tools and keys, the eyedropper's caption and right-button release, the
// measuring line and the rotation reset by double click. Steps of
// CMangaEventMouse, called in the order of its handlers.
//
// Not built yet: every step leaves the view as it is and returns 0.
#include "engine/input/manga_event_mouse.h"

namespace neet {

using platform::ImageDisplay;

int CMangaEventMouse::MoveHand(ImageDisplay*, double, double, double, double) { return 0; }
int CMangaEventMouse::MoveDragZoom(ImageDisplay*, double, double) { return 0; }
void CMangaEventMouse::MoveEyedropperCaption() {}
int CMangaEventMouse::ReleaseHand(ImageDisplay*) { return 0; }
int CMangaEventMouse::ReleaseMeasure(ImageDisplay*) { return 0; }
int CMangaEventMouse::ReleaseZoom(ImageDisplay*, TButtonType, double, double) { return 0; }
void CMangaEventMouse::EndDragZoom(ImageDisplay*) {}
int CMangaEventMouse::DoubleView(ImageDisplay*) { return 0; }

}  // namespace neet
