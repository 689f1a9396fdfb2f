#include "engine/base/stale_work_files.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <zlib.h>

namespace neet {

namespace {

constexpr char kFilePart[] = ".tmp";
constexpr char kFolderPrefix[] = "zarnip-";
constexpr size_t kPidDigits = 8;

std::string Hex8(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", v);
  return text;
}

// The process id of 8 lower-case hex digits at text[at], or 0 when there are
// none.
uint32_t ParsePid(const std::string& text, size_t at) {
  if (text.size() < at + kPidDigits) return 0;
  uint32_t pid = 0;
  for (size_t i = at; i < at + kPidDigits; ++i) {
    const char c = text[i];
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return 0;
    pid = pid << 4 | uint32_t(digit);
  }
  return pid;
}

bool AllHex(const std::string& text, size_t from) {
  for (size_t i = from; i < text.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

// The beginning of name of at most room bytes.
std::string CutName(const std::string& name, size_t room) {
  size_t cut = std::min(name.size(), room);
  // A UTF-8 sequence is never split: its continuation bytes go with it.
  while (cut > 0 && cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut);
}

// The part of target's file name its work files begin with: all of it,
// or as much as leaves room for WorkFileSuffix within NAME_MAX bytes.
// Their process id and counter keep them apart.
std::string WorkFileStem(const std::string& name) {
  return CutName(name, NAME_MAX - (sizeof kFilePart - 1) - 2 * kPidDigits);
}

bool OwnEntry(const std::filesystem::path& p, bool folder) {
  struct stat st;
  if (::lstat(p.c_str(), &st) != 0 || st.st_uid != ::geteuid()) return false;
  return folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

}  // namespace

// One we may not signal (another user's) still runs.
bool ProcessGone(uint32_t pid) {
  if (pid == 0 || pid == uint32_t(::getpid()) || pid > uint32_t(INT32_MAX)) return false;
  return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

std::string WorkFileSuffix(uint32_t counter) {
  return kFilePart + Hex8(uint32_t(::getpid())) + Hex8(counter);
}

std::string WorkFilePath(const std::string& target, uint32_t counter) {
  const size_t start = target.find_last_of('/') + 1;  // 0 without a folder
  return target.substr(0, start) + WorkFileStem(target.substr(start)) + WorkFileSuffix(counter);
}

std::string FitFileName(const std::string& name, size_t reserve) {
  if (name.size() + reserve <= NAME_MAX) return name;
  // A fixed checksum, not std::hash: the name must come out the same in the
  // next run, which looks for the file again.
  const uint32_t sum = uint32_t(::crc32(0, reinterpret_cast<const Bytef*>(name.data()), uInt(name.size())));
  const std::string tail = "~" + Hex8(sum);
  const size_t taken = reserve + tail.size();
  return CutName(name, taken < NAME_MAX ? NAME_MAX - taken : 0) + tail;
}

std::string FitFilePath(const std::string& target, const std::string& suffix) {
  const size_t start = target.find_last_of('/') + 1;  // 0 without a folder
  return target.substr(0, start) + FitFileName(target.substr(start), suffix.size()) + suffix;
}

void RemoveStaleWorkFiles(const std::string& target) {
  namespace fs = std::filesystem;
  const fs::path path(target);
  const std::string prefix = WorkFileStem(path.filename().string()) + kFilePart;
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != prefix.size() + 2 * kPidDigits || name.compare(0, prefix.size(), prefix) != 0 ||
        !AllHex(name, prefix.size()))
      continue;
    if (ProcessGone(ParsePid(name, prefix.size())) && OwnEntry(it->path(), false)) ::unlink(it->path().c_str());
  }
}

std::string PrivateFolderPattern(const std::string& folder) {
  return folder + kFolderPrefix + Hex8(uint32_t(::getpid())) + "-XXXXXX";
}

void RemoveStalePrivateFolders(const std::string& folder) {
  namespace fs = std::filesystem;
  const std::string prefix = kFolderPrefix;
  std::error_code ec;
  fs::directory_iterator it(fs::path(folder.empty() ? "." : folder), ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != prefix.size() + kPidDigits + 7 || name.compare(0, prefix.size(), prefix) != 0 ||
        name[prefix.size() + kPidDigits] != '-')
      continue;
    if (!ProcessGone(ParsePid(name, prefix.size())) || !OwnEntry(it->path(), true)) continue;
    // remove_all removes links inside the folder, never what they name.
    std::error_code ignored;
    fs::remove_all(it->path(), ignored);
  }
}

}  // namespace neet
