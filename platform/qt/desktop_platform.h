#pragma once
// Which windowing system the program runs on, decided here and nowhere else.
//
// The program keeps a dozen tool windows at places of their own, beside and
// above the document, and puts each back where the user left it at the next
// start; its key-state table reads the X keyboard, and its hover checks read
// the pointer anywhere on the screen. A Wayland compositor lets a program do
// none of this: it cannot place its windows or learn where they are (Qt
// reports 0, 0 or the last place asked for), nor read the pointer outside
// its own windows. Under Wayland the compositor piles the tool windows where
// it likes, some of them behind the main window. Wayland desktops run X
// programs through XWayland, where all of the above works as on X; so on a
// Wayland desktop that offers X, the program asks Qt for X (with Wayland as
// the fallback should X fail to open). A platform the user names
// (QT_QPA_PLATFORM or -platform) is taken as named.
//
// Where the program still runs natively on Wayland, the places the settings
// keep are left as they were at close: they came from the user on X, and
// what Wayland would report instead did not.
#include <QByteArray>
#include <QString>

namespace platform {

// What the environment says about the desktop, read before Qt starts.
struct DesktopEnvironment {
  QByteArray requested;       // QT_QPA_PLATFORM
  bool platformArgument;      // -platform on the command line
  QByteArray display;         // DISPLAY: an X server (XWayland) is there
  QByteArray sessionType;     // XDG_SESSION_TYPE
  QByteArray waylandDisplay;  // WAYLAND_DISPLAY
};

// The platform list to ask Qt for, or empty to leave Qt's own choice (see
// above).
QByteArray PlatformToAskFor(const DesktopEnvironment& environment);

// Asks Qt for that platform while the application object is made (pass the
// command line main() got); the environment is restored once the object
// exists, so that programs started from this one (the file browser) make
// their own choice.
//
// Until then, a window system that cannot be opened (no X server at
// DISPLAY, none at all, a compositor gone) ends the program with status 1
// and a message that names the display and what to do. Qt would abort
// instead (a crash to the desktop's crash reporter, a core file) with the
// advice to reinstall the program, which does not help.
class PlatformRequest {
 public:
  PlatformRequest(int argc, char** argv);
  ~PlatformRequest();
  PlatformRequest(const PlatformRequest&) = delete;
  PlatformRequest& operator=(const PlatformRequest&) = delete;
  // Puts QT_QPA_PLATFORM back as it was (once).
  void Restore();

 private:
  bool set_ = false;
  bool guarding_ = false;
};

// Whether a program on the platform of this Qt name (platformName()) can
// learn where its windows are: false for Wayland's.
bool PlatformReportsWindowPlaces(const QString& platformName);

// The same for the running application.
bool WindowPlacesReported();

// Tests stand for a platform they cannot start: while one of these lives,
// WindowPlacesReported answers for the platform named.
class PlatformNameOverride {
 public:
  explicit PlatformNameOverride(const QString& platformName);
  ~PlatformNameOverride();
  PlatformNameOverride(const PlatformNameOverride&) = delete;
  PlatformNameOverride& operator=(const PlatformNameOverride&) = delete;

 private:
  QString previous_;
};

}  // namespace platform
