/*
 * Takes a filter dialog from its guard to the finished edit. RunFilterEntry holds a FilterSession
 * around the whole run, so the work images exist while the dialog previews through
 * RunCanvasPreview and are cleared only after Filter has applied the result. Previews and applying
 * hand the same kind of run function a CFilterInfo and a FilterTarget; they differ in the image,
 * the mask, the offsets and the scale.
 */
#include "app/windows/filters/filter_frame.h"

#include "engine/base/long_operation.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/draw/filter_info.h"
#include "engine/edit/filter_area.h"
#include "engine/edit/filter_bracket.h"
#include "engine/input/manga_event.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_filter.h"
#include "engine/view/manga_view_floating.h"

#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"

namespace {

// Layer window and navigator: the layer's pixels changed.
constexpr int kFilterUpdateWord = 33;

neet::CMangaViewFilter* WorkArea(neet::CMangaView* view) { return view ? view->filter.get() : nullptr; }

}  // namespace

// A null layer or a type without a bit gives 0, which fails each "& kinds" test. An 8-bit layer
// gives 2, so a dialog for mono and colour only (1 | 4 = 5) refuses it, as 2 & 5 is 0.
unsigned FilterKindOf(const neet::CMangaLayer* layer) {
  if (!layer) return 0;
  switch (layer->Type()) {
    case neet::layerType1: return kFilterMono;
    case neet::layerType8: return kFilterGrey;
    case neet::layerType32: return kFilterColour;
    default: return 0;
  }
}

bool CanEditActiveLayer(DocumentWindow* child) {
  if (!child || neet::InLongOperation()) return false;
  neet::CMangaEngine* document = child->Engine();
  neet::CMangaView* view = child->View();
  // Besides refusing, this test is what lets FilterSession and ApplyCheckedLayerFilter use the
  // view's work area and the hub without testing them again.
  if (!document || !WorkArea(view) || !child->Hub() || document->Busy()) return false;
  if (!document->ActiveLayer() || document->LayerLocked(document->ActiveIndex())) return false;
  // Pixels filtered under a floating selection being transformed would be
  // overwritten or misplaced when the transform is committed.
  if (view->floating && view->floating->TransformMode()) return false;
  return true;
}

// Dereferences the view and its work area untested, so construct it only after CanEditActiveLayer
// has agreed. The window is kept by reference and must outlive the session.
FilterSession::FilterSession(DocumentWindow& child) : child_(child) { child_.View()->filter->WorkUpdate(); }

FilterSession::~FilterSession() {
  // The work area is looked up afresh and may be gone by the end of the modal run; the redraw is
  // asked for either way.
  if (neet::CMangaViewFilter* work = WorkArea(child_.View())) work->WorkClear();
  child_.UpdateViewDirty();
}

void RunFilterEntry(FilterDialog& dialog) {
  DocumentWindow* child = MainForm ? MainForm->AC() : nullptr;
  if (!CanEditActiveLayer(child) || !(FilterKindOf(child->Engine()->ActiveLayer()) & dialog.Kinds())) return;
  FilterSession session(*child);
  {
    // The scope closes before RunModal; with the flag still set, the dialog's handlers would
    // ignore the user's own changes.
    SuppressScope quiet(dialog);
    dialog.Prepare();
  }
  // Each result but 1 counts as Cancel. The early return still ends the session, which drops the
  // preview.
  if (dialog.RunModal() != 1) return;
  dialog.Filter();
  if (MainForm) MainForm->FormUpdate(kFilterUpdateWord);
}

namespace {

FilterTarget LayerTarget(neet::CMangaLayer* layer) {
  FilterTarget target;
  switch (layer->Type()) {
    case neet::layerType1: target.image1 = &layer->Image1(); break;
    case neet::layerType8: target.image8 = &layer->Image8(); break;
    case neet::layerType32: target.image32 = &layer->Image32(); break;
    default: break;
  }
  return target;
}

}  // namespace

bool ApplyLayerFilter(DocumentWindow* child, const std::string& undoName, unsigned kinds, const FilterRun& run,
                      const FilterReach& reach) {
  // Adapts a run without a result to the checked form by reporting success each time.
  const auto ran = [&run](const neet::CFilterInfo& info, const FilterTarget& target, double scale) {
    run(info, target, scale);
    return true;
  };
  return ApplyCheckedLayerFilter(child, undoName, kinds, ran, reach);
}

bool ApplyCheckedLayerFilter(DocumentWindow* child, const std::string& undoName, unsigned kinds,
                             const CheckedFilterRun& run, const FilterReach& reach) {
  // Asked again although the entry already did, because the state may have changed while the
  // dialog was open.
  if (!CanEditActiveLayer(child)) return false;
  neet::CMangaEngine* document = child->Engine();
  if (!(FilterKindOf(document->ActiveLayer()) & kinds)) return false;
  // Opened after the guard, which refuses while a long operation is running.
  neet::LongOperationScope progress(false);
  neet::EditHub* hub = child->Hub();
  neet::CMangaLayer* layer = nullptr;
  neet::CFilterInfo info;
  neet::FilterLayerArea(document, &layer, &info.rect);
  // Reach widens only what is recorded and redrawn. If it grows a 100 by 100 area by 5 on each
  // side, 110 by 110 is recorded while the run still gets 100 by 100.
  const neet::NRECT changed = reach ? reach(info.rect) : info.rect;
  info.callback = neet::MangaCallback();
  info.mask = neet::FilterSelectionMask(document);
  info.maskOffsetX = layer->OffsetX();
  info.maskOffsetY = layer->OffsetY();
  return neet::EventFilterRun(hub, undoName, changed, [&] { return run(info, LayerTarget(layer), 1.0); });
}

namespace {

// The work-level mask, when the selection holds a tile, and the offsets.
double PreviewMask(neet::CMangaView* view, neet::CFilterInfo* info) {
  // Used without a null test: both callers return early when there is no work area.
  neet::CMangaViewFilter* work = WorkArea(view);
  info->callback = nullptr;
  // The document's selection decides whether there is a mask, but the mask handed on is the work
  // level's, since it must match the reduced image.
  info->mask = neet::FilterSelectionMask(view->engine) ? work->levelMask : nullptr;
  int x = 0, y = 0;
  const double scale = work->MaskOfs(&x, &y);
  info->maskOffsetX = x;
  info->maskOffsetY = y;
  return scale;
}

}  // namespace

double ColourPreviewInfo(neet::CMangaView* view, neet::CFilterInfo* info) {
  // Without a work area the block is left untouched and the scale is the neutral 1.
  if (!WorkArea(view) || !info) return 1.0;
  view->filter->ShownClientFilter(&info->rect);
  return PreviewMask(view, info);
}

double BlurPreviewInfo(neet::CMangaView* view, neet::CFilterInfo* info) {
  if (!WorkArea(view) || !info) return 1.0;
  view->filter->FilterRect(&info->rect);
  return PreviewMask(view, info);
}

FilterTarget WorkTarget(neet::CMangaView* view) {
  FilterTarget target;
  neet::CMangaViewFilter* work = WorkArea(view);
  neet::CMangaLayer* layer = view && view->engine ? view->engine->ActiveLayer() : nullptr;
  if (!work || !layer) return target;
  switch (layer->Type()) {
    case neet::layerType1:
      // A mono layer can arrive as an 8-bit image, so a filter that accepts kFilterMono must
      // handle image8 as well as image1 in previews.
      if (work->monoInWork8)
        target.image8 = &work->work8;
      else
        target.image1 = &work->work1;
      break;
    case neet::layerType8: target.image8 = &work->work8; break;
    case neet::layerType32: target.image32 = &work->work32; break;
    default: break;
  }
  return target;
}

bool RunCanvasPreview(DocumentWindow* child, unsigned kinds, bool blur, const FilterRun& run) {
  if (!child || !child->Engine()) return false;
  neet::CMangaView* view = child->View();
  neet::CMangaViewFilter* work = WorkArea(view);
  neet::CMangaLayer* layer = child->Engine()->ActiveLayer();
  if (!work || !layer) return false;
  // Always from the layer's own pixels: a preview never builds on the last.
  work->WorkUpdate();
  neet::CFilterInfo info;
  const double scale = blur ? BlurPreviewInfo(view, &info) : ColourPreviewInfo(view, &info);
  // For a kind outside the set the refilled image is still redrawn, which removes an earlier
  // preview, and the result is still true.
  if (FilterKindOf(layer) & kinds) run(info, WorkTarget(view), scale);
  view->UpdateViewDirty(child->Handle());
  return true;
}
