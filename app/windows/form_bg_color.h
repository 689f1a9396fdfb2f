#pragma once
// TFormBgColor: picks the active document's background (paper) colour.
//
// The colour is previewed live: every mouse release over the dialog writes
// the picker's colour, always opaque, into the document and redraws it. The
// caller opens it with InitColor(the document's colour), takes the colour
// then in the document on OK, and calls RevertColor on Cancel, which puts
// the colour of the opening back exactly.
#include "engine/image/image_view.h"
#include "engine/panels/colour_palette.h"
#include "platform/qt/modal_dialog.h"
#include "platform/qt/mouse_order.h"

class QLabel;
class QPushButton;

namespace platform {
class ImageDisplayWidget;
}

class TFormBgColor : public platform::ModalDialog {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 226;
  static constexpr int kClientHeight = 176;

  explicit TFormBgColor(QWidget* parent = nullptr);

  // Remembers colour as the one to revert to and moves the picker to it.
  void InitColor(neet::TBpp32 colour);
  // Writes the remembered colour back into the active document.
  void RevertColor();
  // Redraws the sample: the picker's colour in two red frames.
  void UpdateColor();
  // Shows sample, channels and picker; nothing without a document.
  void UpdateView();

  neet::TBpp32 PreviousColor() const { return previous_; }
  neet::CColorPalette& Palette() { return palette_; }
  const neet::CImageViewWin32& Sample() const { return sample_; }
  QLabel* LabelR() const { return labelR_; }
  QLabel* LabelG() const { return labelG_; }
  QLabel* LabelB() const { return labelB_; }
  QPushButton* BitBtnOk() const { return bitBtnOk_; }
  QPushButton* BitBtnCancel() const { return bitBtnCancel_; }
  QRect PaintBoxGradRect() const;

 protected:
  // The form's paint: the channels and the picker are drawn for the colour
  // InitColor just gave, not left as the last opening showed them.
  void OnShow() override { UpdateView(); }
  bool event(QEvent* event) override;

 private:
  void FormMouseDown(int x, int y);
  void FormMouseMove(int x, int y);
  void FormMouseUp(int x, int y);
  // Writes colour into the active document and redraws it.
  static void WriteDocumentColor(neet::TBpp32 colour);

  neet::CColorPalette palette_;
  neet::CImageViewWin32 sample_{32, 32};
  neet::TBpp32 previous_{255, 255, 255, 255};
  platform::MouseOrder mouse_;

  QLabel* labelColor_;
  platform::ImageDisplayWidget* paintBox_;
  platform::ImageDisplayWidget* paintBoxGrad_;
  QLabel* labelR_;
  QLabel* labelG_;
  QLabel* labelB_;
  QPushButton* bitBtnOk_;
  QPushButton* bitBtnCancel_;
};
