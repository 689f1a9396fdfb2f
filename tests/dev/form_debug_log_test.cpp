// The debug log window with a fake clock: elapsed times, hidden calls,
// clearing, the code page of the callers' text and the bounded memo.
#include "app/dev/form_debug_log.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include "platform/os/debug_log.h"
#include "tests/support/fake_clock.h"

namespace {

// Drives the debug log window through its public calls and reads the results back from its
// widgets. BeginProc stores a start time, EndProc writes the time since then to the memo, and the
// fake clock makes those numbers exact. Toggle has to show the window first, because text sent to
// a hidden log is dropped. MemoLines turns the memo into a list; splitting empty text yields one
// empty string, so that case becomes an empty list, and a memo holding a single blank line reads
// as empty too.
QStringList MemoLines(const TFormDebugLog& log) {
  QStringList lines = log.Memo->toPlainText().split('\n');
  if (lines == QStringList{QString()}) lines.clear();
  return lines;
}

// The clock is set up before a test creates its log, because creation already takes a start time.
// The parent widget is a fixture member and so outlives the logs local to the tests.
struct FormDebugLogTest : ::testing::Test {
  FormDebugLogTest() : clock(1000) {}
  testing_support::FakeClock clock;
  QWidget main;
};

TEST_F(FormDebugLogTest, EndProcMeasuresFromTheLastBeginOrCreationAcrossTheWrap) {
  {
    TFormDebugLog log(&main);  // created at 1000
    log.Toggle();
    clock.Set(1125);
    log.EndProc();  // no BeginProc: from creation
    log.BeginProc();
    clock.Advance(40);
    log.EndProc();
    clock.Advance(60);
    log.EndProc();  // the start stays
    // 1125 − 1000 = 125 from creation, then 40, then 40 + 60 = 100 from the same BeginProc.
    EXPECT_EQ(MemoLines(log), (QStringList{"125 [ms]", "40 [ms]", "100 [ms]"}));
  }
  clock.Set(0xffffff00u);
  TFormDebugLog log(&main);
  log.Toggle();
  log.BeginProc();
  // The 32-bit count runs from 0xffffff00 over zero to 0x100; the unsigned difference is still
  // 0x200 = 512.
  clock.Advance(0x200);  // past 2^32
  log.EndProc();
  EXPECT_EQ(MemoLines(log), QStringList{"512 [ms]"});
}

TEST_F(FormDebugLogTest, HiddenLogIgnoresAllButBeginProcAndReplaysNothing) {
  TFormDebugLog log(&main);
  log.PushString("early");
  log.UpdateLabel("early");
  log.BeginProc();  // still taken while hidden
  clock.Advance(7);
  log.EndProc();
  EXPECT_FALSE(log.Shown());
  log.Toggle();
  EXPECT_TRUE(log.Shown());
  EXPECT_TRUE(MemoLines(log).isEmpty());
  EXPECT_EQ(log.Label1->text(), QStringLiteral("--------"));
  // The start taken while hidden still counts, and the clock hasn't moved since, hence 7.
  log.EndProc();
  EXPECT_EQ(MemoLines(log), QStringList{"7 [ms]"});
  log.Toggle();
  EXPECT_FALSE(log.Shown());
  log.PushString("late");
  log.Toggle();
  EXPECT_EQ(MemoLines(log), QStringList{"7 [ms]"});
}

TEST_F(FormDebugLogTest, ClearEmptiesTheMemoAndKeepsTheLabel) {
  TFormDebugLog log(&main);
  log.Toggle();
  log.UpdateLabel("SC: 50 % , 12 [MB] , 3 [units]");
  log.PushString("one");
  log.PushString("two");
  QTest::mouseClick(log.Button1, Qt::LeftButton);
  EXPECT_TRUE(MemoLines(log).isEmpty());
  EXPECT_EQ(log.Label1->text(), QStringLiteral("SC: 50 % , 12 [MB] , 3 [units]"));
  // The label grows with its text.
  EXPECT_GE(log.Label1->width(), log.Label1->sizeHint().width());
}

TEST_F(FormDebugLogTest, NarrowTextIsCp932) {
  TFormDebugLog log(&main);
  log.Toggle();
  log.PushString("\x83\x79\x83\x93 draw 12");  // ペン
  log.UpdateLabel("\x93\xfa\x96\x7b");          // 日本
  EXPECT_EQ(MemoLines(log), QStringList{QStringLiteral("ペン draw 12")});
  EXPECT_EQ(log.Label1->text(), QStringLiteral("日本"));
}

TEST_F(FormDebugLogTest, MemoKeepsTheNewestLinesAndFollowsTheEndOnlyFromThere) {
  TFormDebugLog log(&main);
  log.Toggle();
  for (int i = 0; i < TFormDebugLog::kMaxLines + 5; ++i) log.PushString(std::to_string(i));
  EXPECT_EQ(log.Memo->document()->blockCount(), TFormDebugLog::kMaxLines);
  EXPECT_EQ(log.Memo->document()->firstBlock().text(), QStringLiteral("5"));
  QScrollBar* bar = log.Memo->verticalScrollBar();
  EXPECT_EQ(bar->value(), bar->maximum());
  log.PushString("at the end");
  EXPECT_EQ(bar->value(), bar->maximum());
  bar->setValue(10);  // the user reads older lines
  // Text is compared, not the bar's value, since dropping the oldest line shifts the later ones
  // up.
  const QString topLine = log.Memo->cursorForPosition(QPoint(0, 0)).block().text();
  log.PushString("while reading");
  EXPECT_LT(bar->value(), bar->maximum());
  // The oldest line went, the view stays on the same text.
  EXPECT_EQ(log.Memo->cursorForPosition(QPoint(0, 0)).block().text(), topLine);
}

TEST_F(FormDebugLogTest, IsASinkThroughThePlatformPointer) {
  TFormDebugLog log(&main);
  platform::InstallDebugLog(&log);
  log.Toggle();
  if (platform::DebugLog* sink = platform::InstalledDebugLog()) sink->PushString("via sink");
  // The pointer refers to a local log, so it must be cleared before that log is destroyed.
  platform::InstallDebugLog(nullptr);
  EXPECT_EQ(MemoLines(log), QStringList{"via sink"});
  EXPECT_EQ(platform::InstalledDebugLog(), nullptr);
}

TEST_F(FormDebugLogTest, MemoAndButtonFollowTheWindowSize) {
  TFormDebugLog log(&main);
  log.Toggle();
  EXPECT_EQ(log.Memo->geometry(), QRect(-2, 32, 402, 249));
  EXPECT_EQ(log.Button1->geometry(), QRect(311, 288, 85, 25));
  // The memo's height is the window's less 69: 418 − 69 = 349. The button keeps its size and its
  // distance from the right and bottom edges: 602 − 91 = 511, 418 − 30 = 388.
  log.resize(602, 418);
  EXPECT_EQ(log.Memo->geometry(), QRect(-2, 32, 602, 349));
  EXPECT_EQ(log.Button1->geometry(), QRect(511, 388, 85, 25));
}

}  // namespace
