#pragma once
// TFormObjectAddPolygon: a star ("gear") of n corners for the polygon add
// command: diameter (pixel, cm or inch), roundness in percent (the inner
// radius as a share of the outer) and the corner count, with a 100 × 100
// preview filled in the current drawing colour. The values stay for the
// run; only the resolution is set by the caller at each opening.
#include "engine/base/vector2.h"
#include "engine/image/image_view.h"
#include "engine/panels/qt/unit_size_manager.h"

#include <vector>

#include "app/windows/value_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
namespace platform {
class ImageDisplayWidget;
class TrackBar;
class UpDown;
}  // namespace platform

class TFormObjectAddPolygon : public ValueDialog {
  Q_OBJECT
 public:
  static constexpr int kPreviewSide = 100;
  static constexpr int kPreviewRadius = 45;
  static constexpr int kMinCorners = 3;
  static constexpr int kMaxCorners = 200;

  explicit TFormObjectAddPolygon(QWidget* parent = nullptr);

  // The document's resolution: the diameter is shown at it.
  void SetDpi(int dpi);
  int Dpi() const { return dpi_; }

  // radius = diameter in pixels / 2, ratio = roundness / 100 and the corner
  // count; false, with radius and ratio written, when the corner count's
  // text is not an integer in 3 .. 200.
  bool GetGear(double& radius, double& ratio, int& corners) const;
  // Redraws the preview: a checker of 5-pixel cells, the star of radius 45
  // in the drawing colour (anti-aliased as the drawing state fills).
  void UpdateGearView();
  // The star outline of the preview for the controls' values; empty when
  // the corner count does not read.
  std::vector<neet::CVector2<double>> PreviewOutline() const;
  const neet::CImageViewWin32& Preview() const { return preview_; }

  QLineEdit* EditR() const { return editR_; }
  QComboBox* ComboBox() const { return comboBox_; }
  platform::TrackBar* TrackBar() const { return trackBar_; }
  QLabel* LabelPer() const { return labelPer_; }
  QLineEdit* EditNum() const { return editNum_; }
  platform::UpDown* UpDown() const { return upDown_; }
  platform::ImageDisplayWidget* PaintBox() const { return paintBox_; }

 protected:
  void OnShow() override;

 private:
  // The corner count when the edit holds an integer in range.
  bool Corners(int& corners) const;

  QTabWidget* tabs_;
  QLineEdit* editR_;
  QComboBox* comboBox_;
  platform::TrackBar* trackBar_;
  QLabel* labelPer_;
  QLineEdit* editNum_;
  platform::UpDown* upDown_;
  platform::ImageDisplayWidget* paintBox_;
  neet::CUnitSizeManager usm_;
  neet::CImageViewWin32 preview_;
  int dpi_ = 600;
  // The diameter typed last was not taken; the edit shows it until the
  // typing ends.
  bool diameterRefused_ = false;
};
