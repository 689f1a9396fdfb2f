// The pattern name and move dialogs: OK follows the typed name and the
// chosen group, with the reason in the status bar.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/windows/form_move_item.h"
#include "app/windows/form_texture_name.h"
#include "engine/base/messages/messages_engine.h"
#include "tests/support/language_scope.h"
#include "tests/support/temp_dir.h"

namespace {

// The name dialog over a folder that holds "stone.png", opened on a name.
class NameDialogTest : public ::testing::Test {
 protected:
  // Leaves the dialog as a user would find it on opening. The temporary stream closes at the end
  // of its statement, so the file is on disk before the dialog gets the folder. The folder is
  // passed with its trailing slash and the extension with its dot.
  void Open(const char* name) {
    std::ofstream(dir.path() / "stone.png") << "x";
    dialog.SetPattern(dir.path().wstring() + L"/", L".png");
    dialog.EditName()->setText(QString::fromLatin1(name));
    dialog.UpdateControl();
  }
  // Declared before the dialog, so English is set when the dialog is built and stays set until it
  // is gone; the tests compare the English messages word for word.
  neet::LanguageScope english{neet::ML_ENGLISH};
  testing_support::TempDir dir;
  TFormTextureName dialog;
};

TEST_F(NameDialogTest, RefusesBadAndTakenNames) {
  Open("stone");
  EXPECT_FALSE(dialog.BitBtnOk()->isEnabled()) << "the unchanged name is the file itself";
  EXPECT_EQ(dialog.StatusBar()->currentMessage(), QStringLiteral("The file name exists"));

  struct Case {
    const char* typed;
    bool ok;
    const char* message;
  };
  const Case cases[] = {{"sto:ne", false, "Invalid file name"}, {"", false, "Invalid file name"},
                        {"pebble", true, ""},                     {"a/b", false, "Invalid file name"},
                        {"a*b", false, "Invalid file name"}};
  dialog.EditName()->clear();
  for (const Case& c : cases) {
    dialog.EditName()->selectAll();
    // Typing replaces the selected text. An empty string sends no key at all, so that case deletes
    // the selection with Backspace, which works because the case before it left "sto:ne" in the
    // edit.
    QTest::keyClicks(dialog.EditName(), QString::fromLatin1(c.typed));
    if (!*c.typed) QTest::keyClick(dialog.EditName(), Qt::Key_Backspace);
    EXPECT_EQ(dialog.BitBtnOk()->isEnabled(), c.ok) << c.typed;
    EXPECT_EQ(dialog.StatusBar()->currentMessage(), QString::fromLatin1(c.message)) << c.typed;
  }
  // An empty folder means no pattern is chosen. "fresh" would pass as a name, so only the missing
  // folder can keep OK off.
  dialog.SetPattern(L"", L".png");
  dialog.EditName()->setText(QStringLiteral("fresh"));
  dialog.UpdateControl();
  EXPECT_FALSE(dialog.BitBtnOk()->isEnabled()) << "without a chosen pattern";
}

// A name changed without a key (pasted or cut from the edit's menu, dropped)
// is checked like a typed one: OK never stays on for a refused name.
TEST_F(NameDialogTest, ChecksPastedAndCutNames) {
  Open("pebble");
  ASSERT_TRUE(dialog.BitBtnOk()->isEnabled());

  struct Case {
    const char* pasted;
    bool ok;
    const char* message;
  };
  // The order makes OK change on each paste: it starts on for "pebble", then goes off, on and off
  // again.
  for (const Case& c : {Case{"sto:ne", false, "Invalid file name"}, Case{"gravel", true, ""},
                        Case{"stone", false, "The file name exists"}}) {
    QGuiApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
    dialog.EditName()->selectAll();
    dialog.EditName()->paste();
    // Stops here if the paste did not arrive, so a clipboard failure is not taken for a wrong
    // check of the name.
    ASSERT_EQ(dialog.EditName()->text(), QString::fromLatin1(c.pasted));
    EXPECT_EQ(dialog.BitBtnOk()->isEnabled(), c.ok) << c.pasted;
    EXPECT_EQ(dialog.StatusBar()->currentMessage(), QString::fromLatin1(c.message)) << c.pasted;
  }
  // OK is already off for "stone", so it is the message, changing from the taken name to the
  // invalid one, that shows the cut was noticed.
  dialog.EditName()->selectAll();
  dialog.EditName()->cut();
  EXPECT_FALSE(dialog.BitBtnOk()->isEnabled()) << "an empty name";
  EXPECT_EQ(dialog.StatusBar()->currentMessage(), QStringLiteral("Invalid file name"));
}

TEST(PatternDialogsTest, MoveDialogWantsAnotherGroup) {
  TFormMoveItem dialog;
  dialog.ComboBox()->addItems({QStringLiteral("--"), QStringLiteral("A"), QStringLiteral("B")});
  dialog.ComboBox()->setCurrentIndex(0);
  dialog.SetCurrentGroup(2);
  // Group 2 is the current one and entry 0 is selected, so OK is on. The later selections call no
  // UpdateControl: changing the combo box must refresh OK by itself.
  dialog.UpdateControl();
  EXPECT_TRUE(dialog.BitBtnOk()->isEnabled());
  dialog.ComboBox()->setCurrentIndex(2);
  EXPECT_FALSE(dialog.BitBtnOk()->isEnabled());
  dialog.ComboBox()->setCurrentIndex(1);
  EXPECT_TRUE(dialog.BitBtnOk()->isEnabled());
}

}  // namespace
