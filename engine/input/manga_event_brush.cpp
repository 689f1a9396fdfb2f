#include "engine/input/manga_event_brush.h"

#include "engine/brush/manga_control.h"
#include "engine/input/manga_event.h"

namespace neet {

void CMangaEventBrush::BrushDraw(platform::ImageDisplay*, TStrokePoint point, bool) {
  CMangaControl* control = m_hub->Control();
  if (!control) return;
  control->stroke.points.push_back(point);
  running = true;
}

int CMangaEventBrush::BrushClose(platform::ImageDisplay*, TStrokePoint) {
  EndStroke();
  return 0;
}

void CMangaEventBrush::CancelBrush(platform::ImageDisplay*, bool&, bool&) { EndStroke(); }

void CMangaEventBrush::EndRunningStroke(platform::ImageDisplay*) {
  if (running) EndStroke();
}

bool CMangaEventBrush::SetBrushMethod(const TStrokePoint&) { return false; }

void CMangaEventBrush::EndStroke() {
  if (CMangaControl* control = m_hub->Control()) control->stroke.Clear();
  running = false;
}

}  // namespace neet
