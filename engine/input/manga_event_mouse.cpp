#include "engine/input/manga_event_mouse.h"

namespace neet {

int CMangaEventMouse::OnMouseDown(platform::ImageDisplay*, TButtonType, double, double, double) { return 0; }
int CMangaEventMouse::OnMouseMove(platform::ImageDisplay*, TButtonType, double, double, double) { return 0; }
int CMangaEventMouse::OnMouseUp(platform::ImageDisplay*, TButtonType, double, double, double) { return 0; }
int CMangaEventMouse::OnMouseDouble(platform::ImageDisplay*) { return 0; }

void CMangaEventMouse::InitStates(bool) { pressed = false; }
void CMangaEventMouse::ClearStates(bool keysToo) {
  if (keysToo) handMoveKey = handRotKey = false;
}

}  // namespace neet
