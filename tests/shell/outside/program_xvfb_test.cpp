// The real program on an X server of its own: it opens its main window with
// the program's title, draws it (a screenshot is left for a look), and ends
// cleanly, writing its settings, when the window is asked to close.
#include <gtest/gtest.h>

#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <vector>
#include <map>
#include <utility>
// Xlib last: its macros (Bool, Status, None) clash with Qt and GoogleTest.
#include "tests/support/x_session.h"

namespace {

using x_session::FindByName;
using x_session::WaitFor;

TEST(ProgramOnX, OpensItsWindowAndEndsCleanlyOnClose) {
  const QString xvfb = QStandardPaths::findExecutable("Xvfb");
  if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb is not installed";

  QProcess server;
  const QString display = x_session::StartServer(server, xvfb, "1024x768x24");
  ASSERT_FALSE(display.isEmpty()) << server.readAllStandardError().toStdString();

  QTemporaryDir config, runtime;
  const QProcessEnvironment env = x_session::ProgramEnvironment(display, config.path(), runtime.path());
  QProcess program;
  program.setProcessEnvironment(env);
  program.start(ZARNIP_PROGRAM);
  ASSERT_TRUE(program.waitForStarted(5000));

  Display* x = XOpenDisplay(display.toLatin1().constData());
  ASSERT_NE(x, nullptr);
  Window window = 0;
  EXPECT_TRUE(WaitFor([&] { return (window = FindByName(x, DefaultRootWindow(x), x_session::ProgramTitle())) != 0; }, 15000));
  if (window) {
    QThread::msleep(1000);  // let it draw
    XWindowAttributes root{};
    XGetWindowAttributes(x, DefaultRootWindow(x), &root);
    if (XImage* shot = XGetImage(x, DefaultRootWindow(x), 0, 0, root.width, root.height, AllPlanes, ZPixmap)) {
      QImage image(root.width, root.height, QImage::Format_RGB32);
      for (int y = 0; y < root.height; ++y)
        for (int px = 0; px < root.width; ++px) image.setPixel(px, y, XGetPixel(shot, px, y));
      const QString path = QDir::temp().filePath("zarnip_main_window.png");
      image.save(path);
      std::printf("screenshot: %s\n", path.toLocal8Bit().constData());
      XDestroyImage(shot);
    }
    x_session::AskToClose(x, window);
  }
  EXPECT_TRUE(program.waitForFinished(10000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  // What the program said on its way out (a sanitizer report, a Qt warning).
  EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().right(4000).toStdString();
  EXPECT_TRUE(QFile::exists(config.path() + "/zarnip++/config.xml"));
  XCloseDisplay(x);
  if (program.state() != QProcess::NotRunning) program.kill();
  program.waitForFinished(2000);
  server.terminate();
  server.waitForFinished(5000);
}

// Started where no window system can be reached (a terminal without a
// desktop, a display number of a session that has ended), the program says
// so, naming the display, and ends with an error status: it does not abort
// with advice to reinstall it.
TEST(ProgramOnX, WithoutADisplayItSaysWhyAndEnds) {
  QTemporaryDir config, runtime;
  // A display number no server uses: its socket is not there.
  int number = 4093;
  while (number > 4000 && QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))) --number;
  QProcessEnvironment env =
      x_session::ProgramEnvironment(QStringLiteral(":%1").arg(number), config.path(), runtime.path());
  env.remove("WAYLAND_DISPLAY");
  QProcess program;
  program.setProcessEnvironment(env);
  program.start(ZARNIP_PROGRAM);
  ASSERT_TRUE(program.waitForStarted(5000));
  EXPECT_TRUE(program.waitForFinished(15000));
  const QString said = QString::fromLocal8Bit(program.readAllStandardError());
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << said.toStdString();
  EXPECT_EQ(program.exitCode(), 1);
  EXPECT_TRUE(said.contains(QStringLiteral("no window system could be opened (DISPLAY=:%1").arg(number)))
      << said.toStdString();
  EXPECT_FALSE(said.contains(QLatin1String("Reinstalling"))) << said.toStdString();
  if (program.state() != QProcess::NotRunning) program.kill();
  program.waitForFinished(2000);
}

// An X server of its own with a window manager that frames the windows, and
// the settings and runtime folders of the program started on it.
struct ManagedScreen {
  QProcess server, wm;
  QTemporaryDir config, runtime;
  QProcessEnvironment env;
  Display* x = nullptr;
  QString probe;

  // False, with the test skipped, when Xvfb or the window manager is not
  // installed.
  bool Start(const QString& managerName = "openbox", const QStringList& managerArguments = {"--sm-disable"},
             const QString& screenSize = "1600x1000x24") {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    const QString manager = QStandardPaths::findExecutable(managerName);
    if (xvfb.isEmpty() || manager.isEmpty()) return false;
    const QString display = x_session::StartServer(server, xvfb, screenSize);
    EXPECT_FALSE(display.isEmpty()) << server.readAllStandardError().toStdString();
    if (display.isEmpty()) return false;
    env = x_session::ProgramEnvironment(display, config.path(), runtime.path());
    probe = runtime.path() + "/probe.txt";
    env.insert("ZARNIP_SCREEN_PROBE", probe);
    x = XOpenDisplay(display.toLatin1().constData());
    EXPECT_NE(x, nullptr);
    if (!x) return false;
    wm.setProcessEnvironment(env);
    wm.start(manager, managerArguments);
    EXPECT_TRUE(wm.waitForStarted(5000));
    // Managed once the manager has announced itself on the root window.
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    const bool managed = WaitFor([&] {
      Atom type = 0;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      const bool there = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, AnyPropertyType, &type,
                                            &format, &count, &after, &data) == Success && count > 0;
      if (data) XFree(data);
      return there;
    }, 10000);
    EXPECT_TRUE(managed);
    return managed;
  }

  // The frames of the program's visible windows by name, as it reported
  // them last.
  std::map<QString, QRect> Frames() const { return x_session::ReportedFrames(probe); }

  // Waits until the program has written its report twice more: what
  // happened before has gone through its event loop.
  void WaitForReport() {
    for (int i = 0; i < 2; ++i) {
      const QDateTime last = QFileInfo(probe).lastModified();
      WaitFor([&] { return QFileInfo(probe).lastModified() != last; }, 5000);
    }
  }

  // Waits until the reported frames stay the same over two reports in a
  // row: the windows framed, laid out and settled.
  void WaitUntilSettled() {
    std::map<QString, QRect> last;
    WaitFor([&] {
      QThread::msleep(600);
      std::map<QString, QRect> now = Frames();
      const bool same = now.size() > 1 && now == last;
      last = std::move(now);
      return same;
    }, 20000);
  }

  // Runs xdotool on this screen, as a user's keys and clicks.
  void Xdo(const QStringList& args) {
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.start(QStandardPaths::findExecutable("xdotool"), args);
    tool.waitForFinished(20000);
  }

  ~ManagedScreen() {
    if (x) XCloseDisplay(x);
    wm.terminate();
    wm.waitForFinished(5000);
    server.terminate();
    server.waitForFinished(5000);
  }
};

// Starts the program, waits for its windows to settle, runs what is given,
// and closes it as a user does.
void RunOnce(ManagedScreen& screen, const std::function<void()>& whileOpen) {
  QProcess program;
  program.setProcessEnvironment(screen.env);
  program.start(ZARNIP_PROGRAM);
  ASSERT_TRUE(program.waitForStarted(5000));
  Window window = 0;
  EXPECT_TRUE(WaitFor(
      [&] { return (window = FindByName(screen.x, DefaultRootWindow(screen.x), x_session::ProgramTitle())) != 0; },
      15000));
  screen.WaitUntilSettled();
  whileOpen();
  if (window) x_session::AskToClose(screen.x, window);
  EXPECT_TRUE(program.waitForFinished(10000));
  if (program.state() != QProcess::NotRunning) program.kill();
  program.waitForFinished(2000);
}

// The "Left" and "Top" of every tool window's section in the settings file
// the program wrote, as "Section left,top" lines.
QStringList ToolWindowPlaces(const QString& configFile) {
  QFile file(configFile);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString text = QString::fromUtf8(file.readAll());
  QStringList places;
  for (const char* section : {"NaviWindow", "LayerWindow", "ObjectWindow", "BrushWindow", "BrushControlWindow",
                              "AlignWindow", "ControlWindow", "ColorWindow", "PaletteWindow", "ToolWindow",
                              "UndoWindow"}) {
    const QRegularExpression pattern(QStringLiteral("<%1>.*?<Left type=\"num\" value=\"(-?\\d+)\"/>\\s*"
                                                    "<Top type=\"num\" value=\"(-?\\d+)\"/>")
                                         .arg(section),
                                     QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(text);
    places << QStringLiteral("%1 %2,%3").arg(section, match.captured(1), match.captured(2));
  }
  return places;
}

// The tool windows' places the settings file holds after each of a number
// of starts in which nothing was moved.
QStringList PlacesDayByDay(ManagedScreen& screen, int days) {
  const QString settings = screen.config.path() + "/zarnip++/config.xml";
  QStringList places;
  for (int day = 0; day < days; ++day) {
    RunOnce(screen, [] {});
    places << ToolWindowPlaces(settings).join('\n');
  }
  return places;
}

// Under a window manager that frames the windows, an artist who never moves
// a tool window finds each one where the last day left it: none creeps by
// its decoration from one start to the next.
TEST(ManagedOnX, ToolWindowsStayPutFromOneStartToTheNextUnderAWindowManager) {
  ManagedScreen screen;
  if (!screen.Start()) GTEST_SKIP() << "Xvfb or openbox is not installed, or would not start";
  const QStringList days = PlacesDayByDay(screen, 2);
  // The first day places them by default, the second by the file.
  EXPECT_EQ(days[1].toStdString(), days[0].toStdString());
}

// Window managers read a place asked for in their own ways: IceWM put every
// window a border's width up and left of it, i3 took the place as the
// client's for windows resized between showing and framing (the tool
// options, the brush control window). Under each, a tool window the user
// never moved is where it was the day before.
TEST(ManagedOnX, ToolWindowsStayPutUnderOtherWindowManagers) {
  QTemporaryDir i3Config;
  const QString i3File = i3Config.path() + "/config";
  {
    // No bar, no start-up wizard: the screen is the program's.
    QFile file(i3File);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("font pango:DejaVu Sans 8\n");
  }
  struct Manager {
    const char* name;
    QStringList arguments;
  } managers[] = {{"icewm", {}}, {"i3", {"-c", i3File}}};
  int tried = 0;
  for (const Manager& manager : managers) {
    SCOPED_TRACE(manager.name);
    ManagedScreen screen;
    if (!screen.Start(manager.name, manager.arguments)) continue;
    ++tried;
    const QStringList days = PlacesDayByDay(screen, 3);
    // The first day may still move a default place onto the screen.
    EXPECT_EQ(days[2].toStdString(), days[1].toStdString());
  }
  if (tried == 0) GTEST_SKIP() << "Xvfb, icewm and i3 are not installed";
}

// The main window's "Left", "Top", "Width", "Height" and "WindowState" in
// the settings file, as "left,top widthxheight state".
QString MainWindowPlace(const QString& configFile) {
  QFile file(configFile);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString text = QString::fromUtf8(file.readAll());
  QStringList values;
  for (const char* key : {"Left", "Top", "Width", "Height", "WindowState"}) {
    const QRegularExpression pattern(
        QStringLiteral("<MainWindow>.*?<%1 type=\"num\" value=\"(-?\\d+)\"/>").arg(key),
        QRegularExpression::DotMatchesEverythingOption);
    values << pattern.match(text).captured(1);
  }
  return QStringLiteral("%1,%2 %3x%4 %5").arg(values[0], values[1], values[2], values[3], values[4]);
}

// Asks the window manager to maximise the window, as its title bar's
// button does, and waits until it is.
void Maximise(Display* x, Window window) {
  const Atom state = XInternAtom(x, "_NET_WM_STATE", False);
  XEvent ask{};
  ask.xclient.type = ClientMessage;
  ask.xclient.window = window;
  ask.xclient.message_type = state;
  ask.xclient.format = 32;
  ask.xclient.data.l[0] = 1;  // add
  ask.xclient.data.l[1] = static_cast<long>(XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  ask.xclient.data.l[2] = static_cast<long>(XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  ask.xclient.data.l[3] = 1;
  XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &ask);
  XFlush(x);
  EXPECT_TRUE(WaitFor([&] {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool read = XGetWindowProperty(x, window, state, 0, 8, False, AnyPropertyType, &type, &format, &count, &after,
                                         &data) == Success;
    const bool maximised = read && count >= 2;
    if (data) XFree(data);
    return maximised;
  }, 5000));
  QThread::msleep(500);  // the program takes the new state in
}

// A window the user maximised keeps, from one day to the next, the frame it
// returns to when restored: neither its decoration nor the designed size
// creep in.
TEST(ManagedOnX, AMaximisedMainWindowKeepsItsNormalPlaceFromOneStartToTheNext) {
  ManagedScreen screen;
  if (!screen.Start()) GTEST_SKIP() << "Xvfb or openbox is not installed, or would not start";
  const QString settings = screen.config.path() + "/zarnip++/config.xml";
  ASSERT_TRUE(QDir().mkpath(screen.config.path() + "/zarnip++"));
  {
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<Config><MainWindow><Left type=\"num\" value=\"120\"/><Top type=\"num\" value=\"90\"/>"
               "<Width type=\"num\" value=\"900\"/><Height type=\"num\" value=\"600\"/>"
               "<WindowState type=\"num\" value=\"0\"/></MainWindow></Config>");
  }
  RunOnce(screen, [&] {
    if (Window window = FindByName(screen.x, DefaultRootWindow(screen.x), x_session::ProgramTitle()))
      Maximise(screen.x, window);
  });
  EXPECT_EQ(MainWindowPlace(settings).toStdString(), "120,90 900x600 1");
  RunOnce(screen, [] {});
  EXPECT_EQ(MainWindowPlace(settings).toStdString(), "120,90 900x600 1") << "started maximised";
}

// The lowest edge of the main window's menu bar items, as the program
// reports them on the screen; -1 when it reports none.
int MenuBarBottom(const QString& probe) {
  QFile report(probe);
  if (!report.open(QIODevice::ReadOnly)) return -1;
  int bottom = -1;
  for (const QString& line : QString::fromUtf8(report.readAll()).split('\n')) {
    const QStringList f = line.split('\t');
    if (f.size() >= 7 && f[0] == "item" && f[1].contains("MenuBar", Qt::CaseInsensitive))
      bottom = std::max(bottom, f[4].toInt() + f[6].toInt() - 1);
  }
  return bottom;
}

// On the first day under a window manager, the tool windows whose default
// places hang under or over another's frame leave that frame clear: the
// snap bar's buttons are not under the tool options, nor the brush window's
// menu under the brush control window, nor the object window's title under
// the brush window; and the ones along the top leave the main menu clear.
// Where the main window's client area lies depends on when the window
// manager frames it, which differs from start to start.
TEST(ManagedOnX, FirstStartUnderAWindowManagerLaysTheToolWindowsOutClearOfEachOther) {
  // A laptop's screen, where the columns of tool windows only just fit, and
  // a larger one.
  for (const char* size : {"1366x768x24", "1600x1000x24"}) {
    SCOPED_TRACE(size);
    ManagedScreen screen;
    if (!screen.Start("openbox", {"--sm-disable"}, size))
      GTEST_SKIP() << "Xvfb or openbox is not installed, or would not start";
    RunOnce(screen, [&] {
      std::map<QString, QRect> frames = screen.Frames();
      for (const auto& [upper, lower] : {std::pair{"TFormAlign", "TFormControl"},
                                         std::pair{"TFormBrushControl", "TFormBrush"},
                                         std::pair{"TFormBrush", "TFormObject"},
                                         std::pair{"TFormColor", "TFormPalette"}}) {
        ASSERT_TRUE(frames.count(upper) && frames.count(lower)) << upper << " " << lower;
        EXPECT_LE(frames[upper].bottom(), frames[lower].top() - 1) << upper << " reaches under " << lower;
      }
      const int menuBottom = MenuBarBottom(screen.probe);
      ASSERT_GE(menuBottom, 0) << "no menu bar reported";
      for (const char* top : {"FormNavi", "TFormColor", "TFormToolbar"}) {
        ASSERT_TRUE(frames.count(top)) << top;
        EXPECT_GT(frames[top].top(), menuBottom) << top << " covers the main menu";
      }
    });
  }
}

// The 32-bit values of a window's property (atoms, windows, numbers).
std::vector<long> Property(Display* x, Window window, const char* name) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  if (XGetWindowProperty(x, window, XInternAtom(x, name, False), 0, 64, False, AnyPropertyType, &type, &format, &count,
                         &after, &data) == Success &&
      data && format == 32)
    values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
  if (data) XFree(data);
  return values;
}

// What a pager sends to the window manager.
void AskManager(Display* x, Window window, const char* message, long value) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x, message, False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = value;
  event.xclient.data.l[1] = 2;  // from a pager
  XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(x);
}

// The program works on another desktop than the one shown when a file
// manager starts it again: its window comes to the front there, or asks for
// the user's attention; it is not left unnoticed.
TEST(ManagedOnX, AStartFromAnotherDesktopReachesTheRunningWindow) {
  ManagedScreen screen;
  if (!screen.Start()) GTEST_SKIP() << "Xvfb or openbox is not installed, or would not start";
  RunOnce(screen, [&] {
    Display* x = screen.x;
    const Window root = DefaultRootWindow(x);
    const Window main = FindByName(x, root, x_session::ProgramTitle());
    ASSERT_NE(main, 0u);
    AskManager(x, root, "_NET_NUMBER_OF_DESKTOPS", 2);
    ASSERT_TRUE(WaitFor([&] { return Property(x, root, "_NET_NUMBER_OF_DESKTOPS") == std::vector<long>{2}; }, 5000));
    for (const long window : Property(x, root, "_NET_CLIENT_LIST"))
      AskManager(x, static_cast<Window>(window), "_NET_WM_DESKTOP", 1);
    ASSERT_TRUE(WaitFor([&] { return Property(x, main, "_NET_WM_DESKTOP") == std::vector<long>{1}; }, 5000));
    ASSERT_EQ(Property(x, root, "_NET_CURRENT_DESKTOP"), std::vector<long>{0});
    // Nothing of the program has the focus any more, and the program has
    // been told: its report is written again after that.
    ASSERT_TRUE(WaitFor([&] { return Property(x, root, "_NET_ACTIVE_WINDOW") == std::vector<long>{0}; }, 5000));
    screen.WaitForReport();

    // A picture double-clicked in the file manager.
    const QString picture = screen.runtime.path() + "/handed.png";
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(picture));
    QProcess later;
    later.setProcessEnvironment(screen.env);
    later.start(ZARNIP_PROGRAM, {picture});
    ASSERT_TRUE(later.waitForFinished(10000));
    EXPECT_EQ(later.exitCode(), 0);
    const long attention = static_cast<long>(XInternAtom(x, "_NET_WM_STATE_DEMANDS_ATTENTION", False));
    EXPECT_TRUE(WaitFor(
        [&] {
          const std::vector<long> state = Property(x, main, "_NET_WM_STATE");
          const bool asks = std::find(state.begin(), state.end(), attention) != state.end();
          const bool shown = Property(x, root, "_NET_CURRENT_DESKTOP") == std::vector<long>{1} &&
                             Property(x, root, "_NET_ACTIVE_WINDOW") == std::vector<long>{static_cast<long>(main)};
          return asks || shown;
        },
        5000));
  });
}

// The tool windows stay on top, in the window manager's layer above
// ordinary windows. With the main window smaller than the screen, the New
// dialog (Ctrl+N) opens over them, not under them with its OK and Cancel
// buttons covered.
TEST(ManagedOnX, TheNewDialogOpensAboveTheToolWindows) {
  ManagedScreen screen;
  if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is not installed";
  if (!screen.Start()) GTEST_SKIP() << "Xvfb or openbox is not installed, or would not start";
  const auto xdo = [&](const QStringList& args) { screen.Xdo(args); };
  RunOnce(screen, [&] {
    Display* x = screen.x;
    const Window root = DefaultRootWindow(x);
    const Window main = FindByName(x, root, x_session::ProgramTitle());
    ASSERT_NE(main, 0u);
    const QString mainId = QString::number(main);
    xdo({"windowactivate", "--sync", mainId});
    // Placed so that the dialog, centred on it, lands where the tool windows are.
    xdo({"windowsize", mainId, "800", "600", "windowmove", mainId, "800", "150"});
    ASSERT_TRUE(WaitFor([&] {
      XWindowAttributes a{};
      return XGetWindowAttributes(x, main, &a) && a.width == 800;
    }, 5000));
    const long dialogType = static_cast<long>(XInternAtom(x, "_NET_WM_WINDOW_TYPE_DIALOG", False));
    const long utilityType = static_cast<long>(XInternAtom(x, "_NET_WM_WINDOW_TYPE_UTILITY", False));
    const auto isType = [&](long window, long type) {
      const std::vector<long> types = Property(x, static_cast<Window>(window), "_NET_WM_WINDOW_TYPE");
      return std::find(types.begin(), types.end(), type) != types.end();
    };
    // Bottom to top: how many tool windows lie above the dialog (-1: no dialog).
    const auto toolsAboveDialog = [&] {
      int above = -1;
      for (const long window : Property(x, root, "_NET_CLIENT_LIST_STACKING")) {
        if (isType(window, dialogType)) above = 0;
        else if (above >= 0 && isType(window, utilityType)) ++above;
      }
      return above;
    };
    ASSERT_EQ(toolsAboveDialog(), -1);
    xdo({"key", "ctrl+n"});
    ASSERT_TRUE(WaitFor([&] { return toolsAboveDialog() >= 0; }, 10000)) << "no dialog opened";
    screen.WaitForReport();
    EXPECT_EQ(toolsAboveDialog(), 0);
    const QString shot = QDir::temp().filePath("zarnip_new_dialog_above_tools.png");
    QProcess import;
    import.setProcessEnvironment(screen.env);
    import.start("import", {"-window", "root", shot});
    if (import.waitForFinished(10000) && import.exitCode() == 0)
      std::printf("screenshot: %s\n", shot.toLocal8Bit().constData());
    xdo({"key", "Escape"});
    EXPECT_TRUE(WaitFor([&] { return toolsAboveDialog() == -1; }, 5000));
  });
}

// Tab hides the tool windows and shows them again. Shown again, each keeps
// its frame's size: none grows by its title bar while the window manager
// has yet to frame it anew.
TEST(ManagedOnX, ToolWindowsKeepTheirSizeWhenTabHidesAndShowsThem) {
  ManagedScreen screen;
  if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is not installed";
  if (!screen.Start()) GTEST_SKIP() << "Xvfb or openbox is not installed, or would not start";
  const auto xdo = [&](const QStringList& args) { screen.Xdo(args); };
  const auto sizes = [](const std::map<QString, QRect>& frames) {
    QStringList list;
    for (const auto& [name, frame] : frames) list << QStringLiteral("%1 %2x%3").arg(name).arg(frame.width()).arg(frame.height());
    return list.join('\n').toStdString();
  };
  RunOnce(screen, [&] {
    const Window main = FindByName(screen.x, DefaultRootWindow(screen.x), x_session::ProgramTitle());
    ASSERT_NE(main, 0u);
    xdo({"windowactivate", "--sync", QString::number(main)});
    screen.WaitUntilSettled();
    const std::map<QString, QRect> before = screen.Frames();
    ASSERT_GT(before.size(), 4u);
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      xdo({"key", "Tab"});
      ASSERT_TRUE(WaitFor([&] { return screen.Frames().size() < before.size(); }, 10000)) << "Tab hid nothing";
      xdo({"key", "Tab"});
      ASSERT_TRUE(WaitFor([&] { return screen.Frames().size() == before.size(); }, 10000)) << "Tab showed nothing";
      screen.WaitUntilSettled();
      EXPECT_EQ(sizes(screen.Frames()), sizes(before));
    }
  });
}

}  // namespace
