#pragma once
// The common form of the program's message tables.
//
// A table is a constant array of rows, one per message number, each holding
// the message in the three interface languages. Tables are plain data in
// their own source files: nothing is built at start-up, nothing changes at
// run time, and a lookup is a search of a few dozen rows (messages are asked
// for when a window opens or a caption changes, never per pixel).
//
// Texts are UTF-32 wide-string literals written exactly as shown to the
// user: menu accelerators ("&T"), the parameter markers "%0" "%1" "%2",
// line breaks, leading, trailing and doubled blanks all belong to the text.
#include <array>
#include <span>
#include <string>

#include "engine/base/messages/messages_engine.h"

namespace neet {

struct TMessageRow {
  int id;
  // Indexed by TMessageLanguage; never null, never empty.
  std::array<const wchar_t*, kMessageLanguageCount> text;
  // The row has one text for every language value, also for values that are
  // no table language (names that stay English in every interface); its
  // three texts are then the same.
  bool everyLanguage = false;
};

// The text of id in language; the empty string when the rows hold no id or
// language is not a table language (0-2), unless the row is an everyLanguage
// one. No other language stands in for a missing text.
std::wstring MessageText(std::span<const TMessageRow> rows, int id, int language);

// A table as a whole, so that checks can walk every table.
struct TMessageTable {
  const char* name;                      // the name of the lookup function
  std::span<const TMessageRow> rows;     // ids ascending
  std::wstring (*lookup)(int id);        // the table's function, current language
};

// The engine's table (lookup neet::S), defined beside its rows.
extern const TMessageTable kEngineMessageTable;

// The 35 window tables (MainStr, ChildStr, ...; see messages_window.h).
std::span<const TMessageTable* const> WindowMessageTables();

// Each window table, defined beside its rows in messages_<window>.cpp.
extern const TMessageTable kMainStrTable;
extern const TMessageTable kChildStrTable;
extern const TMessageTable kLayerStrTable;
extern const TMessageTable kControlStrTable;
extern const TMessageTable kToolbarStrTable;
extern const TMessageTable kPaletteStrTable;
extern const TMessageTable kObjectStrTable;
extern const TMessageTable kObject3DStrTable;
extern const TMessageTable kObjectComicStrTable;
extern const TMessageTable kAlignStrTable;
extern const TMessageTable kBrushStrTable;
extern const TMessageTable kBrushControlStrTable;
extern const TMessageTable kBrushDesignStrTable;
extern const TMessageTable kEnvStrTable;
extern const TMessageTable kFilterBalanceStrTable;
extern const TMessageTable kFilterLevelStrTable;
extern const TMessageTable kFilterMosaicStrTable;
extern const TMessageTable kPrintOutStrTable;
extern const TMessageTable kProjectStrTable;
extern const TMessageTable kNewStrTable;
extern const TMessageTable kNewProjectStrTable;
extern const TMessageTable kObjectTextStrTable;
extern const TMessageTable kDitherStrTable;
extern const TMessageTable kLayerHalftoneStrTable;
extern const TMessageTable kLayerPropertyStrTable;
extern const TMessageTable kRasterizeOptionStrTable;
extern const TMessageTable kProjectDeleteStrTable;
extern const TMessageTable kProjectExportStrTable;
extern const TMessageTable kProjectWebStrTable;
extern const TMessageTable kPSDOptionStrTable;
extern const TMessageTable kSelectBorderStrTable;
extern const TMessageTable kShortcutStrTable;
extern const TMessageTable kShortcutInputStrTable;
extern const TMessageTable kTextureNameStrTable;
extern const TMessageTable kShortcutMenuStrTable;

}  // namespace neet
