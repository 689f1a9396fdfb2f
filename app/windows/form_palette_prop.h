#pragma once
// TFormPaletteProp: the entry dialog of the palette window, one swatch's
// name and red, green and blue. It checks nothing: the caller fills the
// edits, and reads them after OK (ParseChannel, palette_sets.h).
#include "platform/qt/modal_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFormPaletteProp : public platform::ModalDialog {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 226;
  static constexpr int kClientHeight = 101;

  explicit TFormPaletteProp(QWidget* parent = nullptr);

  QLineEdit* EditName() const { return editName_; }
  QLineEdit* EditR() const { return editR_; }
  QLineEdit* EditG() const { return editG_; }
  QLineEdit* EditB() const { return editB_; }
  QPushButton* BitBtnOk() const { return bitBtnOk_; }
  QPushButton* BitBtnCancel() const { return bitBtnCancel_; }

 protected:
  // The name is focused with its whole text selected, ready to be typed over.
  void OnActivate() override;

 private:
  QLabel* labelName_;
  QLineEdit* editName_;
  QLineEdit* editR_;
  QLineEdit* editG_;
  QLineEdit* editB_;
  QPushButton* bitBtnOk_;
  QPushButton* bitBtnCancel_;
};
