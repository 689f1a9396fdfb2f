#pragma once
// The display names of the shortcut-able commands and their category
// texts, for the two shortcut dialogs: nine fixed tables (English and
// Japanese; a Chinese interface shows the English names) and, for the Tool
// category, the tool names of the interface language. No Qt here.
#include <string>

class CZarnipShortcut;

namespace shortcut_names {

// Category indices in the settings dialog's order.
enum Category { kFile, kEdit, kSelect, kFilter, kView, kSnap, kColor, kTool, kLayer, kBrush, kCategoryCount };

// The fixed English prefix of the ids of a category ("File", ..., "Brush").
const wchar_t* Prefix(int category);

// Name index of a category's table (not Tool) in the interface language
// (language 0 Japanese, any other English); empty outside the table.
std::wstring Name(int category, int index, int language);

// Gives every entry of the table its category text (ShortcutMenuStr) and
// display name in the language, category by category.
void Translate(CZarnipShortcut& table, int language);

}  // namespace shortcut_names
