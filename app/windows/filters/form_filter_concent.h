#pragma once
// TFormFilterConcent: radial lines (focus lines). Nine sliders and the wave
// count; the centre is placed by dragging on a thumbnail of the document in
// the 200 × 293 preview box (red marker), and starts at the middle of the
// document or of the selection at every opening.
#include "app/windows/filters/effect_line_dialog.h"
#include "engine/image/image32.h"
#include "engine/image/image_view.h"

namespace neet {
class CFilterLine;
}
namespace platform {
class ImageDisplayWidget;
}

class TFormFilterConcent : public TFormEffectLine {
  Q_OBJECT
 public:
  explicit TFormFilterConcent(QWidget* parent = nullptr);

  // Snapshot order: length, width, density, length random, width random,
  // density random, wave count, wave power, wave phase, aspect.
  enum Slider { kLen, kWidth, kDensity, kLenRandom, kWidthRandom, kDensityRandom, kWavePower, kWavePhase, kAspect };

  void Prepare() override;
  void GetLineInfo(neet::CFilterLine& line) const;
  void UpdateView();
  void ButtonResetClick();
  void PaintBoxMouseMove(Qt::MouseButtons buttons, int x, int y);
  void PaintBoxMouseUp();

  platform::TrackBar* Bar(Slider s) const;
  QLabel* ValueLabel(Slider s) const;
  QLineEdit* EditWaveNum() const { return editWaveNum_; }
  platform::UpDown* UpDownWaveNum() const { return upDownWaveNum_; }
  platform::ImageDisplayWidget* PaintBox() const { return paintBox_; }
  double CentreX() const { return centreX_; }
  double CentreY() const { return centreY_; }
  const effect_lines::ThumbFit& Thumb() const { return fit_; }

 protected:
  std::vector<int> Values() const override;
  void Rasterize(LineRun& run) override;
  void OnShow() override;
  void PaintBoxMouseMoved(Qt::MouseButtons buttons, int x, int y) override { PaintBoxMouseMove(buttons, x, y); }
  void PaintBoxReleased() override { PaintBoxMouseUp(); }

 private:
  neet::CImage32 thumb_;
  effect_lines::ThumbFit fit_;
  double centreX_ = 0;
  double centreY_ = 0;
};
