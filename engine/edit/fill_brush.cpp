#include "engine/edit/fill_brush.h"

#include "engine/brush/manga_brush.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/base/no_memory_message.h"
#include "engine/document/document_stroke_target.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/draw/catmull_rom.h"
#include "engine/edit/change_probe.h"
#include "engine/edit/edit_hub.h"
#include "engine/edit/edit_target.h"
#include "engine/edit/manga_after.h"
#include "engine/edit/manga_undo.h"
#include "engine/view/manga_view.h"

namespace neet {

namespace {

TStrokePoint At(const CVector2<double>& p, int ofsx, int ofsy, double pressure) {
  TStrokePoint s;
  InitStrokePoint(s);
  s.x = p.x - ofsx;
  s.y = p.y - ofsy;
  s.pressure = pressure;
  return s;
}

// Pressure i of n points: rising over the first 40 %, falling over the
// last 40 %.
double Taper(int i, int n, int q) {
  if (i < q) return double(i) / q;
  if (i > n - q) return double(n - 1 - i) / q;
  return 1.0;
}

// Records the stroke's rectangle from the pre-stroke copy when the stroke
// changed a pixel there, and releases the tiles it emptied. A shape whose
// step cannot be recorded goes back to the copy, and the user is told why.
// True when it changed.
template <class Image>
bool CommitShape(CMangaUndo* undo, Image& before, Image& image, const NRECT& r, int index) {
  bool changed = !r.IsNull() && TilesDiffer(before, image, r);
  if (changed && undo && !undo->PushUndoRect(before, &r, index, "Brush (Shape)")) {
    image.Sync(before, &r);
    changed = false;
    ShowNoMemory(r.w, r.h);
  }
  image.Optimize(&r);
  return changed;
}

}  // namespace

void EventFillBrush(EditHub* hub, const std::vector<CVector2<double>>& points, bool taper, bool smooth) {
  if (!hub || EventLocked() || points.size() < 2) return;
  CMangaEngine* document = hub->Document();
  CMangaLayer* layer = document ? document->ActiveLayer() : nullptr;
  CMangaControl* control = hub->Control();
  CMangaBrush* brush = hub->Brush();
  if (!layer || layer != EditableActiveLayer(document) || !control || !brush) return;
  CBrushStroke* stroke = &control->stroke;
  CBrushInfo* info = stroke->Info();
  if (!info) return;
  const int ofsx = layer->OffsetX(), ofsy = layer->OffsetY();

  stroke->window = 0;
  double rotation = 0;
  if (CMangaView* view = hub->View(); view && view->info) rotation = view->info->rot;
  brush->SetProgCanvas(document->Width(), document->Height(), document->Dpi(), rotation);
  // Script brushes draw from the ruler's mark point, as a pen stroke does.
  if (const CMangaAlign* align = document->Align()) brush->basePoint = align->mark[0];
  stroke->Clear();
  stroke->bezier = false;
  if (points.size() == 2) {
    TStrokePoint p0 = At(points[0], ofsx, ofsy, 1.0), p1 = At(points[1], ofsx, ofsy, 1.0);
    stroke->Add(p0, 1.0, true, false);
    const bool same = points[0].x == points[1].x && points[0].y == points[1].y;
    TStrokePoint second = same ? At(points[0], ofsx, ofsy, 1.0) : p1;
    stroke->Add(second, 1.0, true, false);
  } else {
    std::vector<CVector2<double>> curve;
    if (smooth)
      CCatmullRom::CreateStroke(points, curve);
    else
      curve = points;
    const int n = int(curve.size());
    const int q = int(n * 0.4);
    for (int i = 0; i < n; ++i) {
      TStrokePoint p = At(curve[size_t(i)], ofsx, ofsy, taper && q > 0 ? Taper(i, n, q) : 1.0);
      stroke->Add(p, 1.0, true, false);
    }
  }
  if (stroke->Count() == 0) return;
  // A repeated point is kept once; its dab still spans one segment.
  const int last = points.size() == 2 ? 1 : stroke->Count() - 1;
  const TStrokePoint& end = stroke->points.back();

  CMangaBrushUpdateInfo request;
  request.size = info->Width(1.0);
  request.color = control->Color();
  request.colorBG = control->ColorBG();
  request.antiAlias = control->brushAA;
  request.dither = control->brushDither;
  if (const CMangaTool* tool = hub->Tool()) {
    if (tool->IsBrushErase()) request.dither = control->eraseDither;
    if (tool->IsBrushStamp()) request.dither = control->stampType == 2;
  }
  hub->ClearDensityBegin();
  NRECT r;
  const TLayerType type = layer->Type();
  if (type == layerType32 || type == layerType8 || type == layerType1) {
    // Binding sets the mask offset, protect alpha and the images of the
    // layer's depth, as a pen stroke does.
    CDocumentStrokeTarget target(*document);
    BindStrokeTarget(*brush, stroke, target);
    if (hub->SetBrushMethod(end)) {
      brush->UpdateShape(stroke, &r, &request, 0, last);
      const CMangaTool* tool = hub->Tool();
      if (tool && tool->TypeBrushScript() && info->type == brushProgram) {
        brush->LastProgram(stroke, end.x, end.y, end.pressure);
        r.Add(brush->luaRect);
      }
    }
    // The document's copy still holds the pixels from before the stroke. A
    // stroke that changed no pixel (erasing nothing, outside the selection)
    // leaves no step and no edit mark.
    const int index = document->ActiveIndex();
    bool changed = false;
    if (type == layerType32)
      changed = CommitShape(hub->Undo(), document->LayerCopy32(), layer->Image32(), r, index);
    if (type == layerType8) changed = CommitShape(hub->Undo(), document->LayerCopy8(), layer->Image8(), r, index);
    if (type == layerType1) changed = CommitShape(hub->Undo(), document->LayerCopy1(), layer->Image1(), r, index);
    if (changed) {
      CMangaAfter::LayerEdit(hub->View(), layer, r);
      if (CMangaView* view = hub->View()) view->AddDirty(r.x + ofsx, r.y + ofsy, r.w, r.h);
    }
    hub->ClearDensityClose();
    if (changed) document->Edit();
  }
  stroke->Clear();
}

}  // namespace neet
