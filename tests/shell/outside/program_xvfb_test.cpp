// The real program on an X server of its own: it opens its main window with
// the program's title, draws it (a screenshot is left for a look), and ends
// cleanly, writing its settings, when the window is asked to close.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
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

}  // namespace
