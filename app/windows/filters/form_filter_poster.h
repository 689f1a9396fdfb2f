#pragma once
// TFormFilterPoster: posterization to 2..256 levels per channel, kept from
// the last use. The canvas previews at showing, at every arrow click and
// every key release in the edit, while the preview box is checked (it is
// by default).
#include "app/windows/filters/filter_frame.h"
#include "platform/qt/modal_dialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
namespace platform {
class UpDown;
}

class TFormFilterPoster : public platform::ModalDialog, public FilterDialog {
  Q_OBJECT
 public:
  explicit TFormFilterPoster(QWidget* parent = nullptr);

  unsigned Kinds() const override { return kFilterColour | kFilterGrey; }
  int RunModal() override { return ShowModal(); }
  void Filter() override;
  // The canvas preview.
  void UpdateView();

  QLineEdit* EditStep() const { return editStep_; }
  platform::UpDown* UpDownStep() const { return upDownStep_; }
  QCheckBox* CheckBoxPreview() const { return checkBoxPreview_; }
  QPushButton* BitBtnOk() const { return bitBtnOk_; }

 protected:
  void OnShow() override;
  void OnActivate() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  FilterRun Poster(int levels);
  // Previews unless the canvas already shows the edit's levels.
  void PreviewIfChanged();

  QLineEdit* editStep_;
  platform::UpDown* upDownStep_;
  QCheckBox* checkBoxPreview_;
  QPushButton* bitBtnOk_;
  QPushButton* bitBtnCancel_;
  // The levels the canvas shows; 0 while it shows the unfiltered layer.
  int previewed_ = 0;
};
