#pragma once
// TFormSelectMode: the colour and opacity that tint the canvas outside the
// selection, and those of the quick mask shown while the selection pen is
// used. Two owner-drawn opacity sliders (a scale of 0..255 whose arrows keep
// to kAlphaMin..kAlphaMax) and two swatches that open the colour chooser.
// The settings command fills it from the system and stores the values back
// only after OK (Execute).
#include "engine/image/image_view.h"
#include "engine/panels/track_bar.h"

#include "app/windows/value_dialog.h"

class QLabel;

namespace neet {
class CMangaSystem;
}
namespace platform {
class ImageDisplayWidget;
}

class TFormSelectMode : public ValueDialog {
  Q_OBJECT
 public:
  // The opacities the settings keep, never invisible, never hiding the
  // picture: the arrows stop there, so the number shown is the one kept.
  static constexpr int kAlphaMin = 16;
  static constexpr int kAlphaMax = 240;

  explicit TFormSelectMode(QWidget* parent = nullptr);

  // The settings command: fill, show, store on OK. Returns the modal result.
  int Execute(neet::CMangaSystem& system);

  void UpdateView();
  // Opens the chooser for the tint (0) or the quick-mask colour (1); a
  // cancelled chooser keeps the colour.
  void ChooseColour(int which);

  neet::CMultiTrackBar& Slider(int which) { return which == 0 ? slider1_ : slider2_; }
  neet::TBpp32 Colour(int which) const { return which == 0 ? colour1_ : colour2_; }
  void SetColour(int which, neet::TBpp32 colour) { (which == 0 ? colour1_ : colour2_) = colour; }

  platform::ImageDisplayWidget* Surface() const { return surface_; }
  platform::ImageDisplayWidget* PaintBox() const { return paintBox_; }
  platform::ImageDisplayWidget* PaintBox2() const { return paintBox2_; }
  QLabel* LabelAlpha() const { return labelAlpha_; }
  QLabel* LabelAlpha2() const { return labelAlpha2_; }

 protected:
  void OnActivate() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  platform::ImageDisplayWidget* surface_;  // the form's own painting: the sliders
  platform::ImageDisplayWidget* paintBox_;
  platform::ImageDisplayWidget* paintBox2_;
  QLabel* labelAlpha_;
  QLabel* labelAlpha2_;
  neet::CMultiTrackBar slider1_;
  neet::CMultiTrackBar slider2_;
  neet::CImageViewWin32 swatch1_;
  neet::CImageViewWin32 swatch2_;
  neet::TBpp32 colour1_ = neet::Bpp32(0xff0000ff);
  neet::TBpp32 colour2_ = neet::Bpp32(0xffff0000);
};
