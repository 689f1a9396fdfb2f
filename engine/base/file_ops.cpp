// 64-bit file offsets also in 32-bit builds.
#define _FILE_OFFSET_BITS 64

#include "engine/base/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/base/file_access.h"
#include "engine/base/file_names.h"
#include "engine/base/text_encoding.h"

namespace neet {
namespace {

// Longest file name most Linux file systems take, in bytes.
constexpr size_t kMaxNameBytes = 255;
// FreeFileName gives up after this many taken names.
constexpr int kMaxNameTries = 10000;

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Copies the regular file src into a new temporary file beside dst, flushed
// to disk; temp receives its path. Nothing is left behind on failure.
bool CopyToTemp(const std::string& src, const std::string& dst, std::string& temp) {
  FileDescriptor in(::open(src.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st;
  if (in.get() < 0 || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::FILE* out = CreateTempBeside(dst, temp);
  if (out == nullptr) return false;
  bool ok = true;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (std::fwrite(buffer, 1, size_t(n), out) != size_t(n)) {
      ok = false;
      break;
    }
  }
  ok = ok && std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0;
  ok = std::fclose(out) == 0 && ok;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

// The no-replace rename within one file system; errno tells EXDEV apart.
bool RenameNoReplaceHere(const std::string& src, const std::string& dst) {
  if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
  // No RENAME_NOREPLACE on this file system: link fails on an existing dst.
  if (::link(src.c_str(), dst.c_str()) != 0) {
    if (errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    // Nor hard links (FAT and exFAT sticks through FUSE): dst is claimed by
    // creating it exclusively, which fails on an existing one, and src is
    // renamed over that empty claim.
    const int claim = ::open(dst.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (claim < 0) return false;
    ::close(claim);
    if (::rename(src.c_str(), dst.c_str()) == 0) return true;
    const int error = errno;
    ::unlink(dst.c_str());
    errno = error;
    return false;
  }
  if (::unlink(src.c_str()) != 0) {
    const int error = errno;
    ::unlink(dst.c_str());
    errno = error;
    return false;
  }
  return true;
}

}  // namespace

bool NCopyFile(const std::wstring& src, const std::wstring& dst, bool overwrite) {
  const std::string from = FileSystemPath(src), to = FileSystemPath(dst);
  if (from.empty() || to.empty()) return false;
  if (!overwrite && IsFileExists(dst)) return false;
  std::string temp;
  if (!CopyToTemp(from, to, temp)) return false;
  const bool ok = overwrite ? std::rename(temp.c_str(), to.c_str()) == 0 : RenameNoReplaceHere(temp, to);
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

bool NRenameNoReplace(const std::wstring& src, const std::wstring& dst) {
  const std::string from = FileSystemPath(src), to = FileSystemPath(dst);
  if (from.empty() || to.empty()) return false;
  if (RenameNoReplaceHere(from, to)) return true;
  if (errno != EXDEV) return false;
  // Another file system: a complete copy first, then the source goes.
  if (!NCopyFile(src, dst, false)) return false;
  if (::unlink(from.c_str()) != 0) {
    ::unlink(to.c_str());
    return false;
  }
  return true;
}

bool NCreateFolder(const std::wstring& path) {
  const std::string p = FileSystemPath(path);
  if (p.empty()) return false;
  return ::mkdir(p.c_str(), 0777) == 0 || (errno == EEXIST && IsFolderExists(path));
}

bool FreeFileName(const std::wstring& folder, const std::wstring& base, const std::wstring& ext,
                  std::wstring& name) {
  if (!IsBareFileName(base + ext)) return false;
  std::wstring dir = folder;
  if (!dir.empty() && dir.back() != L'/' && dir.back() != L'\\') dir += L'/';
  for (int i = 1; i <= kMaxNameTries; ++i) {
    const std::wstring candidate = i == 1 ? base + ext : base + L"_" + std::to_wstring(i) + ext;
    if (!IsBareFileName(candidate)) return false;
    const int fd = ::open(FileSystemPath(dir + candidate).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      name = candidate;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool IsBareFileName(const std::wstring& name) {
  return IsGoodFilename(name) && name != L"." && name != L".." && name.find(L'\0') == std::wstring::npos &&
         unicode_to_utf8(name).size() <= kMaxNameBytes;
}

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && !(IsAsciiLetter(a[i]) && (a[i] ^ 0x20) == b[i])) return false;
  return true;
}

}  // namespace

std::vector<std::wstring> EntriesIgnoringCase(const std::wstring& folder, const std::wstring& name) {
  const std::string wanted = FileSystemPath(name);
  std::vector<std::wstring> entries;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(FileSystemPath(folder.empty() ? L"." : folder), ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (EqualIgnoringAsciiCase(entry, wanted)) entries.push_back(FromFileSystemPath(entry));
  }
  return entries;
}

std::wstring ListedEntryName(const std::wstring& folder, const std::wstring& name) {
  const std::vector<std::wstring> entries = EntriesIgnoringCase(folder, name);
  if (entries.size() != 1 || std::find(entries.begin(), entries.end(), name) != entries.end()) return name;
  return entries.front();
}

bool NRemoveFileInFolder(const std::wstring& folder, const std::wstring& name) {
  if (!IsBareFileName(name)) return false;
  FileDescriptor dir(::open(FileSystemPath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // unlinkat on a bare name acts on the folder's own entry; flags 0 refuses
  // folders.
  return dir.get() >= 0 && ::unlinkat(dir.get(), FileSystemPath(name).c_str(), 0) == 0;
}

std::wstring LocalTimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char text[32] = {};
  if (!localtime_r(&now, &local) || std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local) == 0) return L"0";
  return std::wstring(text, text + std::char_traits<char>::length(text));
}

namespace {

// Frees name + ".broken-" + time stamp beside the file (FreeFileName holds
// it with an empty file) and puts the file, or a copy of it, there.
bool PutAside(const std::wstring& folder, const std::wstring& name, bool copy, std::wstring& kept) {
  std::wstring aside;
  if (!FreeFileName(folder, name + L".broken-" + LocalTimeStamp(), L"", aside)) return false;
  const bool placed = copy ? NCopyFile(folder + name, folder + aside, true)
                           : std::rename(FileSystemPath(folder + name).c_str(),
                                         FileSystemPath(folder + aside).c_str()) == 0;
  if (!placed) {
    NRemoveFile(folder + aside);
    return false;
  }
  kept = folder + aside;
  return true;
}

}  // namespace

bool KeepFileAside(const std::wstring& folder, const std::wstring& name, std::wstring& kept) {
  return PutAside(folder, name, false, kept);
}

bool KeepCopyAside(const std::wstring& folder, const std::wstring& name, std::wstring& kept) {
  return PutAside(folder, name, true, kept);
}

}  // namespace neet
