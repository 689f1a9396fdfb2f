#include "platform/os/user_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace platform {
namespace {

const char kAppFolder[] = "zarnip++";

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// The password database entry of the real user id, or false.
bool PasswdEntry(std::string* name, std::string* home) {
  long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(hint > 0 ? static_cast<size_t>(hint) : 4096);
  passwd entry{};
  passwd* found = nullptr;
  for (;;) {
    int rc = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
    if (rc == ERANGE && buffer.size() < (1u << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (rc != 0 || !found) return false;
    break;
  }
  if (name && entry.pw_name) *name = entry.pw_name;
  if (home && entry.pw_dir) *home = entry.pw_dir;
  return true;
}

}  // namespace

// Creates every missing folder of an absolute path; true when the whole path
// exists as a folder afterwards.
bool MakeFolders(const std::string& path) {
  for (size_t end = 1; end <= path.size(); ++end) {
    if (end != path.size() && path[end] != '/') continue;
    const std::string part = path.substr(0, end);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool ConfigHome(std::string& folder) {
  folder = Env("XDG_CONFIG_HOME");
  if (folder.empty() || folder[0] != '/') {
    std::string home = Env("HOME");
    if (home.empty() || home[0] != '/') {
      home.clear();
      if (!PasswdEntry(nullptr, &home) || home.empty() || home[0] != '/') {
        folder.clear();
        return false;
      }
    }
    folder = home + "/.config";
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return true;
}

bool SettingsFolder(std::string& folder) {
  folder.clear();
  std::string base;
  if (!ConfigHome(base)) return false;
  const std::string path = (base == "/" ? "" : base) + "/" + kAppFolder;
  // A folder that cannot be made (a read-only home) still names where the
  // settings belong: the program runs on its defaults, and saving them
  // reports the failure when it comes.
  MakeFolders(path);
  folder = path + "/";
  return true;
}

std::string UserLoginName() {
  for (const char* variable : {"USER", "LOGNAME"}) {
    std::string name = Env(variable);
    if (!name.empty()) return name;
  }
  std::string name;
  if (PasswdEntry(&name, nullptr)) return name;
  return std::string();
}

}  // namespace platform
