#pragma once
// CMangaViewEvent: navigation of one view (scroll, zoom, rotation).
#include <cstdint>

namespace neet {

class CMangaView;

class CMangaViewEvent {
 public:
  explicit CMangaViewEvent(CMangaView* owner) : view(owner) {}
  CMangaViewEvent(const CMangaViewEvent&) = delete;
  CMangaViewEvent& operator=(const CMangaViewEvent&) = delete;

  CMangaView* view;  // the owning view, not owned
  // Last pointer position in client pixels.
  int32_t mouseX = 0;
  int32_t mouseY = 0;
};

}  // namespace neet
