// The shortcut settings and key-capture dialogs, driven with key events and
// clicks as a user drives them.
#include "app/shell/main_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "app/registry/window_registry.h"
#include "app/settings/qt/form_shortcut.h"
#include "app/settings/qt/form_shortcut_input.h"
#include "app/settings/shortcut_names.h"
#include "engine/base/messages/messages_window.h"
#include "platform/os/key_state.h"
#include "platform/qt/action_list.h"
#include "platform/qt/modal_dialog.h"
#include "tests/shell/recording_services.h"
#include "tests/support/language_scope.h"
#include "tests/support/us_keyboard.h"

namespace {

using platform::ModalDialog;

std::wstring KeyOf(const CZarnipShortcut& table, const wchar_t* id) { return table.GetShortcut(id); }

class ShortcutDialogs : public ::testing::Test {
 protected:
  ShortcutDialogs() { platform::ClearKeyState(); }
  ~ShortcutDialogs() override {
    ModalDialog::SetModalAnswer({});
    platform::ClearKeyState();
  }
  // Shows the capture dialog for the entry of id and hands it to drive.
  int Capture(const wchar_t* id, const std::function<int(TFormShortcutInput&)>& drive) {
    std::vector<CShortcutPattern> all;
    table.GetCategory(all, id);
    input.Pattern() = all.front();
    ModalDialog::SetModalAnswer([&](ModalDialog&) { return drive(input); });
    return input.ShowModal();
  }
  void Press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyPress(target, key, mods); }
  void Release(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    QTest::keyRelease(target, key, mods);
  }
  QWidget* Focus() { return QApplication::focusWidget() ? QApplication::focusWidget() : &input; }

  neet::LanguageScope english{1};
  CZarnipShortcut table;
  TFormShortcutInput input{table};
  TFormShortcut form{table, input};
};

TEST_F(ShortcutDialogs, FirstShowListsFileWithTheEditButtonsOff) {
  form.FormCreate();
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_EQ(form.ListBoxMenu()->currentRow(), 0);
    EXPECT_EQ(form.ListBoxMenu()->item(0)->text(), QStringLiteral("File"));
    EXPECT_EQ(form.ListView()->topLevelItemCount(), 11);
    EXPECT_EQ(form.ListView()->topLevelItem(4)->text(0), QStringLiteral("Save"));
    EXPECT_EQ(form.ListView()->topLevelItem(4)->text(1), QStringLiteral("Ctrl+S"));
    EXPECT_FALSE(form.ButtonEdit()->isEnabled());
    EXPECT_FALSE(form.ButtonClear()->isEnabled());
    EXPECT_EQ(form.ListView()->columnWidth(0), 195);
    EXPECT_EQ(form.ListView()->columnWidth(1), 130);
    // Escape has no Cancel to press: the dialog stays.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    // The Filter category starts with the last filter.
    form.ListBoxMenu()->setCurrentRow(3);
    EXPECT_EQ(form.ListView()->topLevelItem(0)->text(0), QStringLiteral("Last Filter"));
    form.close();
    return 0;
  });
  EXPECT_EQ(form.ShowModal(), platform::kModalCancel) << "the close box cancels";
}

TEST_F(ShortcutDialogs, ClearAndEditWriteIntoTheTableAtOnce) {
  form.FormCreate();
  ModalDialog::SetModalAnswer([&](ModalDialog& d) {
    if (&d == &input) {
      Press(Focus(), Qt::Key_Control, Qt::ControlModifier);
      Press(Focus(), Qt::Key_Q, Qt::ControlModifier);
      EXPECT_TRUE(input.BitBtnOk()->isEnabled()) << "Ctrl+Q is free";
      QTest::mouseClick(input.BitBtnOk(), Qt::LeftButton);
      return 0;
    }
    form.ListView()->setCurrentItem(form.ListView()->topLevelItem(4));  // Save
    EXPECT_TRUE(form.ButtonClear()->isEnabled());
    QTest::mouseClick(form.ButtonClear(), Qt::LeftButton);
    EXPECT_EQ(form.ListView()->topLevelItem(4)->text(1), QString());
    EXPECT_FALSE(form.ButtonClear()->isEnabled()) << "the refill leaves no row chosen";
    EXPECT_EQ(KeyOf(table, L"FileSave"), L"");
    // Edit without a chosen row shows no capture dialog.
    form.ButtonEditClick();
    form.ListView()->setCurrentItem(form.ListView()->topLevelItem(3));  // Open
    QTest::mouseClick(form.ButtonEdit(), Qt::LeftButton);
    EXPECT_EQ(KeyOf(table, L"FileOpen"), L"Ctrl+Q");
    return int(platform::kModalOk);
  });
  EXPECT_EQ(form.ShowModal(), platform::kModalOk);
}

TEST_F(ShortcutDialogs, CaptureNamesKeysAndLeavesTheDialogKeysAlone) {
  Capture(L"FileNew", [&](TFormShortcutInput& d) {
    d.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
    d.BitBtnCancel()->setFocus();
    // Ctrl alone shows the prefix; S added in the same capture.
    Press(Focus(), Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(d.Label1()->text(), QStringLiteral("Ctrl + "));
    Press(Focus(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(d.Label1()->text(), QStringLiteral("Ctrl + R"));
    EXPECT_EQ(d.Label2()->text(), QStringLiteral("OK"));
    EXPECT_TRUE(d.BitBtnOk()->isEnabled());
    // An auto-repeat release keeps the capture (its flags stay), a real one
    // ends it. Sent as bare events: QTest would add modifier presses.
    auto send = [&](QEvent::Type type, Qt::KeyboardModifiers mods, bool repeat) {
      QKeyEvent event(type, Qt::Key_R, mods, QString(), repeat);
      QApplication::sendEvent(Focus(), &event);
    };
    send(QEvent::KeyPress, Qt::ControlModifier | Qt::AltModifier, true);
    EXPECT_TRUE(d.Pattern().alt);
    send(QEvent::KeyRelease, Qt::ControlModifier, true);
    send(QEvent::KeyPress, Qt::ControlModifier, true);
    EXPECT_TRUE(d.Pattern().alt) << "the repeat's release kept the capture";
    send(QEvent::KeyRelease, Qt::ControlModifier, false);
    send(QEvent::KeyPress, Qt::ControlModifier, false);
    EXPECT_FALSE(d.Pattern().alt) << "a real release ends it";
    EXPECT_EQ(d.Label1()->text(), QStringLiteral("Ctrl + R"));
    send(QEvent::KeyRelease, Qt::ControlModifier, false);
    Release(Focus(), Qt::Key_Control);
    // Left alone moves the focus (Cancel to OK) and captures nothing.
    QWidget* before = Focus();
    Press(Focus(), Qt::Key_Left);
    EXPECT_EQ(Focus(), d.BitBtnOk()) << "Left moved the focus";
    EXPECT_EQ(d.Label1()->text(), QStringLiteral("Ctrl + R")) << "and captured nothing";
    Release(Focus(), Qt::Key_Left);
    // Shift alone: a prefix, no key, OK off.
    Press(Focus(), Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(d.Label1()->text(), QStringLiteral("Shift + "));
    EXPECT_FALSE(d.BitBtnOk()->isEnabled());
    Release(Focus(), Qt::Key_Shift);
    // With Alt the arrow is captured and the focus stays.
    before = Focus();
    Press(Focus(), Qt::Key_Alt, Qt::AltModifier);
    Press(Focus(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(d.Label1()->text(), QStringLiteral("Alt + Left"));
    EXPECT_EQ(Focus(), before);
    Release(Focus(), Qt::Key_Left, Qt::AltModifier);
    Release(Focus(), Qt::Key_Alt);
    return int(platform::kModalCancel);
  });
  EXPECT_EQ(KeyOf(table, L"FileNew"), L"Ctrl+N") << "Cancel changes nothing";
}

// On a US keyboard the list and the capture name a punctuation key by what
// the key shows, as the menus do, while the table keeps the stored names:
// the key that shrinks the brush is ";" there (stored ":"), the one that
// zooms in "=" (stored ";").
TEST_F(ShortcutDialogs, PunctuationKeysAreNamedAsTheKeyboardShowsThem) {
  testing_support::UsKeyboardScope us;
  shortcut_names::Translate(table, 1);
  form.FormCreate();
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    const auto shown = [&](int category, const QString& name) {
      form.ListBoxMenu()->setCurrentRow(category);
      for (int i = 0; i < form.ListView()->topLevelItemCount(); ++i)
        if (form.ListView()->topLevelItem(i)->text(0) == name) return form.ListView()->topLevelItem(i)->text(1);
      return QStringLiteral("(no row)");
    };
    EXPECT_EQ(shown(9, QStringLiteral("Samll Size")), QStringLiteral(";"));
    EXPECT_EQ(shown(9, QStringLiteral("Large Size")), QStringLiteral("`"));
    EXPECT_EQ(shown(4, QStringLiteral("Zoom In")), QStringLiteral("Ctrl+="));
    EXPECT_EQ(shown(4, QStringLiteral("Zoom Out")), QStringLiteral("Ctrl+-"));
    form.close();
    return 0;
  });
  form.ShowModal();
  EXPECT_EQ(KeyOf(table, L"BrushSizeSmall"), L":");
  EXPECT_EQ(KeyOf(table, L"ViewZoomIn"), L"Ctrl+;");

  Capture(L"BrushSizeSmall", [&](TFormShortcutInput& d) {
    d.FormKeyDown(0xBA, false, false, true);  // the key stored as ":"
    EXPECT_EQ(d.Label1()->text(), QStringLiteral("Ctrl + ;"));
    EXPECT_EQ(d.Pattern().key, L":");
    return int(platform::kModalCancel);
  });
}

TEST_F(ShortcutDialogs, ADuplicateIsNamedAndOverwriteMovesTheKey) {
  shortcut_names::Translate(table, 1);
  const int result = Capture(L"FileOpen", [&](TFormShortcutInput& d) {
    Press(Focus(), Qt::Key_Control, Qt::ControlModifier);
    Press(Focus(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(d.Label2()->text(), QStringLiteral("Key is duplicated."));
    EXPECT_EQ(d.Label3()->text(), QStringLiteral("File -> Save"));
    EXPECT_FALSE(d.BitBtnOk()->isEnabled());
    EXPECT_TRUE(d.ButtonOver()->isVisible());
    QTest::mouseClick(d.ButtonOver(), Qt::LeftButton);
    return 0;
  });
  EXPECT_EQ(result, platform::kModalOk);
  EXPECT_EQ(KeyOf(table, L"FileOpen"), L"Ctrl+S");
  EXPECT_EQ(KeyOf(table, L"FileSave"), L"");
}

TEST_F(ShortcutDialogs, AnUnnamedKeyAfterADuplicateWithdrawsOverwrite) {
  shortcut_names::Translate(table, 1);
  Capture(L"FileOpen", [&](TFormShortcutInput& d) {
    Press(Focus(), Qt::Key_Control, Qt::ControlModifier);
    Press(Focus(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(d.ButtonOver()->isVisible());
    Press(Focus(), Qt::Key_Space, Qt::ControlModifier);  // no name
    EXPECT_FALSE(d.ButtonOver()->isVisible());
    d.ButtonOverClick();  // even a stray call changes nothing
    return int(platform::kModalCancel);
  });
  EXPECT_EQ(KeyOf(table, L"FileOpen"), L"Ctrl+O");
  EXPECT_EQ(KeyOf(table, L"FileSave"), L"Ctrl+S");
}

TEST(ShortcutNames, FollowTheInterfaceLanguage) {
  CZarnipShortcut table;
  auto name = [&table](const wchar_t* id) {
    std::vector<CShortcutPattern> found;
    table.GetCategory(found, id);
    return found.front().name;
  };
  {
    neet::LanguageScope japanese(0);
    shortcut_names::Translate(table, 0);
    EXPECT_EQ(name(L"SnapOff"), L"Off");
    EXPECT_EQ(name(L"SnapCm"), L"cm");
    EXPECT_EQ(name(L"FilterBlurGauss"), L"ガウスぼかし");
  }
  {
    neet::LanguageScope english(1);
    shortcut_names::Translate(table, 1);
    EXPECT_EQ(name(L"BrushSizeSmall"), L"Samll Size");
    EXPECT_EQ(name(L"LayerDup"), L"Duplicate");
  }
  neet::LanguageScope chinese(2);
  shortcut_names::Translate(table, 2);
  EXPECT_EQ(name(L"FilterColorLevel"), L"Levels");
  EXPECT_EQ(name(L"ToolBrush"), ToolbarStr(0));
  EXPECT_NE(name(L"ToolBrush"), L"Brush");
  EXPECT_EQ(shortcut_names::Name(shortcut_names::kFile, 99, 1), L"");
}

// A key the capture names is one the shortcut file reads back as itself,
// or a key given at one start would be gone at the next.
TEST(ShortcutKeyNames, TheCaptureAndTheFileAgree) {
  int named = 0;
  for (int vk = 0; vk < 256; ++vk) {
    const std::wstring name = TFormShortcutInput::KeyName(static_cast<uint16_t>(vk)).toStdWString();
    if (name.empty()) continue;
    ++named;
    EXPECT_EQ(CZarnipShortcut::KeyName(name), name) << vk;
  }
  EXPECT_EQ(named, 67);
}

// The main window's command: only OK keeps the edits and binds them.
class ShortcutCommand : public ::testing::Test {
 protected:
  ShortcutCommand() {
    platform::ClearKeyState();
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    main.FormCreate(nullptr);
    FormShortcutInput = &input;
    FormShortcut = &form;
    form.FormCreate();
  }
  ~ShortcutCommand() override {
    // Modifiers a test left down would reach the next one's captures (and
    // its start, where Shift opens the settings folder).
    for (Qt::Key key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt}) QTest::keyRelease(&main, key);
    platform::ClearKeyState();
    ModalDialog::SetModalAnswer({});
    FormShortcut = nullptr;
    FormShortcutInput = nullptr;
    qunsetenv("XDG_CONFIG_HOME");
  }
  RecordingServices services;
  QTemporaryDir home;
  TMainForm main;
  TFormShortcutInput input{main.Shortcut};
  TFormShortcut form{main.Shortcut, input};
};

TEST_F(ShortcutCommand, TheCloseBoxPutsEverythingBack) {
  const std::vector<CShortcutPattern> before = main.Shortcut.table;
  const uint16_t saveKey = main.Action("ActionFileSave")->ShortCut();
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    services.answer = platform::MessageResult::Yes;
    form.ButtonInitClick();
    form.ListView()->setCurrentItem(form.ListView()->topLevelItem(4));
    form.ButtonClearClick();
    form.close();
    return 0;
  });
  main.Action("ActionFileShortcut")->Execute();
  ASSERT_EQ(main.Shortcut.table.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(main.Shortcut.table[i].Text(), before[i].Text());
  EXPECT_EQ(main.Action("ActionFileSave")->ShortCut(), saveKey);
}

TEST_F(ShortcutCommand, OkBindsTheNewKeyToTheAction) {
  ModalDialog::SetModalAnswer([&](ModalDialog& d) {
    if (&d == &input) {
      QTest::keyPress(QApplication::focusWidget(), Qt::Key_Control, Qt::ControlModifier);
      QTest::keyPress(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
      return int(platform::kModalOk);
    }
    form.ListView()->setCurrentItem(form.ListView()->topLevelItem(1));  // New Project
    form.ButtonEditClick();
    return int(platform::kModalOk);
  });
  main.Action("ActionFileShortcut")->Execute();
  EXPECT_EQ(main.Action("ActionFileProject")->ShortCut(), platform::TextToShortCut(QStringLiteral("Ctrl+Shift+P")));
}

// A shortcut file may give one combination to two actions; taking it over
// must leave it on neither, or pressing it would still run one of them.
TEST_F(ShortcutCommand, OverwriteTakesTheKeyFromEveryHolder) {
  main.Shortcut.Overwrite(CShortcutPattern(L"EditCopy", true, false, false, L"S"));
  main.ApplyShortcuts();
  ModalDialog::SetModalAnswer([&](ModalDialog& d) {
    if (&d == &input) {
      QTest::keyPress(QApplication::focusWidget(), Qt::Key_Control, Qt::ControlModifier);
      QTest::keyPress(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
      EXPECT_TRUE(input.ButtonOver()->isVisible());
      input.ButtonOverClick();
      return 0;
    }
    form.ListView()->setCurrentItem(form.ListView()->topLevelItem(3));  // Open
    form.ButtonEditClick();
    return int(platform::kModalOk);
  });
  main.Action("ActionFileShortcut")->Execute();
  const uint16_t ctrlS = platform::TextToShortCut(QStringLiteral("Ctrl+S"));
  EXPECT_EQ(main.Action("ActionFileOpen")->ShortCut(), ctrlS);
  EXPECT_EQ(main.Action("ActionFileSave")->ShortCut(), 0);
  EXPECT_EQ(main.Action("ActionEditCopy")->ShortCut(), 0);
}

}  // namespace
