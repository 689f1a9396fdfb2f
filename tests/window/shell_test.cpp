/*
 * Checks three links between the shell and Qt: the main form's title, the key table that is fed
 * from Qt's key events, and the XML test on clipboard text.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include "app/shell/main_form.h"
#include "engine/base/system_services.h"
#include "platform/os/key_state.h"
#include "platform/os/virtual_keys.h"

namespace {

TEST(MainForm, TitleNamesTheProgramAndItsWordSize) {
  TMainForm form;
  EXPECT_EQ(form.windowTitle(), QString(sizeof(void*) == 8 ? "zarnip+ (64bit)" : "zarnip+ (32bit)"));
}

TEST(KeyStateFilter, KeyEventsFeedTheTableAndDeactivationClearsIt) {
  platform::ClearKeyState();
  QWidget target;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
  // The plain widget does nothing with keys itself; the table is filled from the events on their
  // way to it.
  QApplication::sendEvent(&target, &press);
  EXPECT_TRUE(neet::IsKeydown(platform::VK_SPACE));
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
  QApplication::sendEvent(&target, &release);
  EXPECT_FALSE(neet::IsKeydown(platform::VK_SPACE));

  QKeyEvent pressA(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  QApplication::sendEvent(&target, &pressA);
  EXPECT_TRUE(neet::IsKeydown('A'));
  QEvent deactivate(QEvent::ApplicationDeactivate);
  // A is still down here. Its release would go to another program, so without the clearing it
  // would stay down in the table.
  QApplication::sendEvent(qApp, &deactivate);
  EXPECT_FALSE(neet::IsKeydown('A'));
}

TEST(Clipboard, XmlTestSeesNonAsciiText) {
  QGuiApplication::clipboard()->setText(QString::fromUtf8("<a name=\"\xE6\x97\xA5\"/>"));
  EXPECT_TRUE(neet::ClipboardIsXML());
  // The text contains "<xml" but does not begin with it.
  QGuiApplication::clipboard()->setText("not <xml");
  EXPECT_FALSE(neet::ClipboardIsXML());
}

}  // namespace
