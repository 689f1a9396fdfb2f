/*
 * Finds a message by scanning a table's rows for its id, and lists the window tables, which are
 * defined in their own source files, so that they can be walked together.
 */
#include "engine/base/messages/messages_table.h"

namespace neet {

std::wstring MessageText(std::span<const TMessageRow> rows, int id, int language) {
  for (const TMessageRow& row : rows) {
    if (row.id != id) continue;
    // Tested before the range check below, so these rows answer even for a language value of -1 or
    // 3.
    if (row.everyLanguage) return row.text[ML_ENGLISH];
    // Keeps the index inside the three-element array; a negative value would become huge in the
    // cast.
    if (language < 0 || language >= kMessageLanguageCount) return {};
    return row.text[static_cast<size_t>(language)];
  }
  return {};
}

std::span<const TMessageTable* const> WindowMessageTables() {
  // Static, because the returned span only points at this array and must outlive the call.
  static const TMessageTable* const kTables[] = {
      &kMainStrTable,          &kChildStrTable,           &kLayerStrTable,
      &kControlStrTable,       &kToolbarStrTable,         &kPaletteStrTable,
      &kObjectStrTable,        &kObject3DStrTable,        &kObjectComicStrTable,
      &kAlignStrTable,         &kBrushStrTable,           &kBrushControlStrTable,
      &kBrushDesignStrTable,   &kEnvStrTable,             &kFilterBalanceStrTable,
      &kFilterLevelStrTable,   &kFilterMosaicStrTable,    &kPrintOutStrTable,
      &kProjectStrTable,       &kNewStrTable,             &kNewProjectStrTable,
      &kObjectTextStrTable,    &kDitherStrTable,          &kLayerHalftoneStrTable,
      &kLayerPropertyStrTable, &kRasterizeOptionStrTable, &kProjectDeleteStrTable,
      &kProjectExportStrTable, &kProjectWebStrTable,      &kPSDOptionStrTable,
      &kSelectBorderStrTable,  &kShortcutStrTable,        &kShortcutInputStrTable,
      &kTextureNameStrTable,   &kShortcutMenuStrTable,
  };
  return kTables;
}

}  // namespace neet
