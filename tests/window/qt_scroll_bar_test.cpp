/*
 * Checks the adapter that gives a QScrollBar a range, page and position in which the page takes up
 * part of the range. The tests set values through the adapter and act as the user through
 * triggerAction on the bar. The moved list then shows that only the user's actions emit userMoved.
 */
#include "platform/qt/qt_scroll_bar.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <memory>
#include <vector>

namespace {

using platform::QtScrollBar;

struct QtScrollBarTest : ::testing::Test {
  // The adapter is built from bar's pointer, so bar has to be declared before it.
  QtScrollBarTest() : bar(std::make_unique<QScrollBar>(Qt::Horizontal)), adapter(bar.get()) {
    bar->resize(300, 16);
    QObject::connect(&adapter, &QtScrollBar::userMoved, [this](int position) { moved.push_back(position); });
  }
  std::unique_ptr<QScrollBar> bar;
  QtScrollBar adapter;
  std::vector<int> moved;  // every userMoved, in order
};

TEST_F(QtScrollBarTest, PageEndsTheRangeAndUserReachesTheLastPosition) {
  adapter.SetPage(1000);
  adapter.SetSteps(16, 32);
  adapter.SetRange(0, 3000);
  adapter.SetPosition(1000);
  EXPECT_EQ(adapter.Max(), 3000);
  EXPECT_EQ(adapter.Page(), 1000);
  // The last position is maximum - page + 1: 3000 - 1000 + 1 = 2001. Max() still returns the 3000
  // that was set.
  EXPECT_EQ(bar->maximum(), 2001);
  EXPECT_EQ(bar->pageStep(), 1000);
  EXPECT_EQ(bar->singleStep(), 16);
  EXPECT_EQ(adapter.Position(), 1000);

  bar->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(adapter.Position(), 2001);
  bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(adapter.Position(), 2001 - 16);
  EXPECT_EQ(moved, (std::vector<int>{2001, 2001 - 16}));
}

TEST_F(QtScrollBarTest, ValuesSetFromCodeEmitNothing) {
  adapter.SetPage(1000);
  adapter.SetRange(0, 3000);
  bar->triggerAction(QAbstractSlider::SliderToMaximum);
  moved.clear();
  adapter.SetPosition(5);
  adapter.SetPosition(99999);  // clamped to the last position
  EXPECT_EQ(adapter.Position(), 2001);
  adapter.SetRange(0, 1500);  // Qt clamps the value to the new range
  // 1500 - 1000 + 1 = 501, so the old position 2001 no longer fits.
  EXPECT_EQ(adapter.Position(), 501);
  adapter.SetPage(1501);  // one page covers everything: a single position
  // 1500 - 1501 + 1 = 0, which leaves 0 as the one position.
  EXPECT_EQ(adapter.Position(), 0);
  adapter.SetSteps(8, 64);
  EXPECT_TRUE(moved.empty());
}

TEST_F(QtScrollBarTest, VisibilityAndAGoneBar) {
  adapter.SetVisible(false);
  EXPECT_FALSE(adapter.Visible());
  EXPECT_TRUE(bar->isHidden());
  adapter.SetVisible(true);
  EXPECT_TRUE(adapter.Visible());

  adapter.SetRange(0, 50);
  // The adapter outlives the bar: it keeps answering with the range and visibility it was given,
  // takes new ranges, and reports position 0.
  bar.reset();
  adapter.SetRange(0, 80);
  adapter.SetPosition(10);
  EXPECT_EQ(adapter.Max(), 80);
  EXPECT_EQ(adapter.Position(), 0);
  EXPECT_TRUE(adapter.Visible());
}

TEST_F(QtScrollBarTest, EnabledIsTheBarsOwnState) {
  QWidget parent;
  bar->setParent(&parent);
  EXPECT_TRUE(adapter.Enabled());
  parent.setEnabled(false);  // a disabled window does not disable the bar's own state
  EXPECT_TRUE(adapter.Enabled());
  adapter.SetEnabled(false);
  EXPECT_FALSE(adapter.Enabled());
  parent.setEnabled(true);
  // Enabling the parent does not bring the bar back, because the bar was disabled in its own
  // right.
  EXPECT_FALSE(bar->isEnabled());
  adapter.SetEnabled(true);
  EXPECT_TRUE(bar->isEnabled());
  adapter.SetEnabled(false);
  // Deleting the bar here also takes it out of parent, which would otherwise delete it a second
  // time at the end of the test.
  bar.reset();
  EXPECT_FALSE(adapter.Enabled());
}

}  // namespace
