/*
 * Checks the input helpers the forms rely on: which changes of a control reach its handler, how
 * wheel deltas add up to steps, and which key events count as the release of an auto-repeat. The
 * tests are tables or short lists of inputs with the expected result beside them; the control
 * changes share their controls and the wheel deltas share a running rest, so their order matters.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <climits>
#include <functional>

#include "platform/qt/change_events.h"
#include "platform/qt/form_input.h"
#include "platform/qt/track_bar.h"

namespace {

// Each control's change event, counted through the mapping, for a change by
// code and one by the user.
TEST(ChangeEvents, CodeChangesFireWhereTheFormsEventDoes) {
  QCheckBox box;
  QRadioButton radio;
  platform::TrackBar bar;
  QLineEdit edit;
  QComboBox list;
  list.addItems({"a", "b", "c"});
  int boxHits = 0, radioHits = 0, barHits = 0, editHits = 0, selectHits = 0;
  // Each handler only counts, so a row can compare the count before and after its own change.
  platform::OnClick(&box, [&] { ++boxHits; });
  platform::OnClick(&radio, [&] { ++radioHits; });
  platform::OnChange(&bar, [&] { ++barHits; });
  platform::OnChange(&edit, [&] { ++editHits; });
  platform::OnSelect(&list, [&] { ++selectHits; });

  struct Case {
    const char* name;
    std::function<void()> change;
    const int* hits;
    int want;
  } cases[] = {
      {"check box set by code", [&] { box.setChecked(true); }, &boxHits, 1},
      {"check box cleared by code", [&] { box.setChecked(false); }, &boxHits, 1},
      {"check box set to what it is", [&] { box.setChecked(false); }, &boxHits, 0},
      {"radio checked by code", [&] { radio.setChecked(true); }, &radioHits, 1},
      {"track bar set by code", [&] { bar.SetPosition(4); }, &barHits, 1},
      {"track bar clamped by a new range", [&] { bar.SetMax(2); }, &barHits, 1},
      {"edit written by code", [&] { edit.setText("12"); }, &editHits, 1},
      {"list index set by code", [&] { list.setCurrentIndex(2); }, &selectHits, 0},
      {"list chosen by the user",
       [&] {
         list.setFocus();
         QTest::keyClick(&list, Qt::Key_Up);
       },
       &selectHits, 1},
  };
  for (const Case& c : cases) {
    const int before = *c.hits;
    c.change();
    EXPECT_EQ(*c.hits - before, c.want) << c.name;
  }
  // The clamped value stays in the bar; the event did not put 4 back.
  EXPECT_EQ(bar.Position(), 2);
}

TEST(FormInput, WheelDeltasMakeWholeSteps) {
  struct Case {
    const char* name;
    std::vector<int> deltas;
    // A step is 120 units and the rest is carried on: 100 - 40 + 60 makes 120 on the third delta.
    // INT_MAX leaves a rest of 7, which added to the next INT_MAX would overflow an int, yet the
    // step count must come out the same.
    std::vector<int> steps;
  } cases[] = {
      {"touchpad 8 x 15", {15, 15, 15, 15, 15, 15, 15, 15}, {0, 0, 0, 0, 0, 0, 0, 1}},
      {"notches", {120, -120, 240}, {1, -1, 2}},
      {"rest kept across a turn back", {100, -40, 60}, {0, 0, 1}},
      {"down", {-60, -60, -60}, {0, -1, 0}},
      {"huge delta", {INT_MAX, INT_MAX}, {INT_MAX / 120, INT_MAX / 120}},
  };
  for (const Case& c : cases) {
    // A new object for each row, so no rest leaks from one row into the next.
    platform::WheelSteps wheel;
    for (size_t i = 0; i < c.deltas.size(); ++i) EXPECT_EQ(wheel.Add(c.deltas[i]), c.steps[i]) << c.name << " #" << i;
  }
}

TEST(FormInput, OnlyTheReleaseOfARepeatPairIsDropped) {
  // The last argument is Qt's auto-repeat flag. While a key is held Qt can send release and press
  // pairs with it set; the real release at the end comes without it and must get through.
  const QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", false);
  const QKeyEvent repeatPress(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
  const QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ", true);
  const QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ", false);
  EXPECT_FALSE(platform::IsRepeatRelease(press));
  EXPECT_FALSE(platform::IsRepeatRelease(repeatPress));
  EXPECT_TRUE(platform::IsRepeatRelease(repeatRelease));
  EXPECT_FALSE(platform::IsRepeatRelease(release));
}

}  // namespace
