// The real program on an X server whose screen shrinks while it runs (a
// resolution lowered, a laptop's lid closed on a larger external monitor):
// with no window manager to move them, the windows that lay beyond the new
// screen come back onto it, and the settings written at the close hold no
// place beyond it.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <map>
// Xlib last: its macros (Bool, Status, None) clash with Qt and GoogleTest.
#include "tests/support/x_session.h"

namespace {

using x_session::FindByName;
using x_session::ReportedFrames;
using x_session::WaitFor;

// Every window section's stored frame ("Width" and "Height" 1 where the
// window keeps no size).
std::map<QString, QRect> StoredFrames(const QString& configFile) {
  std::map<QString, QRect> frames;
  QFile file(configFile);
  if (!file.open(QIODevice::ReadOnly)) return frames;
  const QString text = QString::fromUtf8(file.readAll());
  const QRegularExpression section(QStringLiteral("<(\\w+Window)>(.*?)</\\1>"),
                                   QRegularExpression::DotMatchesEverythingOption);
  for (auto it = section.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    const QString body = match.captured(2);
    auto value = [&](const char* key, int fallback) {
      const QRegularExpressionMatch m =
          QRegularExpression(QStringLiteral("<%1 type=\"num\" value=\"(-?\\d+)\"/>").arg(key)).match(body);
      return m.hasMatch() ? m.captured(1).toInt() : fallback;
    };
    if (body.contains(QLatin1String("<Left ")))
      frames[match.captured(1)] = QRect(value("Left", 0), value("Top", 0), value("Width", 1), value("Height", 1));
  }
  return frames;
}

// Switches the server's one output to a mode of that size, the frame
// buffer with it, as a display settings panel does.
bool SetScreenSize(const QProcessEnvironment& env, const QString& xrandr, int width, int height) {
  const QString name = QStringLiteral("%1x%2").arg(width).arg(height);
  const auto run = [&](const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(xrandr, args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  };
  auto n = [](int v) { return QString::number(v); };
  run({"--newmode", name, "40", n(width), n(width + 40), n(width + 80), n(width + 120), n(height), n(height + 1),
       n(height + 5), n(height + 28)});
  return run({"--addmode", "screen", name}) && run({"--output", "screen", "--mode", name});
}

TEST(ProgramOnX, WindowsComeBackOntoAScreenThatShrinksWhileItRuns) {
  const QString xvfb = QStandardPaths::findExecutable("Xvfb");
  const QString xrandr = QStandardPaths::findExecutable("xrandr");
  if (xvfb.isEmpty() || xrandr.isEmpty()) GTEST_SKIP() << "Xvfb or xrandr is missing";

  QProcess server;
  const QString display = x_session::StartServer(server, xvfb, "1366x768x24");
  ASSERT_FALSE(display.isEmpty()) << server.readAllStandardError().toStdString();
  QTemporaryDir config, runtime;
  QProcessEnvironment env = x_session::ProgramEnvironment(display, config.path(), runtime.path());
  const QString probe = runtime.path() + "/probe.txt";
  env.insert("ZARNIP_SCREEN_PROBE", probe);
  QProcess program;
  program.setProcessEnvironment(env);
  program.start(ZARNIP_PROGRAM);
  ASSERT_TRUE(program.waitForStarted(5000));

  Display* x = XOpenDisplay(display.toLatin1().constData());
  ASSERT_NE(x, nullptr);
  Window main = 0;
  EXPECT_TRUE(WaitFor([&] { return (main = FindByName(x, DefaultRootWindow(x), x_session::ProgramTitle())) != 0; }, 15000));
  // The first start lays the tool windows out along the right edge.
  EXPECT_TRUE(WaitFor([&] {
    const auto frames = ReportedFrames(probe);
    return frames.count("TFormLayer") && frames.at("TFormLayer").right() >= 1000;
  }, 15000));

  const QRect small(0, 0, 800, 600);
  ASSERT_TRUE(SetScreenSize(env, xrandr, small.width(), small.height()));
  // Reported after the change has gone through the program's event loop.
  const auto allOnScreen = [&] {
    const auto frames = ReportedFrames(probe);
    if (frames.size() < 10) return false;
    for (const auto& [name, frame] : frames)
      if (!small.contains(frame)) return false;
    return true;
  };
  EXPECT_TRUE(WaitFor(allOnScreen, 10000));
  for (const auto& [name, frame] : ReportedFrames(probe))
    EXPECT_TRUE(small.contains(frame)) << name.toStdString() << " at " << frame.x() << "," << frame.y() << " "
                                       << frame.width() << "x" << frame.height();

  if (main) x_session::AskToClose(x, main);
  EXPECT_TRUE(program.waitForFinished(10000));
  const auto stored = StoredFrames(config.path() + "/zarnip++/config.xml");
  EXPECT_GE(stored.size(), 12u);
  for (const auto& [name, frame] : stored)
    EXPECT_TRUE(small.contains(frame)) << name.toStdString() << " saved at " << frame.x() << "," << frame.y() << " "
                                       << frame.width() << "x" << frame.height();

  XCloseDisplay(x);
  if (program.state() != QProcess::NotRunning) program.kill();
  program.waitForFinished(2000);
  server.terminate();
  server.waitForFinished(5000);
}

}  // namespace
