#pragma once
// TFormBrushSizeList: the editor of the brush-size candidates, one size a
// line. SetList fills it, GetList reads it back after OK; the dialog itself
// changes nothing.
#include <vector>

#include "platform/qt/modal_dialog.h"

class QPushButton;
namespace platform {
class MemoText;
}

class TFormBrushSizeList : public platform::ModalDialog {
  Q_OBJECT
 public:
  explicit TFormBrushSizeList(QWidget* parent = nullptr);

  void SetList(const std::vector<double>& list);
  // The lines that read as sizes, clamped to 1..2000, in order; the
  // built-in candidates when none does.
  void GetList(std::vector<double>& list) const;

  platform::MemoText* Memo() const { return memo_; }
  QPushButton* BitBtnOk() const { return bitBtnOk_; }
  QPushButton* BitBtnCancel() const { return bitBtnCancel_; }

 private:
  platform::MemoText* memo_;
  QPushButton* bitBtnOk_;
  QPushButton* bitBtnCancel_;
};
