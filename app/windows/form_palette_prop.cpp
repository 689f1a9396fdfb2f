/*
 * Lays out a small fixed-size form by absolute pixel positions and ties its two buttons to the
 * modal results that end the dialog. The helpers create each child on the form, which then owns
 * it; only the name row adapts to the width of its text.
 */
#include "app/windows/form_palette_prop.h"
#include "platform/qt/name_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->move(x, y);
  // The constructor reads the name label's width to place the edit, so the label must take its
  // text's size here, before any layout has run.
  label->adjustSize();
  return label;
}

QLineEdit* MakeEdit(QWidget* parent, const QString& text, int x, int y, int width) {
  auto* edit = new QLineEdit(text, parent);
  edit->setGeometry(x, y, width, 21);
  return edit;
}

}  // namespace

TFormPaletteProp::TFormPaletteProp(QWidget* parent) : platform::ModalDialog(parent) {
  setObjectName(QStringLiteral("TFormPaletteProp"));
  setWindowTitle(QStringLiteral("パレット情報"));
  // CustomizeWindowHint drops Qt's default title bar buttons, leaving a title without a close
  // button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(kClientWidth, kClientHeight);

  labelName_ = MakeLabel(this, QStringLiteral("名前"), 8, 12);
  labelName_->setObjectName(QStringLiteral("LabelName"));
  // The edit starts right of its label whatever the label's width.
  const int nameLeft = std::max(48, labelName_->x() + labelName_->width() + 6);
  // The right edge stays at 218: a 24-pixel label gives left 48 and width 170, a 60-pixel one left
  // 74 and width 144.
  editName_ = MakeEdit(this, QString(), nameLeft, 8, kClientWidth - 8 - nameLeft);
  platform::MakeNameField(editName_);
  MakeLabel(this, QStringLiteral("R"), 8, 42);
  editR_ = MakeEdit(this, QStringLiteral("255"), 22, 38, 44);
  MakeLabel(this, QStringLiteral("G"), 78, 42);
  editG_ = MakeEdit(this, QStringLiteral("255"), 92, 38, 44);
  MakeLabel(this, QStringLiteral("B"), 148, 42);
  editB_ = MakeEdit(this, QStringLiteral("255"), 162, 38, 44);

  bitBtnOk_ = new QPushButton(QStringLiteral("OK"), this);
  bitBtnOk_->setObjectName(QStringLiteral("BitBtnOk"));
  bitBtnOk_->setGeometry(62, 70, 75, 25);
  bitBtnCancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
  bitBtnCancel_->setObjectName(QStringLiteral("BitBtnCancel"));
  bitBtnCancel_->setGeometry(142, 70, 75, 25);
  SetButtonResult(bitBtnOk_, platform::kModalOk);
  SetButtonResult(bitBtnCancel_, platform::kModalCancel);
  SetDefaultButton(bitBtnOk_);
  SetCancelButton(bitBtnCancel_);
}

void TFormPaletteProp::OnActivate() {
  editName_->setFocus();
  editName_->selectAll();
}
