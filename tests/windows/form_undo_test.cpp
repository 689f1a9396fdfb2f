/*
 * Checks the undo and redo bar in two ways: both buttons must be fully visible once the form is
 * created, and their hints must follow the interface language. The layout test installs a fake
 * shell and services before building the form. The language test builds a fresh form inside each
 * locale's scope and compares its tool tips.
 */
#include "tests/windows/shell_fixture.h"
#include "engine/base/config_file.h"

#include <gtest/gtest.h>

#include <QToolButton>

#include "app/windows/form_undo.h"
#include "tests/support/language_scope.h"

namespace {

TEST(FormUndoLayout, BothButtonsShowWholeRightOfTheGrip) {
  window_test::FakeShell shell;
  window_test::FakeServices services;
  window_test::Installed installed{shell, services};
  TFormUndo form{nullptr};
  form.FormCreate(neet::CConfigFile{});
  ASSERT_TRUE(form.isVisible());
  // Neither button may hide in the bar's overflow menu or lie cut off.
  for (QToolButton* button : {form.ToolButtonUndo(), form.ToolButtonRedo()}) {
    EXPECT_TRUE(button->isVisible()) << button->objectName().toStdString();
    // The button may be nested inside a tool bar, so its corner is mapped to form coordinates
    // before it is compared with form.rect().
    const QRect inWindow(button->mapTo(&form, QPoint(0, 0)), button->size());
    EXPECT_TRUE(form.rect().contains(inWindow)) << button->objectName().toStdString();
    EXPECT_GE(inWindow.left(), TFormUndo::kGripWidth);
  }
}

TEST(FormUndoLayout, ButtonHintsSpeakTheInterfaceLanguage) {
  const struct {
    int locale;
    const char* undo;
    const char* redo;
  } cases[] = {{neet::ML_JAPANESE, "取り消し", "やり直し"},
               {neet::ML_ENGLISH, "Undo", "Redo"},
               {neet::ML_CHINESE, "撤销", "重做"}};
  for (const auto& c : cases) {
    neet::LanguageScope language(c.locale);
    TFormUndo form{nullptr};
    EXPECT_EQ(form.ToolButtonUndo()->toolTip(), QString::fromUtf8(c.undo));
    EXPECT_EQ(form.ToolButtonRedo()->toolTip(), QString::fromUtf8(c.redo));
  }
}

}  // namespace
