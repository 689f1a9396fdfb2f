#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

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

}  // namespace
