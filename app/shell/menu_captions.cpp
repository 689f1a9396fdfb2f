#include "app/shell/menu_captions.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>

#include "engine/base/messages/messages_engine.h"
#include "platform/qt/qt_strings.h"

QString RemoveKakko(const QString& text) {
  const qsizetype open = text.indexOf(QLatin1Char('('));
  const qsizetype close = text.indexOf(QLatin1Char(')'));
  if (open < 0 || close != open + 3) return text;
  QString result = text;
  result.remove(open, 4);
  return result;
}

QString MenuText(const std::wstring& text) {
  return neet::ToQString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

namespace {

// As MenuText, cut with "…" where it would take more than half the
// screen's width, so that its menu stays narrower than the screen.
QString ElidedMenuText(const std::wstring& text, Qt::TextElideMode mode) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const int room = screen ? screen->availableGeometry().width() / 2 : 640;
  const QString whole = neet::ToQString(text);
  QString shown = QFontMetrics(QApplication::font("QMenu")).elidedText(whole, mode, room);
  return shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

QString MenuPathText(const std::wstring& path) { return ElidedMenuText(path, Qt::ElideMiddle); }

QString RecentFilePrefix(int index) {
  static const char kKeys[] = "1234567890qwerty";
  if (index < 0 || index >= 16) return {};
  return QStringLiteral("&") + QLatin1Char(kKeys[index]) + QStringLiteral("  ");
}

QString RecentFolderPrefix(int index) { return QStringLiteral("&%1  ").arg(index + 1); }

QString SnapPresetCaption(int index, int kind, const std::wstring& name) {
  // Engine message entries of the stored kinds: parallel, radial, circle,
  // curve, vanishing point.
  static const int kKindNames[] = {83, 86, 87, 88, 89};
  const QString kindName = kind >= 0 && kind < 5 ? neet::ToQString(neet::S(kKindNames[kind])) : QString();
  // A name typed or read from a document may be of any length; its start
  // tells the presets apart.
  return QStringLiteral("&%1 %2 : %3").arg((index + 1) % 10).arg(kindName, ElidedMenuText(name, Qt::ElideRight));
}

QString ChildItemCaption(int index, const std::wstring& path) {
  return QStringLiteral("&%1 ").arg(index + 1) + MenuPathText(path);
}
