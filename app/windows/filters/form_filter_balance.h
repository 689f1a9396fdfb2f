#pragma once
// TFormFilterBalance: colour balance. Three owner-drawn bars (−255..255,
// one thumb each: cyan–red, magenta–green, yellow–blue) on image widgets
// that let the mouse through; the form takes the presses, moves (with mouse
// tracking) and releases. Without "multi channel" a drag zeroes the other
// two bars at its first move. The canvas previews on release, on a mode
// change and on Reset. Colour layers only.
#include "app/windows/filters/filter_frame.h"
#include "engine/draw/colour_filter.h"
#include "engine/panels/track_bar.h"
#include "platform/qt/modal_dialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
namespace platform {
class ImageDisplayWidget;
}

class TFormFilterBalance : public platform::ModalDialog, public FilterDialog {
  Q_OBJECT
 public:
  explicit TFormFilterBalance(QWidget* parent = nullptr);

  unsigned Kinds() const override { return kFilterColour; }
  // The entry's reset (InitParam): mode 0, bars 0; the multi-channel box
  // keeps its state.
  void Prepare() override;
  int RunModal() override { return ShowModal(); }
  void Filter() override;

  // The balance of the bars, each value truncated toward zero.
  neet::TColorBalance GetBalance() const;
  void UpdateControl();
  void UpdateView();
  void UpdateChild();
  void ButtonResetClick();

  neet::CMultiTrackBar& Bar(int i) { return bars_[i]; }
  QLineEdit* Edit(int i) const { return edits_[i]; }
  QCheckBox* CheckBox() const { return checkBox_; }
  QComboBox* ComboBoxType() const { return comboBoxType_; }
  QPushButton* ButtonReset() const { return buttonReset_; }
  QPushButton* BitBtnOk() const { return bitBtnOk_; }

  void FormMouseDown(int x, int y);
  void FormMouseMove(int x, int y);
  void FormMouseUp(int x, int y);

 protected:
  void OnActivate() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  FilterRun Balance() const;

  neet::CMultiTrackBar bars_[3];
  platform::ImageDisplayWidget* paintBoxes_[3];
  QLineEdit* edits_[3];
  QCheckBox* checkBox_;
  QComboBox* comboBoxType_;
  QPushButton* buttonReset_;
  QPushButton* bitBtnOk_;
  QPushButton* bitBtnCancel_;
};
