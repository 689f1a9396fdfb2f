/*
 * Drives the dialogs that ask for a pixel amount to expand a selection or outline it, through real
 * key presses and clicks. The modal answer set before Execute runs while the dialog is open and
 * plays the user; Execute then reports whether OK was chosen and hands back the values. The
 * millimetre label depends on the resolution of the fake shell's document, so the tests set that
 * first.
 */
#include "tests/windows/shell_fixture.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/windows/form_select_border.h"
#include "app/windows/form_select_extend.h"
#include "platform/qt/up_down.h"

namespace {

using platform::ModalDialog;

// The member order matters: installed comes last, so it is built after the shell and services it
// points to and removes them before they are destroyed. The destructor clears the modal answer
// because it is shared by all dialogs and its lambda refers to locals of the finished test.
class SelectDialogsTest : public ::testing::Test {
protected:
  SelectDialogsTest() { shell.document = &document; }
  ~SelectDialogsTest() override { ModalDialog::SetModalAnswer(nullptr); }
  // Selecting everything first makes the typed keys replace the old text instead of adding to it.
  static void Type(QLineEdit *edit, const QString &text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }

  window_test::FakeShell shell;
  window_test::FakeDocument document;
  window_test::FakeServices services;
  window_test::Installed installed{shell, services};
};

TEST_F(SelectDialogsTest, MillimetresFollowTheAmountAtTheDocumentsResolution) {
  TFormSelectExtend form;
  struct Case {
    int dpi;
    const char *typed;
    const char *shown;
  };
  // Millimetres are amount / dpi * 25.4, shown with two decimals: 10 / 300 * 25.4 = 0.847 gives
  // 0.85.
  const Case cases[] = {{300, "10", "( 0.85 mm )"},
                        {72, "1", "( 0.35 mm )"},
                        {350, "1", "( 0.07 mm )"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.dpi);
    document.engine.SetDpi(c.dpi);
    int amount = 0;
    ModalDialog::SetModalAnswer([&](ModalDialog &d) {
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Expand Selection"));
      EXPECT_TRUE(form.Edit()->hasFocus());
      Type(form.Edit(), QString::fromLatin1(c.typed));
      EXPECT_EQ(form.LabelMm()->text(), QString::fromLatin1(c.shown));
      QTest::mouseClick(form.BitBtnOk(), Qt::LeftButton);
      return 0;
    });
    ASSERT_TRUE(form.Execute(QStringLiteral("Expand Selection"), amount));
    EXPECT_EQ(amount, QString::fromLatin1(c.typed).toInt());
  }
}

TEST_F(SelectDialogsTest, AmountKeepsTheLastValidAndTheArrowsRefresh) {
  TFormSelectExtend form;
  // At 254 dpi a pixel is exactly 0.1 mm, so the expected labels can be read straight off the
  // amounts.
  document.engine.SetDpi(254);
  form.show();
  Type(form.Edit(), QStringLiteral("20"));
  Type(form.Edit(), QStringLiteral("x")); // not a number: the last valid stays
  EXPECT_EQ(form.Amount(), 20);
  // The edit holds "x" now, so the step counts from the kept amount: 20 becomes 21.
  form.UpDownPixel()->Step(platform::UpDown::Button::Next);
  EXPECT_EQ(form.Amount(), 21);
  EXPECT_EQ(form.LabelMm()->text(), QStringLiteral("( 2.10 mm )"));
  // Without a document the text stays as it was.
  shell.document = nullptr;
  Type(form.Edit(), QStringLiteral("50"));
  EXPECT_EQ(form.LabelMm()->text(), QStringLiteral("( 2.10 mm )"));
  // Cancel reports nothing.
  int amount = -1;
  // The answer returns 0 here as it does after an OK click, so it is the Escape key that makes
  // Execute return false and leave amount at -1.
  ModalDialog::SetModalAnswer([&](ModalDialog &d) {
    QTest::keyClick(&d, Qt::Key_Escape);
    return 0;
  });
  EXPECT_FALSE(form.Execute(QStringLiteral("x"), amount));
  EXPECT_EQ(amount, -1);
}

// A number typed beyond 1..100 means as much (or as little) as the dialog
// allows, in both dialogs: not the part typed on the way (15 of 150), and
// the box and the millimetres show what OK applies.
TEST_F(SelectDialogsTest, AmountsTypedBeyondTheRangeTakeItsNearestEnd) {
  document.engine.SetDpi(254);
  TFormSelectExtend extend;
  TFormSelectBorder border;
  for (SelectAmountDialog *form :
       {static_cast<SelectAmountDialog *>(&extend),
        static_cast<SelectAmountDialog *>(&border)}) {
    form->show();
    const struct {
      QString typed;
      int amount;
    } cases[] = {{QStringLiteral("150"), 100},
                 {QStringLiteral("0"), 1},
                 {QStringLiteral("-7"), 1},
                 {QStringLiteral("40"), 40},
                 {QStringLiteral("x"), 40},
                 {QString::fromUtf16(u"１２０"), 100},
                 {QStringLiteral("99999999999"), 100}};
    // The cases share one form and their order counts: "x" is no number and must fall back to the
    // 40 entered just before it.
    for (const auto &c : cases) {
      SCOPED_TRACE(c.typed.toStdString());
      // Full-width digits come whole from an input method, not as key presses.
      if (c.typed.front().unicode() < 0x80) {
        Type(form->Edit(), c.typed);
      } else {
        form->Edit()->setFocus();
        form->Edit()->setText(c.typed);
      }
      // Return settles the entry: the box is rewritten to the limited amount, so "150" becomes
      // "100" and "-7" becomes "1".
      QTest::keyClick(form->Edit(), Qt::Key_Return);
      EXPECT_EQ(form->Amount(), c.amount);
      EXPECT_EQ(form->Edit()->text(), QString::number(c.amount));
      EXPECT_EQ(form->LabelMm()->text(),
                QStringLiteral("( %1 mm )").arg(c.amount / 10.0, 0, 'f', 2));
    }
    // While it is being typed the millimetres already show the limited
    // amount, and OK pressed then applies it too.
    Type(form->Edit(), QStringLiteral("250"));
    // Without Return the box keeps 250 as typed, while the label and Amount already use the limit
    // of 100.
    EXPECT_EQ(form->Edit()->text(), QStringLiteral("250")) << "the typing is not rewritten under the caret";
    EXPECT_EQ(form->LabelMm()->text(), QStringLiteral("( 10.00 mm )"));
    EXPECT_EQ(form->Amount(), 100);
    form->hide();
  }
}

TEST_F(SelectDialogsTest, OutlineStartsInsideAndKeepsTheLastPlacement) {
  TFormSelectBorder form;
  document.engine.SetDpi(300);
  int width = 0, placement = -1;
  ModalDialog::SetModalAnswer([&](ModalDialog &) {
    // A new form starts at the first of three placements; choosing the last one must come back
    // from Execute as 2.
    EXPECT_EQ(form.ComboBox()->currentIndex(), 0);
    EXPECT_EQ(form.ComboBox()->count(), 3);
    form.ComboBox()->setCurrentIndex(2);
    Type(form.Edit(), QStringLiteral("10"));
    EXPECT_EQ(form.LabelMm()->text(), QStringLiteral("( 0.85 mm )"));
    QTest::mouseClick(form.BitBtnOk(), Qt::LeftButton);
    return 0;
  });
  ASSERT_TRUE(form.Execute(QStringLiteral("Draw Selection Outline "), width,
                           placement));
  EXPECT_EQ(width, 10);
  EXPECT_EQ(placement, 2);
  // The same form is opened again, so the placement and width accepted before must still be there,
  // with the label matching them.
  ModalDialog::SetModalAnswer([&](ModalDialog &) {
    EXPECT_EQ(form.ComboBox()->currentIndex(), 2);
    EXPECT_EQ(form.Edit()->text(), QStringLiteral("10"));
    EXPECT_EQ(form.LabelMm()->text(), QStringLiteral("( 0.85 mm )"));
    QTest::mouseClick(form.BitBtnCancel(), Qt::LeftButton);
    return 0;
  });
  EXPECT_FALSE(form.Execute(QStringLiteral("x"), width, placement));
}

} // namespace
