#pragma once
// The settings folder's own files as the main window reads them at start
// and writes them at close: "config.xml", "label.xml" and "shortcut.xml".
// The close writes each of them again from memory, so a file that is there
// but cannot be read would be replaced by the defaults; it is moved aside
// first, as "<name>.broken-<local time>", and the user is told where it went.
//
// A second copy of the program that is not handed over to the first (one
// started under another runtime folder) reads and writes the same files.
// The copy that closes last would put back everything as it found it at its
// start, losing the other's changes: so a file changed on disk since this
// run read it gets this run's changes alone, each value or key that this
// run set otherwise than it read, over what the file holds now.
#include <string>
#include <vector>

class CZarnipShortcut;

namespace neet {
class CConfigFile;
}

namespace settings_files {

// Reads folder + name (folder with its closing '/') into the store. A file
// that is not well-formed XML (or not readable at all), or whose top element
// is not a store's, is moved aside and its new path appended to kept; one
// with some values refused is read for the rest and stays (the store writes
// the refused elements back as they were).
// asRead receives the file's bytes as read (empty for no file, or one moved
// aside), for SaveStore.
void OpenStore(neet::CConfigFile& store, const std::wstring& folder, const std::wstring& name,
               std::vector<std::wstring>& kept, std::string& asRead);
// The same for the shortcut file: an unusable one leaves the table as it
// was and is moved aside. The table's asRead takes the keys it holds then.
void OpenShortcuts(CZarnipShortcut& table, const std::wstring& folder, const std::wstring& name,
                   std::vector<std::wstring>& kept);
// Writes the store to path (atomically, as CConfigFile::Save): whole when
// the file still holds asRead; otherwise the file as it is now with the
// values this run changed, added or removed against asRead put over it.
// False when the file could not be written.
bool SaveStore(const neet::CConfigFile& store, const std::string& asRead, const std::wstring& path);
// A file there was none of at start (or one moved aside) gives the close
// nothing to tell this run's changes from another copy's by: every value
// would go over the file, defaults too. So the text `written` saves as, the
// store as this run's windows would write it once they have all read their
// settings, becomes asRead when asRead is empty. It is saved once into a
// file of its own in folder (removed at once), as CConfigFile gives its
// text only so. False, asRead untouched, when that file cannot be written.
bool TakeBaseline(const neet::CConfigFile& written, const std::wstring& folder, const std::wstring& name,
                  std::string& asRead);
// The same for the shortcut file: the keys of the entries whose key or
// flags differ from the table's asRead go over the file as it is now.
bool SaveShortcuts(const CZarnipShortcut& table, const std::wstring& path);
// SaveStore's merge on the files' texts: merged becomes onDisk with every
// value element that now holds otherwise than before (by folder and key)
// put in place of the one there, and every value before held and now lacks
// removed. False, merged untouched, when onDisk or now is not a store's
// file (then now is what to write).
bool MergeStoreText(const std::string& before, const std::string& now, const std::string& onDisk,
                    std::string& merged);
// Moves folder + name aside after its reader refused it, appending the new
// path to kept. An empty file (a crash while writing) holds nothing to keep
// and stays. For the settings files with readers of their own ("style.xml").
void KeepUnreadable(const std::wstring& folder, const std::wstring& name, std::vector<std::wstring>& kept);
// The text that names the moved files, one a line; empty when none.
std::wstring KeptFilesMessage(const std::vector<std::wstring>& kept);

}  // namespace settings_files
