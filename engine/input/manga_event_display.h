#pragma once
// CMangaEventDisplay: the input hub's rubber bands. Each operation first
// shows the view's last picture again (which wipes the previous outline),
// then draws the outline of what the drag will make, in client pixels, over
// it with the two-tone feedback pen (view_draw.h). Nothing is drawn into the
// view's images or the document; the handler keeps no state between calls.
//
// Positions come from the hub's mouse handler (press and latest move, raw
// and snapped) and its press points; the view maps them to the window.
#include "platform/os/image_display.h"

namespace neet {

class CMangaEvent;

class CMangaEventDisplay {
 public:
  explicit CMangaEventDisplay(CMangaEvent* hub) : m_hub(hub) {}
  CMangaEventDisplay(const CMangaEventDisplay&) = delete;
  CMangaEventDisplay& operator=(const CMangaEventDisplay&) = delete;

  // Straight-brush preview: from where the last stroke or click ended to the
  // pointer; only the refresh while a ruler is being placed, or before
  // anything has set that end.
  void DisplayStraight(platform::ImageDisplay* window);
  // Line from the snapped press to the snapped pointer, made horizontal or
  // vertical while Shift is held by tools that snap so (frame division: while
  // Shift is not held).
  void DisplayLine(platform::ImageDisplay* window);
  // Rectangle of the fill and selection tools (fixed aspect, from the centre,
  // rounded corners by their options); the path tools' unsnapped rubber band.
  // Nothing at all, not even the refresh, where the tool may not draw one.
  void DisplayRect(platform::ImageDisplay* window);
  // Ellipse of the fill and selection tools, with the same rules.
  void DisplayEllipse(platform::ImageDisplay* window);
  // Open polyline through the press points to the snapped pointer; with close
  // also back to the first point.
  void DisplayPolygon(platform::ImageDisplay* window, bool close);
  // Smooth curve through the press points and the raw pointer.
  void DisplayCurve(platform::ImageDisplay* window);

 private:
  CMangaEvent* m_hub;  // the owner
};

}  // namespace neet
