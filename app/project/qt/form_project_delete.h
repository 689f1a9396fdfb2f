#pragma once
// TFormProjectDelete: how many pages the project window removes, from the
// current page on. It names the page numbers concerned and lists the files
// of the pages that exist among them (blank pages as "Uncreated") before
// the user confirms. The count is the up-down's position, 1 to 999.
#include "platform/qt/modal_dialog.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace neet {
class CMangaProjectView;
}
namespace platform {
class UpDown;
}

class TFormProjectDelete : public platform::ModalDialog {
  Q_OBJECT
 public:
  explicit TFormProjectDelete(QWidget* parent = nullptr);

  // The project window's command: count 1, the pages of project shown,
  // the dialog shown; the modal result. The project must outlive the
  // showing: every change of the count reads it again.
  int Execute(const neet::CMangaProjectView& project);
  // The count confirmed (the up-down's position).
  int Count();

  // LabelTarget and ListBox for the project and the count.
  void UpdateCaption();

  QLineEdit* EditNum;
  platform::UpDown* UpDown;
  QLabel* LabelPage;
  QLabel* LabelTarget;
  QListWidget* ListBox;
  QPushButton* BitBtnOk;
  QPushButton* BitBtnCancel;

 protected:
  void OnShow() override;

 private:
  const neet::CMangaProjectView* project_ = nullptr;
};
