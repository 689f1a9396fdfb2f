#pragma once
// TFormFilterMosaic: the mosaic dialog for colour and grey layers. Block
// width and height (2..255, read back through their up-downs, so whatever
// is typed stays in range) are linked while "Constrain Proportions" is
// checked; the shape list (square blocks or the selection's outline first)
// is enabled with its label only when the selection holds a tile. The
// canvas previews through the frame's throttle with blocks scaled to the
// work level (at least 1 × 1); a shape change alone does not re-preview.
// The dialog has no title-bar buttons: OK, Cancel or Escape close it.
#include <string>
#include <utility>

#include "engine/image/tiled_image.h"

#include "app/windows/filters/filter_frame.h"
#include "app/windows/filters/preview_throttle.h"
#include "platform/qt/modal_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
namespace platform {
class UpDown;
}
namespace neet {
struct CFilterInfo;
}

class TFormFilterMosaic : public platform::ModalDialog, public FilterDialog {
  Q_OBJECT
 public:
  explicit TFormFilterMosaic(QWidget* parent = nullptr);

  // A block side as the preview draws it at the work level's scale.
  static int PreviewBlock(int size, double scale);
  // The blocks a mosaic of area visits, on an image of width × height: from
  // the one holding the area's top-left corner to one block beyond its far
  // edges, kept to the image. Null when none lies on it.
  static neet::NRECT BlockReach(const neet::NRECT& area, int blockWidth, int blockHeight, int width, int height);
  // The source a mosaic of info's area reads: layer-sized, holding copies
  // of the layer's tiles under the block-aligned area only (a whole-layer
  // copy of a 32760² layer would be 4 GB). False when it cannot be sized.
  static bool CopySource(const neet::CFilterInfo& info, int blockWidth, int blockHeight,
                         const neet::CImageTile32& layer, neet::CImageTile32* source);
  static bool CopySource(const neet::CFilterInfo& info, int blockWidth, int blockHeight,
                         const neet::CImageTile8& layer, neet::CImageTile8* source);

  unsigned Kinds() const override { return kFilterColour | kFilterGrey; }
  // Shape list and label enabled exactly when the selection holds a tile.
  void Prepare() override;
  int RunModal() override { return ShowModal(); }
  void Filter() override;
  void UpdateChild();
  void TimerUpdateTimer();
  // The shape texts of the interface language.
  static std::wstring Str(int id);
  static QString NStr(int id);

  int BlockWidth() const;
  int BlockHeight() const;

  QLineEdit* EditX() const { return editX_; }
  QLineEdit* EditY() const { return editY_; }
  platform::UpDown* UpDownX() const { return upDownX_; }
  platform::UpDown* UpDownY() const { return upDownY_; }
  QCheckBox* CheckBoxSync() const { return checkBoxSync_; }
  QLabel* LabelShape() const { return labelShape_; }
  QComboBox* ComboBoxType() const { return comboBoxType_; }
  QCheckBox* CheckBoxPreview() const { return checkBoxPreview_; }
  QTimer* TimerUpdate() const { return timerUpdate_; }
  QPushButton* BitBtnOk() const { return bitBtnOk_; }
  QPushButton* BitBtnCancel() const { return bitBtnCancel_; }

 protected:
  void OnShow() override;
  void OnActivate() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A size changed on one side: note the time and copy it to the other
  // while the sizes are linked.
  void SizeChanged(platform::UpDown* from, platform::UpDown* to);
  FilterRun Run(bool scaled) const;

  QLabel* labelWidth_;
  QLineEdit* editX_;
  platform::UpDown* upDownX_;
  QLabel* labelHeight_;
  QLineEdit* editY_;
  platform::UpDown* upDownY_;
  QCheckBox* checkBoxSync_;
  QLabel* labelShape_;
  QComboBox* comboBoxType_;
  QCheckBox* checkBoxPreview_;
  QPushButton* bitBtnOk_;
  QPushButton* bitBtnCancel_;
  QTimer* timerUpdate_;
  PreviewThrottle<std::pair<int, int>> throttle_;
};
