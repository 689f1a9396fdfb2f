#pragma once
// File dialogs that answer from a script: each call records its request and
// returns the next prepared answer (cancelled when none is left).
#include <deque>
#include <string>
#include <vector>

#include "platform/os/file_dialogs.h"

namespace testing_support {

class FakeFileDialogs : public platform::FileDialogService {
 public:
  struct Answer {
    bool chosen = false;
    std::vector<std::wstring> files;  // the first one for a save
    int filterIndex = 0;              // 0: keep the request's
  };

  FakeFileDialogs() { platform::InstallFileDialogs(this); }
  ~FakeFileDialogs() override { platform::InstallFileDialogs(nullptr); }

  bool OpenFiles(platform::WindowHandle, platform::FileOpenRequest& request,
                 std::vector<std::wstring>& files) override {
    opened.push_back(request);
    const Answer a = Next();
    if (!a.chosen) return false;
    if (a.filterIndex) request.filterIndex = a.filterIndex;
    if (request.preview)
      for (const std::wstring& f : a.files) request.preview(f);
    files = a.files;
    return true;
  }

  bool SaveFile(platform::WindowHandle, platform::FileSaveRequest& request, std::wstring& path) override {
    saved.push_back(request);
    const Answer a = Next();
    if (!a.chosen || a.files.empty()) return false;
    if (a.filterIndex) request.filterIndex = a.filterIndex;
    path = a.files.front();
    return true;
  }

  std::deque<Answer> answers;
  std::vector<platform::FileOpenRequest> opened;
  std::vector<platform::FileSaveRequest> saved;

 private:
  Answer Next() {
    if (answers.empty()) return {};
    Answer a = answers.front();
    answers.pop_front();
    return a;
  }
};

}  // namespace testing_support
