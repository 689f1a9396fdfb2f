#pragma once
// TFormFilterTonecurve: a tone curve per channel (RGB master, R, G, B) in
// the curve editor at (4, 4), 256 × 256. The form takes the mouse: the left
// button drags or inserts points, any other deletes one. While the master is
// edited on a colour layer it is copied into R, G and B (during a left drag
// and at release), so an edit of the master replaces the three channel
// curves. The canvas previews at every release. The channel list is enabled
// on colour layers only; a grey layer takes the master curve.
#include "app/windows/filters/filter_frame.h"
#include "engine/image/image_view.h"
#include "engine/panels/tone_curve.h"
#include "platform/qt/modal_dialog.h"

class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;
namespace platform {
class ImageDisplayWidget;
}

class TFormFilterTonecurve : public platform::ModalDialog, public FilterDialog {
  Q_OBJECT
 public:
  explicit TFormFilterTonecurve(QWidget* parent = nullptr);

  unsigned Kinds() const override { return kFilterColour | kFilterGrey; }
  // Curves reset to the identity, channel RGB, list enabled on colour layers.
  void Prepare() override;
  int RunModal() override { return ShowModal(); }
  void Filter() override;
  void UpdateView();
  void UpdateChild();
  // The master curve into R, G and B when the master is being edited.
  void AdaptRGB();

  neet::CToneCurve& Curve() { return curve_; }
  QComboBox* ComboBoxCh() const { return comboBoxCh_; }
  QPushButton* BitBtnOk() const { return bitBtnOk_; }

  // Form coordinates; button 1 left, 2 any other.
  void FormMouseDown(int x, int y, Qt::MouseButton button);
  void FormMouseMove(int x, int y, Qt::MouseButtons buttons);
  void FormMouseUp(int x, int y, Qt::MouseButton button);

 protected:
  void OnActivate() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  FilterRun Curves() const;

  neet::CToneCurve curve_;
  neet::CImageViewWin32 image_;
  platform::ImageDisplayWidget* paintBoxView_;
  QLabel* labelEdit_;
  QComboBox* comboBoxCh_;
  QStatusBar* statusBar_;
  QPushButton* bitBtnOk_;
  QPushButton* bitBtnCancel_;
};
