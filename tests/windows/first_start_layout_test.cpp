// The tool windows' default places at first start, before the main window
// shows: the navigator, the colour window beside it and the snap bar below
// it line up under the main window's menu without covering each other, and
// the tool window sits left of the colour window; down the right edge the
// tool options, the undo window and the layer window do not cover one
// another on a low screen, and keep their corner on a tall one.
#include "engine/base/config_file.h"
#include "engine/brush/manga_tool.h"
#include "tests/windows/shell_fixture.h"

#include "app/brushlayer/form_layer.h"
#include "app/windows/form_align.h"
#include "app/windows/form_color.h"
#include "app/windows/form_control.h"
#include "app/windows/form_navi.h"
#include "app/windows/form_toolbar.h"
#include "app/windows/form_undo.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

#include "app/registry/window_registry.h"
#include "platform/qt/window_placement.h"

namespace {

// A main window placed, not shown, as at start, with the installed shell.
struct StartingMain {
  explicit StartingMain(const QRect& place) {
    main.setMenuBar(new QMenuBar);
    main.menuBar()->addMenu(QStringLiteral("File"));
    main.setStatusBar(new QStatusBar);
    main.statusBar()->showMessage(QStringLiteral("Pen"));
    main.setGeometry(place);
  }
  window_test::FakeShell shell;
  window_test::FakeServices services;
  window_test::Installed installed{shell, services};
  QMainWindow main;
};

TEST(FirstStartLayout, ToolWindowsLineUpBelowTheMenuOfTheMainWindowNotShownYet) {
  StartingMain start(QRect(0, 0, 1366, 768));
  QMainWindow& main = start.main;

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

// The tool options are clamped onto the screen, so the screen itself is the
// one the start meets; CMake runs this also on a laptop's and a desktop's.
TEST(FirstStartLayout, RightColumnWindowsLeaveEachOthersControlsInReach) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  if (screen.height() < 768) GTEST_SKIP() << "a screen lower than a laptop's leaves no room for all";
  StartingMain start(screen);
  QMainWindow& main = start.main;

  TFormAlign align(&main);
  TFormControl control(&main);
  TFormUndo undo(&main);
  TFormLayer layer(&main);
  FormAlign = &align;
  FormControl = &control;
  FormUndo = &undo;
  align.InitWindowPos();
  control.InitWindowPos();
  // Without a window manager no window has a title bar; the snap bar's and
  // the tool options' own push the tool options this much further down.
  control.move(control.pos() + QPoint(0, 2 * 28));
  undo.InitWindowPos();
  layer.InitWindowPos();

  const QRect c = platform::OuterGeometry(&control);
  const QRect u = platform::OuterGeometry(&undo);
  const QRect l = platform::OuterGeometry(&layer);
  EXPECT_GT(u.top(), c.bottom());
  EXPECT_EQ(u.right(), c.right());
  EXPECT_FALSE(l.intersects(u)) << "the layer window hid Undo and Redo";
  // The tool options grow with the panel of the chosen tool, and stay
  // clear of the windows below them with every one.
  using Tool = neet::CMangaTool;
  for (void (Tool::*choose)() : {&Tool::SetBrushNormal, &Tool::SetBrushDot, &Tool::SetBrushStamp, &Tool::SetBrushEraser,
                                 &Tool::SetFillRect, &Tool::SetFillBucket, &Tool::SetPath, &Tool::SetDiv,
                                 &Tool::SetSelectRect, &Tool::SetSelectWand, &Tool::SetSelectPen, &Tool::SetMove,
                                 &Tool::SetViewSpoit, &Tool::SetViewMove, &Tool::SetText, &Tool::SetGrad}) {
    (neet::MangaTool().*choose)();
    control.UpdatePanel();
    const QRect grown = platform::OuterGeometry(&control);
    EXPECT_FALSE(grown.intersects(u)) << "the tool options hid Undo and Redo at height " << grown.height();
    EXPECT_FALSE(grown.intersects(l)) << "the tool options ran under the layer window at height " << grown.height();
  }
  neet::MangaTool().SetBrushNormal();
  // Its corner: the bottom right of the main window, above the status bar.
  EXPECT_GT(l.right(), screen.right() - 8);
  EXPECT_GT(l.bottom(), screen.bottom() - 8 - main.statusBar()->sizeHint().height());
  if (screen.height() >= 1080) {
    EXPECT_EQ(l.height(), TFormLayer::kDefaultHeight);
  }
  FormAlign = nullptr;
  FormControl = nullptr;
  FormUndo = nullptr;
}

}  // namespace
