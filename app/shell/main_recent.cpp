// The items of the recent-files and recent-folders lists: reopening a
// file, the open dialog in a folder and saving the active document into a
// folder. The drop-down handler of the File menu captions and shows them.
#include "app/shell/mdi_child.h"

#include "engine/base/dialog.h"
#include "engine/base/file_names.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/number_strings.h"
// Qt after this line.
#include "app/shell/main_form.h"
#include "app/shell/open_file_types.h"

namespace {

constexpr int kMainStrUnsupportedExt = 20;

}  // namespace

bool TMainForm::OpenMRUFile(int index) {
  if (index < 0 || index >= MRUFiles.Count()) return false;
  const std::wstring path = MRUFiles.Entry(index);
  const std::wstring ext = neet::LowerFileExt(path);
  bool opened = false;
  if (IsLoadableExt(ext)) {
    // A vanished file is reported by the open path; the entry stays.
    opened = OpenProject(path, true, false);
  } else {
    neet::ShowDialog(nullptr, MainStr(kMainStrUnsupportedExt), neet::DT_INFORMATION, neet::DB_OK);
  }
  AfterSelectMenu();
  return opened;
}

bool TMainForm::OpenMRUFolder(int index) {
  if (index < 0 || index >= MRUFolders.Count()) return false;
  AfterSelectMenu();
  return OpenProjectDialog(MRUFolders.Entry(index));
}

bool TMainForm::SaveMRUFolder(int index) {
  if (index < 0 || index >= MRUFolders.Count() || !AC()) return false;
  AfterSelectMenu();
  if (SaveIntoFolder) return SaveIntoFolder(MRUFolders.Entry(index));
  auto* child = dynamic_cast<TMDIChild*>(AC());
  return child && child->SaveProjectFolder(MRUFolders.Entry(index));
}
