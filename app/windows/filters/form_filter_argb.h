#pragma once
// TFormFilterARGB: the channel mixer. Four lists choose, from twelve
// sources, what each output channel (alpha, red, green, blue) becomes; every
// choice previews on the canvas at once. The dialog always opens with the
// identity mapping, so the repeat action opens it the same way.
#include "app/windows/filters/filter_frame.h"
#include "platform/qt/modal_dialog.h"

class QComboBox;
class QLabel;
class QPushButton;

class TFormFilterARGB : public platform::ModalDialog, public FilterDialog {
  Q_OBJECT
 public:
  explicit TFormFilterARGB(QWidget* parent = nullptr);

  unsigned Kinds() const override { return kFilterColour; }
  void Prepare() override { InitParam(); }
  int RunModal() override { return ShowModal(); }
  void Filter() override;

  // The identity mapping, Reset disabled.
  void InitParam();
  // Reset is enabled exactly when the mapping is not the identity.
  void UpdateControl();
  // The canvas preview of the chosen mapping.
  void UpdateView();
  // Clears a list and fills it with the twelve sources in selector order.
  static void SetCombo(QComboBox* combo);

  QComboBox* ComboBoxA() const { return comboBox_[0]; }
  QComboBox* ComboBoxR() const { return comboBox_[1]; }
  QComboBox* ComboBoxG() const { return comboBox_[2]; }
  QComboBox* ComboBoxB() const { return comboBox_[3]; }
  QPushButton* ButtonReset() const { return buttonReset_; }
  QPushButton* BitBtnOk() const { return bitBtnOk_; }
  QPushButton* BitBtnCancel() const { return bitBtnCancel_; }

 private:
  void ComboBoxSelect();
  void ButtonResetClick();
  FilterRun Mix() const;

  QLabel* label_[4];
  QComboBox* comboBox_[4];
  QPushButton* buttonReset_;
  QPushButton* bitBtnOk_;
  QPushButton* bitBtnCancel_;
};
