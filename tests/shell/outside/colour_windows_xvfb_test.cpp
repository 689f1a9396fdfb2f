// The colour and palette windows in the real program on an X server of its
// own, driven with xdotool: a click on the swatch pair swaps the colours on
// screen (white over black), and "+" then OK adds a swatch that the palette
// file holds once the program has ended.
#include <gtest/gtest.h>

#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
// Xlib last: its macros (Bool, Status, None) clash with Qt and GoogleTest.
#include "tests/support/x_session.h"

namespace {

using x_session::FindByName;
using x_session::WaitFor;

// The window's client origin on the root window.
QPoint Origin(Display* x, Window window) {
  int rx = 0, ry = 0;
  Window child;
  XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &rx, &ry, &child);
  return QPoint(rx, ry);
}

bool Viewable(Display* x, Window window) {
  XWindowAttributes attributes;
  return window && XGetWindowAttributes(x, window, &attributes) && attributes.map_state == IsViewable;
}

unsigned long PixelAt(Display* x, QPoint p) {
  XImage* shot = XGetImage(x, DefaultRootWindow(x), p.x(), p.y(), 1, 1, AllPlanes, ZPixmap);
  if (!shot) return 0;
  const unsigned long pixel = XGetPixel(shot, 0, 0) & 0xffffff;
  XDestroyImage(shot);
  return pixel;
}

// The palette grid's top left corner shows the active swatch's red frame.
bool ActiveSwatchShown(Display* x, QPoint palette) {
  for (int dy = 0; dy < 6; ++dy)
    for (int dx = 0; dx < 6; ++dx) {
      const unsigned long pixel = PixelAt(x, palette + QPoint(dx, 25 + dy));
      if ((pixel >> 16 & 0xff) > 0xa0 && (pixel >> 8 & 0xff) < 0x70 && (pixel & 0xff) < 0x70) return true;
    }
  return false;
}

TEST(ProgramOnX, ColourSwatchesSwapAndAPaletteSwatchIsSaved) {
  const QString xvfb = QStandardPaths::findExecutable("Xvfb");
  const QString xdotool = QStandardPaths::findExecutable("xdotool");
  const QString xmllint = QStandardPaths::findExecutable("xmllint");
  if (xvfb.isEmpty() || xdotool.isEmpty() || xmllint.isEmpty()) GTEST_SKIP() << "Xvfb, xdotool or xmllint is missing";

  QProcess server;
  const QString display = x_session::StartServer(server, xvfb, "1600x1000x24");
  ASSERT_FALSE(display.isEmpty()) << server.readAllStandardError().toStdString();

  QTemporaryDir config, runtime;
  const QProcessEnvironment env = x_session::ProgramEnvironment(display, config.path(), runtime.path());
  QProcess program;
  program.setProcessEnvironment(env);
  program.start(ZARNIP_PROGRAM);
  ASSERT_TRUE(program.waitForStarted(5000));
  const auto tool = [&](const QStringList& args) {
    QProcess run;
    run.setProcessEnvironment(env);
    run.start(xdotool, args);
    run.waitForFinished(5000);
  };

  Display* x = XOpenDisplay(display.toLatin1().constData());
  ASSERT_NE(x, nullptr);
  Window main = 0, colour = 0, palette = 0;
  EXPECT_TRUE(WaitFor([&] { return (main = FindByName(x, DefaultRootWindow(x), x_session::ProgramTitle())) != 0; }, 15000));
  EXPECT_TRUE(WaitFor([&] { return (colour = FindByName(x, DefaultRootWindow(x), "Color")) != 0; }, 5000));
  EXPECT_TRUE(WaitFor([&] { return (palette = FindByName(x, DefaultRootWindow(x), "Palette")) != 0; }, 5000));
  if (main && colour && palette) {
    const QPoint c = Origin(x, colour);
    // Foreground square at (8, 4) of the window, background square 10 further;
    // waited for, as a loaded machine draws the windows late.
    const QPoint fore = c + QPoint(8 + 10, 4 + 10), back = c + QPoint(8 + 30, 4 + 30);
    EXPECT_TRUE(WaitFor([&] { return PixelAt(x, fore) == 0 && PixelAt(x, back) == 0xffffff; }, 10000))
        << std::hex << PixelAt(x, fore) << " " << PixelAt(x, back);
    tool({"mousemove", QString::number(c.x() + 20), QString::number(c.y() + 20), "click", "1"});
    EXPECT_TRUE(WaitFor([&] { return PixelAt(x, fore) == 0xffffff && PixelAt(x, back) == 0; }, 10000));

    const QPoint p = Origin(x, palette);
    tool({"mousemove", QString::number(p.x() + 12), QString::number(p.y() + 12), "click", "1"});
    // The entry dialog opens with OK as its default and the keyboard focus.
    Window entry = 0;
    EXPECT_TRUE(WaitFor(
        [&] { return Viewable(x, entry = FindByName(x, DefaultRootWindow(x), "Palette Property")); }, 10000));
    if (entry) {
      // Mapped is not yet focused, and focused on the server is not yet
      // active in the program: a key sent before that goes to the window
      // behind and the swatch is never added. Return is sent again only
      // while the dialog still shows, so it is taken once.
      auto shown = [&] { return Viewable(x, entry); };
      for (int attempt = 0; attempt < 10 && shown(); ++attempt) {
        WaitFor([&] {
          Window focus = 0;
          int revert = 0;
          XGetInputFocus(x, &focus, &revert);
          return focus == entry;
        }, 2000);
        QThread::msleep(200);
        tool({"key", "Return"});
        WaitFor([&] { return !shown(); }, 1500);
      }
      EXPECT_FALSE(shown());
    }
    // The dialog leaves the screen before the program has taken its answer:
    // a close asked for in between would write the palette without the new
    // swatch.
    EXPECT_TRUE(WaitFor([&] { return ActiveSwatchShown(x, p); }, 10000));

    x_session::AskToClose(x, main);
  }
  EXPECT_TRUE(program.waitForFinished(10000));
  XCloseDisplay(x);

  QProcess count;
  count.start(xmllint, {"--xpath", "count(/Palette/Color)", config.path() + "/zarnip++/palette/--.xml"});
  count.waitForFinished(5000);
  EXPECT_EQ(QString::fromLatin1(count.readAllStandardOutput()).trimmed(), QStringLiteral("1"))
      << count.readAllStandardError().toStdString() << program.readAllStandardError().toStdString();

  if (program.state() != QProcess::NotRunning) program.kill();
  program.waitForFinished(2000);
  server.terminate();
  server.waitForFinished(5000);
}

}  // namespace
