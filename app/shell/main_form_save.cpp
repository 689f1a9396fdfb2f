// File > Save and File > Save As of the main window: both hand the active
// document window's save to it; Save reports a failure itself, after the
// window has redrawn, and says nothing when the user stopped the save.
#include "app/shell/mdi_child.h"

#include "engine/base/dialog.h"
#include "engine/document/manga_engine.h"

#include "app/shell/main_form.h"

namespace {

constexpr int kMainStrSaveFailed = 46;

}  // namespace

void TMainForm::ActionFileSaveExecute(QObject* /*sender*/) {
  auto* child = dynamic_cast<TMDIChild*>(AC());
  if (!child || !child->Core()) return;
  const std::wstring path = child->Core()->Title();
  bool cancelled = false;
  bool saved = true;
  if (path == neet::CMangaCore::kDefaultTitle) {
    // The save dialog reports its own failures.
    child->SaveProject(&cancelled);
  } else {
    saved = child->SaveProject(path.c_str(), !child->ProjectManaged(), &cancelled);
  }
  AfterSelectMenu();
  if (!saved && !cancelled) neet::ShowDialog(nullptr, Str(kMainStrSaveFailed), neet::DT_EXCLAMATION, neet::DB_OK);
}

void TMainForm::ActionFileSaveAsExecute(QObject* /*sender*/) {
  if (auto* child = dynamic_cast<TMDIChild*>(AC())) child->SaveProject();
}
