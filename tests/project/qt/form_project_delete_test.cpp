// The delete and insert pages dialogs: the count typed or stepped, the pages
// named and listed for removal, the focus at every showing.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

#include "app/project/manga_project_view.h"
#include "app/project/qt/form_project_delete.h"
#include "app/project/qt/form_project_insert.h"
#include "platform/qt/up_down.h"
#include "tests/project/qt/dialog_driving.h"
#include "tests/support/language_scope.h"

namespace {

using platform::ModalDialog;
using testing_support::TypeInto;

// Texts are read from the top row down, so comparing the result with a list checks the order of
// the pages as well as their names.
QStringList Rows(const QListWidget* list) {
  QStringList rows;
  for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
  return rows;
}

// The form is declared after the language scope and the project, so it is built after them and
// destroyed before them.
class FormProjectDeleteTest : public ::testing::Test {
 protected:
  FormProjectDeleteTest() {
    // Six pages from page 1; the fourth and fifth have documents.
    EXPECT_TRUE(project.SetPageNum(6));
    // Page indices count from 0 while labels count from 1: Page(3) is shown as p.4.
    project.Page(3)->filename = L"0004.zrp";
    project.Page(4)->filename = L"0005.zrp";
    // Page 6 is named and then cleared; the cases below expect it listed as "Uncreated", just like
    // pages 1 to 3, which are given no name here.
    project.Page(5)->filename = L"0006.zrp";
    project.Page(5)->Clear();
  }

  neet::LanguageScope english{neet::ML_ENGLISH};
  testing_support::ModalAnswerScope answerScope;
  neet::CMangaProjectView project;
  TFormProjectDelete form;
};

TEST_F(FormProjectDeleteTest, LabelAndListFollowTheCount) {
  struct Case {
    int current;
    const char* typed;  // null: the count of 1 the dialog starts with
    const char* label;
    QStringList rows;
  };
  // The label follows the count alone, while the rows stop at the end of the book. With index 5
  // and a count of 3 the label runs from 5 + 1 = 6 to 6 + 3 - 1 = 8, yet only page 6 exists to be
  // listed.
  const Case cases[] = {
      {3, nullptr, "Delete Page (Only p.4)", {"0004.zrp"}},
      {3, "3", "Delete Pages (From p.4 to p.6)", {"0004.zrp", "0005.zrp", "Uncreated"}},
      {5, "3", "Delete Pages (From p.6 to p.8)", {"Uncreated"}},  // the last page: one row
      {0, "999", "Delete Pages (From p.1 to p.999)", {"Uncreated", "Uncreated", "Uncreated", "0004.zrp", "0005.zrp", "Uncreated"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " " << (c.typed ? c.typed : "1"));
    project.SetCurrent(c.current);
    QString label;
    QStringList rows;
    int count = 0;
    // This runs inside Execute, in place of the user. It refers to locals of the current pass, so
    // it has to be set again for each case.
    ModalDialog::SetModalAnswer([&](ModalDialog&) {
      if (c.typed) TypeInto(form.EditNum, QString::fromLatin1(c.typed));
      label = form.LabelTarget->text();
      rows = Rows(form.ListBox);
      return platform::kModalOk;
    });
    ASSERT_EQ(form.Execute(project), platform::kModalOk);
    count = form.Count();
    EXPECT_EQ(label, QString::fromLatin1(c.label));
    EXPECT_EQ(rows, c.rows);
    // The count is returned as typed, not cut to the pages left: 999 stays 999 in a book of six.
    EXPECT_EQ(count, c.typed ? QString::fromLatin1(c.typed).toInt() : 1);
  }
  EXPECT_FALSE(form.ListBox->isEnabled());
}

// A pasted count is the count OK removes: the label and the list name
// those pages, not the count before the paste.
TEST_F(FormProjectDeleteTest, APastedCountIsNamedBeforeOk) {
  project.SetCurrent(3);
  QString label;
  QStringList rows;
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    // Inserting over the selection replaces the starting "1" in a single text change with no key
    // event, so the label cannot depend on a key release.
    form.EditNum->selectAll();
    form.EditNum->insert(QStringLiteral("3"));
    label = form.LabelTarget->text();
    rows = Rows(form.ListBox);
    return platform::kModalOk;
  });
  ASSERT_EQ(form.Execute(project), platform::kModalOk);
  EXPECT_EQ(form.Count(), 3);
  EXPECT_EQ(label, QStringLiteral("Delete Pages (From p.4 to p.6)"));
  EXPECT_EQ(rows, QStringList({"0004.zrp", "0005.zrp", "Uncreated"}));
}

TEST_F(FormProjectDeleteTest, ArrowsStepTheCountAndEveryShowingStartsAtOneWithTheEditReady) {
  project.SetCurrent(3);
  int showing = 0;
  // One answer serves both showings; the counter limits the stepping to the first, so the second
  // shows what a fresh start looks like.
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_EQ(form.EditNum->text(), QStringLiteral("1"));
    EXPECT_EQ(form.focusWidget(), form.EditNum);
    EXPECT_EQ(form.EditNum->selectedText(), QStringLiteral("1"));
    if (showing++ == 0) {
      QToolButton* up = form.UpDown->findChildren<QToolButton*>().value(0);
      // An ASSERT would not compile here, since it returns void from a lambda that returns int;
      // hence the check followed by the guard.
      EXPECT_NE(up, nullptr);
      if (up) {
        // Two steps up from 1 give 3, which from p.4 reaches p.6.
        QTest::mouseClick(up, Qt::LeftButton);
        QTest::mouseClick(up, Qt::LeftButton);
      }
      EXPECT_EQ(form.LabelTarget->text(), QStringLiteral("Delete Pages (From p.4 to p.6)"));
      // Text that is no count leaves the last one.
      TypeInto(form.EditNum, QStringLiteral("x"));
      EXPECT_EQ(form.LabelTarget->text(), QStringLiteral("Delete Pages (From p.4 to p.6)"));
    }
    return platform::kModalOk;
  });
  ASSERT_EQ(form.Execute(project), platform::kModalOk);
  // OK was pressed with "x" still in the edit, and the count is the 3 reached by the arrows.
  EXPECT_EQ(form.Count(), 3);
  ASSERT_EQ(form.Execute(project), platform::kModalOk);
  EXPECT_EQ(form.Count(), 1);
}

TEST(FormProjectDelete, BlankPagesAreUncreatedInJapanese) {
  neet::LanguageScope japanese(neet::ML_JAPANESE);
  testing_support::ModalAnswerScope answerScope;
  neet::CMangaProjectView project;
  ASSERT_TRUE(project.SetPageNum(2));
  // Numbering starts at 5, so index 1 is labelled 5 + 1 = 6.
  project.SetPageBegin(5);
  project.SetCurrent(1);
  TFormProjectDelete form;
  ModalDialog::SetModalAnswer([](ModalDialog&) { return platform::kModalCancel; });
  EXPECT_EQ(form.Execute(project), platform::kModalCancel);
  EXPECT_EQ(form.LabelTarget->text(), QStringLiteral("削除対象 (6p のみ)"));
  EXPECT_EQ(Rows(form.ListBox), QStringList{QStringLiteral("未作成")});
}

TEST(FormProjectInsert, CountIsTheUpDownPositionFromOneOnEveryShowing) {
  testing_support::ModalAnswerScope answerScope;
  TFormProjectInsert form;
  struct Case {
    const char* typed;
    int count;
  };
  // Numbers outside 1 to 999 go to the nearest end, and text that is no number leaves the starting
  // 1. The same form is used for every case, so a count left over from the case before would show.
  const Case cases[] = {{"5", 5}, {"999", 999}, {"0", 1}, {"1000", 999}, {"x", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    bool ready = false;
    ModalDialog::SetModalAnswer([&](ModalDialog&) {
      // Taken before typing, which replaces the selected "1".
      ready = form.focusWidget() == form.EditNum && form.EditNum->selectedText() == QStringLiteral("1");
      TypeInto(form.EditNum, QString::fromLatin1(c.typed));
      return platform::kModalOk;
    });
    ASSERT_EQ(form.Execute(), platform::kModalOk);
    EXPECT_TRUE(ready);
    EXPECT_EQ(form.Count(), c.count);
  }
}

}  // namespace
