#include "tests/windows/shell_fixture.h"
#include "engine/base/config_file.h"

#include <gtest/gtest.h>

#include <QToolBar>
#include <QToolButton>

#include "app/windows/form_navi.h"

namespace {

TEST(FormNaviLayout, EveryToolButtonShowsWholeAtTheDefaultSize) {
  window_test::FakeShell shell;
  window_test::FakeServices services;
  window_test::Installed installed{shell, services};
  window_test::FakeDocument document;
  shell.document = &document;
  TFormNavi form{nullptr};
  form.FormCreate(neet::CConfigFile{});
  form.UpdateToolbar();
  ASSERT_TRUE(form.ToolBar()->isVisible());
  for (int i = 0; i < TFormNavi::kButtons; ++i) {
    QToolButton* button = form.Button(i);
    EXPECT_TRUE(button->isVisible()) << i;
    const QRect inWindow(button->mapTo(&form, QPoint(0, 0)), button->size());
    EXPECT_TRUE(form.rect().contains(inWindow)) << i;
    EXPECT_LE(inWindow.bottom(), TFormNavi::kToolBarHeight) << i;
  }
}

}  // namespace
