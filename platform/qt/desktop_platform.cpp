#include "platform/qt/desktop_platform.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

constexpr char kPlatformVariable[] = "QT_QPA_PLATFORM";

// The platform name a test stands for; empty for the running one.
QString& OverriddenName() {
  static QString name;
  return name;
}

QtMessageHandler g_previousHandler = nullptr;

// Qt reports a platform it cannot open as a fatal message, after its own
// warnings that name the display; nothing else in the making of the
// application object is fatal.
void EndWithoutWindowSystem(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    if (g_previousHandler) g_previousHandler(type, context, message);
    return;
  }
  const QByteArray display = qgetenv("DISPLAY"), wayland = qgetenv("WAYLAND_DISPLAY");
  std::fprintf(stderr,
               "zarnip: no window system could be opened (DISPLAY=%s, WAYLAND_DISPLAY=%s).\n"
               "Start the program in a desktop session, or set DISPLAY to a running X server.\n",
               display.isEmpty() ? "(not set)" : display.constData(),
               wayland.isEmpty() ? "(not set)" : wayland.constData());
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

QByteArray PlatformToAskFor(const DesktopEnvironment& environment) {
  if (!environment.requested.isEmpty() || environment.platformArgument) return {};
  if (environment.display.isEmpty()) return {};
  const bool wayland = environment.sessionType == "wayland" || !environment.waylandDisplay.isEmpty();
  return wayland ? QByteArrayLiteral("xcb;wayland") : QByteArray();
}

PlatformRequest::PlatformRequest(int argc, char** argv) {
  g_previousHandler = qInstallMessageHandler(EndWithoutWindowSystem);
  guarding_ = true;
  bool platformArgument = false;
  for (int i = 1; i < argc && argv[i]; ++i) {
    // Qt takes "-platform name" and "--platform name" alike.
    const char* arg = argv[i];
    if (std::strcmp(arg, "-platform") == 0 || std::strcmp(arg, "--platform") == 0) platformArgument = true;
  }
  const QByteArray platform = PlatformToAskFor({qgetenv(kPlatformVariable), platformArgument, qgetenv("DISPLAY"),
                                                qgetenv("XDG_SESSION_TYPE"), qgetenv("WAYLAND_DISPLAY")});
  if (platform.isEmpty()) return;
  set_ = qputenv(kPlatformVariable, platform);
}

PlatformRequest::~PlatformRequest() { Restore(); }

void PlatformRequest::Restore() {
  // Only set when it was empty or unset before.
  if (set_) qunsetenv(kPlatformVariable);
  set_ = false;
  if (guarding_) qInstallMessageHandler(g_previousHandler);
  guarding_ = false;
}

bool PlatformReportsWindowPlaces(const QString& platformName) {
  // Qt's Wayland plugins: "wayland", "wayland-egl", "wayland-xcomposite-egl", ...
  return !platformName.startsWith(QLatin1String("wayland"), Qt::CaseInsensitive);
}

bool WindowPlacesReported() {
  const QString& overridden = OverriddenName();
  return PlatformReportsWindowPlaces(overridden.isEmpty() ? QGuiApplication::platformName() : overridden);
}

PlatformNameOverride::PlatformNameOverride(const QString& platformName) : previous_(OverriddenName()) {
  OverriddenName() = platformName;
}

PlatformNameOverride::~PlatformNameOverride() { OverriddenName() = previous_; }

}  // namespace platform
