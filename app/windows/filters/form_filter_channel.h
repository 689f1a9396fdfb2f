#pragma once
// TFormFilterChannel: the gains of red, green and blue in per cent (0..300,
// each with its own Reset to 100), previewed on the canvas at every change.
// Colour layers only.
#include "app/windows/filters/filter_frame.h"
#include "platform/qt/modal_dialog.h"

class QLabel;
class QPushButton;
namespace platform {
class TrackBar;
}

class TFormFilterChannel : public platform::ModalDialog, public FilterDialog {
  Q_OBJECT
 public:
  explicit TFormFilterChannel(QWidget* parent = nullptr);

  unsigned Kinds() const override { return kFilterColour; }
  // The entry's reset: all three gains 100.
  void Prepare() override;
  int RunModal() override { return ShowModal(); }
  void Filter() override;
  void UpdateCaption();
  // The canvas preview.
  void UpdateView();

  platform::TrackBar* TrackBar(int channel) const { return bars_[channel]; }
  QLabel* Label(int channel) const { return labels_[channel]; }
  QPushButton* Button(int channel) const { return buttons_[channel]; }
  QPushButton* BitBtnOk() const { return bitBtnOk_; }

 protected:
  void OnShow() override;
  void OnActivate() override;

 private:
  void TrackBarChange();
  FilterRun Gain() const;

  platform::TrackBar* bars_[3];
  QLabel* labels_[3];
  QPushButton* buttons_[3];
  QPushButton* bitBtnOk_;
  QPushButton* bitBtnCancel_;
};
