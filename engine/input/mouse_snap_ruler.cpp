// Placing and editing snap rulers with the pointer. Steps of
// CMangaEventMouse, called first in each of its handlers; a press or move
// step sets *done when it took the event.
//
// Not built yet: every step changes nothing and returns 0.
#include "engine/input/manga_event_mouse.h"

namespace neet {

using platform::ImageDisplay;

int CMangaEventMouse::PressSnapRuler(ImageDisplay*, bool* done) {
  *done = false;
  return 0;
}
int CMangaEventMouse::MoveSnapRuler(ImageDisplay*, bool* done) {
  *done = false;
  return 0;
}
int CMangaEventMouse::ReleaseSnapRuler(ImageDisplay*) { return 0; }
int CMangaEventMouse::DoubleSnapRuler(ImageDisplay*) { return 0; }

}  // namespace neet
