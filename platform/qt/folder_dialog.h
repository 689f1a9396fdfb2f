#pragma once
// CFolderDialog: the folder chooser of page and serial exports.
#include <string>

class QWidget;

namespace neet {

class CFolderDialog {
 public:
  // The chosen folder ending in '/', or "" when the user cancels.
  std::wstring GetPath(QWidget* owner);
};

}  // namespace neet
