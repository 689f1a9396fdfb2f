#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "engine/base/dialog.h"

namespace {

// Once the modal box is up, presses `key` on it, or clicks the button with
// `buttonText` when one is given.
void AnswerNextBox(int key, QString buttonText = QString()) {
  QTimer::singleShot(0, [key, buttonText] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return AnswerNextBox(key, buttonText);
    if (!buttonText.isEmpty()) {
      for (QAbstractButton* b : box->buttons()) {
        if (box->standardButton(b) == QMessageBox::Yes && buttonText == "Yes") b->click();
      }
      return;
    }
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
  });
}

TEST(MessageBox, EscapeAnswersCancelWhereCancelIsOffered) {
  AnswerNextBox(Qt::Key_Escape);
  EXPECT_EQ(neet::ShowDialog(nullptr, L"Save changes?", neet::DT_QUESTION, neet::DB_YESNOCANCEL), neet::DR_CANCEL);
  AnswerNextBox(Qt::Key_Escape);
  EXPECT_EQ(neet::ShowDialog(nullptr, L"Retry?", neet::DT_EXCLAMATION, neet::DB_RETRYCANCEL), neet::DR_CANCEL);
}

TEST(MessageBox, ChosenButtonIsReturnedAndCaptionDefaultsToTitle) {
  neet::SetDialogTitle(L"zarnip+ (64bit)");
  QString shownTitle;
  QTimer::singleShot(0, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) shownTitle = box->windowTitle();
  });
  AnswerNextBox(0, "Yes");
  EXPECT_EQ(neet::ShowDialog(nullptr, L"Overwrite?", neet::DT_QUESTION, neet::DB_YESNO), neet::DR_YES);
  EXPECT_EQ(shownTitle, QString("zarnip+ (64bit)"));
  neet::SetDialogTitle(L"");
}

}  // namespace
