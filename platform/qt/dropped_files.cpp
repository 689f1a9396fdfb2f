#include "platform/qt/dropped_files.h"

#include <QMimeData>
#include <QUrl>

namespace platform {

std::vector<std::wstring> LocalFilePaths(const QMimeData* data) {
  std::vector<std::wstring> paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdWString());
  return paths;
}

}  // namespace platform
