#pragma once
// TFormFilterNoise: the noise dialog, for colour, grey and 1-bit layers. A
// 150 × 150 peek at the layer (dragged with the left button) shows the noise
// at full size; no canvas preview. Every entry seeds the noise generator
// afresh from the clock, so each opening gives a new pattern while the
// previews and the result of one opening share it. The mode list (per
// channel or grey noise) is enabled only on colour layers. Strength and
// mode keep their values between uses; the pan is recomputed at every entry.
#include "engine/document/layer_peek_preview.h"
#include "engine/image/image_view.h"

#include "app/windows/filters/filter_frame.h"
#include "platform/qt/modal_dialog.h"

class QComboBox;
class QLabel;
class QPushButton;
namespace platform {
class ImageDisplayWidget;
class TrackBar;
}  // namespace platform

class TFormFilterNoise : public platform::ModalDialog, public FilterDialog {
  Q_OBJECT
 public:
  explicit TFormFilterNoise(QWidget* parent = nullptr);

  unsigned Kinds() const override { return kFilterColour | kFilterGrey | kFilterMono; }
  void Prepare() override { Initialize(); }
  // New seed, mode list state, pan.
  void Initialize();
  int RunModal() override { return ShowModal(); }
  void Filter() override;
  // The peek, with noise when full.
  void UpdateView(bool full);

  int OffsetX() const { return pan_.offsetX; }
  int OffsetY() const { return pan_.offsetY; }
  const neet::CImageViewWin32& Preview() const { return preview_; }

  platform::ImageDisplayWidget* PaintBox() const { return paintBox_; }
  platform::TrackBar* TrackBar() const { return trackBar_; }
  QLabel* LabelValue() const { return labelValue_; }
  QComboBox* ComboBox() const { return comboBox_; }
  QPushButton* BitBtnOk() const { return bitBtnOk_; }
  QPushButton* BitBtnCancel() const { return bitBtnCancel_; }

 protected:
  void OnShow() override;
  void OnActivate() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void TrackBarChange();

  platform::ImageDisplayWidget* paintBox_;
  QLabel* labelStrength_;
  platform::TrackBar* trackBar_;
  QLabel* labelValue_;
  QComboBox* comboBox_;
  QPushButton* bitBtnOk_;
  QPushButton* bitBtnCancel_;

  neet::PeekPan pan_;
  neet::CImageViewWin32 preview_;
};
