#pragma once
// TFormCustomLayer: stores the active layer's properties into one of the
// eight custom layer presets. The layer window fills the slot list, the
// name and the description in the status line, shows the dialog and, after
// OK, captures the layer into the selected slot under the typed name.
#include <string>

#include "app/brushlayer/custom_layer_preset.h"
#include "platform/qt/modal_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

class TFormCustomLayer : public platform::ModalDialog {
  Q_OBJECT
 public:
  explicit TFormCustomLayer(QWidget* parent = nullptr);

  // The eight slot lines, the first free slot selected (slot 0 when all
  // are named), the name and the description.
  void Load(const TCustomLayerPresets& presets, const std::wstring& name, const std::wstring& description);
  // The selected slot, always 0..7.
  int Slot() const;
  std::wstring Name() const;

  QComboBox* ComboBox() const { return comboBox_; }
  QLineEdit* EditName() const { return editName_; }
  QPushButton* BitBtnOk() const { return bitBtnOk_; }
  QPushButton* BitBtnCancel() const { return bitBtnCancel_; }
  QStatusBar* StatusBar() const { return statusBar_; }

 protected:
  void OnActivate() override;

 private:
  QLabel* labelSlot_;
  QComboBox* comboBox_;
  QLabel* labelName_;
  QLineEdit* editName_;
  QPushButton* bitBtnOk_;
  QPushButton* bitBtnCancel_;
  QStatusBar* statusBar_;
};
