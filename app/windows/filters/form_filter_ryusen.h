#pragma once
// TFormFilterRyusen: parallel lines (speed lines). Six sliders, the angle
// (editable list, or dragged in the direction box), the fade-out switch, two
// presets, and on 1-bit layers a halftone option for the final drawing.
#include "app/windows/filters/effect_line_dialog.h"
#include "engine/image/image_view.h"

#include <limits>

class QComboBox;
class CHookMessage;
namespace neet {
class CFilterRyusen;
}
namespace platform {
class ImageDisplayWidget;
}

class TFormFilterRyusen : public TFormEffectLine {
  Q_OBJECT
 public:
  explicit TFormFilterRyusen(QWidget* parent = nullptr);
  ~TFormFilterRyusen() override;

  // Snapshot order: length, width, density, length random, density random,
  // width random.
  enum Slider { kLen, kWidth, kDensity, kLenRandom, kDensityRandom, kWidthRandom };
  static constexpr int kHalftoneLines = 70;

  void Prepare() override;
  void GetLineInfo(neet::CFilterRyusen& line) const;
  // The angle box as radians; 0 when its text is not an integer.
  double Rad() const;
  void UpdateView();
  // Applies the chosen preset (also "Reset").
  void ButtonResetClick();
  void ComboBoxRadSelect();
  void PaintBoxMouseMove(Qt::MouseButtons buttons, int x, int y);
  void PaintBoxMouseUp();

  platform::TrackBar* Bar(Slider s) const;
  QComboBox* ComboBoxRad() const { return comboBoxRad_; }
  QComboBox* ComboBoxType() const { return comboBoxType_; }
  QCheckBox* CheckBoxNuki() const { return checkBoxNuki_; }
  QCheckBox* CheckBoxHalftone() const { return checkBoxHalftone_; }
  platform::ImageDisplayWidget* PaintBox() const { return paintBox_; }
  const neet::CImageViewWin32& Surface() const { return surface_; }

 protected:
  std::vector<int> Values() const override;
  void Rasterize(LineRun& run) override;
  int HalftoneLines() const override;
  void OnShow() override;
  void PaintBoxMouseMoved(Qt::MouseButtons buttons, int x, int y) override { PaintBoxMouseMove(buttons, x, y); }
  void PaintBoxReleased() override { PaintBoxMouseUp(); }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CheckBoxHalftoneMouseUp();
  // The angle box's text changed, typed or pasted: previews a new angle.
  void AngleEdited();
  // The list's current entry becomes the one the text names, if any.
  void FollowAngle(const QString& text);

  QComboBox* comboBoxRad_;
  QComboBox* comboBoxType_;
  QCheckBox* checkBoxNuki_;
  QCheckBox* checkBoxHalftone_;
  CHookMessage* hook_;
  // The direction of the lines drawn last (NaN before any).
  double drawnRad_ = std::numeric_limits<double>::quiet_NaN();
};
