#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QInputMethodEvent>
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

// With a Japanese or Chinese input method on, the digits come full-width; and
// what OK applies must be what the box shows once the typing is over.
TEST(UpDown, FinishedTypingShowsTheNumberThatCounts) {
  QWidget window;
  auto* edit = new QLineEdit(&window);
  auto* other = new QLineEdit(&window);
  UpDown updown(&window);
  updown.SetMin(2);
  updown.SetMax(64);
  updown.SetBuddy(edit);
  updown.SetPosition(8);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  struct Case {
    const char16_t* typed;
    int want;
  } cases[] = {{u"２４", 24}, {u"－３", 24}, {u"99", 24}, {u"1", 24}, {u"abc", 24}, {u"", 24},
               {u" ３２ ", 32}, {u"６４", 64}, {u"2", 2}};
  for (const Case& c : cases) {
    const QString typed = QString::fromUtf16(c.typed);
    edit->clear();
    edit->setFocus();
    QInputMethodEvent committed;  // as an input method hands over its text
    committed.setCommitString(typed);
    QCoreApplication::sendEvent(edit, &committed);
    ASSERT_EQ(edit->text(), typed);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), QString::number(c.want)) << typed.toStdString() << ": after Enter";
    EXPECT_EQ(updown.Position(), c.want) << typed.toStdString();
  }
  // Leaving the box finishes the typing too, and only the current buddy answers.
  edit->setFocus();
  edit->setText(QString::fromUtf16(u"１００"));
  other->setFocus();
  EXPECT_EQ(edit->text(), "2");
  // An owner that reads the text itself keeps it.
  updown.SetKeepsTypedText(true);
  edit->setFocus();
  edit->setText("500");
  other->setFocus();
  EXPECT_EQ(edit->text(), "500");
  updown.SetKeepsTypedText(false);
  QLineEdit next;
  updown.SetBuddy(&next);
  edit->setText("7");
  Q_EMIT edit->editingFinished();
  EXPECT_EQ(edit->text(), "7") << "a former buddy is left alone";
  EXPECT_EQ(updown.Position(), 2);
}

// A box that takes a number typed past its range as the nearest end: OK,
// finishing the typing and the arrows all start from that end, never from
// the part of the number that was in range on the way ("15" of "150").
TEST(UpDown, LimitedTypingTakesTheNearestEnd) {
  QLineEdit edit;
  UpDown updown;
  updown.SetMin(1);
  updown.SetMax(100);
  updown.SetBuddy(&edit);
  updown.SetPosition(2);
  updown.SetLimitsTyped(true);
  struct Case {
    const char* typed;
    UpDown::Button step;
    int limited, stepped;
  } cases[] = {{"150", UpDown::Button::Next, 100, 100}, {"150", UpDown::Button::Prev, 100, 99},
               {"-4", UpDown::Button::Next, 1, 2},      {"99999999999", UpDown::Button::Prev, 100, 99},
               {"abc", UpDown::Button::Next, 5, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    updown.SetPosition(5);
    // Typed one character at a time, as the user does.
    edit.clear();
    for (const char* p = c.typed; *p; ++p) {
      edit.setText(edit.text() + QLatin1Char(*p));
      updown.Position();  // the owner reads it as the user types
    }
    EXPECT_EQ(updown.TypedLimited(), c.limited);
    EXPECT_EQ(edit.text(), c.typed) << "reading leaves the text alone";
    updown.Step(c.step);
    EXPECT_EQ(updown.Position(), c.stepped);
    EXPECT_EQ(edit.text(), QString::number(c.stepped));
  }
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
