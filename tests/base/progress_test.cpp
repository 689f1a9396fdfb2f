#include "engine/base/progress.h"
#include "engine/base/progress_run.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/fake_clock.h"

namespace neet {
namespace {

std::vector<CProgressCallbackInfo> g_reports;
bool g_answer = true;

bool Record(CProgressCallbackInfo info) {
  g_reports.push_back(info);
  return g_answer;
}

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_reports.clear();
    g_answer = true;
    g_lastCallbacked = 0;
  }
  testing_support::FakeClock clock_{50000};
};

TEST_F(ProgressTest, ReportsInsideTheSpacingAreDropped) {
  EXPECT_TRUE(CallbackStep(&Record, 1, 4));
  clock_.Advance(99);
  EXPECT_TRUE(CallbackStep(&Record, 2, 4));
  ASSERT_EQ(g_reports.size(), 1u);
  EXPECT_EQ(g_reports[0].type, 1);
  EXPECT_EQ(g_reports[0].step, 1);
  EXPECT_EQ(g_reports[0].stepCount, 4);
  clock_.Advance(1);
  CallbackStep(&Record, 3, 4);
  EXPECT_EQ(g_reports.size(), 2u);
}

TEST_F(ProgressTest, AllReportersShareOneSpacing) {
  CallbackPercent(&Record, 1, 2);
  clock_.Advance(50);
  CallbackPercent(&Record, 75.0);
  uint64_t tick = 0;
  EXPECT_FALSE(ShouldCallback(&tick));
  EXPECT_EQ(tick, clock_.Now());
  ASSERT_EQ(g_reports.size(), 1u);
  EXPECT_DOUBLE_EQ(g_reports[0].percent, 50.0);
}

TEST_F(ProgressTest, ZeroCountReportsNothingButMovesTheSpacing) {
  EXPECT_TRUE(CallbackPercent(&Record, 5, 0));
  EXPECT_TRUE(g_reports.empty());
  EXPECT_EQ(g_lastCallbacked, clock_.Now());
}

TEST_F(ProgressTest, CancelAnswerIsPassedBackAndNullCallbackGoesOn) {
  g_answer = false;
  EXPECT_FALSE(CallbackPercent(&Record, 42.5));
  EXPECT_DOUBLE_EQ(g_reports.at(0).percent, 42.5);
  clock_.Advance(1000);
  EXPECT_TRUE(CallbackPercent(nullptr, 1, 2));
  EXPECT_TRUE(CallbackPercent(nullptr, 3.0));
  EXPECT_TRUE(CallbackStep(nullptr, 1, 2));
}

TEST_F(ProgressTest, SpacingSurvivesTheClockWrapping) {
  clock_.Set(0xFFFFFFF0u);
  CallbackStep(&Record, 1, 2);
  clock_.Set(200);  // wrapped past zero, well over 100 ms later
  CallbackStep(&Record, 2, 2);
  EXPECT_EQ(g_reports.size(), 2u);
}

// A run of items shows one bar: an item's own percentage is its share of the
// run, and a Cancel answered once stops every later report and item.
TEST_F(ProgressTest, ARunReportsItemsAsSharesAndStaysCancelled) {
  {
    CProgressRun run(&Record, 4);
    EXPECT_TRUE(run.StartItem(2));
    CProgressCallbackInfo half;
    half.percent = 50.0;
    EXPECT_TRUE(CProgressRun::Report(half));
    CProgressCallbackInfo count;  // not a percentage: the item's start
    count.type = 2;
    count.count = 7;
    EXPECT_TRUE(CProgressRun::Report(count));
    ASSERT_EQ(g_reports.size(), 3u);
    EXPECT_DOUBLE_EQ(g_reports[0].percent, 50.0);
    EXPECT_DOUBLE_EQ(g_reports[1].percent, 62.5);
    EXPECT_DOUBLE_EQ(g_reports[2].percent, 50.0);

    g_answer = false;
    EXPECT_FALSE(CProgressRun::Report(half));
    g_answer = true;
    EXPECT_TRUE(run.Cancelled());
    EXPECT_FALSE(run.StartItem(3));
    EXPECT_FALSE(CProgressRun::Report(half));
    EXPECT_EQ(g_reports.size(), 4u);  // nothing asked after the Cancel
  }
  // The next run starts afresh; one without a window is never cancelled.
  CProgressRun quiet(nullptr, 0);
  EXPECT_TRUE(quiet.StartItem(0));
  EXPECT_FALSE(quiet.Cancelled());
  EXPECT_EQ(g_reports.size(), 4u);
}

}  // namespace
}  // namespace neet
