#pragma once
// TFormFilterMotion: the motion blur dialog. A 150 × 150 peek at the layer
// (dragged with the left button) shows the blur at full size; the 64 × 64
// dial sets the direction by pressing or dragging in it; the slider the
// length (1..128 px). While the pointer drags the peek or the dial the peek
// shows the layer unblurred, and on release the blurred piece. With the
// preview box checked, the canvas follows through the frame's throttle
// (angle and length settled for half a second), the length scaled to the
// work level. Angle and length reset at every show, the pan at every entry;
// the preview box keeps its state.
#include "engine/document/layer_peek_preview.h"
#include "engine/image/image_view.h"

#include "app/windows/filters/filter_frame.h"
#include "app/windows/filters/preview_throttle.h"
#include "platform/qt/modal_dialog.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
namespace platform {
class ImageDisplayWidget;
class TrackBar;
}  // namespace platform

class TFormFilterMotion : public platform::ModalDialog, public FilterDialog {
  Q_OBJECT
 public:
  explicit TFormFilterMotion(QWidget* parent = nullptr);

  static constexpr int kDialSide = 64;
  static constexpr int kOpeningLength = 4;
  // The direction of a dial point: atan2 of (y − 32, x − 32), y downwards;
  // 0 at the centre and along +x, exact multiples of π/2 on the axes.
  static double DialAngle(int x, int y);

  unsigned Kinds() const override { return kFilterColour | kFilterGrey; }
  void Prepare() override { Initialize(); }
  // Centres the peek on the selection or the layer's first tile.
  void Initialize();
  int RunModal() override { return ShowModal(); }
  void Filter() override;
  // The canvas preview: length × the work level's scale.
  void UpdateChild();
  // Peek (blurred when full) and dial.
  void UpdateView(bool full);
  void TimerTimer();

  double Angle() const { return angle_; }
  int Length() const;
  int OffsetX() const { return pan_.offsetX; }
  int OffsetY() const { return pan_.offsetY; }
  const neet::CImageViewWin32& Preview() const { return preview_; }
  const neet::CImageViewWin32& Dial() const { return dial_; }

  platform::ImageDisplayWidget* PaintBox() const { return paintBox_; }
  platform::ImageDisplayWidget* PaintBoxDir() const { return paintBoxDir_; }
  platform::TrackBar* TrackBarStrength() const { return trackBarStrength_; }
  QLabel* LabelStrengthValue() const { return labelStrengthValue_; }
  QCheckBox* CheckBoxPreview() const { return checkBoxPreview_; }
  QTimer* Timer() const { return timer_; }
  QPushButton* BitBtnOk() const { return bitBtnOk_; }
  QPushButton* BitBtnCancel() const { return bitBtnCancel_; }

 protected:
  void OnShow() override;
  void OnActivate() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What the canvas preview last showed.
  struct Previewed {
    double angle = 0.0;
    int length = 0;
    bool operator==(const Previewed&) const = default;
  };

  void TrackBarStrengthChange();
  void PaintBoxDirMouse(int x, int y);
  void PaintBoxDirMouseUp();
  void DrawDial();
  CheckedFilterRun Blur() const;

  platform::ImageDisplayWidget* paintBox_;
  QLabel* labelDir_;
  platform::ImageDisplayWidget* paintBoxDir_;
  QLabel* labelStrength_;
  platform::TrackBar* trackBarStrength_;
  QLabel* labelStrengthValue_;
  QCheckBox* checkBoxPreview_;
  QTimer* timer_;
  QPushButton* bitBtnOk_;
  QPushButton* bitBtnCancel_;

  neet::PeekPan pan_;
  double angle_ = 0.0;
  neet::CImageViewWin32 preview_;
  neet::CImageViewWin32 dial_;
  PreviewThrottle<Previewed> throttle_;
};
