#include "app/windows/form_select_extend.h"

TFormSelectExtend::TFormSelectExtend(QWidget* parent) : SelectAmountDialog(parent, 199, 94) {
  setObjectName(QStringLiteral("FormSelectExtend"));
  // Its border may be sized; the controls keep their places.
  setMinimumSize(199, 94);
  PlaceButtons(12, 58);
}

bool TFormSelectExtend::Execute(const QString& caption, int& amount) {
  setWindowTitle(caption);
  UpdateCaption();
  if (ShowModal() != platform::kModalOk) return false;
  amount = Amount();
  return true;
}
