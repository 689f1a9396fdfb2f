#pragma once
// TFormObject3DProperty: the name, colour and position of one object of the
// 3D scene editor. The scene editor fills it (GetProperty), shows it, and on
// OK takes the name, the colour (Colour) and the three position boxes back;
// on Cancel it restores what it remembered.
//
// Colour picks go into the target object at once (SetTarget: the editor's
// active object) so the editor shows them while the dialog is open; a
// camera has no colour and the picker then changes nothing. The colour
// picker and the swatch are drawn on the dialog's surface (FormSurface),
// which takes the presses, moves and releases over the picker.
#include "engine/image/image_view.h"
#include "engine/image/pixel.h"
#include "engine/panels/colour_palette.h"

#include <QRect>
#include <functional>

#include "platform/qt/modal_dialog.h"
#include "platform/qt/mouse_order.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace neet {
class CObject3D;
}
namespace platform {
class ImageDisplayWidget;
}

class TFormObject3DProperty : public platform::ModalDialog {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 245, kClientHeight = 242;
  static QRect PaintBoxRect() { return QRect(12, 96, 32, 32); }
  static QRect PaintBoxGradRect() { return QRect(64, 76, 152, 128); }

  explicit TFormObject3DProperty(QWidget* parent = nullptr);

  // Fills the dialog from the object (the object is not changed).
  void GetProperty(const neet::CObject3D* object);
  // Where colour picks go while the dialog is open; null: nowhere.
  void SetTarget(neet::CObject3D* object) { target_ = object; }
  // Run after a release over the picker, so the editor redraws its view.
  std::function<void()> OnColourReleased;
  // When the object has a colour: the picker's colour becomes the current
  // colour and the target's (alpha 255); before the first press in the
  // picker's square or hue bar that is the object's own colour, exactly.
  void SetActiveColor();
  // Swatch, RGB labels and picker.
  void UpdateView();

  neet::TBpp32 Colour() const { return colour_; }
  const neet::CColorPalette& Palette() const { return palette_; }
  const neet::CImageViewWin32& Surface() const { return surface_; }
  platform::ImageDisplayWidget* FormSurface() const { return formSurface_; }
  QLineEdit* EditName() const { return editName_; }
  QLineEdit* EditBoxX() const { return editBoxX_; }
  QLineEdit* EditBoxY() const { return editBoxY_; }
  QLineEdit* EditBoxZ() const { return editBoxZ_; }
  QLabel* LabelColor() const { return labelColor_; }
  QLabel* LabelR() const { return labelR_; }
  QLabel* LabelG() const { return labelG_; }
  QLabel* LabelB() const { return labelB_; }
  QPushButton* BitBtnOk() const { return bitBtnOk_; }
  QPushButton* BitBtnCancel() const { return bitBtnCancel_; }

 protected:
  void OnShow() override;
  void OnActivate() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormMouseDown(int x, int y);
  void FormMouseMove(int x, int y);
  void FormMouseUp(int x, int y);

  neet::CColorPalette palette_;
  neet::CImageViewWin32 surface_;
  neet::CImageViewWin32 swatch_;
  neet::TBpp32 colour_ = neet::Bpp32(0xff000000u);
  // A press in the square or on the hue bar since GetProperty.
  bool picked_ = false;
  neet::CObject3D* target_ = nullptr;
  platform::MouseOrder mouse_;

  platform::ImageDisplayWidget* formSurface_;
  QLineEdit* editName_;
  QLineEdit* editBoxX_;
  QLineEdit* editBoxY_;
  QLineEdit* editBoxZ_;
  QLabel* labelColor_;
  QLabel* labelR_;
  QLabel* labelG_;
  QLabel* labelB_;
  QPushButton* bitBtnOk_;
  QPushButton* bitBtnCancel_;
};
