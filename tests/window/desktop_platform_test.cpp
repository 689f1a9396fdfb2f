#include "platform/qt/desktop_platform.h"

#include <gtest/gtest.h>

#include <QRect>

#include "engine/base/config_file.h"
#include "platform/qt/window_placement.h"

namespace {

using platform::DesktopEnvironment;

// On a Wayland desktop with X beside it the windows go through X; a platform
// the user names, a desktop without X, and X desktops keep Qt's choice.
TEST(DesktopPlatform, AsksForXOnlyOnAWaylandDesktopThatOffersIt) {
  struct Case {
    const char* name;
    DesktopEnvironment environment;
    const char* want;
  } cases[] = {
      {"a Wayland session with XWayland", {"", false, ":0", "wayland", "wayland-0"}, "xcb;wayland"},
      {"a Wayland display without a session type", {"", false, ":1", "", "wayland-0"}, "xcb;wayland"},
      {"a Wayland session type alone", {"", false, ":0", "wayland", ""}, "xcb;wayland"},
      {"a Wayland session without X", {"", false, "", "wayland", "wayland-0"}, ""},
      {"the user asked for Wayland", {"wayland", false, ":0", "wayland", "wayland-0"}, ""},
      {"the user asked for X", {"xcb", false, ":0", "wayland", "wayland-0"}, ""},
      {"the command line names a platform", {"", true, ":0", "wayland", "wayland-0"}, ""},
      {"an X session", {"", false, ":0", "x11", ""}, ""},
      {"a console with X named", {"", false, ":0", "tty", ""}, ""},
      {"nothing at all", {"", false, "", "", ""}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::PlatformToAskFor(c.environment), QByteArray(c.want)) << c.name;
}

// The request holds while the application object is made and is gone
// after, so programs started from this one choose for themselves; a
// platform the user named is left alone.
TEST(DesktopPlatform, RequestHoldsOnlyUntilRestored) {
  const QByteArray saved[] = {qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("XDG_SESSION_TYPE")};
  qputenv("DISPLAY", ":7");
  qputenv("XDG_SESSION_TYPE", "wayland");
  char name[] = "zarnip", option[] = "-platform", value[] = "offscreen";
  char* plain[] = {name, nullptr};
  char* named[] = {name, option, value, nullptr};
  struct Case {
    const char* what;
    const char* before;  // nullptr: unset
    char** argv;
    int argc;
    const char* during;
  } cases[] = {
      {"nothing named", nullptr, plain, 1, "xcb;wayland"},
      {"named in the environment", "wayland", plain, 1, "wayland"},
      {"named on the command line", nullptr, named, 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.before) qputenv("QT_QPA_PLATFORM", c.before);
    else qunsetenv("QT_QPA_PLATFORM");
    {
      platform::PlatformRequest request(c.argc, c.argv);
      EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(c.during));
      request.Restore();
      EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(c.before ? c.before : ""));
      EXPECT_EQ(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"), c.before != nullptr);
    }
    EXPECT_EQ(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"), c.before != nullptr);
  }
  const char* names[] = {"QT_QPA_PLATFORM", "DISPLAY", "XDG_SESSION_TYPE"};
  for (int i = 0; i < 3; ++i) {
    if (saved[i].isNull()) qunsetenv(names[i]);
    else qputenv(names[i], saved[i]);
  }
}

TEST(DesktopPlatform, OnlyWaylandCannotReportWindowPlaces) {
  struct Case {
    const char* name;
    bool reports;
  } cases[] = {
      {"xcb", true},      {"offscreen", true},      {"eglfs", true},
      {"minimal", true},  {"wayland", false},       {"wayland-egl", false},
      {"Wayland", false}, {"wayland-xcomposite-egl", false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::PlatformReportsWindowPlaces(c.name), c.reports) << c.name;
}

// A window's placement written where the platform cannot report places:
// the place and the screen kept stay the user's, the size is taken.
TEST(DesktopPlatform, PlacementWrittenWherePlacesAreUnknownKeepsThePlace) {
  const QList<QRect> screens = {QRect(0, 0, 1920, 1040)};
  neet::CConfigFile store;
  platform::WritePlacement(store, "NaviWindow", QRect(1500, 700, 230, 200), true, {QRect(0, 0, 3840, 2112)});
  {
    platform::PlatformNameOverride wayland("wayland");
    EXPECT_FALSE(platform::WindowPlacesReported());
    platform::WritePlacement(store, "NaviWindow", QRect(-3, -30, 260, 240), true, screens);
  }
  EXPECT_TRUE(platform::WindowPlacesReported());
  struct Key {
    const char* name;
    int32_t want;
  } keys[] = {{"Left", 1500},     {"Top", 700},          {"Width", 260},         {"Height", 240},
              {"ScreenLeft", 0}, {"ScreenWidth", 3840}, {"ScreenHeight", 2112}};
  for (const Key& key : keys) {
    int32_t value = 0;
    EXPECT_TRUE(neet::ConfigGetNum(store, "NaviWindow", key.name, value)) << key.name;
    EXPECT_EQ(value, key.want) << key.name;
  }
}

}  // namespace
