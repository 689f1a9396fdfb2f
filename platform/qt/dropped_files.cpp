#include "platform/qt/dropped_files.h"

#include <QMimeData>
#include <QSysInfo>
#include <QUrl>

#include "platform/os/text_codec.h"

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

bool LocalFilePath(const QUrl& url, std::wstring& path) {
  if (!url.isLocalFile() || !OnThisMachine(url)) return false;
  const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
  path = DecodeFileName(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  return true;
}

std::vector<std::wstring> LocalFilePaths(const QMimeData* data) {
  std::vector<std::wstring> paths;
  if (!data || !data->hasUrls()) return paths;
  std::wstring path;
  for (const QUrl& url : data->urls())
    if (LocalFilePath(url, path)) paths.push_back(path);
  return paths;
}

}  // namespace platform
