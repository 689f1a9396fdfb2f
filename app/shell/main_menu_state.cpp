// The drop-down handlers of the ten top menus and the refresh that ends
// most commands. The menus' item rules come with the menu-state change;
// until then a menu shows its items as they were last left.
#include "engine/input/manga_event.h"
// Qt after this line.
#include <QAction>

#include "app/dev/form_debug_log.h"
#include "app/registry/document_window.h"
#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"

void TMainForm::AfterSelectMenu() {
  if (OnAfterSelectMenu) OnAfterSelectMenu();
  DocumentWindow* child = AC();
  if (!child) return;
  // Keys pressed while the menu had the focus never reached the hub with
  // their releases.
  if (neet::CMangaEvent* hub = child->Hub()) hub->ClearKeyState(child->Handle());
  child->UpdateView();
}

void TMainForm::FileItemClick() {}
void TMainForm::EditItemClick() {}
void TMainForm::SelectItemClick() {}
void TMainForm::FilterItemClick() {}
void TMainForm::ViewItemClick() {}
void TMainForm::SnapItemClick() {}
void TMainForm::ColorItemClick() {}
void TMainForm::ToolItemClick() {}
void TMainForm::WindowItemClick() {}

void TMainForm::HelpItemClick() {
  if (QAction* item = MenuItem("HelpDebugViewItem")) item->setChecked(FormDebugLog && FormDebugLog->Shown());
}
