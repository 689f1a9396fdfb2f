// The real program ended from outside on an X server of its own: a kill,
// the terminal closed or Ctrl+C ends it as Quit does (settings written, exit
// status 0); the X server going away still leaves the settings written and
// the document locks given back.
#include <gtest/gtest.h>

#include <signal.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
// Xlib last: its macros (Bool, Status, None) clash with Qt and GoogleTest.
#include "tests/support/x_session.h"

namespace {

using x_session::FindByName;
using x_session::WaitFor;

// The program on the display with a settings folder of its own, started on
// the given files; false when its main window did not come.
bool StartProgram(QProcess& program, const QString& display, const QTemporaryDir& config,
                  const QTemporaryDir& runtime, const QStringList& files = {}) {
  program.setProcessEnvironment(x_session::ProgramEnvironment(display, config.path(), runtime.path()));
  program.start(ZARNIP_PROGRAM, files);
  if (!program.waitForStarted(5000)) return false;
  Display* x = XOpenDisplay(display.toLatin1().constData());
  if (!x) return false;
  // Shown on the screen: the window exists, with its title, before that.
  const bool shown = WaitFor([&] {
    const Window window = FindByName(x, DefaultRootWindow(x), x_session::ProgramTitle());
    XWindowAttributes attributes{};
    return window && XGetWindowAttributes(x, window, &attributes) && attributes.map_state == IsViewable;
  }, 15000);
  XCloseDisplay(x);
  return shown;
}

TEST(EndingOnX, ASignalToEndClosesAsQuitDoes) {
  const QString xvfb = QStandardPaths::findExecutable("Xvfb");
  if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
  QProcess server;
  const QString display = x_session::StartServer(server, xvfb, "1024x768x24");
  ASSERT_FALSE(display.isEmpty()) << server.readAllStandardError().toStdString();

  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    QTemporaryDir config, runtime;
    QProcess program;
    ASSERT_TRUE(StartProgram(program, display, config, runtime));
    ::kill(pid_t(program.processId()), signal);
    EXPECT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().right(4000).toStdString();
    EXPECT_TRUE(QFile::exists(config.path() + "/zarnip++/config.xml"));
    if (program.state() != QProcess::NotRunning) program.kill();
    program.waitForFinished(2000);
  }
  server.terminate();
  server.waitForFinished(5000);
}

TEST(EndingOnX, ALostDisplayKeepsTheSettingsAndGivesBackTheLocks) {
  const QString xvfb = QStandardPaths::findExecutable("Xvfb");
  if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
  QTemporaryDir config, runtime, documents;
  const QString settings = config.path() + "/zarnip++/";
  const QString picture = documents.filePath("page.png");
  QImage(40, 30, QImage::Format_RGB32).save(picture);

  // A first run writes the settings; locking is then switched on in them.
  {
    QProcess server;
    const QString display = x_session::StartServer(server, xvfb, "1024x768x24");
    ASSERT_FALSE(display.isEmpty()) << server.readAllStandardError().toStdString();
    QProcess program;
    ASSERT_TRUE(StartProgram(program, display, config, runtime));
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(15000));
    server.terminate();
    server.waitForFinished(5000);
  }
  QFile file(settings + "config.xml");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray text = file.readAll();
  file.close();
  const QByteArray lockOff = "<FileLock type=\"bool\" value=\"false\"/>";
  ASSERT_TRUE(text.contains(lockOff)) << text.toStdString();
  text.replace(lockOff, "<FileLock type=\"bool\" value=\"true\"/>");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text);
  file.close();

  QProcess server;
  const QString display = x_session::StartServer(server, xvfb, "1024x768x24");
  ASSERT_FALSE(display.isEmpty()) << server.readAllStandardError().toStdString();
  QProcess program;
  ASSERT_TRUE(StartProgram(program, display, config, runtime, {picture}));
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(picture + ".lock"); }, 15000));
  const QDateTime before = QFileInfo(settings + "config.xml").lastModified();
  QThread::msleep(20);

  server.kill();
  server.waitForFinished(5000);
  EXPECT_TRUE(program.waitForFinished(15000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAllStandardError().right(4000).toStdString();
  EXPECT_NE(QFileInfo(settings + "config.xml").lastModified(), before);
  EXPECT_FALSE(QFile::exists(picture + ".lock"));
  EXPECT_FALSE(QFile::exists(settings + "lock.xml"));
  if (program.state() != QProcess::NotRunning) program.kill();
  program.waitForFinished(2000);
}

}  // namespace
