#pragma once
// TFormFilterUni: sea urchin lines (a flash burst). Ten sliders, the wave
// count and two fade-out switches; the taper-centre slider is enabled
// exactly when both switches are on. The centre is the middle of the
// document or of the selection and cannot be moved.
#include "app/windows/filters/effect_line_dialog.h"

namespace neet {
class CFilterUni;
}

class TFormFilterUni : public TFormEffectLine {
  Q_OBJECT
 public:
  explicit TFormFilterUni(QWidget* parent = nullptr);

  enum Slider {
    kLen, kWidth, kDensity, kLenRandom, kWidthRandom, kDensityRandom, kOffsetRandom, kWavePower, kWavePhase
  };

  void Prepare() override;
  void GetLineInfo(neet::CFilterUni& line) const;
  void ButtonResetClick();
  void CheckBoxOutsideClick();

  platform::TrackBar* Bar(Slider s) const;
  platform::TrackBar* TrackBarCenter() const { return trackBarCenter_; }
  QCheckBox* CheckBoxOutside() const { return checkBoxOutside_; }
  QCheckBox* CheckBoxInside() const { return checkBoxInside_; }
  QLineEdit* EditWaveNum() const { return editWaveNum_; }
  platform::UpDown* UpDownWaveNum() const { return upDownWaveNum_; }
  double CentreX() const { return centreX_; }
  double CentreY() const { return centreY_; }

 protected:
  std::vector<int> Values() const override;
  void Rasterize(LineRun& run) override;
  std::string UndoName() const override { return "Filter (Uni)"; }
  void OnShow() override;
  void hideEvent(QHideEvent* event) override;

 private:
  platform::TrackBar* trackBarCenter_;
  QCheckBox* checkBoxOutside_;
  QCheckBox* checkBoxInside_;
  double centreX_ = 0;
  double centreY_ = 0;
};
