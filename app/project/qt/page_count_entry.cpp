/*
 * Builds a small row for typing a page count, with an up-down tied to the edit, and lets a dialog
 * set the row back and put the focus in it when it is shown.
 */
#include "app/project/qt/page_count_entry.h"

#include <QLabel>
#include <QLineEdit>

#include "platform/qt/up_down.h"

PageCountEntry MakePageCountEntry(QWidget* parent, int x, int y) {
  PageCountEntry e;
  e.edit = new QLineEdit(QStringLiteral("1"), parent);
  e.edit->setGeometry(x, y, 57, 21);
  e.edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  e.upDown = new platform::UpDown(parent);
  e.upDown->setGeometry(x + 57, y, 17, 21);
  e.upDown->SetMin(1);
  e.upDown->SetMax(PageCountEntry::kMax);
  e.upDown->SetBuddy(e.edit);
  e.upDown->SetPosition(1);
  // 1500 typed is the most pages, not the 150 typed on the way.
  e.upDown->SetLimitsTyped(true);
  e.label = new QLabel(QStringLiteral("ページ"), parent);
  e.label->move(x + 80, y + 3);
  e.label->adjustSize();
  return e;
}

void ResetPageCount(const PageCountEntry& entry) {
  entry.upDown->SetPosition(1);
  entry.edit->setText(QStringLiteral("1"));
}

void FocusPageCount(QLineEdit* edit) {
  // The edit is also the context object, so Qt drops the queued call if the edit is destroyed
  // before the event loop reaches it.
  QMetaObject::invokeMethod(
      edit,
      [edit] {
        edit->setFocus();
        edit->selectAll();
      },
      Qt::QueuedConnection);
}
