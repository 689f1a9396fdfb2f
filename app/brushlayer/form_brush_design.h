#pragma once
// TFormBrushDesign: the modal dialog in which the user names a brush and
// sets its style, size, minimum width, opacity, pressure curve and
// switches, with a live preview stroke. It edits its own copy of the brush:
// the brush window loads a brush (GetBrushInfo, and SetDefaultSetting for a
// new one), shows the dialog and writes the copy back with SetBrushInfo only
// after OK, so Cancel changes nothing in the list.
//
// The pressure box and the preview are drawn by the dialog and take no
// mouse of their own: the dialog takes presses there in box coordinates.
// The two sliders are owner-drawn (CMultiTrackBar) in their paint boxes.
#include "engine/brush/brush_info.h"
#include "engine/image/image_view.h"
#include "engine/panels/text_stamp_cache.h"
#include "engine/panels/track_bar.h"

#include <cstdint>
#include <string>

#include <QRect>

#include "platform/qt/modal_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace neet {
class CStrokeMaterialMulti;
}
namespace platform {
class ImageDisplayWidget;
class UpDown;
}  // namespace platform

class TFormBrushDesign : public platform::ModalDialog {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 448;
  static constexpr int kClientHeight = 337;

  explicit TFormBrushDesign(QWidget* parent = nullptr);

  // The brush window's folders (bare script and tip names are looked up
  // there) and its shared tip set, which bitmap kinds are pointed at.
  void SetFolders(const std::wstring& scriptFolder, const std::wstring& bitmapFolder);
  void SetSharedStamps(neet::CStrokeMaterialMulti* stamps) { stamps_ = stamps; }

  // Loads the dialog from a brush (a copy of it); null loads nothing.
  void GetBrushInfo(const neet::CBrushInfo* brush);
  // The defaults of a kind: opacity by pressure, size and minimum width.
  void SetDefaultSetting(neet::TBrushType type);
  // Writes the dialog into target; the group and other fields stay.
  void SetBrushInfo(neet::CBrushInfo* target);
  // The kind of the selected style row applied to target (with its tip set
  // or its script moved into the script folder).
  void SetBrushType(neet::CBrushInfo* target);
  void UpdateBrushTypeCombo(neet::TBrushType type);
  void UpdatePreview();
  void UpdateView();
  void UpdateWidth();

  static std::wstring Str(int n);
  static QString NStr(int n);

  // The brush being edited.
  const neet::CBrushInfo& Brush() const { return brush_; }
  // Set when a script copy into the script folder failed during the last
  // SetBrushType (the brush then keeps the script where it was).
  bool ScriptCopyFailed() const { return scriptCopyFailed_; }

  // The pressure box's place in the dialog.
  static QRect PressureBox();

  QLineEdit* EditName() const { return editName_; }
  QComboBox* ComboBoxType() const { return comboBoxType_; }
  QComboBox* ComboBoxWidth() const { return comboBoxWidth_; }
  platform::UpDown* UpDownSize() const { return upDownSize_; }
  platform::ImageDisplayWidget* PaintBoxMin() const { return paintBoxMin_; }
  platform::ImageDisplayWidget* PaintBoxAlpha() const { return paintBoxAlpha_; }
  platform::ImageDisplayWidget* PaintBoxPrev() const { return paintBoxPrev_; }
  QLabel* LabelMinValue() const { return labelMinValue_; }
  QLabel* LabelAlphaValue() const { return labelAlphaValue_; }
  QCheckBox* CheckBoxPressSize() const { return checkBoxPressSize_; }
  QCheckBox* CheckBoxPressTrans() const { return checkBoxPressTrans_; }
  QCheckBox* CheckBoxIrinuki() const { return checkBoxIrinuki_; }
  QCheckBox* CheckBoxSoft() const { return checkBoxSoft_; }
  QPushButton* BitBtnOk() const { return bitBtnOk_; }
  QPushButton* BitBtnCancel() const { return bitBtnCancel_; }
  QStatusBar* StatusBar() const { return statusBar_; }
  const neet::CMultiTrackBar& TrackMin() const { return trackMin_; }
  const neet::CMultiTrackBar& TrackAlpha() const { return trackAlpha_; }

 protected:
  void OnShow() override;
  void OnActivate() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ComboBoxTypeSelect();
  void UpDownSizeClick(int direction);
  void EditNameChange();
  void ShowSize(double size);
  // Once the size is typed (Enter, or the focus leaves the box), a number
  // beyond the limits shows as the size the brush takes.
  void ShowTakenSize();
  void SetExponentFromX(int x);
  // A slider's press, move or release in its paint box.
  bool SliderEvent(neet::CMultiTrackBar& track, QEvent* event, bool opacity);
  // A bare name relative to folder: kept when the file is there, else
  // emptied and noted in the status bar.
  void CheckFile(std::wstring& file, const std::wstring& folder);

  neet::CBrushInfo brush_;
  neet::CMultiTrackBar trackMin_;
  neet::CMultiTrackBar trackAlpha_;
  uint32_t showTime_ = 0;
  neet::CImageViewWin32 pressImage_;
  neet::CImageViewWin32 prevImage_;
  neet::TextStampCache texts_;
  bool curveDrag_ = false;
  bool scriptCopyFailed_ = false;
  std::wstring scriptFolder_;
  std::wstring bitmapFolder_;
  neet::CStrokeMaterialMulti* stamps_ = nullptr;

  QLabel* labelName_;
  QLineEdit* editName_;
  QLabel* labelStyle_;
  QComboBox* comboBoxType_;
  QLabel* labelSize_;
  QComboBox* comboBoxWidth_;
  platform::UpDown* upDownSize_;
  QLabel* labelPixle_;
  QLabel* labelMin_;
  platform::ImageDisplayWidget* paintBoxMin_;
  QLabel* labelMinValue_;
  QLabel* labelAlpha_;
  platform::ImageDisplayWidget* paintBoxAlpha_;
  QLabel* labelAlphaValue_;
  QLabel* labelPressure_;
  platform::ImageDisplayWidget* paintBoxPress_;
  platform::ImageDisplayWidget* paintBoxPrev_;
  QCheckBox* checkBoxPressSize_;
  QCheckBox* checkBoxPressTrans_;
  QCheckBox* checkBoxIrinuki_;
  QCheckBox* checkBoxSoft_;
  QPushButton* bitBtnOk_;
  QPushButton* bitBtnCancel_;
  QStatusBar* statusBar_;
};
