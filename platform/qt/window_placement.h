#pragma once
// Window placement as the settings keep it: "Left", "Top", "Width" and
// "Height" of a window's section are its outer frame (title bar and border
// included), in logical pixels.
//
// Qt moves a window by its frame but sizes its client area, and the frame's
// margins are known only once the window manager has framed the window.
// ApplyPlacement therefore sets the client to the outer size less the
// margins, and sets it again once the window shows with margins it did not
// know, so that a window does not grow by its decoration at every start.
// Window managers also read a place asked for in their own ways (the frame's,
// the client's, a border off); once framed, a frame that did not land where
// asked is asked again, corrected by how far it landed off, so that a window
// does not creep by its decoration either.
//
// Values read from a settings file are not trusted: ReadPlacement clamps the
// size to [layout size, available screen size] and moves the frame onto the
// connected screen it overlaps most (the first screen when none), so a
// damaged file with Width 100000 cannot make a window, or the images that
// follow its size, huge.
//
// The section also keeps the available area of the screen the window was
// on ("ScreenLeft", "ScreenTop", "ScreenWidth", "ScreenHeight"). A screen
// that has changed its size since (another scale or resolution: at 200 % a
// 3840-pixel screen is 1920 logical pixels wide) would otherwise push every
// window beyond it against its edge, one on top of the other; instead each
// window keeps its distance to the screen's nearer edges, so the windows
// grouped at an edge keep their places to one another; one that would not
// fit so keeps where it lay between the edges.
#include <QList>
#include <QObject>
#include <QRect>
#include <QTimer>
#include <string>

class QScreen;
class QWidget;

namespace neet {
class CConfigFile;
}

namespace platform {

// The available areas of the connected screens, the primary one first.
QList<QRect> AvailableScreenAreas();

// outer clamped as described above; the size never drops below layout (a
// window smaller than its layout would hide controls), the position keeps
// the frame's top-left on the chosen screen. Without screens outer is only
// held to the layout size.
QRect ClampPlacement(const QRect& outer, const QSize& layout, const QList<QRect>& screens);

// Whether the centre of a window's frame (integer halves) lies on a
// connected screen: a main window whose centre does not is offered its
// default place at start-up.
bool CentreOnAScreen(const QRect& outer);

// outer, saved on a screen with the available area saved, moved to the same
// place relative to the screen that takes it now (the one overlapping the
// saved area most, else the first): each side keeps its distance to the
// nearer edge of the screen where it fits so, else the same fraction of the
// room between the edges; the size is clamped as ClampPlacement does.
// Unchanged when the saved area is still a screen's, or unknown (empty).
QRect FollowScreen(const QRect& outer, const QRect& saved, const QSize& layout, const QList<QRect>& screens);

// Reads the placement from the section: false, outer unchanged, when "Left"
// is missing (the window then takes its default place). A missing "Top",
// "Width" or "Height" keeps the value outer holds. The result follows its
// saved screen (FollowScreen) and is clamped with the layout size onto the
// given screens.
bool ReadPlacement(const neet::CConfigFile& store, const std::string& section, const QSize& layout,
                   const QList<QRect>& screens, QRect& outer);
// Writes "Left" and "Top", and "Width" and "Height" when withSize, and the
// available area of the screen (of those given) the frame overlaps most. On
// a platform that cannot report window places (WindowPlacesReported) only
// the size is written.
void WritePlacement(neet::CConfigFile& store, const std::string& section, const QRect& outer, bool withSize,
                    const QList<QRect>& screens = AvailableScreenAreas());

// The window's outer frame now (its client geometry while it has no frame).
QRect OuterGeometry(const QWidget* window);
// Places the window's frame at outer (see above). Sizes only when withSize.
void ApplyPlacement(QWidget* window, const QRect& outer, bool withSize = true);

// Brings a window that reaches beyond the screens back onto the screen it
// overlaps most, whole where it fits (ClampPlacement, the window's minimum
// size, frame included, as its layout size). A window lying wholly on a
// screen keeps its place, and a maximised, full-screen or minimised one is
// the window system's to place. True when the window was moved or resized.
//
// Its place relative to the screen it lay on is not kept, as a start on a
// changed screen keeps it (FollowScreen): a window manager may already have
// moved the window by the time the program hears of the change (openbox
// leaves a strip of it on the screen), and that place, read against the
// old screen, would throw the window far from where it was.
bool KeepOnScreens(QWidget* window, const QList<QRect>& screens);

// While it lives, every time a screen comes, goes or changes its size or
// its available area (a resolution changed, a laptop's lid closed on an
// external monitor), the program's windows are kept on the screens that
// remain (KeepOnScreens): every shown window and every tool window, shown
// or hidden, since a hidden one shows again where it was. Window managers
// differ in whether they move windows left beyond a shrunken screen; on a
// bare X server nothing does, and the windows would stay out of reach and
// be saved there.
class ScreenChangeKeeper : public QObject {
 public:
  ScreenChangeKeeper();

  // Keeps the windows now, as a screen change does.
  void KeepWindows();

 private:
  void Watch(QScreen* screen);

  QTimer pending_;
};

class ToolWindow;
// A tool window's start from its section: with "Left" stored, the window
// goes to its clamped place (its layout size kept), its shown flag becomes
// "Visible" (true when missing) and it shows when the flag is set; true.
// Without "Left" nothing changes and the result is false: the caller takes
// its default place.
bool RestoreToolWindow(ToolWindow* window, const neet::CConfigFile& store, const std::string& section);

}  // namespace platform
