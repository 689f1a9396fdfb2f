#pragma once
// Qt's own user settings (the file and colour dialogs keep their history and
// custom colours in "QtProject.conf") go to a private folder for as long as
// this lives, so window tests leave the user's configuration alone.
#include <QSettings>
#include <QStandardPaths>

#include "tests/support/temp_dir.h"

namespace testing_support {

class PrivateQtSettings {
 public:
  PrivateQtSettings() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(dir_.path().string())); }
  ~PrivateQtSettings() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
  }
  PrivateQtSettings(const PrivateQtSettings&) = delete;
  PrivateQtSettings& operator=(const PrivateQtSettings&) = delete;

 private:
  TempDir dir_;
};

}  // namespace testing_support
