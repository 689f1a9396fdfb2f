#pragma once
// TFormRot: the angle by which the active layer is rotated, typed in degrees
// or turned with the mouse on a thumbnail of the layer. The caller fills the
// source image with the thumbnail, sets "0", shows the dialog and after OK
// reads Rad() and the filtering box. Angles are radians, negative for turns
// that look clockwise on screen.
#include "engine/image/image32.h"
#include "engine/image/image_view.h"

#include "app/windows/value_dialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace platform {
class ImageDisplayWidget;
}

class TFormRot : public ValueDialog {
  Q_OBJECT
 public:
  explicit TFormRot(QWidget* parent = nullptr);

  double Rad() const { return rad_; }
  void SetRad(double rad) { rad_ = rad; }
  // The thumbnail the preview turns; the caller sizes and fills it.
  neet::CImage32& Source() { return source_; }
  const neet::CImageViewWin32& View() const { return view_; }

  // The angle from the edit; text that is not a number keeps it.
  void UpdateRad();
  void UpdateView();

  QLineEdit* EditDeg() const { return editDeg_; }
  QCheckBox* CheckBoxClock() const { return checkBoxClock_; }
  QCheckBox* CheckBoxAA() const { return checkBoxAA_; }
  platform::ImageDisplayWidget* PaintBox() const { return paintBox_; }

 protected:
  void OnActivate() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PaintBoxMouseMove(Qt::MouseButtons buttons, int x, int y);

  QLabel* labelRot_;
  QLabel* labelDeg_;
  QLineEdit* editDeg_;
  QCheckBox* checkBoxClock_;
  QCheckBox* checkBoxAA_;
  platform::ImageDisplayWidget* paintBox_;
  neet::CImageViewWin32 view_;
  neet::CImage32 source_;
  double rad_ = 0;
  int lastX_ = 0;
  int lastY_ = 0;
};
