// The list fitting through the Qt adapter: Qt's maximum is the last position
// the page leaves.
#include <gtest/gtest.h>

#include <QScrollBar>

#include "engine/panels/scroll_bar_fit.h"
#include "platform/qt/qt_scroll_bar.h"

namespace neet {
namespace {

TEST(ScrollBarFitQt, TenRowsOfTwentyInOneHundredFifty) {
  QScrollBar bar(Qt::Vertical);
  platform::QtScrollBar adapter(&bar);
  FitScrollBar(&adapter, 10, 20, 150);
  EXPECT_TRUE(bar.isEnabled());
  EXPECT_EQ(bar.maximum(), 50);
  EXPECT_EQ(bar.pageStep(), 151);
  EXPECT_EQ(bar.singleStep(), 6);
  bar.setValue(50);
  ForceScrollBar(&adapter);
  EXPECT_EQ(bar.value(), 49);
  FitScrollBar(&adapter, 5, 20, 150);
  EXPECT_FALSE(bar.isEnabled());
  EXPECT_EQ(bar.value(), 0);
}

}  // namespace
}  // namespace neet
