#pragma once
// TFormName: asks for a name; callers propose one in EditName and read it
// back after OK.
#include "app/windows/value_dialog.h"

class QLineEdit;

class TFormName : public ValueDialog {
  Q_OBJECT
 public:
  explicit TFormName(QWidget* parent = nullptr);
  QLineEdit* EditName() const { return editName_; }

 protected:
  void OnActivate() override;

 private:
  QLineEdit* editName_;
};
