// The dialogs' tables, one file per group (captions_dialogs_*.cpp).
#include "app/lang/caption_table.h"

namespace lang {

void AddDialogCaptions(std::vector<WindowCaptions>& out) {
  AddCanvasDialogCaptions(out);
  AddSettingsDialogCaptions(out);
  AddEditDialogCaptions(out);
  AddObjectDialogCaptions(out);
  AddProjectDialogCaptions(out);
  AddFilterDialogCaptions(out);
  AddOutputDialogCaptions(out);
}

}  // namespace lang
