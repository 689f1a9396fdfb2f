/*
 * Shows message boxes by translating this module's type and button values into the platform's and
 * passing them to its window services. The overload without a caption ends in the full one, where
 * the shared title is filled in.
 */
#include "engine/base/dialog.h"

namespace neet {

std::wstring m_gDialogTitle;

void SetDialogTitle(const std::wstring& title) { m_gDialogTitle = title; }

int ShowDialog(platform::WindowHandle owner, const std::wstring& caption, const std::wstring& text,
               TDialogType type, TDialogButton buttons) {
  using platform::MessageButtons;
  using platform::MessageIcon;
  MessageIcon icon = MessageIcon::None;
  switch (type) {
    case DT_INFORMATION: icon = MessageIcon::Information; break;
    case DT_EXCLAMATION: icon = MessageIcon::Exclamation; break;
    case DT_QUESTION: icon = MessageIcon::Question; break;
    default: break;
  }
  // An unlisted button value keeps this default, so the box still has an OK button.
  MessageButtons set = MessageButtons::Ok;
  switch (buttons) {
    case DB_OKCANCEL: set = MessageButtons::OkCancel; break;
    case DB_YESNO: set = MessageButtons::YesNo; break;
    case DB_YESNOCANCEL: set = MessageButtons::YesNoCancel; break;
    case DB_RETRYCANCEL: set = MessageButtons::RetryCancel; break;
    default: break;
  }
  const std::wstring& title = caption.empty() ? m_gDialogTitle : caption;
  // The result is passed on as a plain number without mapping, so comparing it with DR_ values
  // relies on both numberings agreeing.
  return static_cast<int>(platform::Services().ShowMessageBox(owner, title, text, icon, set));
}

int ShowDialog(platform::WindowHandle owner, const std::wstring& text, TDialogType type,
               TDialogButton buttons) {
  return ShowDialog(owner, std::wstring(), text, type, buttons);
}

}  // namespace neet
