#pragma once
// The settings folder's own files as the main window reads them at start:
// "config.xml", "label.xml" and "shortcut.xml". The close writes each of
// them again from memory, so a file that is there but cannot be read would
// be replaced by the defaults; it is moved aside first, as
// "<name>.broken-<local time>", and the user is told where it went.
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
void OpenStore(neet::CConfigFile& store, const std::wstring& folder, const std::wstring& name,
               std::vector<std::wstring>& kept);
// The same for the shortcut file: an unusable one leaves the table as it
// was and is moved aside.
void OpenShortcuts(CZarnipShortcut& table, const std::wstring& folder, const std::wstring& name,
                   std::vector<std::wstring>& kept);
// Moves folder + name aside after its reader refused it, appending the new
// path to kept. An empty file (a crash while writing) holds nothing to keep
// and stays. For the settings files with readers of their own ("style.xml").
void KeepUnreadable(const std::wstring& folder, const std::wstring& name, std::vector<std::wstring>& kept);
// The text that names the moved files, one a line; empty when none.
std::wstring KeptFilesMessage(const std::vector<std::wstring>& kept);

}  // namespace settings_files
