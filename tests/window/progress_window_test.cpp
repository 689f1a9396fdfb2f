#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

#include "app/shell/progress_form.h"
#include "engine/base/long_operation.h"
#include "platform/os/key_state.h"
#include "platform/os/progress_window.h"
#include "platform/os/virtual_keys.h"
#include "tests/support/fake_clock.h"

namespace {

class ProgressWindowTest : public ::testing::Test {
 protected:
  ProgressWindowTest() { platform::InstallProgressWindow(&form_); }
  ~ProgressWindowTest() override {
    platform::InstallProgressWindow(nullptr);
    platform::ClearKeyState();
  }

  bool Percent(double p) {
    neet::CProgressCallbackInfo info;
    info.type = 0;
    info.percent = p;
    return neet::MangaCallback()(info);
  }
  bool Step(int step, int count) {
    neet::CProgressCallbackInfo info;
    info.type = 1;
    info.step = step;
    info.stepCount = count;
    return neet::MangaCallback()(info);
  }
  QString Status() const { return form_.StatusBar->currentMessage(); }

  testing_support::FakeClock clock_;
  TFormProgress form_;
};

TEST_F(ProgressWindowTest, ShortCancellableOperationNeverShowsTheWindow) {
  clock_.Set(0xFFFFFE00u);  // the 32-bit tick wraps during the operation
  neet::BeforeProgress(true);
  EXPECT_TRUE(form_.BitBtnCancel->isEnabled());
  for (int t = 100; t <= 800; t += 100) {
    clock_.Advance(100);
    EXPECT_TRUE(Percent(t / 8.0));
    EXPECT_FALSE(form_.isVisible()) << t;
  }
  neet::AfterProgress();
  EXPECT_FALSE(form_.isVisible());
}

TEST_F(ProgressWindowTest, SlowOperationShowsAfterOneSecondAndCancelStopsIt) {
  clock_.Set(0xFFFFFC00u);  // wraps between the two reports
  neet::BeforeProgress(true);
  EXPECT_NE(QApplication::overrideCursor(), nullptr);
  clock_.Advance(1000);
  EXPECT_TRUE(Step(1, 10));
  EXPECT_FALSE(form_.isVisible());  // not yet more than a second
  clock_.Advance(100);
  EXPECT_TRUE(Step(2, 10));
  EXPECT_TRUE(form_.isVisible());
  EXPECT_EQ(form_.ProgressBar->value(), 20);
  EXPECT_EQ(Status(), QString::fromUtf8("2/10 : 1 秒経過"));
  EXPECT_FALSE(form_.BitBtnCancel->icon().isNull()) << "the icon comes with the first showing";

  form_.BitBtnCancel->click();
  EXPECT_FALSE(Step(3, 10));
  EXPECT_FALSE(Percent(50));  // stays cancelled for the rest of the operation
  neet::AfterProgress();
  EXPECT_FALSE(form_.isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  neet::BeforeProgress(true);  // the next operation starts uncancelled
  EXPECT_TRUE(Step(1, 10));
  neet::AfterProgress();
}

TEST_F(ProgressWindowTest, AnOperationInsideAnotherLeavesTheOuterWindowAsItWas) {
  // A page printed within a run of pages, a step of a cancellable run: the
  // inner pair must not hide the window, give or take Cancel, or forget a
  // Cancel already pressed.
  neet::BeforeProgress(true);
  clock_.Advance(1100);
  EXPECT_TRUE(Step(1, 3));
  ASSERT_TRUE(form_.isVisible());
  for (bool innerCancellable : {false, true}) {
    neet::BeforeProgress(innerCancellable);
    EXPECT_TRUE(form_.isVisible());
    EXPECT_TRUE(form_.BitBtnCancel->isEnabled()) << innerCancellable;
    EXPECT_TRUE(Percent(50));
    neet::AfterProgress();
    EXPECT_TRUE(form_.isVisible()) << innerCancellable;
    EXPECT_TRUE(neet::InLongOperation());
  }
  form_.BitBtnCancel->click();
  neet::BeforeProgress(false);
  EXPECT_FALSE(Percent(10)) << "the Cancel pressed holds inside too";
  neet::AfterProgress();
  EXPECT_FALSE(Step(2, 3));
  neet::AfterProgress();
  EXPECT_FALSE(form_.isVisible());
  EXPECT_FALSE(neet::InLongOperation());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ProgressWindowTest, EscapePressesCancelOnlyWhileItIsEnabled) {
  neet::BeforeProgress(false);
  ASSERT_TRUE(form_.isVisible());
  EXPECT_FALSE(form_.BitBtnCancel->isEnabled());
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&form_, &escape);
  EXPECT_TRUE(form_.isVisible());
  EXPECT_TRUE(Percent(10));

  form_.SetCancelEnabled(true);
  QApplication::sendEvent(&form_, &escape);
  EXPECT_TRUE(form_.isVisible());  // only the end of the operation hides it
  EXPECT_FALSE(Percent(20));
  neet::AfterProgress();
}

TEST_F(ProgressWindowTest, ShiftOrCtrlAtTheStartKeepsTheWindowHidden) {
  struct Case {
    uint16_t key;
    bool cancelable;
  };
  for (Case c : {Case{platform::VK_SHIFT, false}, Case{platform::VK_CONTROL, true}}) {
    platform::SetKeyDown(c.key, true);
    neet::BeforeProgress(c.cancelable);
    platform::SetKeyDown(c.key, false);  // released later: the start counts
    EXPECT_TRUE(neet::KeyDownOnProgress());
    EXPECT_EQ(form_.BitBtnCancel->isEnabled(), c.cancelable);
    for (int i = 0; i < 30; ++i) {
      clock_.Advance(100);
      EXPECT_TRUE(Percent(i * 3));
    }
    EXPECT_FALSE(form_.isVisible()) << c.key;
    neet::AfterProgress();
  }
  neet::BeforeProgress(false);
  EXPECT_FALSE(neet::KeyDownOnProgress());
  EXPECT_TRUE(form_.isVisible());
  neet::AfterProgress();
}

TEST_F(ProgressWindowTest, PercentageGoingBackRestartsTheEstimate) {
  neet::BeforeProgress(true);
  clock_.Advance(400);
  Percent(45);
  clock_.Advance(400);
  Percent(90);
  clock_.Advance(100);
  Percent(5);  // a second pass begins at 900 ms
  EXPECT_FALSE(form_.isVisible());
  clock_.Advance(200);
  Percent(10);
  // The window's delay counts from the start of the operation, not the pass.
  ASSERT_TRUE(form_.isVisible());
  EXPECT_EQ(form_.ProgressBar->value(), 10);
  clock_.Advance(1000);
  Percent(20);  // 1200 ms into the pass: 6000 ms in all, 4.8 s left
  EXPECT_EQ(Status(), QString::fromUtf8("20.00 % (残り 4 秒 )"));
  clock_.Advance(5000);
  Percent(100);
  EXPECT_EQ(Status(), QString::fromUtf8("100.00 % (残り 0 秒 )"));
  EXPECT_EQ(form_.ProgressBar->value(), 100);
  neet::AfterProgress();

  // The next operation does not compare its percentages with the last one's.
  neet::BeforeProgress(true);
  clock_.Advance(600);
  Percent(10);
  clock_.Advance(500);
  Percent(20);  // 1100 ms for a fifth: 4.4 s left
  EXPECT_TRUE(form_.isVisible());
  EXPECT_EQ(Status(), QString::fromUtf8("20.00 % (残り 4 秒 )"));
  neet::AfterProgress();
}

TEST_F(ProgressWindowTest, StepsAndCountsSetBarAndText) {
  struct Case {
    int type, step, count;
    int bar;
    const char* text;
  };
  const Case cases[] = {
      {1, 1, 0, 100, "1/1 : 2 秒経過"},  // a total of 0 counts as 1
      {1, 0, 0, 0, "0/1 : 2 秒経過"},
      {1, 3, 4, 75, "3/4 : 2 秒経過"},
      {1, 9, 4, 100, "9/4 : 2 秒経過"},
      {2, 0, 250, 50, "2 秒経過"},  // a running count goes round the bar
      {2, 0, -30, 70, "2 秒経過"},
  };
  neet::BeforeProgress(false);
  clock_.Advance(2500);
  for (const Case& c : cases) {
    neet::CProgressCallbackInfo info;
    info.type = c.type;
    info.step = c.step;
    info.stepCount = c.type == 1 ? c.count : 0;
    info.count = c.type == 2 ? c.count : 0;
    EXPECT_TRUE(neet::MangaCallback()(info));
    EXPECT_EQ(form_.ProgressBar->value(), c.bar) << c.text;
    EXPECT_EQ(Status(), QString::fromUtf8(c.text));
  }
  neet::AfterProgress();
}

TEST_F(ProgressWindowTest, DisableCancelActsOnlyWhileShowing) {
  neet::BeforeProgress(true);
  neet::DisableCancelProgress();
  EXPECT_TRUE(form_.BitBtnCancel->isEnabled());
  clock_.Advance(1500);
  Percent(50);
  ASSERT_TRUE(form_.isVisible());
  neet::DisableCancelProgress();
  EXPECT_FALSE(form_.BitBtnCancel->isEnabled());
  neet::AfterProgress();
}

}  // namespace
