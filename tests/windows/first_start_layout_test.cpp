// The tool windows' default places at first start, before the main window
// shows: the navigator, the colour window beside it and the snap bar below
// it line up under the main window's menu without covering each other, and
// the tool window sits left of the colour window.
#include "engine/base/config_file.h"
#include "tests/windows/shell_fixture.h"

#include "app/windows/form_align.h"
#include "app/windows/form_color.h"
#include "app/windows/form_navi.h"
#include "app/windows/form_toolbar.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMenuBar>

#include "app/registry/window_registry.h"
#include "platform/qt/window_placement.h"

namespace {

TEST(FirstStartLayout, ToolWindowsLineUpBelowTheMenuOfTheMainWindowNotShownYet) {
  window_test::FakeShell shell;
  window_test::FakeServices services;
  window_test::Installed installed(shell, services);
  QMainWindow main;
  main.setMenuBar(new QMenuBar);
  main.menuBar()->addMenu(QStringLiteral("File"));
  main.setGeometry(0, 0, 1366, 768);  // placed, not shown: as at start

  TFormNavi navi(&main);
  TFormColor colour(&main);
  TFormAlign align(&main);
  FormColor = &colour;
  navi.InitWindowPos();
  colour.InitWindowPos();
  align.InitWindowPos();
  // Made before the colour window at start; placed again once it exists.
  TFormToolbar toolbar(&main);
  toolbar.FormCreate(neet::CConfigFile{});

  const QRect n = platform::OuterGeometry(&navi);
  const QRect c = platform::OuterGeometry(&colour);
  const QRect a = platform::OuterGeometry(&align);
  const QRect t = platform::OuterGeometry(&toolbar);
  const int belowMenu = main.menuBar()->sizeHint().height() + 8;
  EXPECT_EQ(n.top(), belowMenu);
  EXPECT_EQ(c.top(), n.top());
  EXPECT_EQ(n.right(), 1366 - 1 - 2);
  EXPECT_LT(c.left(), n.left());
  EXPECT_GT(a.top(), n.bottom()) << "the snap bar lay under the navigator";
  EXPECT_LT(t.right(), c.left()) << "the tool window lay under the colour window";
  EXPECT_EQ(t.top(), c.top());
  FormColor = nullptr;
}

}  // namespace
