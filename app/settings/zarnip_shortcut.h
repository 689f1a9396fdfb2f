#pragma once
// CZarnipShortcut: the keyboard-shortcut table of the main window's 138
// shortcut-able commands, and CShortcutPattern, one entry of it. The table is
// the single source of the shortcuts: the shortcut file fills it at start,
// the shortcut dialogs edit it, the binder (shortcut_binding.h) turns it
// into the actions' keys, and the file keeps it at close. No Qt here.
//
// Lookups by id take the first entry with an equal id (case-sensitive);
// Delete acts on every such entry. Keys need not be unique; the key-capture
// dialog checks with IsDuplicate.
#include <cstdint>
#include <string>
#include <vector>

class CShortcutPattern {
 public:
  CShortcutPattern() = default;
  explicit CShortcutPattern(const std::wstring& id);
  CShortcutPattern(const std::wstring& id, bool ctrl, bool shift, bool alt, const std::wstring& key);

  // Ctrl, Shift, Alt and the key joined by "+" (see CZarnipShortcut::AddString).
  std::wstring Text() const;

  std::wstring id;        // the command's id, such as "FileNew"
  std::wstring category;  // filled by the dialog's name tables
  std::wstring name;      // display name; the id until the name tables replace it
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  std::wstring key;       // key name ("N", "F1", "Ins", ";"); empty: no shortcut
};

class CZarnipShortcut {
 public:
  // Files above this size are not shortcut files: reading one would only
  // cost memory, so they count as unparsable and the table stays.
  static constexpr uint64_t kMaxFileSize = 1u << 20;

  // The 138 entries with their default keys.
  CZarnipShortcut();

  // Empties the table and appends one entry per id in table order.
  void PrepareList();
  // Clears every key and flag, then gives the 73 defaults.
  void SetDefault();
  void ClearKey();
  // Appends a copy, without looking for an entry with the same id.
  void Add(const CShortcutPattern& pattern);
  // The first entry with the pattern's id takes its key and flags.
  void Overwrite(const CShortcutPattern& pattern);
  // Every entry with the pattern's id loses its key and flags.
  void Delete(const CShortcutPattern& pattern);
  // The first entry with that id takes the display name and category.
  void Translate(const std::wstring& id, const std::wstring& name, const std::wstring& category);
  // Appends copies of the entries whose id begins with prefix; an empty
  // prefix matches nothing.
  void GetCategory(std::vector<CShortcutPattern>& out, const std::wstring& prefix) const;
  // The first entry with the same key and flags (ids not compared) is
  // copied into found; false, found untouched, when there is none.
  bool IsDuplicate(const CShortcutPattern& pattern, CShortcutPattern& found) const;
  // The shortcut text of the first entry with that id ("Ctrl+Shift+S");
  // empty for an unknown id.
  std::wstring GetShortcut(const std::wstring& id) const;

  static void AddString(std::wstring& text, const std::wstring& part);
  // The key name a shortcut entry may hold (the key-capture dialog's names
  // and "-") that text spells, whatever its letter case ("pgup" gives
  // "PgUp"); empty for any other text.
  static std::wstring KeyName(const std::wstring& text);
  static const wchar_t* BoolStr(bool value);

  // Reads shortcut.xml: every key and flag comes from the file, each key
  // through KeyName (a text that names no key gives none). False, the
  // table unchanged, when the file is missing, too large, not XML, not
  // rooted at "Shortcut", or holding elements but no action of a command of
  // the table (another program's file).
  bool Open(const std::wstring& path);
  // Writes every entry that has a key, replacing the file atomically; false
  // (the old file kept) when it cannot be written.
  bool Save(const std::wstring& path) const;

  std::vector<CShortcutPattern> table;
  // Copy taken by the shortcut-settings command before its dialog and
  // restored when the dialog is cancelled; the table never touches it.
  std::vector<CShortcutPattern> backup;
  // The table as the start left it (the file's keys, or the defaults), so
  // that the close can tell this run's changes from those another copy of
  // the program wrote meanwhile (settings_files::SaveShortcuts).
  std::vector<CShortcutPattern> asRead;
};
