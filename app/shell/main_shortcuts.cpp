// The binding of the shortcut table to the main window's actions.
#include "app/settings/shortcut_binding.h"
#include "app/shell/main_form.h"
#include "platform/qt/action_list.h"
#include "platform/qt/qt_strings.h"

void TMainForm::ApplyShortcuts() {
  ::ApplyShortcuts(Shortcut, [this](const std::string& name, const std::wstring& text) {
    // Every id's action exists (a test checks); a missing one is skipped
    // rather than crash a start-up.
    if (platform::TAction* action = Action(QString::fromStdString(name)))
      action->SetShortCut(platform::TextToShortCut(neet::ToQString(text)));
  });
}
