// The real program on an X server of its own, as a painter uses it: open a
// picture, draw on it with the mouse, save with Ctrl+S, quit (no question
// after the save), start again on the saved file and find the same picture
// on the canvas. Needs Xvfb and xdotool; skipped without them. Screenshots
// of both starts are left for a look.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
// Xlib last: its macros (Bool, Status, None) clash with Qt and GoogleTest.
#include "tests/support/x_session.h"

namespace {

struct Session {
  QString xdotool;
  QProcessEnvironment env;

  QString Xdo(const QStringList& args) const {
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.start(xdotool, args);
    tool.waitForFinished(20000);
    return QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
  }
  // The whole screen as the X server shows it, left for a look under a name
  // of its display: runs side by side would read each other's pictures.
  QImage Screen(const QString& name) const {
    const QString path = QDir::temp().filePath(name + "_" + env.value("DISPLAY").mid(1) + ".png");
    QProcess import;
    import.setProcessEnvironment(env);
    import.start("import", {"-window", "root", path});
    if (!import.waitForFinished(10000)) return {};
    std::printf("screenshot: %s\n", path.toLocal8Bit().constData());
    return QImage(path);
  }
};

// Starts the program on the file and waits until its window is focused.
QString StartOn(const Session& s, QProcess& program, const QString& file) {
  program.setProcessEnvironment(s.env);
  program.start(ZARNIP_PROGRAM, {file});
  if (!program.waitForStarted(5000)) return {};
  const QString window = s.Xdo({"search", "--sync", "--onlyvisible", "--name", "zarnip\\+"}).section('\n', 0, 0);
  if (window.isEmpty()) return {};
  QThread::msleep(1500);
  s.Xdo({"windowfocus", window});
  QThread::msleep(300);
  return window;
}

TEST(SaveOnX, DrawSaveQuitAndReopenShowsTheSamePicture) {
  const QString xvfb = QStandardPaths::findExecutable("Xvfb");
  const QString xdotool = QStandardPaths::findExecutable("xdotool");
  if (xvfb.isEmpty() || xdotool.isEmpty() || QStandardPaths::findExecutable("import").isEmpty())
    GTEST_SKIP() << "Xvfb, xdotool or ImageMagick is not installed";

  QProcess server;
  const QString display = x_session::StartServer(server, xvfb, "1280x900x24");
  ASSERT_FALSE(display.isEmpty()) << server.readAllStandardError().toStdString();

  QTemporaryDir config, runtime, work;
  Session s;
  s.xdotool = xdotool;
  s.env = QProcessEnvironment::systemEnvironment();
  s.env.insert("DISPLAY", display);
  s.env.insert("QT_QPA_PLATFORM", "xcb");
  s.env.insert("XDG_CONFIG_HOME", config.path());
  s.env.insert("XDG_RUNTIME_DIR", runtime.path());
  s.env.insert("LANG", "en_US.UTF-8");
  s.env.remove("LC_ALL");

  // A white picture to paint on.
  const QString file = work.filePath("page.png");
  QImage blank(300, 200, QImage::Format_RGB32);
  blank.fill(Qt::white);
  ASSERT_TRUE(blank.save(file));

  QProcess first;
  const QString window = StartOn(s, first, file);
  ASSERT_FALSE(window.isEmpty());
  // A stroke across the middle of the canvas of the document window, which
  // opens at the top left of the frame.
  s.Xdo({"mousemove", "180", "220"});
  s.Xdo({"mousedown", "1"});
  for (int i = 1; i <= 20; ++i) {
    s.Xdo({"mousemove", QString::number(180 + 8 * i), QString::number(220 + 4 * i)});
    QThread::msleep(20);
  }
  s.Xdo({"mouseup", "1"});
  QThread::msleep(500);
  s.Xdo({"key", "ctrl+s"});
  QThread::msleep(1500);
  const QImage saved(file);
  ASSERT_FALSE(saved.isNull());
  EXPECT_NE(saved.convertToFormat(QImage::Format_RGB32), blank) << "nothing was drawn and saved";
  // Move the pointer off the canvas so both screenshots show no cursor mark.
  s.Xdo({"mousemove", "1270", "890"});
  QThread::msleep(500);
  const QImage before = s.Screen("zarnip_save_before");

  // Closing asks nothing: the document was saved.
  Display* x = XOpenDisplay(display.toLatin1().constData());
  ASSERT_NE(x, nullptr);
  x_session::AskToClose(x, Window(window.toULong()));
  XFlush(x);
  if (!first.waitForFinished(10000)) {
    first.kill();
    first.waitForFinished(2000);
    ADD_FAILURE() << "the program asked something or did not end after the save";
  }
  XCloseDisplay(x);

  QProcess second;
  ASSERT_FALSE(StartOn(s, second, file).isEmpty());
  s.Xdo({"mousemove", "1270", "890"});
  QThread::msleep(500);
  const QImage after = s.Screen("zarnip_save_after");
  // The canvas area of the document window, the same pixels in both starts.
  const QRect canvas(40, 120, 360, 240);
  ASSERT_FALSE(before.isNull());
  ASSERT_FALSE(after.isNull());
  EXPECT_EQ(before.copy(canvas), after.copy(canvas));
  second.kill();
  second.waitForFinished(5000);
  server.terminate();
  server.waitForFinished(5000);
}

}  // namespace
