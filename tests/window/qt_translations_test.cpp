#include "platform/qt/qt_translations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>

namespace {

// The file dialog's own label, as Qt looks it up.
QString LookIn() { return QCoreApplication::translate("QFileDialog", "Look in:"); }

// Qt's texts follow the interface language, not the system's: the file
// dialog a Japanese or Chinese user saves through speaks their language,
// and English takes Qt's own texts back.
TEST(QtTranslations, QtsOwnTextsFollowTheInterfaceLanguage) {
  const QString english = QStringLiteral("Look in:");
  ASSERT_EQ(LookIn(), english);
  ASSERT_TRUE(platform::InstallQtTranslations(0)) << "Qt's Japanese texts are missing from "
                                                 << QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString();
  const QString japanese = LookIn();
  EXPECT_NE(japanese, english);
  ASSERT_TRUE(platform::InstallQtTranslations(2));
  const QString chinese = LookIn();
  EXPECT_NE(chinese, english);
  EXPECT_NE(chinese, japanese);
  EXPECT_TRUE(platform::InstallQtTranslations(1));
  EXPECT_EQ(LookIn(), english);
}

}  // namespace
