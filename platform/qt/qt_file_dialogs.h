#pragma once
// The file dialogs of platform/os/file_dialogs.h over QFileDialog (Qt's own
// dialog, not the desktop's: the preview hook needs its cursor signal).
#include <QStringList>

#include "platform/os/file_dialogs.h"

namespace platform {

// "desc|*.a;*.b|..." as Qt's name filters "desc (*.a *.b) (*.a *.b)", one
// per pair, for a dialog that hides the last group, the one it matches
// with: the list reads "desc (*.a *.b)". A description that already ends in
// its patterns ("PNG (*.png)|*.png") is shown as written, "PNG (*.png)
// (*.png)". A pair without patterns matches every file ("desc (*) (*)"); a
// description without its pattern part at the end is dropped.
QStringList QtNameFilters(const std::wstring& filter);

class QtFileDialogs final : public FileDialogService {
 public:
  bool OpenFiles(WindowHandle owner, FileOpenRequest& request, std::vector<std::wstring>& files) override;
  bool SaveFile(WindowHandle owner, FileSaveRequest& request, std::wstring& path) override;
};

}  // namespace platform
