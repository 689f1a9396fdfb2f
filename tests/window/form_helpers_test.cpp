/*
 * Tests helpers that take file paths out of dropped data, run a handler after a mouse release and
 * pick a built-in picture for the screen's pixel ratio, with events and data made in memory.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMimeData>
#include <QSysInfo>
#include <QTest>
#include <QUrl>
#include <vector>

#include "platform/qt/builtin_pixmaps.h"
#include "platform/qt/dropped_files.h"
#include "platform/qt/mouse_up_after.h"

namespace {

TEST(DroppedFiles, LocalPathsInOrderOthersSkipped) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/tmp/b page.png"), QUrl("https://example.org/x.png"),
                QUrl::fromLocalFile("/tmp/a.zri")});
  const std::vector<std::wstring> want = {L"/tmp/b page.png", L"/tmp/a.zri"};
  EXPECT_EQ(platform::LocalFilePaths(&data), want);
  QMimeData text;
  // Plain text gives no path even when it reads like one, since only URLs count; null gives an
  // empty list too.
  text.setText("/tmp/a.zri");
  EXPECT_TRUE(platform::LocalFilePaths(&text).empty());
  EXPECT_TRUE(platform::LocalFilePaths(nullptr).empty());
}

TEST(DroppedFiles, UriListAsFileManagersWriteIt) {
  // The text/uri-list a file manager hands over: escaped names (also bytes
  // of a name that is not UTF-8, kept as platform::DecodeFileName holds
  // them), and some write the machine out, as "localhost" or by its name.
  const QByteArray host = QUrl::toPercentEncoding(QSysInfo::machineHostName());
  QMimeData data;
  data.setData("text/uri-list", "file:///tmp/two%20words.png\r\n"
                                "file:///tmp/%E3%83%9A%E3%83%BC%E3%82%B8.zri\r\n"
                                "file://localhost/tmp/a.png\r\n"
                                "file://LOCALHOST/tmp/b.png\r\n"
                                "file://" + host + "/tmp/c%23.png\r\n"
                                "file://elsewhere.example/tmp/d.png\r\n"
                                "file:///tmp/%FF%FE%83y.png\r\n");
  // The URL naming another machine is left out. The bytes FF, FE and 83 are not UTF-8, so each
  // becomes 0xDC00 plus its value (0xDCFF, 0xDCFE, 0xDC83), and the "y" after them stays a plain
  // letter.
  const std::vector<std::wstring> want = {L"/tmp/two words.png", L"/tmp/\u30da\u30fc\u30b8.zri", L"/tmp/a.png",
                                          L"/tmp/b.png", L"/tmp/c#.png", L"/tmp/\xdcff\xdcfe\xdc83y.png"};
  EXPECT_EQ(platform::LocalFilePaths(&data), want);
}

TEST(MouseUpAfter, HandlerSeesTheToggledBox) {
  QCheckBox box("lock");
  box.resize(80, 20);
  std::vector<bool> seen;
  platform::OnMouseUpAfter(&box, [&](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint) {
    if (button == Qt::LeftButton) seen.push_back(box.isChecked());
  });
  QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
  // Drains the queue between the clicks, so that a handler call put off until after the release
  // still finds the state of the first click.
  QCoreApplication::processEvents();
  QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
  QCoreApplication::processEvents();
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(BuiltinPixmaps, TwiceSizePictureOnHiDpiScreens) {
  struct Case {
    qreal ratio;
    qreal wantRatio;
  } cases[] = {{1.0, 1.0}, {1.25, 2.0}, {2.0, 2.0}};
  // At 1.25 the picture is the one of ratio 2, 600 by 400 pixels, yet its logical size stays 300
  // by 200, so layouts do not change with the screen.
  for (const Case& c : cases) {
    const QPixmap about = platform::BuiltinPixmap("about", c.ratio);
    EXPECT_EQ(about.deviceIndependentSize(), QSizeF(300, 200)) << c.ratio;
    EXPECT_EQ(about.devicePixelRatio(), c.wantRatio) << c.ratio;
  }
  EXPECT_TRUE(platform::BuiltinPixmap("missing", 2).isNull());
  EXPECT_FALSE(platform::BuiltinIcon("about").isNull());
}

}  // namespace
