#pragma once
// TFormObjectProperty: the common properties of a shape object (name,
// opacity, colour, anti-aliasing, line width, rounded corners). Every
// change but the name is written at once into the target object, so the
// document shows it while the dialog is open; the object window keeps the
// properties from before, records them on OK and puts them back on Cancel.
//
// The target is the object the dialog was filled for (SetTarget): live
// changes never reach another object, whatever becomes active meanwhile.
#include "engine/document/vector_prop.h"
#include "engine/image/image_view.h"
#include "engine/panels/qt/unit_size_manager.h"
#include "engine/panels/track_bar.h"

#include "platform/qt/modal_dialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace neet {
class CMangaVector;
}
namespace platform {
class ImageDisplayWidget;
class UpDown;
}  // namespace platform

class TFormObjectProperty : public platform::ModalDialog {
  Q_OBJECT
 public:
  static constexpr int kAlphaX = 64, kAlphaY = 40, kAlphaW = 145, kAlphaH = 21;
  static constexpr int kSwatch = 21;

  explicit TFormObjectProperty(QWidget* parent = nullptr);

  // Fills the controls from the object (the object is not changed).
  void GetStyle(const neet::CMangaVector* object);
  // Writes opacity, anti-aliasing and colour, the line width for kinds with
  // one, and rounding while the rounding box is enabled.
  void SetStyle(neet::TMangaVectorProp& prop) const;
  // The whole opacity the slider gives the object, which its label shows.
  uint8_t SliderAlpha() const;
  // The object live changes go to; null: none.
  void SetTarget(neet::CMangaVector* object) { target_ = object; }
  neet::CMangaVector* Target() const { return target_; }
  // SetStyle on the target, then the active document redrawn.
  void ApplyStyle();
  // Swatch, slider and opacity label.
  void UpdateView();
  // The opacity label for a slider value: value × 100 / 255 rounded half
  // away from zero, then "%".
  static QString AlphaText(double value);

  // The spare record the object window keeps while the dialog is open.
  neet::TMangaVectorProp Spare;

  neet::TBpp32 Colour() const { return colour_; }
  void SetColour(neet::TBpp32 colour) { colour_ = colour; }
  const neet::CMultiTrackBar& AlphaBar() const { return alphaBar_; }
  QLineEdit* EditName() const { return editName_; }
  QLabel* LabelAlpha() const { return labelAlpha_; }
  platform::ImageDisplayWidget* PaintBoxAlpha() const { return paintBoxAlpha_; }
  platform::ImageDisplayWidget* PaintBox() const { return paintBox_; }
  QCheckBox* CheckBoxAA() const { return checkBoxAA_; }
  QLineEdit* EditLineWidth() const { return editLineWidth_; }
  QComboBox* ComboBoxWidth() const { return comboBoxWidth_; }
  platform::UpDown* UpDownLineWidth() const { return upDownLineWidth_; }
  QCheckBox* CheckBoxRound() const { return checkBoxRound_; }
  QComboBox* ComboBoxFillRound() const { return comboBoxFillRound_; }
  platform::UpDown* UpDownFillRound() const { return upDownFillRound_; }
  QPushButton* BitBtnOk() const { return bitBtnOk_; }
  QPushButton* BitBtnCancel() const { return bitBtnCancel_; }

 protected:
  void OnShow() override;
  void OnActivate() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PaintBoxMouseDown();
  void CheckBoxRoundClick();
  void EditLineWidthKeyUp();
  void ComboBoxWidthSelect();
  void UpDownLineWidthClick(bool up);
  // The active document's resolution (600 without one).
  static int ActiveDpi();

  neet::CMultiTrackBar alphaBar_;
  neet::CImageViewWin32 swatch_;
  neet::CUnitSizeManager usm_;
  neet::TBpp32 colour_ = neet::Bpp32(0xffffffffu);
  neet::TVectorType type_ = neet::vectorTypeNone;
  neet::CMangaVector* target_ = nullptr;
  bool updating_ = false;

  QLineEdit* editName_;
  QLabel* labelAlpha_;
  platform::ImageDisplayWidget* paintBoxAlpha_;
  platform::ImageDisplayWidget* paintBox_;
  QCheckBox* checkBoxAA_;
  QGroupBox* groupBox_;
  QLabel* labelLineWidth_;
  QLineEdit* editLineWidth_;
  QComboBox* comboBoxWidth_;
  platform::UpDown* upDownLineWidth_;
  QCheckBox* checkBoxRound_;
  QLabel* labelFillRoundRate_;
  QComboBox* comboBoxFillRound_;
  platform::UpDown* upDownFillRound_;
  QLabel* labelFillRoundRatePercent_;
  QPushButton* bitBtnOk_;
  QPushButton* bitBtnCancel_;
};
