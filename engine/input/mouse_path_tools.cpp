// Vector path editing and the text tool with the pointer. Steps of
// CMangaEventMouse, called in the order of its handlers; a press step sets
// *done when it took the press.
//
// Not built yet: every step changes nothing and returns 0.
#include "engine/input/manga_event_mouse.h"

namespace neet {

using platform::ImageDisplay;

int CMangaEventMouse::PressVector(ImageDisplay*, bool* done) {
  *done = false;
  return 0;
}
int CMangaEventMouse::PressTextObject(ImageDisplay*, bool* done) {
  *done = false;
  return 0;
}
int CMangaEventMouse::MoveVector(ImageDisplay*, double, double) { return 0; }
int CMangaEventMouse::ReleaseVector(ImageDisplay*) { return 0; }

}  // namespace neet
