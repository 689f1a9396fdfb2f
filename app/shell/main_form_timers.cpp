// The main window's three timers. They poll instead of reacting to every
// change: the watch follows the active document window and settles edits,
// the tablet timer ends hover states and scrolls during edge drags, the
// ants timer marches the selection outline at a pace its cost allows.
#include "app/shell/mdi_child.h"
#include "app/objects/form_object.h"

#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/edit/edit_scopes.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/manga_key_state.h"
#include "engine/view/manga_view_event.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"

#include "app/brushlayer/form_brush.h"
#include "app/brushlayer/form_brush_control.h"
#include "app/brushlayer/form_layer.h"
#include "app/windows/form_align.h"
#include "app/windows/form_control.h"
#include "app/windows/form_dither.h"
#include "app/windows/form_navi.h"
#include "app/windows/form_palette.h"
#include "app/windows/form_toolbar.h"
#include "app/windows/form_undo.h"

#include <QCursor>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cmath>

#include "app/registry/form_update.h"
#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"
#include "app/shell/progress_form.h"
#include "engine/base/system_services.h"

namespace {

// An edit rests this long before its histograms are recomputed; the
// selection's edited mark stays at least the second time.
constexpr uint32_t kHistogramRest = 1000;
constexpr uint32_t kSelectMarkRest = 5000;
// Window pixels the view moves per tablet tick during an edge drag.
constexpr int kAutoScrollStep = 40;

uint32_t Now(const std::function<uint32_t()>& clock) { return clock ? clock() : neet::NTick(); }

TMDIChild* ChildOf(QMdiSubWindow* sub) { return sub ? dynamic_cast<TMDIChild*>(sub->widget()) : nullptr; }

}  // namespace

int TMainForm::AntsInterval(uint32_t ms) {
  if (ms > 300) return 1500;
  if (ms > 200) return 1000;
  if (ms > 100) return 500;
  return 200;
}

int TMainForm::AutoScrollStep(int pos, int size) {
  int step = 0;
  if (pos < 3) step = kAutoScrollStep;
  // Tested second: a side too small for both scrolls back.
  if (pos >= size - 2) step = -kAutoScrollStep;
  return step;
}

void TMainForm::TimerWatchTimer() {
  QMdiSubWindow* sub = MdiArea->currentSubWindow();
  TMDIChild* child = ChildOf(sub);
  neet::CMangaEngine* document = child ? child->Core() : nullptr;
  if (child && (!child->ViewApplied() || !document || document->Busy())) return;
  // The object list follows document, layer and object count itself.
  if (FormObject) FormObject->WatchTick();

  // A window destroyed since the last tick is a change even when none took
  // its place (the last document closed).
  const bool changed = !watchedOnce_ || sub != lastWatched_.data() || (lastWatchedWindow_ && lastWatched_.isNull());
  if (changed) {
    neet::CWaitCursorScope wait;
    ++WatchRefreshes;
    if (child) {
      // The click that brought a window behind forward is already the
      // start of the user's stroke or drag in it: forgetting that press
      // would leave a dot where a line was drawn. Without one, held
      // buttons, keys and strokes left in the hub are let go.
      if (!child->PressOpen()) child->Hub()->InitStates(true);
      child->FormResize();
      if (FormDither) FormDither->DitherUpdate(document, false);
    }
    // The undo buttons follow the history of the document now active.
    if (FormUndo) FormUndo->UpdateControl();
    if (FormLayer) {
      FormLayer->FormResize();
      FormLayer->UpdateControl();
      FormLayer->UpdateStatus();
      if (child) FormLayer->RestoreListScroll(document->LayerListScroll());
    }
    if (FormToolbar) FormToolbar->UpdateView();
    if (FormControl) {
      FormControl->UpdateView();
      // The fill width is shown in the new document's resolution.
      FormControl->SetFillWidth();
    }
    if (FormAlign) FormAlign->UpdateControl();
    // Here and not at the window's activation: a new or opened document's
    // window becomes active before its page is sized, and a preview fitted
    // then keeps the wrong shape until something resizes the navigator.
    if (FormNavi) {
      FormNavi->UpdateToolbar();
      FormNavi->FormResize();
    }
    if (FormBrush) FormBrush->UpdateView();
    if (FormBrushControl) {
      FormBrushControl->UpdateView();
      FormBrushControl->UpdateCaption(0);
    }
    // The texts of the document window that was active go with it, also
    // when none follows (the last one closed); the start-up note, written
    // before any document, stays.
    if (child || lastWatchedWindow_) {
      StatusPanel0->clear();
      StatusPanel1->clear();
    }
    lastWatched_ = sub;
    lastWatchedWindow_ = sub != nullptr;
    watchedOnce_ = true;
  }
  if (!child) {
    if (FormBrush) FormBrush->AutoScroll();
    return;
  }

  neet::CMangaLayer* layer = document->ActiveLayer();
  if (!layer) return;
  const uint32_t now = Now(TimerClock);
  const bool held = child->Hub()->MousePressed();
  const bool layerRested = now - layer->EditTime() > kHistogramRest;
  if (layerRested && layer->IsEdited() && !neet::EventLocked() && !held) {
    neet::CWaitCursorScope wait;
    layer->UpdateHistogram();
    if (FormLayer) {
      FormLayer->UpdateStatus();
      FormLayer->UpdateView();
    }
    FormUpdate(update_flags::kObjectList);
  }
  // The navigator's preview follows once the edit rested: rendering the
  // whole document at every tick of a stroke would make the pen lag.
  if (FormNavi && layerRested && !held) FormNavi->CheckDirty();
  if (FormLayer) FormLayer->AutoScroll();

  neet::CMangaSelect* select = document->ActiveSelect();
  if (!select) return;
  if (now - select->EditTime() > kSelectMarkRest && select->IsEdited() && !neet::EventLocked() && !held) {
    neet::CWaitCursorScope wait;
    select->SetEdited(false);
    if (FormLayer) FormLayer->UpdateStatus();
  }
  if (FormBrush) FormBrush->AutoScroll();
}

void TMainForm::TimerTabletTimer() {
  if (FormBrush) FormBrush->CheckCursorInside();
  if (FormBrushControl) FormBrushControl->CheckCursorInside();
  if (FormPalette) FormPalette->CheckCursorInside();
  if (FormLayer) FormLayer->CheckCursorInside();
  if (FormObject) FormObject->CheckCursorInside();
  if (FormToolbar) FormToolbar->CheckCursorInside();

  TMDIChild* child = ChildOf(MdiArea->currentSubWindow());
  if (!child || !child->Core()) return;
  child->CheckCursorInside();

  neet::CMangaEvent& hub = *child->Hub();
  neet::CMangaView& view = child->ViewVcl();
  const neet::CMangaTool* tool = hub.tool;
  if (!tool || !view.floating || view.floating->TransformMode()) return;
  const bool held = hub.MousePressed();
  const bool wanted = (tool->UIRect() && held && hub.KeyState().OnSelectable()) ||
                      (tool->UIPolygon(MangaControl.get()) && hub.NoKeydown() && !hub.pressPoints.empty()) ||
                      (tool->IsViewRuler() && held) || (tool->IsGrad() && held);
  if (!wanted || child->CursorInside()) return;

  const QPoint p = child->mapFromGlobal(PointerPos ? PointerPos() : QCursor::pos());
  const int dx = AutoScrollStep(p.x(), child->width());
  const int dy = AutoScrollStep(p.y(), child->height());
  if (dx == 0 && dy == 0) return;
  view.info->AddViewOnWindow(dx, dy);
  view.UpdateView(child->Handle());
  FormUpdate(update_flags::kNaviView);
}

void TMainForm::TimerAntTimer() {
  TMDIChild* child = ChildOf(MdiArea->currentSubWindow());
  if (!child || !child->Core()) return;
  neet::CMangaEvent& hub = *child->Hub();
  if (child->Core()->Busy() || hub.BrushEvent().running || hub.MouseEvent().HandMode() != 0 ||
      (FormProgress && FormProgress->isVisible()))
    return;

  const uint32_t start = Now(TimerClock);
  const double dx = std::floor(hub.SelectMoveX() + 0.5);
  const double dy = std::floor(hub.SelectMoveY() + 0.5);
  const int phase = int(AntsPhase++);
  child->ViewVcl().event->OnAnts(child->Handle(), phase, dx, dy, hub.MouseEvent().movingSelection,
                                 FormLayer && FormLayer->LayerPreviewShowing());
  const int next = AntsInterval(Now(TimerClock) - start);
  if (TimerAnt.interval() != next) TimerAnt.setInterval(next);
}
