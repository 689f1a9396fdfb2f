// The real program in English and Chinese on an X server of its own. The
// language comes from LangIndex in a fresh config.xml. In English the
// translated accelerators drive the menu bar: Alt+T opens "Fil&ter" (short)
// where Japanese opens "ツール(&T)" (long). The tool windows are found by
// their translated titles. A screenshot of an open menu per language is
// left for a look. Needs Xvfb and xdotool; skipped without them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
// Xlib last: its macros (Bool, Status, None) clash with Qt and GoogleTest.
#include "tests/support/x11_popups.h"
#include "tests/support/x_session.h"

namespace {

using x11_test::TallestPopup;

struct ProgramRun {
  int altTPopup = 0;           // height of the menu Alt+T opened
  QStringList titlesFound;     // of the asked titles, those on screen
};

// Starts the program with LangIndex, presses Alt+T, looks for the titles.
ProgramRun RunProgram(int langIndex, const QStringList& titles, const char* shotName) {
  ProgramRun run;
  const QString xvfb = QStandardPaths::findExecutable("Xvfb");
  const QString xdotool = QStandardPaths::findExecutable("xdotool");
  QProcess server;
  const QString display = x_session::StartServer(server, xvfb, "1400x1000x24");
  if (display.isEmpty()) return run;

  QTemporaryDir config, runtime;
  QDir(config.path()).mkpath("zarnip++");
  QFile file(config.path() + "/zarnip++/config.xml");
  file.open(QIODevice::WriteOnly);
  file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config><MainWindow>"
                            "<LangIndex type=\"num\" value=\"%1\"/></MainWindow></Config>\n")
                 .arg(langIndex)
                 .toUtf8());
  file.close();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display);
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("XDG_CONFIG_HOME", config.path());
  env.insert("XDG_RUNTIME_DIR", runtime.path());
  env.insert("LANG", "ja_JP.UTF-8");
  env.remove("LC_ALL");
  QProcess program;
  program.setProcessEnvironment(env);
  program.start(ZARNIP_PROGRAM);
  program.waitForStarted(5000);
  auto xdo = [&](const QStringList& args) {
    QProcess tool;
    // Titles in Japanese or Chinese need a UTF-8 locale to be read back.
    QProcessEnvironment toolEnv = env;
    toolEnv.insert("LC_ALL", "C.UTF-8");
    tool.setProcessEnvironment(toolEnv);
    tool.start(xdotool, args);
    tool.waitForFinished(20000);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
  };
  const QString window = xdo({"search", "--sync", "--onlyvisible", "--name", "zarnip\\+"}).section('\n', 0, 0);
  QThread::msleep(800);
  // xdotool's search misses titles outside Latin-1: read every shown
  // window's name instead.
  QStringList names;
  for (const QString& id : xdo({"search", "--onlyvisible", "--name", "."}).split('\n', Qt::SkipEmptyParts))
    names << xdo({"getwindowname", id});
  for (const QString& title : titles)
    if (names.contains(title)) run.titlesFound << title;
  xdo({"mousemove", "700", "600", "click", "1"});
  xdo({"windowfocus", window});
  QThread::msleep(300);
  Display* x = XOpenDisplay(display.toLatin1().constData());
  if (x) {
    xdo({"key", "alt+t"});
    for (int i = 0; i < 40 && run.altTPopup == 0; ++i) {
      QThread::msleep(100);
      run.altTPopup = TallestPopup(x);
    }
    if (!QStandardPaths::findExecutable("import").isEmpty()) {
      const QString shot = QDir::temp().filePath(shotName);
      QProcess import;
      import.setProcessEnvironment(env);
      import.start("import", {"-window", "root", shot});
      if (import.waitForFinished(10000)) std::printf("screenshot: %s\n", shot.toLocal8Bit().constData());
    }
    XCloseDisplay(x);
  }
  program.kill();
  program.waitForFinished(5000);
  server.terminate();
  server.waitForFinished(5000);
  return run;
}

bool HaveTools() {
  return !QStandardPaths::findExecutable("Xvfb").isEmpty() && !QStandardPaths::findExecutable("xdotool").isEmpty();
}

TEST(LanguagesOnX, EnglishMenuAndToolWindows) {
  if (!HaveTools()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  const ProgramRun japanese = RunProgram(1, {QStringLiteral("レイヤー")}, "zarnip_menu_ja.png");
  const ProgramRun english = RunProgram(2, {QStringLiteral("Layer"), QStringLiteral("Option"), QStringLiteral("Color")},
                                 "zarnip_menu_en.png");
  EXPECT_EQ(japanese.titlesFound, QStringList{QStringLiteral("レイヤー")});
  EXPECT_EQ(english.titlesFound.size(), 3) << english.titlesFound.join(", ").toStdString();
  // Alt+T: the Tool menu (29 rows) in Japanese, "Fil&ter" (6 rows) in English.
  EXPECT_GT(japanese.altTPopup, 300);
  EXPECT_GT(english.altTPopup, 0);
  EXPECT_LT(english.altTPopup, 200);
}

TEST(LanguagesOnX, ChineseToolWindows) {
  if (!HaveTools()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  const ProgramRun chinese =
      RunProgram(3, {QStringLiteral("图层"), QStringLiteral("颜色"), QStringLiteral("工具选项")}, "zarnip_menu_zh.png");
  EXPECT_EQ(chinese.titlesFound.size(), 3) << chinese.titlesFound.join(", ").toStdString();
  // "工具(&T)" keeps Alt+T on the Tool menu.
  EXPECT_GT(chinese.altTPopup, 300);
}

}  // namespace
