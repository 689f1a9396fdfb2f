#pragma once
// TFormMoveItem: the group a pattern moves to. The caller fills the list
// with the group names, selects one and tells the dialog the pattern's own
// group; OK is enabled only while another group is chosen.
#include "app/windows/value_dialog.h"

class QComboBox;
class QLabel;

class TFormMoveItem : public ValueDialog {
  Q_OBJECT
 public:
  explicit TFormMoveItem(QWidget* parent = nullptr);

  void SetCurrentGroup(int group) { currentGroup_ = group; }
  int CurrentGroup() const { return currentGroup_; }
  void UpdateControl();

  QComboBox* ComboBox() const { return comboBox_; }

 private:
  int currentGroup_ = 0;
  QLabel* labelDest_;
  QComboBox* comboBox_;
};
