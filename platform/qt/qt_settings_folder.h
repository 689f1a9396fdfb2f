#pragma once
// Where Qt keeps its own user settings: the file and colour dialogs write
// their history and custom colours to "QtProject.conf" in the user's
// configuration folder.
#include <string>

namespace platform {

// configHome: the user's configuration folder as the file system names it
// ($XDG_CONFIG_HOME, or $HOME/.config), in bytes. Qt names that folder
// through text: one named in another encoding than UTF-8 comes out as a
// look-alike, which Qt would create beside the real one at the first dialog.
// Qt's settings are then pointed at the real folder under a name Qt can
// spell: this process's open handle on it (/proc/self/fd/N), kept open for
// as long as the process lives. A folder named in UTF-8 changes nothing.
// False when the folder needs that and cannot be opened (Qt's settings then
// go nowhere rather than to a look-alike).
bool KeepQtSettingsIn(const std::string& configHome);

}  // namespace platform
