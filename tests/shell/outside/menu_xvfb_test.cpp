// The real program's menu bar on an X server of its own: Alt+V drops the
// View menu down, as the accelerator in its caption promises. A screenshot
// of the open menu is left for a look at captions and the shortcut column.
// Needs Xvfb and xdotool; skipped without them.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
// Xlib last: its macros (Bool, Status, None) clash with Qt and GoogleTest.
#include "tests/support/x_session.h"
#include "tests/support/x11_popups.h"

namespace {

using x11_test::TallestPopup;

TEST(MenuOnX, AltVOpensTheViewMenu) {
  const QString xvfb = QStandardPaths::findExecutable("Xvfb");
  const QString xdotool = QStandardPaths::findExecutable("xdotool");
  if (xvfb.isEmpty() || xdotool.isEmpty()) GTEST_SKIP() << "Xvfb or xdotool is not installed";

  QProcess server;
  const QString display = x_session::StartServer(server, xvfb, "1280x900x24");
  ASSERT_FALSE(display.isEmpty()) << server.readAllStandardError().toStdString();

  QTemporaryDir config, runtime;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display);
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("XDG_CONFIG_HOME", config.path());
  env.insert("XDG_RUNTIME_DIR", runtime.path());
  env.insert("LANG", "ja_JP.UTF-8");
  env.remove("LC_ALL");
  env.remove("LC_MESSAGES");
  QProcess program;
  program.setProcessEnvironment(env);
  program.start(ZARNIP_PROGRAM);
  ASSERT_TRUE(program.waitForStarted(5000));

  auto xdo = [&](const QStringList& args) {
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.start(xdotool, args);
    tool.waitForFinished(20000);
    return QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
  };
  // Without a window manager nothing gives the window the focus: a click
  // on the empty frame does.
  const QString window = xdo({"search", "--sync", "--onlyvisible", "--name", "zarnip\\+"}).section('\n', 0, 0);
  ASSERT_FALSE(window.isEmpty());
  QThread::msleep(500);
  xdo({"mousemove", "600", "500", "click", "1"});
  xdo({"windowfocus", window});
  QThread::msleep(300);

  Display* x = XOpenDisplay(display.toLatin1().constData());
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(TallestPopup(x), 0);
  xdo({"key", "alt+v"});
  int height = 0;
  for (int i = 0; i < 40 && height == 0; ++i) {
    QThread::msleep(100);
    height = TallestPopup(x);
  }
  // The View menu has 22 items and 6 separators.
  EXPECT_GT(height, 300);
  const QString shot = QDir::temp().filePath("zarnip_view_menu.png");
  if (!QStandardPaths::findExecutable("import").isEmpty()) {
    QProcess import;
    import.setProcessEnvironment(env);
    import.start("import", {"-window", "root", shot});
    if (import.waitForFinished(10000)) std::printf("screenshot: %s\n", shot.toLocal8Bit().constData());
  }
  XCloseDisplay(x);
  program.kill();
  program.waitForFinished(5000);
  server.terminate();
  server.waitForFinished(5000);
}

}  // namespace
