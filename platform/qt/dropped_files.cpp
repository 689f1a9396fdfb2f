#include "platform/qt/dropped_files.h"

#include <QMimeData>
#include <QSysInfo>
#include <QUrl>

namespace platform {

namespace {

// A file URL may name its machine: "localhost" or this machine's own name
// stand for this one, as no host does. Qt would turn any host into a
// network share path ("//host/..."), which names no file here.
bool OnThisMachine(const QUrl& url) {
  const QString host = url.host();
  return host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
         host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}

}  // namespace

std::vector<std::wstring> LocalFilePaths(const QMimeData* data) {
  std::vector<std::wstring> paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile() && OnThisMachine(url)) paths.push_back(url.path(QUrl::FullyDecoded).toStdWString());
  return paths;
}

}  // namespace platform
