#pragma once
// CMangaEventMouse: the pointer side of the input hub: presses, moves,
// releases and double clicks on the canvas, dispatched to the tools. The hub
// reads and writes the pointer state kept here.
//
// Until the tools are built, the entry points change nothing and return 0.
#include <cstdint>

#include "platform/os/image_display.h"

namespace neet {

class CMangaEvent;
enum TButtonType : int32_t;

class CMangaEventMouse {
 public:
  explicit CMangaEventMouse(CMangaEvent* hub) : m_hub(hub) {}
  CMangaEventMouse(const CMangaEventMouse&) = delete;
  CMangaEventMouse& operator=(const CMangaEventMouse&) = delete;

  // Pointer events in client coordinates; each returns update flags.
  int OnMouseDown(platform::ImageDisplay* window, TButtonType button, double x, double y, double pressure);
  int OnMouseMove(platform::ImageDisplay* window, TButtonType button, double x, double y, double pressure);
  int OnMouseUp(platform::ImageDisplay* window, TButtonType button, double x, double y, double pressure);
  int OnMouseDouble(platform::ImageDisplay* window);
  // Resets the press and drag state (keysToo: also what held keys started).
  void InitStates(bool keysToo);
  void ClearStates(bool keysToo);

  bool pressed = false;           // a button pressed on the canvas is held
  int32_t button = 0;             // the button of the latest press (TButtonType)
  double lastX = 0, lastY = 0;    // the latest pointer position, client pixels
  double pointerImageX = 0;       // the latest pointer position, image pixels
  double pointerImageY = 0;
  double straightX = 0;           // the latest stroke sample, image pixels (straight-line start)
  double straightY = 0;
  double pressImageX = 0;         // where the press was, image pixels
  double pressImageY = 0;
  // Pen and mouse smoothing: the latest and the previous smoothed client points.
  double smoothX = 0, smoothY = 0;
  double smoothPrevX = 0, smoothPrevY = 0;
  int32_t dragZoomX = 0;          // client point a key drag-zoom scales about
  int32_t dragZoomY = 0;
  bool handMoveKey = false;       // Space started a hand move
  bool handRotKey = false;        // a key started a hand rotation
  bool movingPart = false;        // a part of the layer is being moved
  bool movingLayer = false;       // the layer is being moved
  bool movingSelection = false;   // the selection outline is being moved

 private:
  CMangaEvent* m_hub;  // the owner
};

}  // namespace neet
