/*
 * Builds the frame shared by small value dialogs: the constructor creates and wires the two
 * buttons, and a derived dialog then positions them and adds its fields through the helpers.
 * Widgets get fixed pixel positions, with no layout, and their Qt parent owns them.
 */
#include "app/windows/value_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ValueDialog::ValueDialog(QWidget* parent, bool titleButtons)
    : platform::ModalDialog(parent), titleButtons_(titleButtons) {
  // setWindowFlags replaces the whole set, so Qt::Dialog is repeated; CustomizeWindowHint drops
  // the default title-bar buttons and leaves the title.
  if (!titleButtons)
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  bitBtnOk_ = new QPushButton(QStringLiteral("OK"), this);
  bitBtnOk_->setObjectName(QStringLiteral("BitBtnOk"));
  bitBtnCancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
  bitBtnCancel_->setObjectName(QStringLiteral("BitBtnCancel"));
  SetButtonResult(bitBtnOk_, platform::kModalOk);
  SetButtonResult(bitBtnCancel_, platform::kModalCancel);
  SetDefaultButton(bitBtnOk_);
  SetCancelButton(bitBtnCancel_);
}

void ValueDialog::PlaceButtons(int x, int y) {
  bitBtnOk_->setGeometry(x, y, 75, 25);
  // 83 is the 75 width plus the 8 gap: x = 100 puts Cancel at 183.
  bitBtnCancel_->setGeometry(x + 83, y, 75, 25);
}

QLineEdit* ValueDialog::NumberEdit(int x, int y, int w, int h) {
  auto* edit = new QLineEdit(this);
  edit->setGeometry(x, y, w, h);
  edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  return edit;
}

QLabel* ValueDialog::Caption(QWidget* parent, const char* name, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(x, y);
  // Sized to its text: a label outside a layout keeps Qt's default width,
  // which cut off the longer captions.
  label->adjustSize();
  return label;
}

QCheckBox* ValueDialog::CheckBoxAt(QWidget* parent, const char* name, const QString& text, int x, int y) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(QString::fromLatin1(name));
  box->move(x, y);
  box->adjustSize();
  return box;
}

void ValueDialog::FocusAll(QLineEdit* edit) {
  edit->setFocus();
  edit->selectAll();
}

void ValueDialog::FocusOk() {
  // With OK disabled, focus stays where it was.
  if (bitBtnOk_->isEnabled()) bitBtnOk_->setFocus();
}

void ValueDialog::closeEvent(QCloseEvent* event) {
  // spontaneous() is true only for closes from the window system, so a close() call in code still
  // reaches the base class.
  if (!titleButtons_ && event->spontaneous() && isVisible()) {
    event->ignore();
    return;
  }
  platform::ModalDialog::closeEvent(event);
}
