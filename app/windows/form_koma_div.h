#pragma once
// TFormKomaDiv: into how many rows and columns a comic frame is split and how
// wide the gaps between the new frames are, with a small preview of the
// division. The divide-frame command shows it and reads the accessors after
// OK; the gaps follow the settings at the first opening and keep the user's
// values afterwards until "Initialize".
#include "engine/image/image_view.h"

#include "app/windows/small_dialog_values.h"
#include "app/windows/value_dialog.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace platform {
class ImageDisplayWidget;
class UpDown;
}  // namespace platform

class TFormKomaDiv : public ValueDialog {
  Q_OBJECT
 public:
  explicit TFormKomaDiv(QWidget* parent = nullptr);

  // The counts, 1..100; a whole number typed beyond that is its nearest end.
  int Rows();
  int Columns();
  // The typed gaps as the division takes them (dialog_values::ReadFrameGaps).
  dialog_values::FrameGaps Gaps() const;
  // 0 millimetres, 1 pixels.
  int Unit() const;

  // The gaps and their unit from the main settings.
  void InitMargin();
  void UpdateView();
  // OK only for a real division (rows × columns > 1).
  void UpdateControl();

  QLineEdit* EditRow() const { return editRow_; }
  QLineEdit* EditColumn() const { return editColumn_; }
  QLineEdit* EditFrameMarginX() const { return editFrameMarginX_; }
  QLineEdit* EditFrameMarginY() const { return editFrameMarginY_; }
  platform::UpDown* UpDownRow() const { return upDownRow_; }
  platform::UpDown* UpDownColumn() const { return upDownColumn_; }
  platform::UpDown* UpDownFrameMarginX() const { return upDownFrameMarginX_; }
  QComboBox* ComboBoxFrameMarginUnit() const { return comboBoxFrameMarginUnit_; }
  QPushButton* ButtonInit() const { return buttonInit_; }
  platform::ImageDisplayWidget* Preview() const { return preview_; }

 protected:
  void OnActivate() override;

 private:
  void CountChanged();

  QGroupBox* groupBoxDiv_;
  QGroupBox* groupBoxInterval_;
  QLineEdit* editRow_;
  QLineEdit* editColumn_;
  QLineEdit* editFrameMarginX_;
  QLineEdit* editFrameMarginY_;
  platform::UpDown* upDownRow_;
  platform::UpDown* upDownColumn_;
  platform::UpDown* upDownFrameMarginX_;
  platform::UpDown* upDownFrameMarginY_;
  QComboBox* comboBoxFrameMarginUnit_;
  QPushButton* buttonInit_;
  platform::ImageDisplayWidget* preview_;
  neet::CImageViewWin32 view_;
  bool firstActivate_ = true;
};
