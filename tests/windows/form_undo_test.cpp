#include "tests/windows/shell_fixture.h"
#include "engine/base/config_file.h"

#include <gtest/gtest.h>

#include <QToolButton>

#include "app/windows/form_undo.h"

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
    const QRect inWindow(button->mapTo(&form, QPoint(0, 0)), button->size());
    EXPECT_TRUE(form.rect().contains(inWindow)) << button->objectName().toStdString();
    EXPECT_GE(inWindow.left(), TFormUndo::kGripWidth);
  }
}

}  // namespace
