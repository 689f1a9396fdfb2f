#pragma once
// TFormFilterLevel: levels with a histogram. The input slider has black,
// grey and white thumbs (kept in order, at least 1 apart), the output
// slider black and white thumbs that may cross (inverting the output). Both
// are owner-drawn multi-thumb bars shown on image widgets that let the mouse
// through; the form itself takes the presses, moves and releases, so a
// drag keeps going outside a bar, and previews on every press, move of a
// drag and release.
#include <array>
#include <cstdint>

#include "app/windows/filters/filter_frame.h"
#include "engine/draw/tone_table.h"
#include "engine/image/image_view.h"
#include "engine/panels/track_bar.h"
#include "platform/qt/modal_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace platform {
class ImageDisplayWidget;
}

class TFormFilterLevel : public platform::ModalDialog, public FilterDialog {
  Q_OBJECT
 public:
  explicit TFormFilterLevel(QWidget* parent = nullptr);

  unsigned Kinds() const override { return kFilterColour | kFilterGrey; }
  // Histogram recomputed, thumbs reset; the display choice is preselected
  // by the entry's argument (SetDisplay) or kept.
  void Prepare() override;
  int RunModal() override { return ShowModal(); }
  void Filter() override;
  // The display list's choice for the next opening; −1 keeps it.
  void SetDisplay(int index) { pendingDisplay_ = index; }

  void UpdateHist();
  void InitParams();
  void UpdateControl();
  void UpdateView();
  void UpdateChild();
  double Gamma() const;
  neet::TLevelTableInfo LevelInfo() const;

  neet::CMultiTrackBar& Input() { return input_; }
  neet::CMultiTrackBar& Output() { return output_; }
  const std::array<uint32_t, 256>& Histogram(int which) const { return hist_[size_t(which)]; }
  QLineEdit* Edit(int i) const { return edits_[i]; }
  QLabel* LabelGamma() const { return labelGamma_; }
  QComboBox* ComboBoxHist() const { return comboBoxHist_; }
  const neet::CImageViewWin32& HistogramImage() const { return histImage_; }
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
  FilterRun Levels() const;

  neet::CMultiTrackBar input_;
  neet::CMultiTrackBar output_;
  neet::CImageViewWin32 histImage_;
  // Luminance, red, green, blue.
  std::array<std::array<uint32_t, 256>, 4> hist_{};
  int pendingDisplay_ = -1;
  platform::ImageDisplayWidget* paintBox1_;
  platform::ImageDisplayWidget* paintBox2_;
  platform::ImageDisplayWidget* paintBox3_;
  QLineEdit* edits_[5];
  QLabel* labelGamma_;
  QComboBox* comboBoxHist_;
  QPushButton* bitBtnOk_;
  QPushButton* bitBtnCancel_;
};
