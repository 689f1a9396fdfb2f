// Material (overlay) editing with the pointer: handles, the button bar and
// body moves. Steps of CMangaEventMouse, called in the order of its
// handlers; a press step sets *done when it took the press.
//
// Not built yet: every step changes nothing and returns 0.
#include "engine/input/manga_event_mouse.h"

namespace neet {

using platform::ImageDisplay;

int CMangaEventMouse::PressMaterial(ImageDisplay*, bool* done) {
  *done = false;
  return 0;
}
int CMangaEventMouse::MoveMaterial(ImageDisplay*, double, double) { return 0; }
int CMangaEventMouse::ReleaseMaterial(ImageDisplay*) { return 0; }

}  // namespace neet
