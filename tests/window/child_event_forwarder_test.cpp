/*
 * Checks CHookMessage, which watches a child control and hands chosen input events to the form
 * instead of, or as well as, the control. The tests send keys and wheel turns to a child and
 * compare what the recording Form saw with what the child did. The mask given to Set or SetMask
 * picks the kinds of event: 1 passes on the wheel, 2 key presses, and 7 presses, releases and the
 * wheel.
 */
#include "platform/qt/child_event_forwarder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A form that records the input events it receives.
class Form : public QWidget {
 public:
  std::vector<std::string> seen;

 protected:
  // None of the handlers calls the base class or ignores the event, so it ends here and is
  // recorded once.
  void keyPressEvent(QKeyEvent* e) override { seen.push_back("press " + std::to_string(e->key())); }
  void keyReleaseEvent(QKeyEvent* e) override { seen.push_back("release " + std::to_string(e->key())); }
  void wheelEvent(QWheelEvent* e) override { seen.push_back("wheel " + std::to_string(e->angleDelta().y())); }
};

using Seen = std::vector<std::string>;

// Sends one notch, 120 units, straight to the target; sendEvent returns after delivery, so the
// result can be checked at once.
void Wheel(QWidget* target) {
  QWheelEvent wheel(QPointF(2, 2), target->mapToGlobal(QPointF(2, 2)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &wheel);
}

struct ChildEventForwarderTest : ::testing::Test {
  // The form owns both children through Qt's parent link, so the raw pointers need no delete. It
  // is declared before them because their initializers use it.
  ChildEventForwarderTest() : combo(new QComboBox(&form)), edit(new QLineEdit(&form)) {
    combo->addItems({"a", "b", "c"});
    form.show();
  }
  Form form;
  QComboBox* combo;
  QLineEdit* edit;
};

TEST_F(ChildEventForwarderTest, MaskChoosesWhatTheFormReceives) {
  CHookMessage hook;
  hook.Set(&form, combo, 7);
  QTest::keyClick(combo, Qt::Key_Down);
  Wheel(combo);
  EXPECT_EQ(form.seen, (Seen{"press " + std::to_string(Qt::Key_Down), "release " + std::to_string(Qt::Key_Down), "wheel 120"}));
  EXPECT_EQ(combo->currentIndex(), 0);  // the combo saw none of them

  form.seen.clear();
  // Changes the hook in place, without another Set; index 0 from above is where the next Key_Down
  // starts.
  hook.SetMask(1);
  QTest::keyClick(combo, Qt::Key_Down);
  Wheel(combo);
  // The key went to the combo (its ignored release then climbs to the form
  // as Qt passes on any ignored key); the wheel went to the form.
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_EQ(std::count(form.seen.begin(), form.seen.end(), "press " + std::to_string(Qt::Key_Down)), 0);
  EXPECT_EQ(form.seen.back(), "wheel 120");
}

TEST_F(ChildEventForwarderTest, HookedEditsStillTakeTypedCharacters) {
  CHookMessage wheelOnly;
  wheelOnly.Set(&form, edit, 1);
  QTest::keyClicks(edit, "12");
  EXPECT_EQ(edit->text(), "12");
  EXPECT_TRUE(form.seen.empty());

  CHookMessage all;
  all.Set(&form, edit, 7);
  QTest::keyClicks(edit, "3");
  QTest::keyClick(edit, Qt::Key_Home);   // the form's alone: the cursor stays
  QTest::keyClick(edit, Qt::Key_Delete);
  // Had the edit taken Home and Delete, the 1 would be gone. The form saw a press and a release
  // for each of the three keys, the typed 3 included, which therefore reached both.
  EXPECT_EQ(edit->text(), "123");
  EXPECT_EQ(edit->cursorPosition(), 3);
  EXPECT_EQ(form.seen.size(), 6u);

  // An editable combo's edit is watched with it.
  combo->setEditable(true);
  // Set after setEditable, as the combo has no line edit before that. The press is expected once,
  // though combo and edit are both watched.
  CHookMessage comboHook;
  comboHook.Set(&form, combo, 2);
  form.seen.clear();
  QTest::keyClick(combo->lineEdit(), Qt::Key_Left);
  EXPECT_EQ(form.seen, (Seen{"press " + std::to_string(Qt::Key_Left)}));
}

TEST_F(ChildEventForwarderTest, CheckBoxesDoNotToggleOnAForwardedSpace) {
  auto* box = new QCheckBox("x", &form);
  CHookMessage hook;
  hook.Set(&form, box, 7);
  // A check box toggles on a space press and release; with both handed to the form it stays
  // unchecked.
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(form.seen.size(), 2u);
}

TEST_F(ChildEventForwarderTest, ControlOrFormGoneBeforeTheHook) {
  {
    CHookMessage hook;
    hook.Set(&form, combo, 7);
    // The hook is destroyed at the end of this block, after its control, and must not touch it
    // then.
    delete combo;
  }
  auto form2 = std::make_unique<Form>();
  auto* edit2 = new QLineEdit(form2.get());
  CHookMessage hook;
  hook.Set(form2.get(), edit2, 7);
  // Takes edit2 along as a child, so the later Set has to let go of a pair that no longer exists.
  form2.reset();
  // Covers destroying a hook that was never set.
  CHookMessage unset;
  QLineEdit alone;
  hook.Set(nullptr, &alone, 7);  // no form: the edit keeps its keys
  QTest::keyClicks(&alone, "ab");
  EXPECT_EQ(alone.text(), "ab");
}

}  // namespace
