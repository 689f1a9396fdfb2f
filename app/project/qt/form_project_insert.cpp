/*
 * Asks in a modal dialog how many blank pages to insert. Execute sets the count back before each
 * showing and returns the modal result; the caller then reads Count, and nothing is inserted here.
 */
#include "app/project/qt/form_project_insert.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/project/qt/dialog_frame.h"
#include "app/project/qt/page_count_entry.h"
#include "platform/qt/up_down.h"

namespace {
constexpr int kInsertClientWidth = 209;
constexpr int kInsertClientHeight = 73;
}  // namespace

TFormProjectInsert::TFormProjectInsert(QWidget* parent) : platform::ModalDialog(parent) {
  SetUpDialog(this, QStringLiteral("空白ページの挿入"), kInsertClientWidth, kInsertClientHeight);
  const PageCountEntry entry = MakePageCountEntry(this, 12, 10);
  EditNum = entry.edit;
  UpDown = entry.upDown;
  LabelPage = entry.label;
  MakeOkCancel(this, 16, 40, 84, 94, BitBtnOk, BitBtnCancel);
  // The names the caption translations address.
  NameControls({NAMED(LabelPage), NAMED(BitBtnOk), NAMED(BitBtnCancel)});
}

int TFormProjectInsert::Execute() {
  ResetPageCount({EditNum, UpDown, LabelPage});
  return ShowModal();
}

// Taken from the up-down rather than parsed from EditNum, so that the up-down's limits apply to
// typed numbers too.
int TFormProjectInsert::Count() { return UpDown->TypedLimited(); }

void TFormProjectInsert::OnShow() { FocusPageCount(EditNum); }
