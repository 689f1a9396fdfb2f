// The settings commands that go through a dialog of their own: the
// environment settings, the grid settings and the about box.
#include "engine/document/manga_system.h"

#include <QMdiArea>

#include "app/registry/document_window.h"
#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"
#include "app/windows/about_box.h"
#include "app/windows/form_env.h"
#include "app/windows/form_grid_set.h"
#include "app/windows/form_navi.h"
#include "app/windows/form_palette.h"
#include "app/windows/form_toolbar.h"

void TMainForm::ActionFileEnvExecute(QObject* /*sender*/) {
  if (!FormEnv) return;
  const bool documentOpen = MdiArea && !MdiArea->subWindowList().isEmpty();
  if (FormEnv->Execute(MainConfig, MangaSystem, LockInfo, documentOpen) != platform::kModalOk) return;
  // The windows that read the settings catch up. Every document draws with
  // the shared settings (the grid hidden under a snapping brush), so the
  // ones beside the active window are redrawn too.
  RedrawDocuments();
  if (AC() && FormNavi) FormNavi->FormResize();
  if (FormToolbar) FormToolbar->SetActiveTool();
  if (FormPalette) FormPalette->UpdateCombo();
}

void TMainForm::ActionViewGridSettingsExecute(QObject* /*sender*/) {
  if (!FormGridSet) return;
  FormGridSet->Execute(MangaSystem);
  // Confirmed or not: the views are drawn again either way.
  RedrawDocuments();
}

void TMainForm::ActionHelpVersionExecute(QObject* /*sender*/) {
  if (AboutBox) AboutBox->ShowModal();
}
