#include "engine/input/manga_event_brush.h"

#include <cmath>

#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/input/manga_event.h"
#include "engine/view/manga_view.h"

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

bool CMangaEventBrush::BrushIsOK() const {
  const CMangaControl* control = m_hub->control;
  const CBrushInfo* brush = control ? control->stroke.Info() : nullptr;
  CMangaEngine* doc = m_hub->view ? m_hub->view->engine : nullptr;
  if (!brush || !doc) return false;
  if (doc->System() && doc->System()->quickMask)
    return doc->ActiveSelect() != nullptr && CMangaBrush::Enabled(brush->type, 8);
  if (!m_hub->tool || !m_hub->tool->IsBrushBrush()) return true;
  const CMangaLayer* layer = doc->ActiveLayer();
  int depth = 0;
  if (layer && layer->Type() == layerType1) depth = 1;
  if (layer && layer->Type() == layerType8) depth = 8;
  if (layer && layer->Type() == layerType32) depth = 32;
  return CMangaBrush::Enabled(brush->type, depth);
}

int CMangaEventBrush::NearestSnapCurveSubdiv(double* distance) const {
  const CMangaEngine* doc = m_hub->view ? m_hub->view->engine : nullptr;
  const CMangaAlign* align = doc ? doc->Align() : nullptr;
  if (!align || align->editing || align->Brush() != alignBrushCurve) return -1;
  constexpr double kReach = 100.0;  // client pixels
  double best = kReach;
  double px = 0, py = 0;
  m_hub->view->ImageToClient(align->pointer.x, align->pointer.y, px, py);
  int found = -1;
  for (size_t i = 0; i < align->curveShown.size(); ++i) {
    const double d = std::hypot(align->curveShown[i].x - px, align->curveShown[i].y - py);
    if (d < best) {
      best = d;
      found = static_cast<int>(i);
    }
  }
  if (distance) *distance = best;
  return found;
}

bool CMangaEventBrush::SetBrushMethod(const TStrokePoint&) { return false; }

void CMangaEventBrush::EndStroke() {
  if (CMangaControl* control = m_hub->Control()) control->stroke.Clear();
  running = false;
}

}  // namespace neet
