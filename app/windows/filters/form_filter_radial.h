#pragma once
// TFormFilterRadial: the radial blur dialog. A thumbnail of the whole layer,
// fitted into 150 × 150 and built once per entry, shows the blur at the
// thumbnail's scale; pressing or dragging with the left button places the
// centre (also outside the layer), marked by a white ring with a black rim
// and dot. The strength slider (1..256) keeps its value between uses. No
// canvas preview.
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/image_view.h"

#include "app/windows/filters/filter_frame.h"
#include "platform/qt/modal_dialog.h"

class QLabel;
class QPushButton;
namespace platform {
class ImageDisplayWidget;
class TrackBar;
}  // namespace platform

class TFormFilterRadial : public platform::ModalDialog, public FilterDialog {
  Q_OBJECT
 public:
  explicit TFormFilterRadial(QWidget* parent = nullptr);

  static constexpr int kBoxSide = 150;

  // Where a layer's thumbnail lies in the box: fitted keeping the aspect,
  // each side at least 1 (a 1 : 20000 layer still gets a line), centred;
  // scale is the smaller of the two axes' thumbnail / layer ratios.
  struct ThumbFit {
    int x = 0, y = 0, w = 1, h = 1;
    double scale = 1.0;
  };
  static ThumbFit FitThumb(int layerWidth, int layerHeight);
  // A box position (offset and scale of the thumbnail) in layer pixels,
  // truncated and held to the int range.
  static int ToLayer(int boxPosition, int offset, double scale);

  unsigned Kinds() const override { return kFilterColour | kFilterGrey; }
  void Prepare() override { Initialize(); }
  // The centre from the canvas or the selection, the thumbnail rebuilt.
  void Initialize();
  int RunModal() override { return ShowModal(); }
  void Filter() override;
  void UpdateView();

  int CentreX() const { return centreX_; }
  int CentreY() const { return centreY_; }
  const ThumbFit& Fit() const { return fit_; }
  const neet::CImageViewWin32& Preview() const { return preview_; }
  // Times the thumbnail was rebuilt (once per entry).
  int ThumbBuilds() const { return thumbBuilds_; }

  platform::ImageDisplayWidget* PaintBox() const { return paintBox_; }
  platform::TrackBar* TrackBarStrength() const { return trackBarStrength_; }
  QLabel* LabelStrengthValue() const { return labelStrengthValue_; }
  QPushButton* BitBtnOk() const { return bitBtnOk_; }
  QPushButton* BitBtnCancel() const { return bitBtnCancel_; }

 protected:
  void OnShow() override;
  void OnActivate() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void TrackBarStrengthChange();
  void PaintBoxMouse(int x, int y);

  platform::ImageDisplayWidget* paintBox_;
  QLabel* labelStrength_;
  platform::TrackBar* trackBarStrength_;
  QLabel* labelStrengthValue_;
  QPushButton* bitBtnOk_;
  QPushButton* bitBtnCancel_;

  int centreX_ = 0;
  int centreY_ = 0;
  neet::CImageViewWin32 preview_;
  ThumbFit fit_;
  neet::CImage32 thumb32_;
  neet::CImage8 thumb8_;
  int thumbBuilds_ = 0;
};
