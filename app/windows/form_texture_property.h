#pragma once
// TFormTextureProperty: the settings of a pattern paste, zoom, angle,
// density, hue shift and the pattern's offset, each previewed as it
// changes. The brush window loads the pattern, fills the status bar and the
// OK ("Paste") state, shows the dialog and reads Zoom(), Alpha(), the hue,
// the angle and the offsets after OK; it also installs OnPreview, which
// draws the live preview on the canvas (fast while something is dragged).
//
// The drawn areas (pattern box and the four sliders) take no mouse
// themselves: the dialog takes the pointer in its own coordinates and
// routes it by area.
#include "engine/image/image_view.h"
#include "engine/panels/track_bar.h"

#include <functional>

#include <QRect>
#include <QString>

#include "platform/qt/modal_dialog.h"
#include "platform/qt/mouse_order.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace platform {
class ImageDisplayWidget;
class UpDown;
}  // namespace platform

class TFormTextureProperty : public platform::ModalDialog {
  Q_OBJECT
 public:
  explicit TFormTextureProperty(QWidget* parent = nullptr);

  // The zoom factor (0.05..100) and the paste opacity (0..255).
  double Zoom() const;
  int Alpha() const;
  double Density() const { return density_.Pos(0); }
  double Hue() const { return hue_.Pos(0); }
  int ZoomPercent() const { return zoom_; }
  int Angle() const { return angle_; }
  double OffsetX() const { return offsetX_; }
  double OffsetY() const { return offsetY_; }
  // Density 100, hue 0, zoom 100 %; the angle and offset stay.
  void Initialize();
  void UpdateCaption();
  void UpdateView();
  // The depth of the loaded pattern: the hue acts on colour patterns only.
  void SetDepth(int depth) { depth_ = depth; }
  // The pattern's picture for the box, drawn by the loader.
  neet::CImageViewWin32& PatternPreview() { return patternPreview_; }
  // Whether a document can show the preview; without one the cursor over
  // the pattern box says so and drags move the offset by raw pixels.
  std::function<bool()> HasDocument;
  // The display scale of the document's view (1 without one).
  std::function<double()> ViewScale;
  std::function<void(bool fast)> OnPreview;

  // Areas in the dialog's coordinates.
  static QRect PaintBoxRect();
  static QRect ZoomRect();
  static QRect DegRect();
  static QRect FillAlphaRect();
  static QRect ColorRect();

  QComboBox* ComboBoxZoom() const { return comboBoxZoom_; }
  QLineEdit* EditDeg() const { return editDeg_; }
  platform::UpDown* UpDownDeg() const { return upDownDeg_; }
  QLineEdit* EditFillAlpha() const { return editFillAlpha_; }
  platform::UpDown* UpDownFillAlpha() const { return upDownFillAlpha_; }
  QLabel* LabelX() const { return labelX_; }
  QLabel* LabelY() const { return labelY_; }
  QLabel* LabelColor() const { return labelColor_; }
  QPushButton* ButtonReset() const { return buttonReset_; }
  QPushButton* ButtonResetRad() const { return buttonResetRad_; }
  QCheckBox* CheckBoxSelect() const { return checkBoxSelect_; }
  QPushButton* BitBtnOk() const { return bitBtnOk_; }
  QStatusBar* StatusBar() const { return statusBar_; }

 protected:
  void OnShow() override;
  void OnActivate() override;
  bool event(QEvent* event) override;
  void FormMouseDown(QPoint p);
  void FormMouseMove(QPoint p);
  void FormMouseUp(QPoint p);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Preview(bool fast);
  void SetZoomPercent(int percent, bool showInCombo);
  void SetAngle(int degrees);
  void ReadZoomText();
  void ReadDegText();
  void ReadFillAlphaText();
  // The density in its box and up-down.
  void ShowDensity(int density);
  void ResetAll();
  void DrawSliders();

  int zoom_ = 100;
  int angle_ = 0;
  // The texts the three value boxes were last read from.
  QString zoomTaken_ = QStringLiteral("100");
  QString degTaken_ = QStringLiteral("0");
  QString fillAlphaTaken_ = QStringLiteral("100");
  double offsetX_ = 0;
  double offsetY_ = 0;
  int depth_ = 32;
  neet::CMultiTrackBar density_;
  neet::CMultiTrackBar hue_;
  bool offsetDrag_ = false;
  bool zoomDrag_ = false;
  bool angleDrag_ = false;
  platform::MouseOrder mouse_;
  QPoint last_;
  neet::CImageViewWin32 zoomImage_;
  neet::CImageViewWin32 degImage_;
  neet::CImageViewWin32 patternPreview_;
  neet::CImageViewWin32 shown_;

  platform::ImageDisplayWidget* paintBox_;
  QGroupBox* groupBox_;
  QComboBox* comboBoxZoom_;
  platform::ImageDisplayWidget* paintBoxZoom_;
  platform::ImageDisplayWidget* paintBoxDeg_;
  QLineEdit* editDeg_;
  platform::UpDown* upDownDeg_;
  QLabel* labelDeg_;
  QPushButton* buttonResetRad_;
  platform::ImageDisplayWidget* paintBoxFillAlpha_;
  QLineEdit* editFillAlpha_;
  platform::UpDown* upDownFillAlpha_;
  platform::ImageDisplayWidget* paintBoxColor_;
  QLabel* labelColor_;
  QLabel* labelX_;
  QLabel* labelY_;
  QPushButton* buttonReset_;
  QPushButton* bitBtnOk_;
  QPushButton* bitBtnCancel_;
  QCheckBox* checkBoxSelect_;
  QStatusBar* statusBar_;
};
