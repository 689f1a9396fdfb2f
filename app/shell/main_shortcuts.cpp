// The binding of the shortcut table to the main window's actions.
#include "app/settings/shortcut_binding.h"
#include "app/shell/main_form.h"
#include "platform/qt/action_list.h"
#include "platform/qt/qt_strings.h"

void TMainForm::ApplyShortcuts() {
  ::ApplyShortcuts(Shortcut, [this](const std::string& name, const std::wstring& text) {
    // Every id's action exists (a test checks); a missing one is skipped
    // rather than crash a start-up.
    platform::TAction* action = Action(QString::fromStdString(name));
    if (!action) return;
    // The table decides alone: a key a menu item carries of its own (the
    // shape-snap items' F1 to F3) would otherwise go on running the command,
    // and show in the menu, after the user cleared it.
    for (QAction* item : action->Items()) platform::SetItemShortCut(item, 0);
    action->SetShortCut(platform::TextToShortCut(neet::ToQString(text)));
  });
}
