#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <QWindow>

#include "engine/base/config_file.h"
#include "platform/qt/window_placement.h"

namespace {

using platform::ClampPlacement;

TEST(WindowPlacement, ClampsOntoAScreen) {
  const QList<QRect> screens = {QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1024)};
  const QSize layout(200, 150);
  struct Case {
    const char* name;
    QRect stored;
    QRect want;
  } cases[] = {
      {"inside", {100, 80, 300, 400}, {100, 80, 300, 400}},
      {"on the second screen", {2000, 100, 300, 400}, {2000, 100, 300, 400}},
      {"huge width", {100, 80, 100000, 400}, {0, 80, 1920, 400}},
      {"below the layout", {100, 80, 10, 0}, {100, 80, 200, 150}},
      {"off every screen", {-5000, 9000, 300, 400}, {0, 640, 300, 400}},
      {"hanging over the right edge", {3100, 900, 300, 400}, {2900, 624, 300, 400}},
  };
  for (const Case& c : cases) EXPECT_EQ(ClampPlacement(c.stored, layout, screens), c.want) << c.name;
}

TEST(WindowPlacement, ReadsAndClampsDamagedSettings) {
  const QList<QRect> screens = {QRect(0, 0, 1920, 1040)};
  neet::CConfigFile store;
  QRect outer(7, 7, 300, 200);
  EXPECT_FALSE(platform::ReadPlacement(store, "LayerWindow", QSize(100, 100), screens, outer));
  EXPECT_EQ(outer, QRect(7, 7, 300, 200));

  neet::ConfigSetNum(store, "LayerWindow", "Left", INT32_MIN);
  neet::ConfigSetNum(store, "LayerWindow", "Top", 20);
  neet::ConfigSetNum(store, "LayerWindow", "Width", 100000);
  neet::ConfigSetNum(store, "LayerWindow", "Height", INT32_MAX);
  ASSERT_TRUE(platform::ReadPlacement(store, "LayerWindow", QSize(100, 100), screens, outer));
  EXPECT_EQ(outer, QRect(0, 0, 1920, 1040));
}

// Tool windows saved on a 4K screen at 100 % and read back at 200 % (the same
// screen, 1920 logical pixels wide now), at 150 %, and the other way round:
// each keeps its place relative to the screen instead of being pushed
// against the edge on top of the others: a row or column at an edge keeps
// its gaps; a window that no longer fits at its distance from the edge goes
// to the same place between the edges.
TEST(WindowPlacement, WindowsKeepTheirPlaceWhenTheScreenChangesSize) {
  const QRect big(0, 0, 3840, 2112), half(0, 0, 1920, 1056), twoThirds(0, 0, 2560, 1408);
  const QSize layout(200, 150);
  struct Case {
    const char* name;
    QRect saved;        // screen at the save
    QList<QRect> now;   // screens at the start
    QList<QRect> windows;
    QList<QRect> want;
  } cases[] = {
      {"a row along the bottom right at 200 %", big, {half},
       {{2400, 1712, 300, 400}, {2900, 1712, 300, 400}, {3540, 1712, 300, 400}},
       {{480, 656, 300, 400}, {980, 656, 300, 400}, {1620, 656, 300, 400}}},
      {"a column at the right edge at 200 %", big, {half},
       {{3590, 0, 250, 500}, {3590, 800, 250, 500}, {3590, 1612, 250, 500}},
       {{1670, 0, 250, 500}, {1670, 276, 250, 500}, {1670, 556, 250, 500}}},
      {"left and right at 150 %", big, {twoThirds}, {{0, 100, 300, 400}, {3540, 100, 300, 400}},
       {{0, 100, 300, 400}, {2260, 100, 300, 400}}},
      {"back at 100 % after 200 %", half, {big}, {{1620, 656, 300, 400}, {0, 0, 300, 400}},
       {{3540, 1712, 300, 400}, {0, 0, 300, 400}}},
      {"the same screen", big, {big}, {{2400, 1712, 300, 400}}, {{2400, 1712, 300, 400}}},
      {"the saved screen is the second one", QRect(1920, 0, 1280, 1024), {half, QRect(1920, 0, 1280, 1024)},
       {{2000, 100, 300, 400}}, {{2000, 100, 300, 400}}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < c.windows.size(); ++i) {
      neet::CConfigFile store;
      platform::WritePlacement(store, "ColorWindow", c.windows[i], true, {c.saved});
      QRect outer;
      ASSERT_TRUE(platform::ReadPlacement(store, "ColorWindow", layout, c.now, outer));
      EXPECT_EQ(outer, c.want[i]) << c.name << " window " << i;
    }
  }
}

// A file written before the screen was kept, or with an empty one: its
// windows are clamped as before.
TEST(WindowPlacement, WithoutAUsableSavedScreenWindowsAreOnlyClamped) {
  const QList<QRect> screens = {QRect(0, 0, 1920, 1056)};
  struct Case {
    const char* name;
    int screenWidth;  // 0: no screen keys
    QRect want;
  } cases[] = {
      {"no screen kept", 0, {1620, 656, 300, 400}},
      {"empty screen", -5, {1620, 656, 300, 400}},
  };
  for (const Case& c : cases) {
    neet::CConfigFile store;
    platform::WritePlacement(store, "UndoWindow", QRect(3540, 1712, 300, 400), true, {});
    if (c.screenWidth) {
      neet::ConfigSetNum(store, "UndoWindow", "ScreenLeft", 0);
      neet::ConfigSetNum(store, "UndoWindow", "ScreenTop", 0);
      neet::ConfigSetNum(store, "UndoWindow", "ScreenWidth", c.screenWidth);
      neet::ConfigSetNum(store, "UndoWindow", "ScreenHeight", 2112);
    }
    QRect outer;
    ASSERT_TRUE(platform::ReadPlacement(store, "UndoWindow", QSize(200, 150), screens, outer));
    EXPECT_EQ(outer, c.want) << c.name;
  }
}

TEST(WindowPlacement, RoundTripIsStableOverRestarts) {
  neet::CConfigFile store;
  platform::WritePlacement(store, "NaviWindow", QRect(120, 90, 320, 240), true);
  for (int start = 0; start < 3; ++start) {
    QRect outer;
    ASSERT_TRUE(platform::ReadPlacement(store, "NaviWindow", QSize(100, 100), platform::AvailableScreenAreas(), outer));
    QWidget window;
    platform::ApplyPlacement(&window, outer);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    EXPECT_EQ(platform::OuterGeometry(&window), QRect(120, 90, 320, 240)) << "start " << start;
    platform::WritePlacement(store, "NaviWindow", platform::OuterGeometry(&window), true);
    window.close();
  }
}

// A screen that shrinks while the program runs (1366 x 768 to 800 x 600):
// the windows beyond it come back onto it, whole, and a window wholly on the
// screen, or one the window system places itself (maximised), is left where
// it is.
TEST(WindowPlacement, WindowsBeyondAShrunkenScreenComeBack) {
  const QList<QRect> now = {QRect(0, 0, 800, 600)};
  struct Case {
    const char* name;
    QRect frame;
    QSize minimum;  // client; empty: fixed at its size
    Qt::WindowState state;
    QRect want;
  } cases[] = {
      {"at the old right edge", {1134, 29, 230, 200}, {}, Qt::WindowNoState, {570, 29, 230, 200}},
      {"in the old bottom right corner", {1134, 462, 230, 280}, {}, Qt::WindowNoState, {570, 320, 230, 280}},
      {"hanging over the new edge", {700, 100, 212, 100}, {}, Qt::WindowNoState, {588, 100, 212, 100}},
      // As a window manager leaves a window it moved: a strip on the screen.
      {"a strip on the screen", {777, 47, 230, 200}, {}, Qt::WindowNoState, {570, 47, 230, 200}},
      {"wholly on the new screen", {100, 100, 212, 100}, {}, Qt::WindowNoState, {100, 100, 212, 100}},
      {"larger than the new screen", {0, 0, 1366, 768}, {100, 100}, Qt::WindowNoState, {0, 0, 800, 600}},
      {"off every screen", {3000, 2000, 212, 100}, {}, Qt::WindowNoState, {588, 500, 212, 100}},
      {"maximised", {0, 0, 1366, 768}, {100, 100}, Qt::WindowMaximized, {}},
  };
  for (const Case& c : cases) {
    QWidget window(nullptr, Qt::Tool);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QMargins m = window.windowHandle()->frameMargins();
    const QSize client = c.frame.size().shrunkBy(m);
    if (c.minimum.isEmpty())
      window.setFixedSize(client);
    else
      window.setMinimumSize(c.minimum);
    window.setGeometry(QRect(c.frame.topLeft() + QPoint(m.left(), m.top()), client));
    window.setWindowState(c.state);
    QCoreApplication::processEvents();
    const QRect placed = platform::OuterGeometry(&window);
    const bool moves = c.state == Qt::WindowNoState && c.frame != c.want;
    if (c.state == Qt::WindowNoState) {
      ASSERT_EQ(placed, c.frame) << c.name;
    }
    EXPECT_EQ(platform::KeepOnScreens(&window, now), moves) << c.name;
    QCoreApplication::processEvents();
    EXPECT_EQ(platform::OuterGeometry(&window), moves ? c.want : placed) << c.name;
  }
}

}  // namespace
