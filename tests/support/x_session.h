#pragma once
// What the tests of the real program on an X server of its own share:
// finding a window by its title, waiting for a condition, and asking a
// window to close as a window manager would. Include after Qt and
// GoogleTest: Xlib's macros (Bool, Status, None) clash with both.
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace x_session {

// Starts the X server xvfb with one screen ("1024x768x24") and returns its
// display name (":N") once a client can connect to it; empty when it does not
// start. With other servers starting on a busy machine, one may end before
// it names its display, or name one that no client reaches: it is started
// anew a few times before giving up, and the last one's messages stay
// readable on its standard error. No reset when the last client leaves: the
// connection check below is such a client.
inline QString StartServer(QProcess& server, const QString& xvfb, const QString& screen) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (server.state() != QProcess::NotRunning) {
      server.kill();
      server.waitForFinished(5000);
    }
    server.start(xvfb, {"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
    // The number comes as one line; a read may bring only a part of it.
    QByteArray line;
    const QDeadlineTimer deadline(20000);
    while (!line.endsWith('\n') && server.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
      line += server.readAllStandardOutput();
    bool number = false;
    line.trimmed().toUInt(&number);
    if (!number) continue;
    const QString display = ":" + QString::fromLatin1(line.trimmed());
    if (Display* probe = XOpenDisplay(display.toLatin1().constData())) {
      XCloseDisplay(probe);
      return display;
    }
  }
  return {};
}

// The program's environment on that display, with settings and runtime
// folders of its own and English messages.
inline QProcessEnvironment ProgramEnvironment(const QString& display, const QString& config,
                                              const QString& runtime) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display);
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("XDG_CONFIG_HOME", config);
  env.insert("XDG_RUNTIME_DIR", runtime);
  env.insert("LANG", "en_US.UTF-8");
  env.remove("LC_ALL");
  env.remove("LC_MESSAGES");
  return env;
}

// The frames of the program's shown windows by name, as the screen report
// it writes to ZARNIP_SCREEN_PROBE gave them last (rewritten every half
// second).
inline std::map<QString, QRect> ReportedFrames(const QString& probe) {
  std::map<QString, QRect> frames;
  QFile report(probe);
  if (!report.open(QIODevice::ReadOnly)) return frames;
  for (const QString& line : QString::fromUtf8(report.readAll()).split('\n')) {
    const QStringList f = line.split('\t');
    if (f.size() >= 6 && f[0] == "window") frames[f[1]] = QRect(f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt());
  }
  return frames;
}

// A window can go between listing the tree and asking for its name (a
// dialog closing while a test waits for it): such an error only means "not
// this one", where Xlib's default handler would end the test program.
inline int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// The main window's title: the program under test is built for the same
// word size as this test.
inline const char* ProgramTitle() { return sizeof(void*) == 8 ? "zarnip+ (64bit)" : "zarnip+ (32bit)"; }

// The first window below root whose name is title; 0 when none.
inline Window FindByName(Display* display, Window root, const char* title) {
  XSetErrorHandler(IgnoreXErrors);
  Window parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name) {
      if (std::string(name) == title) found = children[i];
      XFree(name);
    }
    if (!found) found = FindByName(display, children[i], title);
  }
  if (children) XFree(children);
  return found;
}

inline bool WaitFor(const std::function<bool()>& condition, int ms) {
  QDeadlineTimer deadline(ms);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(50);
  }
  return true;
}

// What a window manager sends when the user closes a window.
inline void AskToClose(Display* display, Window window) {
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &close);
  XFlush(display);
}

}  // namespace x_session
