// The layer window's list: presses, moves and releases over the owner-drawn
// layer list, the hover preview, the list's cursors, scrolling and the
// list's pop-up menu.
#include "engine/base/long_operation.h"
#include "engine/base/system_services.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/select_edit.h"
#include "engine/input/manga_event.h"
#include "engine/panels/scroll_bar_fit.h"
#include "engine/view/manga_view.h"
#include "platform/os/virtual_keys.h"

#include "app/brushlayer/form_layer.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <vector>

#include "app/registry/document_window.h"
#include "app/registry/form_update.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "app/windows/form_color.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/panel_widget.h"
#include "platform/qt/screen_cursors.h"

namespace {

// kCursorNo is the one number UpdateCursor does not look up in ScreenCursor: it becomes Qt's
// forbidden cursor. The others are passed on as they are, and 0 means the widget's ordinary
// cursor.
constexpr int kCursorNo = -18;
constexpr int kCursorSelect = 21, kCursorSelectAdd = 22;
constexpr int kCursorClip = 60, kCursorUnclip = 61, kCursorMask = 62, kCursorUnmask = 63;
constexpr int kCursorLink = 64, kCursorUnlink = 65;

bool Ctrl() { return neet::IsKeydown(platform::VK_CONTROL); }
bool Shift() { return neet::IsKeydown(platform::VK_SHIFT); }
bool Alt() { return neet::IsKeydown(platform::VK_MENU); }

// Takes any index, including the -1 that stands for no row, and a null engine; both give null, so
// callers test only the result.
neet::CMangaLayer* LayerIn(neet::CMangaEngine* engine, int index) {
  return engine && index >= 0 && index < engine->LayerNum() ? engine->LayerAt(index) : nullptr;
}

// Which layers are shown: an eye switched in the list keeps no undo step.
std::vector<bool> ShownLayers(const neet::CMangaEngine* engine) {
  // Without an engine the vector stays empty. Callers compare whole vectors, so a change in the
  // number of layers counts as a difference as well.
  std::vector<bool> shown;
  for (int i = 0; engine && i < engine->LayerNum(); ++i) shown.push_back(engine->LayerAt(i)->Visible());
  return shown;
}

}  // namespace

// Handles a press in a fixed order: settle a pending transform, let the list react, carry out what
// the list asked for through the event, then pass the collected flags to the main window. If
// EndTransforming refuses, the list never sees the press, yet lastPress_ is already set and the
// hover preview waits anew.
void TFormLayer::FormMouseDown(int x, int y, neet::TButtonType button) {
  lastPress_ = Tick();
  if (MainForm && !MainForm->EndTransforming()) return;
  // A question asked by EndTransforming swallows the release: the list
  // would stay "button down" and sweep on button-less moves.
  const bool releaseLost = QGuiApplication::mouseButtons() == Qt::NoButton && ReleaseLostCheck;
  // Kept because FormMouseUp hands the list this button and not the one reported with the release.
  pressedButton_ = button;
  DocumentWindow* document = Document();
  neet::CMangaView* view = document ? document->View() : nullptr;
  neet::CMangaViewLayerEvent event;
  // Taken before the list handles the press, since OnMouseDown may switch an eye; the comparison
  // below is how that switch is noticed.
  const std::vector<bool> shown = ShownLayers(document ? document->Engine() : nullptr);
  int32_t flags = list_.OnMouseDown(listHost_->Display(), view, x, y, button, &event);
  if (document && document->Engine()) {
    neet::CMangaEngine* engine = document->Engine();
    if (ShownLayers(engine) != shown) NoteEyeSwitched(document);
    // With a hover preview up, a press on a row's body trades the child view update for the layer
    // preview one; the other flags stay. A hub that has a key down keeps the child view update.
    if (previewIndex_ != -1 && list_.CurrentRegion(view) == neet::CMangaViewLayer::regionBody &&
        (flags & update_flags::kChildView) && (!document->Hub() || document->Hub()->NoKeydown()))
      flags = (flags & ~update_flags::kChildView) | update_flags::kLayerPreview;
    // The check boxes show the active layer's clipping and mask.
    if (ApplyListRequest(document, event)) UpdateControl();
    // Ctrl turns the press into a selection taken from the pressed layer, with Shift passed along.
    // Vector layers are skipped, which agrees with the forbidden cursor that CursorFor gives for
    // them.
    if (Ctrl()) {
      const int index = list_.AbsIndex(view, list_.CurrentPos(view));
      neet::CMangaLayer* layer = LayerIn(engine, index);
      if (layer && layer->Type() != neet::layerTypeVector && document->Hub()) {
        neet::CWaitCursorScope wait;
        neet::EventSelectImportLayer(document->Hub(), index, 0, Shift(), neet::MangaCallback());
        document->FormResize();
        flags |= update_flags::kNaviResize;
      }
    }
  }
  if (MainForm) MainForm->FormUpdate(flags);
  RefreshUndoWindow();
  // Comes last, so that the replayed release finds the press fully handled and pressedButton_ set.
  if (releaseLost) FormMouseUp(x, y, button);
}

void TFormLayer::NoteEyeSwitched(DocumentWindow* document) {
  // Saved with the document though no step keeps it: the close question
  // asks the history too.
  if (neet::CMangaUndo* undo = History(document)) undo->MarkChangedOutside();
}

// Returns true only when the document was changed. A refused request returns before any undo step
// is pushed, and an accepted one pushes its step before the change, because the step must hold the
// old properties or groups.
bool TFormLayer::ApplyListRequest(DocumentWindow* document, const neet::CMangaViewLayerEvent& event) {
  neet::CMangaEngine* engine = document->Engine();
  neet::CMangaLayer* layer = LayerIn(engine, event.layer);
  if (!layer) return false;
  neet::CMangaUndo* undo = History(document);
  const int i = event.layer;
  switch (event.action) {
    case 0:
      // The check box's rule: a masked layer never clips.
      if (layer->Masking() || (!layer->Clipping() && !engine->Clippable(i))) return false;
      // Clippable was asked only for switching on: a layer that is already clipped can be released
      // even where Clippable now says no. Masking below works the same way with Maskable.
      if (undo) undo->PushUndoLayerProp(i, layer->Prop(), "Clipping");
      layer->SetClipping(!layer->Clipping());
      break;
    case 1:
      if (layer->Clipping() || (!layer->Masking() && !engine->Maskable(i))) return false;
      if (undo) undo->PushUndoLayerProp(i, layer->Prop(), "Mask");
      layer->SetMasking(!layer->Masking());
      break;
    case 2:
      // The layer is linked relative to the active one, so the active layer itself is refused.
      if (i == engine->ActiveIndex() || !engine->CanSetGroup(i)) return false;
      if (undo) undo->PushUndoGroup(*engine, "Link");
      engine->SetGroup(i);
      break;
    default:
      return false;
  }
  // The canvas composes from its caches: a clipping or mask switch shows
  // only once they are dropped. The document is edited as by the commands.
  if (event.action != 2)
    if (neet::CMangaView* view = document->View()) view->AddDirty();
  engine->Edit();
  return true;
}

// The list gets the move first, because the region, row and drag source read further down, and the
// cursor choice, all come from the pointer position it stores.
void TFormLayer::FormMouseMove(int x, int y) {
  DocumentWindow* document = Document();
  neet::CMangaView* view = document ? document->View() : nullptr;
  const int32_t flags = list_.OnMouseMove(view, x, y);
  // The whole value is compared, not a bit of it: a sweep step is a return value of its own,
  // reported when a held press switches eyes along the rows.
  if (flags == neet::kLayerListSweepStep) NoteEyeSwitched(document);
  if (MainForm && flags) MainForm->FormUpdate(flags);
  UpdateView();
  UpdateCursor();
  // Previews only on the View menu's layer-preview option.
  if (document && view && MainForm && MainForm->System().layerPreview) {
    const int region = list_.CurrentRegion(view);
    // The eye and link columns are for clicking, so a preview ends there and none starts.
    if (region == neet::CMangaViewLayer::regionVisibility || region == neet::CMangaViewLayer::regionLink) {
      EndPreview();
    } else {
      const int source = list_.DragSource();
      const int pos = list_.CurrentPos(view);
      const int index = pos == -1 ? -1 : list_.AbsIndex(view, pos);
      // Ends the preview when the pointer is on no row, or when a dragged row has left the
      // previewed one: with row 3 previewed and dragged, reaching row 4 ends it. Later moves come
      // here again, but EndPreview then returns at once.
      if ((source != -1 && index != previewIndex_) || pos == -1) {
        EndPreview();
      } else if (region == neet::CMangaViewLayer::regionBody && LayerIn(document->Engine(), index) &&
                 !list_.Pressed() && (index != previewIndex_ || previewDocument_ != document) && source == -1 &&
                 uint32_t(Tick() - lastPress_) >= kPreviewDelay) {
        // Reached only with no press or drag under way and after the delay since the last press.
        // The unsigned difference survives a wrap of a 32-bit tick: from 0xFFFFFFF0 to 0x10 is 32.
        // Comparing the document as well as the index matters because two documents can both have
        // a layer 3.
        document->ShowLayerPreview(index);
        previewIndex_ = index;
        previewDocument_ = document;
      }
    }
  }
  // Arms CheckCursorInside, which acts once when the pointer is later found outside.
  cursorInside_ = true;
}

void TFormLayer::FormMouseUp(int x, int y, neet::TButtonType button) {
  DocumentWindow* document = Document();
  neet::CMangaView* view = document ? document->View() : nullptr;
  // A release the list never saw (another window took the focus mid-drag,
  // or a pen went out of range) is no drop the user made: the row carried
  // is let go of where it came from, as off the list.
  if (listHost_->EndingLostRelease()) list_.OnMouseMove(view, -1, -1);
  // The list ends the action begun by the press, so it is given the stored button; the reported
  // one only decides about the menu below.
  const int32_t flags =
      list_.OnMouseUp(listHost_->Display(), view, History(document), x, y, pressedButton_);
  if (MainForm && flags) MainForm->FormUpdate(flags);
  UpdateView();
  if (flags) RefreshUndoWindow();
  // The menu opens after the list has finished with the release, and a release that was merely
  // made up for a lost one opens none.
  if (button == neet::btnRight && document && !listHost_->EndingLostRelease()) ShowListPopup();
}

void TFormLayer::ShowListPopup() {
  // The row is captured now: once the pointer is over the menu the list
  // forgets it, and the entries must act on the row that was clicked.
  DocumentWindow* document = Document();
  neet::CMangaView* view = document ? document->View() : nullptr;
  const int pos = view ? list_.CurrentPos(view) : -1;
  popupDocument_ = document;
  popupIndex_ = pos == -1 ? -1 : list_.AbsIndex(view, pos);
  DocumentWindow* owner = nullptr;
  int index = -1;
  // Asks through PopupLayer, so the entries are enabled by the same check that the click handlers
  // repeat.
  const neet::CMangaLayer* layer = PopupLayer(&owner, &index);
  const bool toned = layer && (layer->Type() == neet::layerType1 || layer->Type() == neet::layerType8);
  popupFore2Layer_->setEnabled(toned);
  popupLayer2Fore_->setEnabled(toned);
  // popup() returns at once, so the choice arrives in a later event, when the document or its
  // layers may have changed.
  popupMenu_->popup(QCursor::pos());
}

// Finds the captured row again at the time of use. It fails when another document is active or the
// index no longer lies in the table, and the outputs are then null and -1. The stored document
// pointer is only compared here, never followed.
neet::CMangaLayer* TFormLayer::PopupLayer(DocumentWindow** document, int* index) const {
  *document = nullptr;
  *index = -1;
  DocumentWindow* active = Document();
  if (!active || active != popupDocument_) return nullptr;
  neet::CMangaLayer* layer = LayerIn(active->Engine(), popupIndex_);
  if (!layer) return nullptr;
  *document = active;
  *index = popupIndex_;
  return layer;
}

void TFormLayer::PopupFore2LayerClick() {
  DocumentWindow* document = nullptr;
  int index = -1;
  neet::CMangaLayer* layer = PopupLayer(&document, &index);
  // The enabled state carries the layer type test made when the menu was opened.
  if (!layer || !popupFore2Layer_->isEnabled() || !MainForm) return;
  ForeToLayerColour(document, index, layer);
}

void TFormLayer::PopupLayer2ForeClick() {
  DocumentWindow* document = nullptr;
  int index = -1;
  neet::CMangaLayer* layer = PopupLayer(&document, &index);
  if (!layer || !popupLayer2Fore_->isEnabled() || !MainForm) return;
  MainForm->Control().SetColor(layer->Color());
  if (FormColor) FormColor->OnSpoit();
}

void TFormLayer::FormDblClick() {
  // With a modifier held, the presses mean selecting, linking, clipping or masking, so a quick
  // pair of them must not open the properties.
  if (Shift() || Alt() || Ctrl()) return;
  DocumentWindow* document = Document();
  neet::CMangaView* view = document ? document->View() : nullptr;
  const int index = list_.OnDoubleClick(listHost_->Display(), view);
  if (document && LayerIn(document->Engine(), index) && PopupProp) {
    EndPreview();
    PopupProp(index);
  }
}

// Does nothing without a preview, so callers need not check first. The canvas is redrawn only if
// the previewed document is still the active one; otherwise the record is just dropped.
void TFormLayer::EndPreview() {
  if (previewIndex_ == -1) return;
  DocumentWindow* document = Document();
  if (document && document == previewDocument_) document->UpdateView();
  previewIndex_ = -1;
  previewDocument_ = nullptr;
}

void TFormLayer::ClearLayerPreview() {
  if (previewIndex_ != -1 && Document()) EndPreview();
}

// Reads the global pointer position, so the answer does not depend on a mouse event reaching the
// list.
bool TFormLayer::CursorIsInsideView() const {
  const QWidget* display = listHost_->Display();
  return display->rect().contains(display->mapFromGlobal(QCursor::pos()));
}

// Notices that the pointer has left the list. It acts only on the change from inside to outside,
// when the move to (-1, -1) makes the list forget its row. During a press it does nothing, since a
// drag may leave the list and come back.
void TFormLayer::CheckCursorInside() {
  if (list_.Pressed()) return;
  UpdateCursor();
  const bool inside = CursorIsInsideView();
  if (cursorInside_ && !inside) {
    DocumentWindow* document = Document();
    list_.OnMouseMove(document ? document->View() : nullptr, -1, -1);
    UpdateView();
    if (document) EndPreview();
  }
  cursorInside_ = inside;
}

// Picks the cursor for the held keys and the layer under the pointer, 0 meaning the ordinary one.
// Ctrl wins over the rest, then come Shift alone, Alt with Shift, and Alt alone.
int TFormLayer::CursorFor(bool ctrl, bool shift, bool alt, bool pastIndent, const neet::CMangaEngine* engine,
                          int layerUnder) {
  if (!pastIndent || !engine) return 0;
  const neet::CMangaLayer* layer =
      layerUnder >= 0 && layerUnder < engine->LayerNum() ? engine->LayerAt(layerUnder) : nullptr;
  if (!layer) return 0;
  if (ctrl) return layer->Type() == neet::layerTypeVector ? kCursorNo : (shift ? kCursorSelectAdd : kCursorSelect);
  if (shift && !alt) {
    if (layerUnder == engine->ActiveIndex()) return kCursorNo;
    return layer->Group() != -1 ? kCursorUnlink : kCursorLink;
  }
  if (alt && shift) {
    // A masked layer shows the unmask cursor whatever Maskable says, while a clipped, unmasked one
    // shows the forbidden cursor. These are the refusals ApplyListRequest makes for action 1; the
    // Alt branch below mirrors action 0.
    int c = layer->Masking() ? kCursorUnmask : (layer->Clipping() ? kCursorNo : kCursorMask);
    if (!layer->Masking() && !engine->Maskable(layerUnder)) c = kCursorNo;
    return c;
  }
  if (alt) {
    int c = layer->Clipping() ? kCursorUnclip : (layer->Masking() ? kCursorNo : kCursorClip);
    if (!layer->Clipping() && !engine->Clippable(layerUnder)) c = kCursorNo;
    return c;
  }
  return 0;
}

void TFormLayer::UpdateCursor() {
  DocumentWindow* document = MainForm ? MainForm->ACI() : nullptr;
  neet::CMangaView* view = document ? document->View() : nullptr;
  int number = 0;
  if (view && document->Engine()) {
    const int pos = list_.CurrentPos(view);
    const int index = pos == -1 ? -1 : list_.AbsIndex(view, pos);
    const bool pastIndent = list_.PointerX() >= neet::CMangaViewLayer::Mag(20);
    number = CursorFor(Ctrl(), Shift(), Alt(), pastIndent, document->Engine(), index);
  }
  // The widget's cursor is touched only when the number changes, as this runs on each mouse move.
  if (number == cursorNumber_) return;
  cursorNumber_ = number;
  QWidget* display = listHost_->Display();
  if (number == 0)
    display->unsetCursor();
  else if (number == kCursorNo)
    display->setCursor(Qt::ForbiddenCursor);
  else
    display->setCursor(platform::ScreenCursor(number));
}

// Scrolls while a row is dragged beyond the top or bottom edge, half a row per call. The pointer
// is read afresh, so repeated calls go on scrolling even when the mouse is held still.
void TFormLayer::AutoScroll() {
  platform::ScrollBar* bar = listHost_->VScrollBar();
  if (!isVisible() || !list_.Pressed() || list_.DragSource() == -1 || !bar->Enabled()) return;
  const QWidget* display = listHost_->Display();
  const QPoint p = display->mapFromGlobal(QCursor::pos());
  const int half = neet::CMangaViewLayer::H() / 2;
  if (p.y() < 0) {
    neet::ForceSetScrollBar(bar, bar->Position() - half);
    UpdateView();
  }
  if (p.y() > display->height()) {
    neet::ForceSetScrollBar(bar, bar->Position() + half);
    UpdateView();
  }
}

void TFormLayer::RestoreListScroll(int position) {
  platform::ScrollBar* bar = listHost_->VScrollBar();
  if (bar->Position() == position) return;
  // The place was stored when the list was longer or the window smaller: a
  // list that fits now stays at its top.
  neet::ForceSetScrollBar(bar, position);
  UpdateView();
}

void TFormLayer::ShowActiveTop() {
  DocumentWindow* document = Document();
  neet::CMangaView* view = document ? document->View() : nullptr;
  platform::ScrollBar* bar = listHost_->VScrollBar();
  if (view && document->Engine() && bar->Enabled()) {
    std::vector<neet::CMangaLayer*> layers;
    std::vector<int> indices;
    neet::CMangaViewLayer::LayerList(view, layers, indices);
    const int active = document->Engine()->ActiveIndex();
    // A layer that is not opened leaves the scroll position as it was.
    if (active >= 0 && document->Engine()->LayerOpened(active)) {
      // The list shows the last entry of indices at the top, so the row is counted from the end:
      // with 10 entries and b = 7 there are 10 - 1 - 7 = 2 rows above, and the bar goes to 2 *
      // H().
      const int b = neet::CMangaViewLayer::UIIndex(indices, active);
      if (b >= 0 && b < int(indices.size()))
        neet::ForceSetScrollBar(bar, (int(indices.size()) - 1 - b) * neet::CMangaViewLayer::H());
    }
  }
  UpdateView();
}
