/*
 * Creates both buttons as children of the dialog, so Qt deletes them with it and callers must not.
 * Cancel's offset of 84 leaves a 9 px gap after the 75 px OK button.
 */
#include "app/windows/filters/filter_buttons.h"

#include <QPushButton>

#include "platform/qt/modal_dialog.h"

FilterButtons AddFilterButtons(platform::ModalDialog* dialog, int x, int y) {
  FilterButtons b;
  b.ok = new QPushButton(QStringLiteral("OK"), dialog);
  b.ok->setObjectName(QStringLiteral("BitBtnOk"));
  b.ok->setGeometry(x, y, 75, 25);
  b.cancel = new QPushButton(QStringLiteral("キャンセル"), dialog);
  b.cancel->setObjectName(QStringLiteral("BitBtnCancel"));
  b.cancel->setGeometry(x + 84, y, 75, 25);
  dialog->SetButtonResult(b.ok, platform::kModalOk);
  dialog->SetButtonResult(b.cancel, platform::kModalCancel);
  dialog->SetDefaultButton(b.ok);
  dialog->SetCancelButton(b.cancel);
  return b;
}
