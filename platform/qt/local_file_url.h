#pragma once
// The file: address the desktop opens a local file or folder by.
#include <QByteArray>
#include <QUrl>
#include <string>

#include "platform/os/text_codec.h"

namespace neet {

// Made from the bytes the file system takes: a path that is not UTF-8
// (platform::DecodeFileName) then names its own place, where
// QUrl::fromLocalFile would name a look-alike.
inline QUrl LocalFileUrl(const std::wstring& path) {
  const std::string bytes = platform::EncodeFileName(path);
  return QUrl::fromEncoded("file://" + QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toPercentEncoding("/"));
}

}  // namespace neet
