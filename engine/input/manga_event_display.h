#pragma once
// CMangaEventDisplay: the input hub's transient feedback on the canvas
// (straight-line and Shift-snap previews, rubber bands), drawn over the
// view's last picture and never into the document.
//
// Until the feedback is built, nothing is drawn.
#include "platform/os/image_display.h"

namespace neet {

class CMangaEvent;

class CMangaEventDisplay {
 public:
  explicit CMangaEventDisplay(CMangaEvent* hub) : m_hub(hub) {}
  CMangaEventDisplay(const CMangaEventDisplay&) = delete;
  CMangaEventDisplay& operator=(const CMangaEventDisplay&) = delete;

  // The straight-brush preview from the last stroke end to the pointer.
  void DisplayStraight(platform::ImageDisplay*) {}
  // The Shift-snap line of the tool being dragged.
  void DisplayLine(platform::ImageDisplay*) {}

 private:
  [[maybe_unused]] CMangaEvent* m_hub;  // the owner
};

}  // namespace neet
