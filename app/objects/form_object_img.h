#pragma once
// TFormObjectImg: an image object's properties: name, opacity, the
// resolution its pixels are placed at, a magnification in percent and its
// repetitions across and down, with a thumbnail preview and the image's
// size and depth in the status bar. A mouse release over the dialog's own
// surface (after moving the opacity slider, say) writes every value but the
// name into the target object at once, so the document shows it; the
// object window keeps the properties from before and restores them on
// Cancel.
//
// The dialog's surface is a picture (FormSurface) behind the controls: the
// slider and the preview are drawn into it and it takes the form's presses,
// moves and releases.
#include "engine/document/vector_prop.h"
#include "engine/image/image32.h"
#include "engine/image/image_view.h"
#include "engine/panels/track_bar.h"

#include "platform/qt/modal_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
namespace neet {
class CMangaVector;
}
namespace platform {
class ImageDisplayWidget;
class UpDown;
}  // namespace platform

class TFormObjectImg : public platform::ModalDialog {
  Q_OBJECT
 public:
  static constexpr int kPreviewX = 8, kPreviewY = 8, kPreviewW = 150, kPreviewH = 181;
  static constexpr int kAlphaX = 236, kAlphaY = 40, kAlphaW = 145, kAlphaH = 21;

  explicit TFormObjectImg(QWidget* parent = nullptr);

  void GetStyle(const neet::CMangaVector* object);
  // Writes opacity, the magnification (both directions from the up-down
  // when it differs from what GetStyle showed, else the pair GetStyle read,
  // so a stretch of unequal directions survives), both repetitions and the
  // resolution (kept when its text is not an integer of at least 1).
  void SetStyle(neet::TMangaVectorProp& prop) const;
  // The whole opacity the slider gives the object, which its label shows.
  uint8_t SliderAlpha() const;
  // The object live changes go to; null: none.
  void SetTarget(neet::CMangaVector* object) { target_ = object; }
  neet::CMangaVector* Target() const { return target_; }
  // Slider, preview and opacity label; nothing without an active document.
  void UpdateView();
  // The opacity label for a slider value: value / 255 × 100 truncated, "%".
  static QString AlphaText(double value);

  // The thumbnail the object window prepares before showing the dialog.
  neet::CImage32 Thumbnail;
  // The spare record the object window keeps while the dialog is open.
  neet::TMangaVectorProp Spare;

  const neet::CImageViewWin32& Surface() const { return surface_; }
  const neet::CMultiTrackBar& AlphaBar() const { return alphaBar_; }
  platform::ImageDisplayWidget* FormSurface() const { return formSurface_; }
  QLineEdit* EditName() const { return editName_; }
  QLabel* LabelAlpha() const { return labelAlpha_; }
  QComboBox* ComboBoxDpi() const { return comboBoxDpi_; }
  QLineEdit* EditZoom() const { return editZoom_; }
  platform::UpDown* UpDownZoom() const { return upDownZoom_; }
  platform::UpDown* UpDownRepeatX() const { return upDownRepeatX_; }
  platform::UpDown* UpDownRepeatY() const { return upDownRepeatY_; }
  QStatusBar* StatusBar() const { return statusBar_; }
  QPushButton* BitBtnOk() const { return bitBtnOk_; }
  QPushButton* BitBtnCancel() const { return bitBtnCancel_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The preview, slider and label drawn for the object just loaded, not
  // left from the last opening.
  void OnShow() override { UpdateView(); }

 private:
  // The release over the surface: SetStyle on the target, document redrawn.
  void ApplyLive();

  neet::CImageViewWin32 surface_;
  neet::CImageViewWin32 preview_;
  neet::CMultiTrackBar alphaBar_;
  neet::CMangaVector* target_ = nullptr;
  // The magnification GetStyle showed, in percent, and the object's pair of
  // magnifications it stands for.
  int shownZoom_ = 100;
  double shownZoomX_ = 1.0;
  double shownZoomY_ = 1.0;

  platform::ImageDisplayWidget* formSurface_;
  QLineEdit* editName_;
  QLabel* labelAlpha_;
  QComboBox* comboBoxDpi_;
  QLineEdit* editZoom_;
  platform::UpDown* upDownZoom_;
  QLineEdit* editRepeatX_;
  platform::UpDown* upDownRepeatX_;
  QLineEdit* editRepeatY_;
  platform::UpDown* upDownRepeatY_;
  QStatusBar* statusBar_;
  QPushButton* bitBtnOk_;
  QPushButton* bitBtnCancel_;
};
