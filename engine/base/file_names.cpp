/*
 * Path handling on the text alone: two indexes, the start of the file name and its last dot, tell
 * the other functions where to cut or join, and the disk is not consulted.
 */
#include "engine/base/file_names.h"

#include "engine/base/number_strings.h"

namespace neet {
namespace {

constexpr wchar_t kSeparators[] = L"/\\";

// Index of the first character of the file name.
size_t NameStart(const std::wstring& path) {
  const size_t sep = path.find_last_of(kSeparators);
  // A path ending in a separator gives path.size(), which substr accepts, so its file name is
  // empty.
  return sep == std::wstring::npos ? 0 : sep + 1;
}

// Index of the file name's last dot, or npos.
size_t ExtStart(const std::wstring& path) {
  const size_t dot = path.rfind(L'.');
  // A dot before the name belongs to a folder: in "a.b/c" the dot is at 1 and the name starts at
  // 4, so there is no extension.
  if (dot == std::wstring::npos || dot < NameStart(path)) return std::wstring::npos;
  return dot;
}

}  // namespace

bool IsGoodFilename(const std::wstring& name) {
  return !name.empty() && name.find_first_of(L"\\/:*?<>|") == std::wstring::npos;
}

std::wstring GetFileName(const std::wstring& path) { return path.substr(NameStart(path)); }

std::wstring GetFileFolder(const std::wstring& path) { return path.substr(0, NameStart(path)); }

std::wstring GetFileExt(const std::wstring& path) {
  const size_t dot = ExtStart(path);
  return dot == std::wstring::npos ? std::wstring() : path.substr(dot);
}

std::wstring LowerFileExt(const std::wstring& path) {
  std::wstring ext = GetFileExt(path);
  ToLower(ext);
  return ext;
}

std::wstring ChangeFileExt(const std::wstring& path, const std::wstring& ext) {
  const size_t dot = ExtStart(path);
  // ext brings its own dot: "a.tar.gz" with ".png" gives "a.tar.png".
  return dot == std::wstring::npos ? path : path.substr(0, dot) + ext;
}

std::wstring AddFolderDelimiter(const std::wstring& path) {
  if (!path.empty() && (path.back() == L'/' || path.back() == L'\\')) return path;
  return path + L'/';
}

}  // namespace neet
