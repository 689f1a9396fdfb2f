#pragma once
// SelectAmountDialog: what the selection amount and outline dialogs share:
// an amount in pixels (1..100) with its length in millimetres at the active
// document's resolution beside it, and no title-bar buttons.
#include "app/windows/value_dialog.h"

class QLabel;
class QLineEdit;
class QStatusBar;

namespace platform {
class UpDown;
}

class SelectAmountDialog : public ValueDialog {
  Q_OBJECT
 public:
  SelectAmountDialog(QWidget* parent, int width, int height);

  // LabelMm from the up-down's position at the active document's resolution;
  // without a document window it keeps its text.
  void UpdateCaption();
  // The amount in pixels (1..100); a number typed beyond the range counts
  // as its nearest end.
  int Amount();

  QLineEdit* Edit() const { return edit_; }
  platform::UpDown* UpDownPixel() const { return upDownPixel_; }
  QLabel* LabelMm() const { return labelMm_; }

 protected:
  void OnActivate() override;

 private:
  QLineEdit* edit_;
  platform::UpDown* upDownPixel_;
  QLabel* label1_;
  QLabel* labelMm_;
  QStatusBar* statusBar_;
};
