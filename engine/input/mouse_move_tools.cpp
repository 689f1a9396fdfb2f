// The move tool (layer, lifted part, object rotation) and the floating
// transform's handles with the pointer. Steps of CMangaEventMouse, called in
// the order of its handlers; a press step sets *done when it took the press.
//
// Not built yet: every step changes nothing and returns 0.
#include "engine/input/manga_event_mouse.h"

namespace neet {

using platform::ImageDisplay;

int CMangaEventMouse::PressTransform(ImageDisplay*, bool* done) {
  *done = false;
  return 0;
}
int CMangaEventMouse::PressMove(ImageDisplay*, bool* done) {
  *done = false;
  return 0;
}
int CMangaEventMouse::MoveTransform(ImageDisplay*, double, double, bool* done) {
  *done = false;
  return 0;
}
int CMangaEventMouse::MoveMoveTool(ImageDisplay*, double, double) { return 0; }
int CMangaEventMouse::ReleaseMove(ImageDisplay*) { return 0; }
int CMangaEventMouse::ReleaseTransform(ImageDisplay*) { return 0; }

}  // namespace neet
