#pragma once
// Message boxes. Every window shows its messages through ShowDialog; a box
// given no caption bears the common title set once at start-up.
#include <string>

#include "platform/os/window_services.h"

namespace neet {

enum TDialogType { DT_NONE = 0, DT_INFORMATION = 1, DT_EXCLAMATION = 2, DT_QUESTION = 3 };

enum TDialogButton { DB_OK = 0, DB_OKCANCEL = 1, DB_YESNO = 2, DB_YESNOCANCEL = 3, DB_RETRYCANCEL = 4 };

// The button chosen.
enum TDialogResult { DR_NONE = 0, DR_OK = 1, DR_CANCEL = 2, DR_YES = 3, DR_NO = 4, DR_RETRY = 5 };

extern std::wstring m_gDialogTitle;

void SetDialogTitle(const std::wstring& title);

int ShowDialog(platform::WindowHandle owner, const std::wstring& caption, const std::wstring& text,
               TDialogType type, TDialogButton buttons);
int ShowDialog(platform::WindowHandle owner, const std::wstring& text, TDialogType type,
               TDialogButton buttons);

}  // namespace neet
