#pragma once
// TFormLayerHalftone: the screen tone of an 8-bit layer, with a preview of
// the screen over a white-to-black ramp.
//
// While the dialog is shown every change of its controls goes straight to
// the active layer's screen cells (SetHalftone without resizing, so the tone
// image itself is not rebuilt) and the preview follows. The layer window
// fills the controls while the dialog is hidden, shows it, and afterwards
// applies the screen for good or puts the old one back: the line field's
// and the check box's handlers do nothing while the dialog is hidden, so
// that filling never touches the layer.
#include <optional>
#include <string>

#include "engine/image/image_view.h"
#include "app/brushlayer/layer_halftone_choice.h"
#include "platform/qt/modal_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace platform {
class ImageDisplayWidget;
}

class TFormLayerHalftone : public platform::ModalDialog {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 230;
  static constexpr int kClientHeight = 194;
  static constexpr int kPreviewWidth = 220;
  static constexpr int kPreviewHeight = 69;

  explicit TFormLayerHalftone(QWidget* parent = nullptr);

  // Fills the controls for a screen (the caller does this while hidden).
  void LoadControls(neet::THalftoneType type, int lines);
  // The screen the controls stand for; none while the line text is not a
  // whole number.
  std::optional<THalftoneChoice> Choice() const;
  // Applies the controls to the active layer's screen cells.
  void UpdateHalftone();
  // Draws the preview.
  void UpdateView();

  static std::wstring Str(int n);
  static QString NStr(int n);
  // The editable line-count list of both layer dialogs: "80" down to "10",
  // typed text never added to the list.
  static void SetUpLineCombo(QComboBox* box);

  QCheckBox* CheckBoxHalftone() const { return checkBoxHalftone_; }
  QComboBox* ComboBoxHalftoneLine() const { return comboBoxHalftoneLine_; }
  QComboBox* ComboBoxHalftoneType() const { return comboBoxHalftoneType_; }
  QPushButton* BitBtnOk() const { return bitBtnOk_; }
  QPushButton* BitBtnCancel() const { return bitBtnCancel_; }
  const neet::CImageViewWin32& Preview() const { return preview_; }

 protected:
  void OnShow() override;
  void OnActivate() override;

 private:
  void CheckBoxHalftoneClick();
  void EnableLineControls();

  neet::CImageViewWin32 preview_{kPreviewWidth, kPreviewHeight};
  platform::ImageDisplayWidget* paintBox_;
  QLabel* labelHalftone_;
  QCheckBox* checkBoxHalftone_;
  int loadedLines_ = 0;  // the layer's ruling, kept when the box is unticked over a field holding no number
  QComboBox* comboBoxHalftoneLine_;
  QLabel* labelLine_;
  QComboBox* comboBoxHalftoneType_;
  QPushButton* bitBtnOk_;
  QPushButton* bitBtnCancel_;
};
