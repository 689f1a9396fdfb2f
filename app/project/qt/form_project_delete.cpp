/*
 * Builds and runs the modal dialog that asks how many pages to remove from the current page on.
 * Execute keeps the project, sets the count back and fills the caption before showing; after that,
 * typing in the edit or releasing the mouse on the up-down leads back to UpdateCaption, which
 * reads the count and the project afresh. Nothing is deleted here: the caller gets the modal
 * result and asks Count.
 */
#include "app/project/qt/form_project_delete.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <string>

#include "app/project/manga_project_view.h"
#include "app/project/qt/dialog_frame.h"
#include "app/project/qt/page_count_entry.h"
#include "app/project/qt/typed_text.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_window.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/up_down.h"

namespace {

constexpr int kDeleteClientWidth = 202;
constexpr int kDeleteClientHeight = 205;
// ProjectDeleteStr rows.
constexpr int kOnePageEntry = 0;
constexpr int kPagesEntry = 1;
constexpr int kUncreatedEntry = 2;

std::wstring Number(int64_t n) { return std::to_wstring(n); }

}  // namespace

TFormProjectDelete::TFormProjectDelete(QWidget* parent) : platform::ModalDialog(parent) {
  SetUpDialog(this, QStringLiteral("ページの削除"), kDeleteClientWidth, kDeleteClientHeight);
  const PageCountEntry entry = MakePageCountEntry(this, 12, 10);
  EditNum = entry.edit;
  UpDown = entry.upDown;
  LabelPage = entry.label;
  LabelTarget = new QLabel(QStringLiteral("XXXXXXXX (XX ～ XX)"), this);
  LabelTarget->move(12, 40);
  LabelTarget->adjustSize();
  ListBox = new QListWidget(this);
  ListBox->setGeometry(12, 60, kDeleteClientWidth - 24, 100);
  // Disabled because the list is there to be read; no row can be picked.
  ListBox->setEnabled(false);

  MakeOkCancel(this, 12, 170, 84, 94, BitBtnOk, BitBtnCancel);

  OnTyped(EditNum, [this] { UpdateCaption(); });
  UpDown->OnMouseUp = [this](Qt::MouseButton, int, int) { UpdateCaption(); };
  // The names the caption translations address.
  NameControls({NAMED(LabelPage), NAMED(LabelTarget), NAMED(BitBtnOk), NAMED(BitBtnCancel)});
}

int TFormProjectDelete::Execute(const neet::CMangaProjectView& project) {
  // Must come before UpdateCaption, which leaves the list empty and the label untouched while
  // there is no project.
  project_ = &project;
  ResetPageCount({EditNum, UpDown, LabelPage});
  UpdateCaption();
  return ShowModal();
}

int TFormProjectDelete::Count() { return UpDown->TypedLimited(); }

void TFormProjectDelete::UpdateCaption() {
  ListBox->clear();
  if (!project_) return;
  const int current = project_->Current();
  const int n = Count();
  neet::SParam(0, Number(project_->PageNumber(current)));
  if (n == 1) {
    LabelTarget->setText(neet::ToQString(ProjectDeleteStr(kOnePageEntry)));
  } else {
    // The range includes both ends, hence the − 1: a count of 3 from page number 5 names 5 and 7.
    // The last number comes from the count alone, so it can lie past the last page listed below.
    neet::SParam(1, Number(project_->PageNumber(current) + n - 1));
    LabelTarget->setText(neet::ToQString(ProjectDeleteStr(kPagesEntry)));
  }
  LabelTarget->adjustSize();
  // Only pages that exist are listed, however far the count reaches.
  for (int i = 0; i < n; ++i) {
    const neet::CMangaPage* page = project_->Page(current + i);
    if (!page) break;
    ListBox->addItem(neet::ToQString(page->Exists() ? page->filename : ProjectDeleteStr(kUncreatedEntry)));
  }
}

void TFormProjectDelete::OnShow() { FocusPageCount(EditNum); }
