// The name of the work file a save writes beside its target, built from a
// path the user chose (any bytes, any length): it stays in the target's
// folder, fits the file system's name limit, ends with the work-file suffix
// and never cuts a character of a UTF-8 name in two. The same holds for the
// names fitted for the files kept beside a document (the old companion of a
// save, backups, thumbnails): a name that fits is left as it is. The
// extension the type rules compare changes only its ASCII capitals, under any
// locale, and no path the user names loses its canonical spelling.
#include <climits>

#include "engine/base/file_access.h"
#include "engine/base/file_names.h"
#include "engine/base/stale_work_files.h"
#include "fuzz/fuzz_target.h"

namespace neet::fuzz {

std::vector<std::string> FuzzSeeds() {
  std::string longName = "/tmp/";
  for (int i = 0; i < 90; ++i) longName += "\xE6\xBC\xAB";  // 270 bytes of a three-byte character
  return {"/tmp/page.zri", "page.zrp", "/", "", longName + ".zri", std::string(300, 'a'), "/a/b/\xC3"};
}

}  // namespace neet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string target(reinterpret_cast<const char*>(data), size);
  const std::string suffix = neet::WorkFileSuffix(7);
  const std::string work = neet::WorkFilePath(target, 7);
  const size_t start = target.find_last_of('/') + 1;
  const std::string name = target.substr(start);
  // Same folder; a name of the stem and the suffix, within the limit.
  if (work.compare(0, start, target, 0, start) != 0) __builtin_trap();
  const std::string workName = work.substr(start);
  if (workName.size() < suffix.size() || workName.compare(workName.size() - suffix.size(), suffix.size(), suffix) != 0)
    __builtin_trap();
  const std::string stem = workName.substr(0, workName.size() - suffix.size());
  if (name.compare(0, stem.size(), stem) != 0) __builtin_trap();
  if (stem.size() < name.size()) {
    if (workName.size() > NAME_MAX) __builtin_trap();
    // The cut falls before a character's first byte, never inside one.
    if ((static_cast<unsigned char>(name[stem.size()]) & 0xC0) == 0x80 && !stem.empty()) __builtin_trap();
  }

  const std::string aside = ".previous";
  const std::string fitted = neet::FitFilePath(target, aside);
  if (fitted.compare(0, start, target, 0, start) != 0) __builtin_trap();
  const std::string fittedName = fitted.substr(start);
  if (fittedName.size() < aside.size() ||
      fittedName.compare(fittedName.size() - aside.size(), aside.size(), aside) != 0)
    __builtin_trap();
  if (name.size() + aside.size() <= NAME_MAX) {
    if (fittedName != name + aside) __builtin_trap();
  } else {
    if (fittedName.size() > NAME_MAX) __builtin_trap();
    // The kept part is the name's beginning, cut before a character's
    // first byte, then "~" and eight hex digits.
    const std::string kept = fittedName.substr(0, fittedName.size() - aside.size() - 9);
    if (name.compare(0, kept.size(), kept) != 0 || fittedName[kept.size()] != '~') __builtin_trap();
    if (!kept.empty() && (static_cast<unsigned char>(name[kept.size()]) & 0xC0) == 0x80) __builtin_trap();
  }

  const std::wstring wide = neet::FromFileSystemPath(target);
  const std::wstring ext = neet::GetFileExt(wide), lower = neet::LowerFileExt(wide);
  if (lower.size() != ext.size()) __builtin_trap();
  for (size_t i = 0; i < ext.size(); ++i) {
    const wchar_t c = ext[i];
    if (c >= L'A' && c <= L'Z' ? lower[i] != c - L'A' + L'a' : c < 0x80 && lower[i] != c) __builtin_trap();
  }
  if (!target.empty() && target.find('\0') == std::string::npos && neet::CanonicalPath(wide).empty())
    __builtin_trap();
  return 0;
}
