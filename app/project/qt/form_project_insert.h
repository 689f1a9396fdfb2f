#pragma once
// TFormProjectInsert: how many empty pages the project window inserts
// before the current page. The count is the up-down's position, 1 to 999.
#include "platform/qt/modal_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class UpDown;
}

class TFormProjectInsert : public platform::ModalDialog {
  Q_OBJECT
 public:
  explicit TFormProjectInsert(QWidget* parent = nullptr);

  // The project window's command: count 1, the dialog shown; the modal
  // result.
  int Execute();
  // The count confirmed (the up-down's position).
  int Count();

  QLineEdit* EditNum;
  platform::UpDown* UpDown;
  QLabel* LabelPage;
  QPushButton* BitBtnOk;
  QPushButton* BitBtnCancel;

 protected:
  void OnShow() override;
};
