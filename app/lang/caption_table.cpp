/*
 * Gathers the caption tables into one static list on first use; lookups hand out pointers into it,
 * which stay valid because the list never changes afterwards.
 */
#include "app/lang/caption_table.h"

#include <cstring>

namespace lang {

const std::vector<WindowCaptions>& CaptionTables() {
  static const std::vector<WindowCaptions> tables = [] {
    std::vector<WindowCaptions> out;
    AddMainMenuCaptions(out);
    AddToolWindowCaptions(out);
    AddDialogCaptions(out);
    return out;
  }();
  return tables;
}

const WindowCaptions* FindCaptions(const char* translator) {
  for (const WindowCaptions& table : CaptionTables())
    if (std::strcmp(table.translator, translator) == 0) return &table;
  return nullptr;
}

const char* RowText(const CaptionRow& row, int language) {
  switch (language) {
    case 0:
      return row.ja;
    case 1:
      // Each language falls back separately, so a null `en` alone also yields this caption.
      return row.en ? row.en : "Anti-aliasing";
    case 2:
      return row.zh ? row.zh : "消除锯齿";
    default:
      return nullptr;
  }
}

}  // namespace lang
