/*
 * Decides by file status alone, opening nothing, whether a file's content may be replaced.
 */
#include "engine/base/file_protection.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/base/file_access.h"

namespace neet {

bool MayReplaceFile(const std::wstring& path) {
  const std::string file = FileSystemPath(path);
  struct stat st;
  if (::stat(file.c_str(), &st) != 0) return errno == ENOENT;
  if (!S_ISREG(st.st_mode)) return true;  // the writers refuse what is no file
  // Root passes access even without write bits, so the bits are tested too.
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(file.c_str(), W_OK) == 0;
}

}  // namespace neet
