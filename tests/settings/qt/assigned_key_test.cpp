// A key given in the shortcut settings runs its action from the main
// window, also where the menu bar uses the same Alt+letter to open a menu.
#include "app/shell/main_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "app/registry/window_registry.h"
#include "app/settings/qt/form_shortcut.h"
#include "app/settings/qt/form_shortcut_input.h"
#include "app/shell/main_menu.h"
#include "platform/os/key_state.h"
#include "platform/qt/action_list.h"
#include "platform/qt/key_state_filter.h"
#include "platform/qt/modal_dialog.h"
#include "tests/shell/recording_services.h"
#include "tests/support/language_scope.h"

namespace assigned_key {

using platform::ModalDialog;

// Runs a real main window with the two shortcut dialogs on its table. The destructor clears the
// global pointers, the modal answer and the key state, so that nothing refers to this fixture once
// it is gone.
class AssignedKey : public ::testing::Test {
 protected:
  AssignedKey() {
    // This has to be set before FormCreate, so that the window starts from an empty settings
    // folder and not from the user's own.
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qApp->installEventFilter(&filter);
    main.FormCreate(&filter);
    // The main window's shortcut command reaches the dialogs through these globals, so they must
    // be set before a test executes it.
    FormShortcutInput = &input;
    FormShortcut = &form;
    form.FormCreate();
    main.show();
    main.activateWindow();
    // Without an active window there may be no focus widget, and the simulated keys would not take
    // the route of real ones.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
    platform::ClearKeyState();
  }
  ~AssignedKey() override {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    ModalDialog::SetModalAnswer({});
    FormShortcut = nullptr;
    FormShortcutInput = nullptr;
    qApp->removeEventFilter(&filter);
    platform::ClearKeyState();
    qunsetenv("XDG_CONFIG_HOME");
  }
  // Looked up anew for each key, because opening or closing a menu can move the focus between two
  // events.
  QWidget* Focus() { return QApplication::focusWidget() ? QApplication::focusWidget() : &main; }
  void AltClick(Qt::Key key) {
    QTest::keyPress(Focus(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(Focus(), key, Qt::AltModifier);
    QTest::keyRelease(Focus(), Qt::Key_Alt);
  }

  // Declared first, so the language is set before the windows are constructed and restored after
  // they are destroyed. The dialogs come last because they hold references to the main window's
  // table.
  neet::LanguageScope japanese{0};
  RecordingServices services;
  QTemporaryDir home;
  platform::KeyStateFilter filter;
  TMainForm main;
  TFormShortcutInput input{main.Shortcut};
  TFormShortcut form{main.Shortcut, input};
};

TEST_F(AssignedKey, AltWithAMenuLetterRunsTheAction) {
  // The answer runs for both dialogs, since the Edit click on the settings form opens the capture
  // dialog from inside the first call. The address tells them apart.
  ModalDialog::SetModalAnswer([&](ModalDialog& d) {
    if (&d == &input) {
      QTest::keyPress(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
      QTest::keyPress(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
      EXPECT_TRUE(input.BitBtnOk()->isEnabled()) << "Alt+E is free";
      QTest::keyRelease(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
      // Both keys are let go before the dialog ends, so that Alt does not count as held when the
      // main window gets its keys.
      QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt);
      return int(platform::kModalOk);
    }
    form.ListView()->setCurrentItem(form.ListView()->topLevelItem(1));  // New Project
    form.ButtonEditClick();
    return int(platform::kModalOk);
  });
  main.Action("ActionFileShortcut")->Execute();
  ModalDialog::SetModalAnswer({});
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  int runs = 0;
  // Replaced after the dialog has closed, so the counter sees just the key presses below and the
  // real command does not run.
  main.Action("ActionFileProject")->OnExecute = [&runs](QObject*) { ++runs; };

  // A letter bound to nothing still opens its menu.
  AltClick(Qt::Key_F);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  // An open menu would take the next key for itself, so it has to close before Alt+E is tried.
  menu->close();
  EXPECT_EQ(runs, 0);

  AltClick(Qt::Key_E);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the Edit menu stayed shut";
}

// The shape-snap menu items carry F1 to F3 of their own: a key cleared in
// the shortcut settings must not keep running the command through them.
TEST_F(AssignedKey, AClearedKeyNoLongerRunsItsCommand) {
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    form.ListBoxMenu()->setCurrentRow(5);                               // Snap
    form.ListView()->setCurrentItem(form.ListView()->topLevelItem(8));  // Grid
    form.ButtonClearClick();
    return int(platform::kModalOk);
  });
  main.Action("ActionFileShortcut")->Execute();
  ModalDialog::SetModalAnswer({});
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  int grid = 0, cm = 0;
  main.Action("ActionSnapShapeGrid")->OnExecute = [&grid](QObject*) { ++grid; };
  main.Action("ActionSnapShapeCm")->OnExecute = [&cm](QObject*) { ++cm; };
  // F1 belonged to the cleared Grid entry and F2 to the untouched cm entry, so the second press
  // proves that keys still arrive at all.
  QTest::keyClick(Focus(), Qt::Key_F1);
  QTest::keyClick(Focus(), Qt::Key_F2);
  EXPECT_EQ(grid, 0);
  EXPECT_EQ(cm, 1) << "the keys left alone still run";
  // Qt separates a menu item's label from its key text with a tab, so no tab means no key is
  // shown.
  EXPECT_FALSE(main.Menu->Item("SnapShapeGridItem")->text().contains('\t')) << "and the menu shows no key";
}

}  // namespace assigned_key
