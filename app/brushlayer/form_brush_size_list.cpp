/*
 * Lays out a fixed-size dialog with a text memo, OK and Cancel, and converts between a vector of
 * sizes and the memo's text. SetList has to run before the dialog is shown, and GetList after it
 * closed with OK; a caller that skips GetList on Cancel keeps its vector as it was.
 */
#include "app/brushlayer/form_brush_size_list.h"

#include <QPushButton>

#include "app/brushlayer/brush_sizes.h"
#include "platform/qt/memo_text.h"
#include "platform/qt/qt_strings.h"

TFormBrushSizeList::TFormBrushSizeList(QWidget* parent) : platform::ModalDialog(parent) {
  setObjectName(QStringLiteral("FormBrushSizeList"));
  setWindowTitle(QStringLiteral("ブラシサイズ候補"));
  setFixedSize(221, 287);
  memo_ = new platform::MemoText(this);
  memo_->setObjectName(QStringLiteral("Memo"));
  memo_->setGeometry(8, 8, 201, 225);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  bitBtnOk_ = new QPushButton(QStringLiteral("OK"), this);
  bitBtnOk_->setObjectName(QStringLiteral("BitBtnOk"));
  bitBtnOk_->setGeometry(8, 255, 97, 25);
  bitBtnCancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
  bitBtnCancel_->setObjectName(QStringLiteral("BitBtnCancel"));
  bitBtnCancel_->setGeometry(111, 255, 98, 25);
  SetButtonResult(bitBtnOk_, platform::kModalOk);
  SetButtonResult(bitBtnCancel_, platform::kModalCancel);
  SetCancelButton(bitBtnCancel_);
  // A composition still open is part of what the user typed.
  connect(bitBtnOk_, &QPushButton::clicked, memo_, &platform::MemoText::CommitComposition);
}

void TFormBrushSizeList::SetList(const std::vector<double>& list) {
  memo_->setPlainText(neet::ToQString(BrushSizeListText(list)));
}

// Overwrites the whole vector, so nothing the caller held in it before the call survives.
void TFormBrushSizeList::GetList(std::vector<double>& list) const { list = ParseSizeList(memo_->Text()); }
