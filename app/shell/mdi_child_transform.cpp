// The document window's transform panel: applying, giving up and turning
// the pending free transform of the floating selection.
#include "engine/document/manga_engine.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/layer_transform.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"
// Qt after this line.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>

#include "app/dev/form_debug_log.h"
#include "app/registry/form_update.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "app/shell/mdi_child.h"
#include "app/windows/form_undo.h"

namespace {

constexpr double kTransformStep = 15.0 * 3.14159265358979323846 / 180.0;

}  // namespace

void TMDIChild::ApplyTransform() {
  PanelTransform->hide();
  neet::CWaitCursorScope wait;
  if (FormDebugLog) FormDebugLog->BeginProc();
  const int flags = neet::EventLayerTransform(&event_, ComboBoxFilter->currentIndex());
  if (FormDebugLog) FormDebugLog->EndProc();
  // The commit leaves the floating data to the edit; a transform that
  // changed nothing (or a locked layer) must still leave transform mode.
  if (TransformPending()) {
    view_.floating->RestoreFloating(core_ ? core_->ActiveLayer() : nullptr);
    view_.floating->EndTransform();
  }
  AfterTransformEnded(flags);
}

void TMDIChild::CancelTransform() {
  PanelTransform->hide();
  {
    neet::CWaitCursorScope wait;
    if (view_.floating) {
      view_.floating->RestoreFloating(core_ ? core_->ActiveLayer() : nullptr);
      view_.floating->EndTransform();
    }
  }
  AfterTransformEnded(0);
}

void TMDIChild::AfterTransformEnded(int flags) {
  FormResize();
  if (MainForm) MainForm->FormUpdate(flags | update_flags::kLayerList);
  // The panel's buttons are no menu command: nothing else tells the undo
  // window that the history is open again (or holds the applied step).
  if (FormUndo) FormUndo->UpdateControl();
}

void TMDIChild::TransformRot(bool right) {
  neet::CMangaViewFloating* floating = view_.floating.get();
  if (!floating || !floating->TransformMode()) return;
  double step = right ? kTransformStep : -kTransformStep;
  // A mirrored view shows the turn the other way round.
  if (view_.info && view_.info->UseMirror()) step = -step;
  if (floating->TransformFree()) {
    double cx = 0;
    double cy = 0;
    floating->TransformVCenter(&cx, &cy);
    floating->TransformVRotate(cx, cy, step);
  } else {
    floating->SetTransformRot(floating->TransformRot() + step);
  }
  BitBtnOk->setEnabled(floating->TransformEnabled());
  neet::CWaitCursorScope wait;
  FormResize();
}

void TMDIChild::CheckBoxPerspClick() {
  if (!view_.floating) return;
  view_.floating->perspective = CheckBoxPersp->isChecked();
  neet::CWaitCursorScope wait;
  FormResize();
}
