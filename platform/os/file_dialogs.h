#pragma once
// The common file dialogs, as the windows ask for them. The window side
// installs its implementation at start-up; until then (and in engine tests)
// every dialog is cancelled. Tests install a fake that answers.
//
// Filters are written as the windows keep them: pairs of description and
// patterns separated by '|', patterns separated by ';':
//   "Pictures|*.png;*.bmp|All files|*.*"
// Filter indices count the pairs from 1.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/os/window_services.h"

namespace platform {

struct FileOpenRequest {
  std::wstring title;                // empty: the dialog's own
  std::wstring filter;
  int filterIndex = 1;               // in: the pair shown first; out: the one chosen
  std::wstring initialFolder;        // empty: the dialog's own choice
  bool multiple = true;              // more than one file may be chosen
  // Called with the file the dialog's cursor is on, "" when none.
  std::function<void(const std::wstring& path)> preview;
  // When set, the dialog shows a picture beside its list for the file its
  // cursor is on: filled with width × height pixels 0xAARRGGBB, rows top
  // down; false shows none.
  std::function<bool(const std::wstring& path, std::vector<uint32_t>& pixels, int& width, int& height)>
      previewPicture;
};

struct FileSaveRequest {
  std::wstring title;
  std::wstring filter;
  int filterIndex = 1;               // in and out as above
  std::wstring initialFolder;
  std::wstring fileName;             // proposed name
  std::wstring defaultExt;           // without the dot; added to a name without extension
  bool overwritePrompt = true;       // ask before choosing an existing file
};

class FileDialogService {
 public:
  virtual ~FileDialogService() = default;
  // False when cancelled; otherwise files holds the chosen paths in order.
  virtual bool OpenFiles(WindowHandle owner, FileOpenRequest& request, std::vector<std::wstring>& files) = 0;
  // False when cancelled; otherwise path holds the chosen path.
  virtual bool SaveFile(WindowHandle owner, FileSaveRequest& request, std::wstring& path) = 0;
};

FileDialogService& FileDialogs();

// Installs the window side's dialogs (not owned); nullptr restores the
// headless ones.
void InstallFileDialogs(FileDialogService* dialogs);

}  // namespace platform
