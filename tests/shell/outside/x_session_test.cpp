// The tests' own X server starter against servers that fail the way busy
// machines make them fail: the starter tries again and hands out only a
// display that a client reaches.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
// Xlib last: its macros (Bool, Status, None) clash with Qt and GoogleTest.
#include "tests/support/x_session.h"

namespace {

TEST(ServerOnX, AServerThatFailsToStartIsStartedAgain) {
  const QString xvfb = QStandardPaths::findExecutable("Xvfb");
  if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb is not installed";

  struct Case {
    const char* what;
    const char* failure;  // what a start that fails does
    int failures;         // starts that fail before the real server runs
    bool starts;
  } cases[] = {
      {"ends before naming its display", "echo 'no screens found' >&2; exit 1", 1, true},
      {"names a display that no client reaches", "echo 65000; exit 0", 2, true},
      {"never starts", "echo 'no screens found' >&2; exit 1", 99, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString script = dir.filePath("xvfb"), count = dir.filePath("starts");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("#!/bin/sh\n"
                              "n=$(cat '%1' 2>/dev/null || echo 0); echo $((n + 1)) > '%1'\n"
                              "if [ \"$n\" -lt %2 ]; then %3; fi\n"
                              "exec '%4' \"$@\"\n")
                   .arg(count)
                   .arg(c.failures)
                   .arg(QString::fromLatin1(c.failure), xvfb)
                   .toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess server;
    const QString display = x_session::StartServer(server, script, "640x480x24");
    QFile starts(count);
    ASSERT_TRUE(starts.open(QIODevice::ReadOnly));
    const int started = starts.readAll().trimmed().toInt();
    if (c.starts) {
      EXPECT_EQ(started, c.failures + 1);
      ASSERT_FALSE(display.isEmpty());
      Display* x = XOpenDisplay(display.toLatin1().constData());
      EXPECT_NE(x, nullptr);
      if (x) XCloseDisplay(x);
    } else {
      // Given up after a few starts, with what the last one said.
      EXPECT_EQ(started, 3);
      EXPECT_TRUE(display.isEmpty());
      EXPECT_TRUE(server.readAllStandardError().contains("no screens found"));
    }
    server.terminate();
    server.waitForFinished(5000);
  }
}

}  // namespace
