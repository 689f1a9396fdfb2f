/*
 * Swaps the one translator that supplies Qt's own texts when the interface language changes.
 */
#include "platform/qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

bool InstallQtTranslations(int locale) {
  static QTranslator* installed = nullptr;
  // The old translator goes first, so English or a failed load below does not leave the previous
  // language showing.
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
    installed = nullptr;
  }
  const char* name = locale == 0 ? "qtbase_ja" : locale == 2 ? "qtbase_zh_CN" : nullptr;
  if (!name) return true;
  auto* translator = new QTranslator;
  if (!translator->load(QString::fromLatin1(name), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  installed = translator;
  return true;
}

}  // namespace platform
