/*
 * Builds a fixed-size dialog around one list and ties its OK button to the list's index, rechecked
 * whenever that index changes.
 */
#include "app/windows/form_move_item.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

TFormMoveItem::TFormMoveItem(QWidget* parent) : ValueDialog(parent, false) {
  setObjectName(QStringLiteral("FormMoveItem"));
  setWindowTitle(QStringLiteral("アイテムの移動"));
  setFixedSize(224, 98);
  labelDest_ = Caption(this, "LabelDest", QStringLiteral("移動先"), 8, 19);
  labelDest_->adjustSize();
  comboBox_ = new QComboBox(this);
  comboBox_->setObjectName(QStringLiteral("ComboBox"));
  comboBox_->setGeometry(64, 16, 152, 21);
  PlaceButtons(32, 56);
  // Code that selects an item enables OK the same way as the user's choice.
  connect(comboBox_, &QComboBox::currentIndexChanged, this, [this] { UpdateControl(); });
}

// Setting the current group does not run this, so a caller that sets it after the list's selection
// must call this itself.
void TFormMoveItem::UpdateControl() { BitBtnOk()->setEnabled(comboBox_->currentIndex() != currentGroup_); }
