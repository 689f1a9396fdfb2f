/*
 * Lists folders through one shared walk, ForEachEntry, which hands each entry and its
 * wide-character name to a lambda. The lambda of CFileEnum filters files by extension and may
 * descend into sub-folders, while that of CFolderEnum keeps folders. Results gather in public
 * vectors until Clear, so a second ListUp adds to the first. The extension filter is read during
 * the walk and has to be set before it.
 */
#include "engine/base/folder_listing.h"

#include <filesystem>
#include <system_error>

#include "engine/base/file_access.h"
#include "engine/base/file_names.h"
#include "engine/base/number_strings.h"
#include "engine/base/text_encoding.h"

namespace neet {
namespace {

namespace fs = std::filesystem;

// An empty folder stays empty, since a '/' added to it would name the root.
std::wstring WithSeparator(const std::wstring& folder) {
  if (folder.empty() || folder.back() == L'/' || folder.back() == L'\\') return folder;
  return folder + L'/';
}

// Calls visit(name, entry) for every entry of folder; errors end the listing
// quietly (a folder that cannot be read lists as empty).
template <typename Visit>
void ForEachEntry(const std::wstring& folder, Visit visit) {
  std::error_code ec;
  fs::directory_iterator it(fs::path(FileSystemPath(folder)), ec);
  if (ec) return;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return;
    visit(utf8_to_unicode(it->path().filename().string()), *it);
  }
}

}  // namespace

void CFileEnum::ListUp(const std::wstring& folder, bool recursive) {
  const std::wstring base = WithSeparator(folder);
  ForEachEntry(base, [&](const std::wstring& name, const fs::directory_entry& entry) {
    // With an error code these queries answer false instead of throwing, so an entry that is not
    // known to be a folder, such as a dangling link, is treated as a file.
    std::error_code ec;
    // is_directory follows links, so whether the entry is itself a link has to be asked
    // separately.
    const bool isLink = entry.is_symlink(ec);
    if (entry.is_directory(ec)) {
      // A link to a folder is neither listed nor followed.
      if (recursive && !isLink) ListUp(base + name + L'/', true);
      return;
    }
    if (ExtractOk(LowerFileExt(name))) files.push_back(base + name);
  });
}

void CFileEnum::ExtractAdd(const std::wstring& ext) { extensions.push_back(ext); }

void CFileEnum::ExtractClear() { extensions.clear(); }

bool CFileEnum::ExtractOk(const std::wstring& ext) const {
  if (extensions.empty()) return true;
  for (const auto& e : extensions) {
    // An exact comparison: ListUp passes lower case, so a filter entry ".PNG" would match nothing
    // there.
    if (e == ext) return true;
  }
  return false;
}

std::wstring CFileEnum::Filename(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= files.size()) return std::wstring();
  return files[static_cast<size_t>(index)];
}

void CFileEnum::Clear() { files.clear(); }

void CFolderEnum::ListUp(const std::wstring& folder) {
  const std::wstring base = WithSeparator(folder);
  ForEachEntry(base, [&](const std::wstring& name, const fs::directory_entry& entry) {
    std::error_code ec;
    // A link to a folder is listed here as well, unlike in CFileEnum.
    if (entry.is_directory(ec)) folders.push_back(base + name);
  });
}

std::wstring CFolderEnum::Folder(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= folders.size()) return std::wstring();
  return folders[static_cast<size_t>(index)];
}

void CFolderEnum::Clear() { folders.clear(); }

}  // namespace neet
