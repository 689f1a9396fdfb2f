#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include "app/windows/about_box.h"

namespace {

TEST(AboutBoxTest, ShowsTheVersionAndOpensTheLink) {
  TAboutBox box;
  EXPECT_TRUE(box.StatusBar()->currentMessage().startsWith(QStringLiteral("ver. ")));
  EXPECT_GT(box.StatusBar()->currentMessage().size(), 5);

  // A browser stands in for the desktop's: its source slot takes the
  // address the click hands over.
  QTextBrowser browser;
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "setSource");
  box.show();
  QTest::mouseClick(box.LabelURL(), Qt::LeftButton);
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  EXPECT_EQ(browser.source().toString(), box.LabelURL()->text());
  EXPECT_TRUE(box.isVisible());  // the link does not close the box
}

TEST(AboutBoxTest, LibraryListFillsThePictureWidth) {
  TAboutBox2 box;
  EXPECT_EQ(box.width(), 320);
  const QString text = box.Memo()->toPlainText();
  for (const char* name : {"Qt 6", "zlib", "libpng", "libjpeg-turbo", "snappy", "Lua 5.1", "tinyxml2", "FreeType",
                           "fontconfig", "HarfBuzz"})
    EXPECT_TRUE(text.contains(QString::fromLatin1(name) + QStringLiteral(" - "))) << name;
}

}  // namespace
