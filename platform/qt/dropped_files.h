#pragma once
// Files dropped on a window.
#include <string>
#include <vector>

class QMimeData;
class QUrl;

namespace platform {

// The local file paths of the data's URLs, in their order; URLs that name no
// local file (http, a file on another machine, ...) are skipped. Empty for
// null data or data without URLs.
std::vector<std::wstring> LocalFilePaths(const QMimeData* data);

// The local file a file: address names, from its bytes: a name that is not
// UTF-8 (%FF and the like) keeps them (platform::DecodeFileName) instead of
// turning into a look-alike of U+FFFD. False for an address of another
// kind or of another machine.
bool LocalFilePath(const QUrl& url, std::wstring& path);

}  // namespace platform
