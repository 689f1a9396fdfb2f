#pragma once
// TFormMove: a move offset for X and Y, each typed in pixel, cm or inch. A
// unit-size manager keeps both offsets in pixels at the dialog's resolution
// and rewrites an edit when its unit changes.
#include "engine/panels/qt/unit_size_manager.h"

#include "app/windows/value_dialog.h"

class QComboBox;
class QLineEdit;

class TFormMove : public ValueDialog {
  Q_OBJECT
 public:
  explicit TFormMove(QWidget* parent = nullptr);

  // The object window's move command: resets to 0, 0 pixels at dpi, shows
  // the dialog; true on OK with the offsets in pixels (within ±65520).
  bool Execute(int dpi, double& dx, double& dy);

  int Dpi() const { return dpi_; }
  void SetDpi(int dpi) { dpi_ = dpi; }
  // The offsets in pixels, within ±65520.
  double OffsetX() const;
  double OffsetY() const;
  neet::CUnitSizeManager& Usm() { return usm_; }

  QLineEdit* EditX() const { return editX_; }
  QLineEdit* EditY() const { return editY_; }
  QComboBox* ComboBoxX() const { return comboBoxX_; }
  QComboBox* ComboBoxY() const { return comboBoxY_; }

 protected:
  void OnActivate() override;

 private:
  void EditKeyUp(bool x);

  QLineEdit* editX_;
  QLineEdit* editY_;
  QComboBox* comboBoxX_;
  QComboBox* comboBoxY_;
  neet::CUnitSizeManager usm_;
  int dpi_ = 600;
};
