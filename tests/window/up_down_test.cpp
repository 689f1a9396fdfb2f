#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <string>

#include "platform/qt/up_down.h"

namespace {

using platform::UpDown;

TEST(UpDown, PositionTakesTheBuddyOnlyWhenValid) {
  QLineEdit edit;
  UpDown updown;
  updown.SetMin(1);
  updown.SetMax(4);
  updown.SetBuddy(&edit);
  updown.SetPosition(3);
  EXPECT_EQ(edit.text(), "3");
  struct Case {
    const char* typed;
    int want;
  } cases[] = {{"2", 2}, {"5", 2}, {"abc", 2}, {"", 2}, {" 4 ", 4}, {"0", 4}, {"1", 1}, {"99999999999", 1}};
  for (const Case& c : cases) {
    edit.setText(c.typed);
    EXPECT_EQ(updown.Position(), c.want) << c.typed;
    EXPECT_EQ(edit.text(), c.typed) << "reading leaves the text alone";
  }
  updown.SetMax(100);
  updown.SetPosition(150);
  EXPECT_EQ(updown.Position(), 100);
  EXPECT_EQ(edit.text(), "100");
  updown.SetMax(50);
  EXPECT_EQ(edit.text(), "50") << "a new range rewrites the buddy";
}

TEST(UpDown, UserStepsAskAndReport) {
  QComboBox list;
  list.setEditable(true);
  UpDown updown;
  updown.SetMin(0);
  updown.SetMax(10);
  updown.SetIncrement(4);
  updown.SetBuddy(&list);
  std::string log;
  bool allow = true;
  updown.OnChanging = [&] {
    log += "changing ";
    return allow;
  };
  updown.OnClick = [&](UpDown::Button b) { log += b == UpDown::Button::Next ? "next " : "prev "; };
  updown.OnMouseDown = [&](Qt::MouseButton, int, int y) { log += y < updown.height() / 2 ? "down-top " : "down-bottom "; };
  updown.OnMouseUp = [&](Qt::MouseButton, int, int) { log += "up "; };

  list.setEditText("9");  // typed: counts as the position
  const auto arrows = updown.findChildren<QToolButton*>();
  ASSERT_EQ(arrows.size(), 2);
  QToolButton* upArrow = arrows[0]->arrowType() == Qt::UpArrow ? arrows[0] : arrows[1];
  QTest::mouseClick(upArrow, Qt::LeftButton);
  EXPECT_EQ(log, "down-top changing next up ");
  EXPECT_EQ(updown.Position(), 10);
  EXPECT_EQ(list.currentText(), "10");

  log.clear();
  allow = false;
  updown.Step(UpDown::Button::Prev);
  EXPECT_EQ(log, "changing ");
  EXPECT_EQ(updown.Position(), 10);

  log.clear();
  allow = true;
  QTest::keyClick(list.lineEdit(), Qt::Key_Down);
  EXPECT_EQ(log, "changing prev ");
  EXPECT_EQ(updown.Position(), 6);
  updown.SetPosition(2);  // code: no events
  EXPECT_EQ(log, "changing prev ");
}

}  // namespace
