#pragma once
// The caption tables: for each window with a translator, the rows that give
// its visible texts in English and Chinese. The layouts carry the Japanese
// texts; a row names the component by its layout name (the window's own
// name for its title) and the property it sets. The tables are plain data
// so the tests can walk every row of every window as one list.
#include <cstddef>
#include <vector>

namespace lang {

enum class CaptionProp {
  Caption,     // title, control text, tab text, menu item
  Hint,        // tool tip
  SimpleText,  // the status bar's one text
  Items,       // a drop-down's entries, '\n' between them
  Columns,     // a list view's column captions, '\n' between them
};

struct CaptionRow {
  const char* component;
  const char* parent;  // the menu, panel or bar that holds it; "" for none
  CaptionProp prop;
  // Null in both: the anti-aliasing caption of AAStr().
  const char* en;
  const char* zh;
  // Set for Chinese texts written here rather than given by the translators'
  // list: they follow the given ones' manner and wait for a review.
  bool zhInvented = false;
  // Only where the layout holds no text at all (the navigator's hints):
  // the Japanese text, set in language 0.
  const char* ja = nullptr;
};

struct WindowCaptions {
  const char* translator;  // "TranslateLayer"
  const char* window;      // the global instance: "FormLayer"
  const CaptionRow* rows;
  size_t count;
};

// Every table: the main menu, the ten tool windows, then the dialogs in the
// order ZarnipMenuTranslate runs them.
const std::vector<WindowCaptions>& CaptionTables();
// The table of that translator, or null.
const WindowCaptions* FindCaptions(const char* translator);

// The text a row sets in a language (0 Japanese, 1 English, 2 Chinese);
// null when the row sets nothing in that language.
const char* RowText(const CaptionRow& row, int language);

// The table builders, one per group of windows (captions_*.cpp).
void AddMainMenuCaptions(std::vector<WindowCaptions>& out);
void AddToolWindowCaptions(std::vector<WindowCaptions>& out);
void AddDialogCaptions(std::vector<WindowCaptions>& out);
void AddCanvasDialogCaptions(std::vector<WindowCaptions>& out);
void AddSettingsDialogCaptions(std::vector<WindowCaptions>& out);
void AddEditDialogCaptions(std::vector<WindowCaptions>& out);
void AddObjectDialogCaptions(std::vector<WindowCaptions>& out);
void AddProjectDialogCaptions(std::vector<WindowCaptions>& out);
void AddFilterDialogCaptions(std::vector<WindowCaptions>& out);
void AddOutputDialogCaptions(std::vector<WindowCaptions>& out);

}  // namespace lang
