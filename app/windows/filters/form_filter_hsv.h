#pragma once
// TFormFilterHSV: hue shift (0..360 degrees), saturation and value (1..200
// per cent), previewed on the canvas at every change. Colour layers only.
#include "app/windows/filters/filter_frame.h"
#include "platform/qt/modal_dialog.h"

class QLabel;
class QPushButton;
namespace platform {
class TrackBar;
}

class TFormFilterHSV : public platform::ModalDialog, public FilterDialog {
  Q_OBJECT
 public:
  explicit TFormFilterHSV(QWidget* parent = nullptr);

  unsigned Kinds() const override { return kFilterColour; }
  // The entry's reset: hue 0, saturation and value 100.
  void Prepare() override;
  int RunModal() override { return ShowModal(); }
  void Filter() override;
  void UpdateCaption();
  void UpdateView();

  platform::TrackBar* TrackBarH() const { return bars_[0]; }
  platform::TrackBar* TrackBarS() const { return bars_[1]; }
  platform::TrackBar* TrackBarV() const { return bars_[2]; }
  QLabel* Label(int i) const { return labels_[i]; }
  QPushButton* BitBtnOk() const { return bitBtnOk_; }

 protected:
  void OnShow() override;
  void OnActivate() override;

 private:
  void TrackBarChange();
  FilterRun Shift() const;

  platform::TrackBar* bars_[3];
  QLabel* labels_[3];
  QPushButton* bitBtnOk_;
  QPushButton* bitBtnCancel_;
};
