/*
 * Builds two fixed-layout about dialogs: one with a picture and a clickable home page label, the
 * other with a picture and a read-only list of libraries. Both constructors place their children
 * by pixel coordinates through the same helpers for picture, OK button and version bar, so a
 * change in a helper shows in both. The children are parented to the dialog, which deletes them
 * with itself. A click on the address label arrives through the dialog's event filter, which
 * passes it on to the handler that opens the address.
 */
#include "engine/base/system_services.h"

#include "app/windows/about_box.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QUrl>

#include "platform/qt/builtin_pixmaps.h"

// The build passes the project's version to this file alone, so that a new
// version recompiles nothing else.
#ifndef ZARNIP_VERSION
#define ZARNIP_VERSION "0.0.0"
#endif

namespace {

constexpr const char* kHomePage = "https://zarnip.example.org/";

QLabel* Picture(QWidget* parent, const char* name, const char* picture, int x, int y, int w, int h) {
  auto* image = new QLabel(parent);
  image->setObjectName(QString::fromLatin1(name));
  image->setGeometry(x, y, w, h);
  // The pixmap is stretched to the label, so w and h alone fix the size on screen, and a picture
  // of other proportions is distorted.
  image->setScaledContents(true);
  image->setPixmap(platform::BuiltinPixmap(picture, parent->devicePixelRatioF()));
  return image;
}

QStatusBar* VersionBar(QWidget* parent, int width, int height) {
  auto* bar = new QStatusBar(parent);
  bar->setObjectName(QStringLiteral("StatusBar"));
  bar->setSizeGripEnabled(false);
  // The bar takes the bottom 20 pixels: with a height of 268 it starts at y = 248, below an OK
  // button that ends at 215 + 25 = 240.
  bar->setGeometry(0, height - 20, width, 20);
  bar->showMessage(AboutVersionText());
  return bar;
}

QPushButton* OkButton(platform::ModalDialog* dialog, const char* name, int x, int y) {
  auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
  ok->setObjectName(QString::fromLatin1(name));
  ok->setGeometry(x, y, 97, 25);
  dialog->SetButtonResult(ok, platform::kModalOk);
  dialog->SetDefaultButton(ok);
  // The one button serves as both default and cancel button, so both roles carry the result
  // kModalOk.
  dialog->SetCancelButton(ok);
  return ok;
}

}  // namespace

// ZARNIP_VERSION must expand to a quoted literal, since QStringLiteral takes nothing else; the
// fallback gives "ver. 0.0.0".
QString AboutVersionText() { return QStringLiteral("ver. ") + QStringLiteral(ZARNIP_VERSION); }

TAboutBox::TAboutBox(QWidget* parent) : ModalDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QString());
  setFixedSize(309, 268);
  image1_ = Picture(this, "Image1", "about", 4, 4, 300, 200);
  labelURL_ = new QLabel(this);
  labelURL_->setObjectName(QStringLiteral("LabelURL"));
  // The click handler opens whatever text the label shows, so this text must remain a complete
  // address.
  labelURL_->setText(QString::fromLatin1(kHomePage));
  // The scheme's link colour: blue on a light window, a light blue on a dark one.
  labelURL_->setStyleSheet(QStringLiteral("color: palette(link); text-decoration: underline;"));
  labelURL_->setCursor(Qt::PointingHandCursor);
  labelURL_->move(8, 220);
  // No layout sizes the label, and its rectangle is also the clickable area, so it is fitted once
  // text and style are set.
  labelURL_->adjustSize();
  labelURL_->installEventFilter(this);
  bitBtn1_ = OkButton(this, "BitBtn1", 204, 215);
  statusBar_ = VersionBar(this, 309, 268);
}

// The release position is relative to the label, so a press that is dragged off it before letting
// go opens nothing.
bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == labelURL_ && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
      labelURL_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
    LabelURLClick();
    return true;
  }
  return ModalDialog::eventFilter(watched, event);
}

void TAboutBox::LabelURLClick() {
  const int cursor = neet::BeginWaitCursor();
  // As with any shell "open", a failure has nothing useful to tell the user.
  QDesktopServices::openUrl(QUrl(labelURL_->text()));
  neet::EndWaitCursor(cursor);
}

TAboutBox2::TAboutBox2(QWidget* parent) : ModalDialog(parent) {
  setObjectName(QStringLiteral("AboutBox2"));
  setWindowTitle(QStringLiteral("バージョン情報"));
  image_ = Picture(this, "Image", "about_libraries", 0, 0, 320, 140);
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName(QStringLiteral("Memo"));
  memo_->setReadOnly(true);
  memo_->setGeometry(0, 140, 320, 109);
  QFont small = memo_->font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  memo_->setFont(small);
  static const char* const kLibraries[][2] = {
      {"Qt 6", "https://www.qt.io/"},
      {"zlib", "https://zlib.net/"},
      {"libpng", "http://www.libpng.org/pub/png/libpng.html"},
      {"libjpeg-turbo", "https://libjpeg-turbo.org/"},
      {"snappy", "https://github.com/google/snappy"},
      {"Lua 5.1", "https://www.lua.org/"},
      {"tinyxml2", "https://github.com/leethomason/tinyxml2"},
      {"FreeType", "https://freetype.org/"},
      {"fontconfig", "https://www.freedesktop.org/wiki/Software/fontconfig/"},
      {"HarfBuzz", "https://harfbuzz.github.io/"},
  };
  QStringList lines{QStringLiteral("以下のライブラリを使用させて頂いています"), QString()};
  // Each row is name, then address, joined by " - " on a line of its own; both are read as
  // Latin-1.
  for (const auto& library : kLibraries)
    lines << QString::fromLatin1(library[0]) + QStringLiteral(" - ") + QString::fromLatin1(library[1]);
  memo_->setPlainText(lines.join(QLatin1Char('\n')));
  bitBtn_ = OkButton(this, "BitBtn", 216, 255);
  // The picture's width is the window's, so that memo and picture fill it.
  setFixedSize(image_->width(), 305);
  // Reads the size fixed just above, so it must come after it: 305 high puts the bar at y = 285.
  statusBar_ = VersionBar(this, width(), height());
}
