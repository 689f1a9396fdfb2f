#pragma once
// Listings of the files and sub-folders of a folder, in the order the file
// system gives them (not sorted). Folder arguments end with a separator; one
// is added when missing.
#include <string>
#include <vector>

namespace neet {

class CFileEnum {
 public:
  // Appends every file under folder (folder + name) whose lower-cased
  // extension passes the filter; recursive descends depth first into
  // sub-folders, but never through a symbolic link to a folder, so a link
  // cannot lead it round a loop. Folders are not listed. Nothing is cleared.
  void ListUp(const std::wstring& folder, bool recursive);

  // The filter holds extensions with their dot, in lower case (".png"); an
  // empty filter passes every file.
  void ExtractAdd(const std::wstring& ext);
  void ExtractClear();
  bool ExtractOk(const std::wstring& ext) const;

  // The file at index; empty when out of range.
  std::wstring Filename(int index) const;
  // Empties files; the filter stays.
  void Clear();

  std::vector<std::wstring> files;
  std::vector<std::wstring> extensions;
};

class CFolderEnum {
 public:
  // Appends the sub-folders of folder (one level) as folder + name, without a
  // trailing separator.
  void ListUp(const std::wstring& folder);
  std::wstring Folder(int index) const;
  void Clear();

  std::vector<std::wstring> folders;
};

}  // namespace neet
