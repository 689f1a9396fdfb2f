// The pattern name and move dialogs: OK follows the typed name and the
// chosen group, with the reason in the status bar.
#include <gtest/gtest.h>

#include <QComboBox>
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

TEST(PatternDialogsTest, NameDialogRefusesBadAndTakenNames) {
  neet::LanguageScope english(neet::ML_ENGLISH);
  testing_support::TempDir dir;
  std::ofstream(dir.path() / "stone.png") << "x";
  TFormTextureName dialog;
  dialog.SetPattern(dir.path().wstring() + L"/", L".png");
  dialog.EditName()->setText(QStringLiteral("stone"));
  dialog.UpdateControl();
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
    QTest::keyClicks(dialog.EditName(), QString::fromLatin1(c.typed));
    if (!*c.typed) QTest::keyClick(dialog.EditName(), Qt::Key_Backspace);
    EXPECT_EQ(dialog.BitBtnOk()->isEnabled(), c.ok) << c.typed;
    EXPECT_EQ(dialog.StatusBar()->currentMessage(), QString::fromLatin1(c.message)) << c.typed;
  }
  dialog.SetPattern(L"", L".png");
  dialog.EditName()->setText(QStringLiteral("fresh"));
  dialog.UpdateControl();
  EXPECT_FALSE(dialog.BitBtnOk()->isEnabled()) << "without a chosen pattern";
}

TEST(PatternDialogsTest, MoveDialogWantsAnotherGroup) {
  TFormMoveItem dialog;
  dialog.ComboBox()->addItems({QStringLiteral("--"), QStringLiteral("A"), QStringLiteral("B")});
  dialog.ComboBox()->setCurrentIndex(0);
  dialog.SetCurrentGroup(2);
  dialog.UpdateControl();
  EXPECT_TRUE(dialog.BitBtnOk()->isEnabled());
  dialog.ComboBox()->setCurrentIndex(2);
  EXPECT_FALSE(dialog.BitBtnOk()->isEnabled());
  dialog.ComboBox()->setCurrentIndex(1);
  EXPECT_TRUE(dialog.BitBtnOk()->isEnabled());
}

}  // namespace
