/*
 * These tests drive ModalDialog through showing, refusing to close, button results and keys, and
 * check the result and the order of its handlers. Most install an answer with SetModalAnswer,
 * which ShowModal calls instead of waiting for a user. An answer either returns a result directly
 * or clicks and types, then returns kModalNone to let the dialog's own handling decide; while the
 * dialog stays open, it is called again up to a limit. The remaining tests show the dialog
 * directly or run the real event loop.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <string>

#include "app/shell/progress_form.h"
#include "platform/qt/modal_dialog.h"

namespace {

using platform::ModalDialog;

// A name dialog with OK and Cancel; its handlers write down their order, and
// closing can be refused.
class NameDialog : public ModalDialog {
 public:
  // Without withCancel the cancel pointer stays null and no cancel button is registered, which is
  // the setup the Escape test needs. The widgets are children of the dialog, so Qt deletes them
  // with it.
  explicit NameDialog(bool withCancel = true) {
    edit = new QLineEdit(this);
    ok = new QPushButton("OK", this);
    ok->move(0, 30);
    SetButtonResult(ok, platform::kModalOk);
    SetDefaultButton(ok);
    if (withCancel) {
      cancel = new QPushButton("Cancel", this);
      cancel->move(80, 30);
      SetButtonResult(cancel, platform::kModalCancel);
      SetCancelButton(cancel);
    }
  }
  QLineEdit* edit;
  QPushButton* ok;
  QPushButton* cancel = nullptr;
  bool allowClose = true;
  std::string log;

 protected:
  void OnShow() override { log += "show "; }
  void OnActivate() override { log += "activate "; }
  // Runs before OnClose. When allowClose is false the close stops here, and the log gets "query"
  // without "close".
  void OnCloseQuery(bool& canClose) override {
    log += "query ";
    canClose = allowClose;
  }
  void OnClose() override { log += "close "; }
};

class ModalDialogTest : public ::testing::Test {
 protected:
  // The answer is static and its lambdas capture test locals by reference. Clearing it in the
  // destructor, which also runs after a failed test, keeps a later ShowModal from calling into
  // locals that are gone.
  ~ModalDialogTest() override { ModalDialog::SetModalAnswer(nullptr); }
};

TEST_F(ModalDialogTest, AnswerFillsAndClosesWithoutANestedLoop) {
  NameDialog dialog;
  struct Case {
    const char* name;
    ModalDialog::Answer answer;
    // Written as plain numbers, so the cases also pin kModalOk to 1 and kModalCancel to 2.
    int want;
    const char* wantLog;
  } cases[] = {
      {"OK by result",
       [](ModalDialog& d) {
         static_cast<NameDialog&>(d).edit->setText("page 1");
         return platform::kModalOk;
       },
       1, "show activate query close "},
      {"Cancel by result", [](ModalDialog&) { return platform::kModalCancel; }, 2, "show activate query close "},
      {"OK button clicked",
       [](ModalDialog& d) {
         // Returning kModalNone after the click means the 1 can come only from the result tied to
         // the button.
         QTest::mouseClick(static_cast<NameDialog&>(d).ok, Qt::LeftButton);
         return platform::kModalNone;
       },
       1, "show activate query close "},
      {"Escape", [](ModalDialog& d) {
         QTest::keyClick(&d, Qt::Key_Escape);
         return platform::kModalNone;
       },
       2, "show activate query close "},
  };
  for (const Case& c : cases) {
    // One dialog serves all the cases, so the log is emptied to show that each showing runs the
    // full sequence again.
    dialog.log.clear();
    ModalDialog::SetModalAnswer(c.answer);
    EXPECT_EQ(dialog.ShowModal(), c.want) << c.name;
    EXPECT_FALSE(dialog.isVisible()) << c.name;
    EXPECT_EQ(dialog.log, c.wantLog) << c.name;
  }
  // The dialog was kept: the first case's text is still there.
  EXPECT_EQ(dialog.edit->text(), "page 1");
}

TEST_F(ModalDialogTest, RefusedCloseKeepsTheDialogOpen) {
  NameDialog dialog;
  dialog.show();
  dialog.allowClose = false;
  QTest::mouseClick(dialog.ok, Qt::LeftButton);
  // Lets any queued close be carried out before visibility is checked.
  QCoreApplication::processEvents();
  EXPECT_TRUE(dialog.isVisible()) << "OK button";
  // A refused close also takes back the button's result, so no stale OK remains.
  EXPECT_EQ(dialog.ModalResult(), platform::kModalNone);
  EXPECT_FALSE(dialog.close()) << "close box";
  EXPECT_TRUE(dialog.isVisible());
  QTest::keyClick(&dialog, Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_TRUE(dialog.isVisible()) << "Escape";

  dialog.allowClose = true;
  EXPECT_TRUE(dialog.close());
  EXPECT_FALSE(dialog.isVisible());
  // Closing without a button reports Cancel.
  EXPECT_EQ(dialog.ModalResult(), platform::kModalCancel);
}

TEST_F(ModalDialogTest, ButtonHandlerCanWithdrawTheResult) {
  NameDialog dialog;
  // Connected after the button's result: runs after it, as a click handler.
  QObject::connect(dialog.ok, &QPushButton::clicked, &dialog, [&] {
    // Qt calls slots in connection order, so the OK result is already set when this replaces it
    // with kModalNone.
    if (dialog.edit->text().isEmpty()) dialog.SetModalResult(platform::kModalNone);
  });
  int attempts = 0;
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    // The first attempt clicks OK on an empty field and is withdrawn, so the answer is called
    // again. The second fills the field first and its OK stands, giving two attempts.
    if (++attempts == 2) dialog.edit->setText("filled");
    dialog.ok->click();
    return platform::kModalNone;
  });
  EXPECT_EQ(dialog.ShowModal(), platform::kModalOk);
  EXPECT_EQ(attempts, 2);
}

TEST_F(ModalDialogTest, EscapeWithoutCancelButtonKeepsTheEdits) {
  NameDialog dialog(false);
  int attempts = 0;
  ModalDialog::SetModalAnswer([&](ModalDialog& d) {
    ++attempts;
    static_cast<NameDialog&>(d).edit->setText("edited");
    QTest::keyClick(&d, Qt::Key_Escape);
    return platform::kModalNone;
  });
  // Escape has no button to act for, so the dialog stays open until the attempts run out. The log
  // has no "query", so a close was never even asked for.
  EXPECT_EQ(dialog.ShowModal(), platform::kModalNone);
  EXPECT_EQ(attempts, ModalDialog::kAnswerAttempts);
  EXPECT_EQ(dialog.log, "show activate ");
}

TEST_F(ModalDialogTest, RealLoopKeepsTimersAndFocusesTheDefaultButton) {
  NameDialog dialog;
  int ticks = 0;
  bool okHadFocus = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    // Testing for exactly 3 makes the click happen once. The timer keeps running during the second
    // ShowModal below, where another OK click would spoil the Cancel result.
    if (++ticks == 3) {
      okHadFocus = dialog.focusWidget() == dialog.ok;
      dialog.ok->click();
    }
  });
  timer.start(1);
  EXPECT_EQ(dialog.ShowModal(), platform::kModalOk);
  EXPECT_GE(ticks, 3);
  EXPECT_TRUE(okHadFocus);
  // A window-manager close of the real loop counts as Cancel.
  QTimer::singleShot(0, &dialog, [&] { dialog.close(); });
  EXPECT_EQ(dialog.ShowModal(), platform::kModalCancel);
}

// A long operation started from a dialog shows the progress window over it,
// and the window's Cancel button is not blocked by the dialog.
TEST_F(ModalDialogTest, ProgressWindowStaysUsableOverADialog) {
  NameDialog dialog;
  TFormProgress progress;
  bool cancelReachable = false;
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    progress.Show();
    // Qt blocks input to windows beneath the active modal one, so the progress window can be used
    // only if it is that widget while the dialog is still showing.
    cancelReachable = QApplication::activeModalWidget() == &progress;
    progress.Hide();
    return platform::kModalOk;
  });
  EXPECT_EQ(dialog.ShowModal(), platform::kModalOk);
  EXPECT_TRUE(cancelReachable);
}

}  // namespace
