#pragma once
// CMangaEventBrush: the brush side of the input hub. It turns the samples of
// a free-hand stroke (image coordinates, from the pen or the mouse) into paint
// on the active layer or the selection mask, and closes or cancels the stroke.
//
// Until the painting is built, a sample is only recorded in the drawing
// state's current stroke: the stroke runs, nothing is painted, and closing
// or cancelling empties it.
#include "engine/brush/manga_brush.h"
#include "engine/brush/stroke.h"
#include "platform/os/image_display.h"

namespace neet {

class CMangaEvent;

class CMangaEventBrush {
 public:
  explicit CMangaEventBrush(CMangaEvent* hub) : m_hub(hub) {}
  CMangaEventBrush(const CMangaEventBrush&) = delete;
  CMangaEventBrush& operator=(const CMangaEventBrush&) = delete;

  // One sample into the current stroke.
  void BrushDraw(platform::ImageDisplay* window, TStrokePoint point, bool force);
  // Finishes the stroke at its last sample; the update flags of the change.
  int BrushClose(platform::ImageDisplay* window, TStrokePoint point);
  // Throws the running stroke away.
  void CancelBrush(platform::ImageDisplay* window, bool& movingPart, bool& movingLayer);
  // Ends a stroke that is still running when the hub resets its states, so
  // that no painted pixels are left without an undo step.
  void EndRunningStroke(platform::ImageDisplay* window);
  // Chooses the renderer's drawing method for the current tool; false when
  // it cannot draw.
  bool SetBrushMethod(const TStrokePoint& point);
  // The document's stroke-density images around a brush-drawn edit.
  void ClearDensityBegin() {}
  void ClearDensityClose() {}

  CMangaBrush renderer;
  // A stroke has started and not been closed or cancelled.
  bool running = false;

 private:
  void EndStroke();

  CMangaEvent* m_hub;  // the owner
};

}  // namespace neet
