#pragma once
// Which main-window action each shortcut-table id drives, and the walk that
// hands every id's shortcut text to its action. Qt-free: the caller turns
// the text into a key (platform::TextToShortCut) and sets it on the action
// it finds by name, so the table can be bound without the main window here.
#include <functional>
#include <string>

class CZarnipShortcut;

// "Action" followed by the id, except for the ids whose action is named
// otherwise ("FileNewClip" → "ActionFileClipboard").
std::string ShortcutActionName(const std::wstring& id);

// For each of the table's ids, in table order: set(action name, shortcut
// text of the id), the text empty when the entry has no key.
void ApplyShortcuts(const CZarnipShortcut& table,
                    const std::function<void(const std::string& action, const std::wstring& text)>& set);
