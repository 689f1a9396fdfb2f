/*
 * Asks for a selection outline's width and placement, handing both back only on OK.
 */
#include "engine/base/messages/messages_window.h"

#include "app/windows/form_select_border.h"

#include <QComboBox>

#include "platform/qt/qt_strings.h"

TFormSelectBorder::TFormSelectBorder(QWidget* parent) : SelectAmountDialog(parent, 192, 120) {
  setObjectName(QStringLiteral("FormSelectBorder"));
  setFixedSize(192, 120);
  comboBox_ = new QComboBox(this);
  comboBox_->setObjectName(QStringLiteral("ComboBox"));
  comboBox_->setGeometry(12, 58, 168, 21);
  // The item order is the contract: the message number is also the combo index that Execute
  // returns as the placement.
  for (int i = 0; i < 3; ++i) comboBox_->addItem(NStr(i));
  comboBox_->setCurrentIndex(0);
  PlaceButtons(12, 84);
}

std::wstring TFormSelectBorder::Str(int i) { return ::SelectBorderStr(i); }

QString TFormSelectBorder::NStr(int i) { return neet::ToQString(Str(i)); }

bool TFormSelectBorder::Execute(const QString& caption, int& width, int& placement) {
  setWindowTitle(caption);
  UpdateCaption();
  // Any other result leaves the caller's width and placement unchanged.
  if (ShowModal() != platform::kModalOk) return false;
  width = Amount();
  placement = comboBox_->currentIndex();
  return true;
}
