#pragma once
// Where this user's settings live and who the user is, for the settings
// file, the recent-file lists and the document locks.
#include <string>

namespace platform {

// The settings folder, $XDG_CONFIG_HOME/zarnip++ or, when that variable is
// unset, empty or not an absolute path, $HOME/.config/zarnip++ (the home
// folder from the password database when HOME is unset). The folder and any
// missing parents are created (mode 0700) where they can be. Folder is the
// path ending in '/', in the bytes the file system takes (UTF-8, unless the
// home is named in another encoding: platform::DecodeFileName keeps those
// bytes in wide text), and the result is true, whether or not the folder
// could be created; false and folder empty only when no home can be found.
bool SettingsFolder(std::string& folder);

// The user's configuration folder the settings folder is made in, without
// the closing '/', in the same bytes; nothing is created. False and folder
// empty when no home can be found.
bool ConfigHome(std::string& folder);

// Creates every missing folder of an absolute path (mode 0700); true when
// the whole path is a folder afterwards.
bool MakeFolders(const std::string& path);

// The user's login name: $USER, else $LOGNAME, else the password database's
// entry for the real user id; empty when none is known. UTF-8.
std::string UserLoginName();

}  // namespace platform
