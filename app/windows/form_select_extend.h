#pragma once
// TFormSelectExtend: the amount in pixels for expanding, contracting and
// blurring the selection and for growing or shrinking a layer's image
// area. One instance serves the five commands, so each starts with the
// amount last used by any of them; the command sets the caption.
#include "app/windows/select_amount_dialog.h"

class TFormSelectExtend : public SelectAmountDialog {
  Q_OBJECT
 public:
  explicit TFormSelectExtend(QWidget* parent = nullptr);
  // The command: caption, millimetre text, ShowModal; true on OK with the
  // amount.
  bool Execute(const QString& caption, int& amount);
};
