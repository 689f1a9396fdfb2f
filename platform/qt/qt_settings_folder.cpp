#include "platform/qt/qt_settings_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QString>

namespace platform {
namespace {

// The handle behind Qt's settings path; -1 when none is held.
int g_settingsFolder = -1;

void SetQtSettingsPath(const QString& path) {
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
}

}  // namespace

bool KeepQtSettingsIn(const std::string& configHome) {
  const QByteArray bytes(configHome.data(), static_cast<qsizetype>(configHome.size()));
  if (QFile::encodeName(QFile::decodeName(bytes)) == bytes) return true;
  const int folder = ::open(configHome.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (g_settingsFolder >= 0) ::close(g_settingsFolder);
  g_settingsFolder = folder;
  if (folder < 0) {
    // A folder that does not exist: Qt can make nothing under it either.
    SetQtSettingsPath(QStringLiteral("/proc/self/fd/-1"));
    return false;
  }
  SetQtSettingsPath(QStringLiteral("/proc/self/fd/") + QString::number(folder));
  return true;
}

}  // namespace platform
