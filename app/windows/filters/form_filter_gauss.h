#pragma once
// TFormFilterGauss: the Gauss blur dialog. One slider (0..100) gives the
// radius (position + 1) / 5 px, 0.2 to 20.2; the canvas previews it through
// the frame's throttle: the slider only notes the time, the 100 ms timer
// previews once the value has settled for half a second. The dialog opens at
// position 2 (radius 0.60) every time and previews that at once.
#include "app/windows/filters/filter_frame.h"
#include "app/windows/filters/preview_throttle.h"
#include "platform/qt/modal_dialog.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
namespace platform {
class TrackBar;
}

class TFormFilterGauss : public platform::ModalDialog, public FilterDialog {
  Q_OBJECT
 public:
  explicit TFormFilterGauss(QWidget* parent = nullptr);

  // The radius in pixels of a slider position.
  static double Radius(int position) { return (position + 1) / 5.0; }

  unsigned Kinds() const override { return kFilterColour | kFilterGrey; }
  int RunModal() override { return ShowModal(); }
  void Filter() override;
  // The canvas preview at the slider's radius × the work level's scale.
  void UpdateChild();
  void TimerUpdateTimer();

  platform::TrackBar* TrackBarValue() const { return trackBarValue_; }
  QLabel* LabelPixel() const { return labelPixel_; }
  QCheckBox* CheckBoxPreview() const { return checkBoxPreview_; }
  QTimer* TimerUpdate() const { return timerUpdate_; }
  QPushButton* BitBtnOk() const { return bitBtnOk_; }
  QPushButton* BitBtnCancel() const { return bitBtnCancel_; }

 protected:
  void OnShow() override;
  void OnActivate() override;

 private:
  void TrackBarValueChange();
  CheckedFilterRun Blur() const;

  QLabel* labelStrength_;
  platform::TrackBar* trackBarValue_;
  QLabel* labelPixel_;
  QCheckBox* checkBoxPreview_;
  QPushButton* bitBtnOk_;
  QPushButton* bitBtnCancel_;
  QTimer* timerUpdate_;
  PreviewThrottle<int> throttle_;
};
