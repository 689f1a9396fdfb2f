/*
 * Reaches the dialogs through a pointer that is never null: installing null brings back the
 * headless service, which reports a cancel and leaves the request and result untouched.
 */
#include "platform/os/file_dialogs.h"

namespace platform {
namespace {

class HeadlessFileDialogs final : public FileDialogService {
 public:
  bool OpenFiles(WindowHandle, FileOpenRequest&, std::vector<std::wstring>&) override { return false; }
  bool SaveFile(WindowHandle, FileSaveRequest&, std::wstring&) override { return false; }
};

HeadlessFileDialogs g_headless;
FileDialogService* g_dialogs = &g_headless;

}  // namespace

FileDialogService& FileDialogs() { return *g_dialogs; }

void InstallFileDialogs(FileDialogService* dialogs) { g_dialogs = dialogs ? dialogs : &g_headless; }

}  // namespace platform
