#pragma once
// CZarnipShortcut: the keyboard-shortcut table of the main window's
// actions. Only its file interface exists so far; the table, its file
// format and the binding to the actions come with the shortcut editor.
#include <string>

class CZarnipShortcut {
 public:
  // Reads the shortcut file; false (table unchanged) while no table exists.
  bool Open(const std::wstring& /*path*/) { return false; }
  // Writes the shortcut file; false, writing nothing, while no table exists.
  bool Save(const std::wstring& /*path*/) const { return false; }
};
