#pragma once
// TFormSelectBorder: the width in pixels and the placement (inside, outside,
// on the edge) of the selection's outline. Keeps the last values for the
// run.
#include <string>

#include "app/windows/select_amount_dialog.h"

class QComboBox;

class TFormSelectBorder : public SelectAmountDialog {
  Q_OBJECT
 public:
  explicit TFormSelectBorder(QWidget* parent = nullptr);

  static std::wstring Str(int i);
  static QString NStr(int i);

  // The command: caption, millimetre text, ShowModal; true on OK with the
  // width and the placement (the combo's index).
  bool Execute(const QString& caption, int& width, int& placement);

  QComboBox* ComboBox() const { return comboBox_; }

 private:
  QComboBox* comboBox_;
};
