#pragma once
// TFormZoom: a scale in percent for both axes; with the aspect box on, what
// is typed in one edit is copied unparsed into the other.
#include "app/windows/value_dialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class TFormZoom : public ValueDialog {
  Q_OBJECT
 public:
  explicit TFormZoom(QWidget* parent = nullptr);

  // The stretch commands: both edits at "100", the caption given, and after
  // OK both percentages (see dialog_values::ParseZoomPercent). False on
  // Cancel or when either text is refused.
  bool Execute(const QString& caption, double& percentX, double& percentY);

  QLineEdit* EditX() const { return editX_; }
  QLineEdit* EditY() const { return editY_; }
  QCheckBox* CheckBoxAspect() const { return checkBoxAspect_; }

 protected:
  void OnActivate() override;

 private:
  QLineEdit* editX_;
  QLineEdit* editY_;
  QCheckBox* checkBoxAspect_;
};
