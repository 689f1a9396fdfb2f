/*
 * Builds a fixed-size dialog around one line edit, which itself holds the name.
 */
#include "app/windows/form_name.h"
#include "platform/qt/name_field.h"

#include <QLineEdit>

TFormName::TFormName(QWidget* parent) : ValueDialog(parent, true) {
  setObjectName(QStringLiteral("FormName"));
  setWindowTitle(QStringLiteral("名前の指定"));
  setFixedSize(233, 70);
  // Names may be Japanese: this edit keeps the input method.
  editName_ = new QLineEdit(this);
  editName_->setObjectName(QStringLiteral("EditName"));
  // 8 + 217 = 225, which leaves the same 8 pixels free on the right of the 233 wide dialog.
  editName_->setGeometry(8, 8, 217, 21);
  platform::MakeNameField(editName_);
  PlaceButtons(38, 38);
}

void TFormName::OnActivate() { FocusAll(editName_); }
