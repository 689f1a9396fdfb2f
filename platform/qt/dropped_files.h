#pragma once
// Files dropped on a window.
#include <string>
#include <vector>

class QMimeData;

namespace platform {

// The local file paths of the data's URLs, in their order; URLs that name no
// local file (http, a file on another machine, ...) are skipped. Empty for
// null data or data without URLs.
std::vector<std::wstring> LocalFilePaths(const QMimeData* data);

}  // namespace platform
