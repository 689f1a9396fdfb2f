// Menu commands on the active document window: undo and redo, the
// whole-selection commands, mirroring and turning the view, the start and
// end of a free transform, the Window menu's document items and the top
// edge the tool windows keep below the menu bar.
#include "engine/base/long_operation.h"
#include "engine/base/system_services.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/dialog.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/select_edit.h"
#include "engine/edit/undo_redo_act.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_event.h"
#include "engine/view/manga_view_floating.h"
// Qt after this line.
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

#include "app/shell/main_form.h"
#include "app/shell/mdi_child.h"
#include "app/registry/window_registry.h"
#include "app/windows/form_dither.h"
#include "app/windows/form_undo.h"

namespace {

constexpr uint16_t kVkSpace = 0x20;
constexpr int kMainStrApplyTransform = 28;

// The active document window as the frame's child class; null without one.
TMDIChild* ActiveChild(const TMainForm& form) { return dynamic_cast<TMDIChild*>(form.AC()); }

}  // namespace

void TMainForm::UndoRedo(int kind) {
  TMDIChild* child = ActiveChild(*this);
  if (!child || !child->Engine()) return;
  if (neet::IsKeydown(kVkSpace) || child->Hub()->MouseEvent().HandMode() != 0) return;
  // A step applied under a running press, a held edit lock or a long
  // operation (whose progress window pumps events) would write into
  // tiles that edit is still changing.
  if (neet::EventLocked() || neet::InLongOperation()) return;
  // Refused, among others, while a free transform is pending; the undo
  // window's buttons come here too.
  if (kind == neet::undoModeUndo ? !child->CanUndo() : !child->CanRedo()) return;
  int recordKind = -1;
  const int dpi = child->Engine()->Dpi();
  FormUpdate(neet::UndoRedoAct(kind, child->Handle(), child->Engine(), child->View(), child->Undo(), &recordKind));
  // The shared screen tone is built for one resolution: a step that brings
  // another back would leave gradients and patterns on 1-bit layers in dots
  // of the wrong size until the next switch of document.
  if (FormDither && child->Engine()->Dpi() != dpi) FormDither->DitherUpdate(child->Engine(), false);
  if (FormUndo) FormUndo->UpdateControl();
  AfterSelectMenu();
}

void TMainForm::DoSelect(int kind) {
  TMDIChild* child = ActiveChild(*this);
  if (!child || !child->Engine()) return;
  neet::CWaitCursorScope wait;
  switch (kind) {
    case 0: neet::EventSelectAll(child->Hub()); break;
    case 1: neet::EventSelectClear(child->Hub()); break;
    case 2: neet::EventSelectInverse(child->Hub()); break;
    default: break;
  }
  AfterSelectMenu();
  child->FormResize();
}

void TMainForm::SetView(int kind) {
  TMDIChild* child = ActiveChild(*this);
  if (!child || !child->Engine()) return;
  {
    neet::CWaitCursorScope wait;
    neet::CMangaView* view = child->View();
    switch (kind) {
      case 0: view->event->OnReverse(child->Handle()); break;
      case 2: view->event->OnClearRotMirror(child->Handle()); break;
      case 3: child->Hub()->OnViewRotate(child->Handle(), false, MangaSystem.viewRotDeg); break;
      case 4: child->Hub()->OnViewRotate(child->Handle(), true, MangaSystem.viewRotDeg); break;
      default: break;
    }
    NaviUpdateView();
    child->UpdateCaption();
  }
  AfterSelectMenu();
}

void TMainForm::BeginTransforming() {
  TMDIChild* child = ActiveChild(*this);
  neet::CMangaEngine* engine = child ? child->Engine() : nullptr;
  neet::CMangaLayer* layer = engine ? engine->ActiveLayer() : nullptr;
  // Keys reach this whatever the menu showed: nothing is lifted from a
  // locked, hidden or empty layer, nor from a vector or text layer.
  if (!layer || !child->View()->floating || !engine->CanTransformLayer()) return;
  // Nor from a layer that a stroke or an engine operation is still writing.
  if (child->StrokeRunning() || engine->Busy() || neet::EventLocked()) return;
  neet::CWaitCursorScope wait;
  child->View()->floating->BeginTransform();
  if (!child->View()->floating->TransformMode()) return;
  child->PanelTransform->show();
  // One-bit pixels are only ever sampled nearest.
  child->ComboBoxFilter->setEnabled(layer->Type() != neet::layerType1);
  // Nothing to apply until a handle moves.
  child->BitBtnOk->setEnabled(false);
  child->FormResize();
}

bool TMainForm::EndTransforming() { return EndTransforming(ActiveChild(*this)); }

bool TMainForm::EndTransforming(TMDIChild* child) {
  neet::CMangaViewFloating* floating = child ? child->View()->floating.get() : nullptr;
  if (!floating || !floating->TransformMode()) return true;
  if (!floating->TransformEnabled()) {
    child->CancelTransform();
    return true;
  }
  switch (neet::ShowDialog(nullptr, MainStr(kMainStrApplyTransform), neet::DT_INFORMATION,
                           neet::DB_YESNOCANCEL)) {
    case neet::DR_YES:
      child->ApplyTransform();
      return true;
    case neet::DR_NO:
      child->CancelTransform();
      return true;
    default:
      return false;
  }
}

std::vector<TMDIChild*> TMainForm::ChildrenByActivation() const {
  std::vector<TMDIChild*> children;
  const QList<QMdiSubWindow*> history = MdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
  // The history ends with the most recently active window.
  for (auto it = history.crbegin(); it != history.crend(); ++it) {
    if (auto* child = dynamic_cast<TMDIChild*>((*it)->widget())) children.push_back(child);
  }
  // The current window leads even when the history has not caught up.
  if (TMDIChild* active = ActiveChild(*this)) {
    auto found = std::find(children.begin(), children.end(), active);
    if (found != children.end()) std::rotate(children.begin(), found, found + 1);
  }
  return children;
}

void TMainForm::MDIChildItemClick(int index) {
  // The window the item showed when the menu opened; none when it closed
  // since.
  QObject* wanted = nullptr;
  const QAction* item = MenuItem(QStringLiteral("MDIChildItem%1").arg(index));
  if (item && item->data().isValid()) {
    wanted = item->data().value<QPointer<QObject>>();
  } else {
    const std::vector<TMDIChild*> children = ChildrenByActivation();
    if (index < 0 || index >= static_cast<int>(children.size())) return;
    wanted = children[size_t(index)];
  }
  QMdiSubWindow* sub = nullptr;
  for (QMdiSubWindow* candidate : MdiArea->subWindowList()) {
    if (wanted && candidate->widget() == wanted) sub = candidate;
  }
  if (!sub) return;
  FocusChild(sub);
  AfterSelectMenu();
}

void TMainForm::FocusChild(QMdiSubWindow* sub) {
  if (!sub) return;
  if (sub->isMinimized()) sub->showNormal();
  MdiArea->setActiveSubWindow(sub);
  if (QWidget* child = sub->widget()) child->setFocus();
}

int TMainForm::MaxTop(int y) const {
  // The client area's top already lies below the title bar and the frame.
  const int edge = geometry().top() + menuBar()->height() + 8;
  return std::max(y, edge);
}
