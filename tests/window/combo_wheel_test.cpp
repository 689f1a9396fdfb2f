// Combo boxes step one entry per notch of the wheel, however the notch comes.
#include "platform/qt/combo_wheel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>

#include "platform/qt/child_event_forwarder.h"

namespace {

struct ComboWheelTest : ::testing::Test {
  ComboWheelTest() {
    for (int i = 0; i < 40; ++i) combo.addItem(QString::number(i));
    qApp->installEventFilter(&filter);
  }
  ~ComboWheelTest() override { qApp->removeEventFilter(&filter); }

  void Turn(QWidget* target, QPoint angle, int times, Qt::KeyboardModifiers mods = {}) {
    for (int i = 0; i < times; ++i) {
      QWheelEvent wheel(QPointF(3, 3), target->mapToGlobal(QPointF(3, 3)), QPoint(), angle, Qt::NoButton, mods,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(target, &wheel);
    }
  }

  platform::ComboWheelFilter filter;
  QComboBox combo;
};

TEST_F(ComboWheelTest, OneEntryPerNotchHoweverItComes) {
  struct Case {
    const char* what;
    QPoint angle;
    int times;
    Qt::KeyboardModifiers mods;
    int moved;  // entries down the list
  } cases[] = {
      {"one notch", {0, -120}, 1, Qt::NoModifier, 1},
      {"two notches at once", {0, -240}, 1, Qt::NoModifier, 2},
      {"fifteen eighths", {0, -8}, 15, Qt::NoModifier, 1},
      {"three fortieths", {0, -40}, 3, Qt::NoModifier, 1},
      {"seven sixteenths, short of a notch", {0, -16}, 7, Qt::NoModifier, 0},
      {"an eighth more completes it", {0, -8}, 1, Qt::NoModifier, 1},
      {"fifteen eighths up", {0, 8}, 15, Qt::NoModifier, -1},
      {"under Alt, handed over sideways", {-8, 0}, 15, Qt::AltModifier, 1},
  };
  combo.setCurrentIndex(10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = combo.currentIndex();
    Turn(&combo, c.angle, c.times, c.mods);
    EXPECT_EQ(combo.currentIndex(), before + c.moved);
  }
}

// A box whose wheel its form takes is left to the hook: the form gets every
// event as it came.
TEST_F(ComboWheelTest, AHookedBoxHandsEveryEventToItsForm) {
  struct Form : QWidget {
    int events = 0;
    int turn = 0;
    void wheelEvent(QWheelEvent* e) override {
      ++events;
      turn += e->angleDelta().y();
    }
  } form;
  combo.setParent(&form);
  CHookMessage hook;
  hook.Set(&form, &combo, CHookMessage::kWheel);
  combo.setCurrentIndex(5);
  Turn(&combo, {0, -8}, 15);
  EXPECT_EQ(form.events, 15);
  EXPECT_EQ(form.turn, -120);
  EXPECT_EQ(combo.currentIndex(), 5);
  hook.Set(nullptr, nullptr, 0);
  combo.setParent(nullptr);
}

// A disabled box takes no turn: the wheel stays unhandled, free to go on to
// what lies under the box.
TEST_F(ComboWheelTest, ADisabledBoxLeavesTheWheelUnhandled) {
  combo.setEnabled(false);
  QWheelEvent wheel(QPointF(3, 3), combo.mapToGlobal(QPointF(3, 3)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  EXPECT_FALSE(QApplication::sendEvent(&combo, &wheel));
  EXPECT_EQ(combo.currentIndex(), 0);
}

}  // namespace
