#pragma once
// Copying, renaming, creating and removing files for the windows that keep
// files of their own in the settings folder (brush scripts and images,
// patterns). Paths are wide strings, handed to the file system as UTF-8.
// Every operation returns true on success and leaves no half-written file
// behind: a copy is written to a temporary file in the target's folder and
// renamed into place only when complete.
#include <string>
#include <vector>

namespace neet {

// Copies the regular file src to dst. Without overwrite an existing dst is
// kept and the result is false (also when dst appears while copying).
bool NCopyFile(const std::wstring& src, const std::wstring& dst, bool overwrite);

// Renames src to dst unless dst exists; then both are kept and the result is
// false. Where the file system has no no-replace rename, a hard link plus
// the removal of src does the same; across file systems src is copied
// (no-replace) and then removed.
bool NRenameNoReplace(const std::wstring& src, const std::wstring& dst);

// Creates the folder (its parent must exist); true also when it exists
// already as a folder.
bool NCreateFolder(const std::wstring& path);

// A name no file in folder has: base + ext, else base + "_2" + ext, "_3" and
// so on. The file is created empty, exclusively, so two callers never get
// one name; the caller then writes or replaces it. name receives the bare
// file name. False when base + ext is not a bare file name or no file can be
// created in folder.
bool FreeFileName(const std::wstring& folder, const std::wstring& base, const std::wstring& ext,
                  std::wstring& name);

// A name that stays inside the folder it is joined to: a good file name
// (IsGoodFilename), not "." or "..", no zero character, at most 255 bytes in
// UTF-8.
bool IsBareFileName(const std::wstring& name);

// The name folder lists for its entry name: name itself when it is listed,
// else the one listed name that differs from it in the letter case of
// ASCII letters alone, as a file system that ignores case (and the
// system the program's files come from) finds it; name when there is none
// or more than one.
std::wstring ListedEntryName(const std::wstring& folder, const std::wstring& name);
// The entries of folder named name but for the letter case of ASCII
// letters, name itself among them when it is listed.
std::vector<std::wstring> EntriesIgnoringCase(const std::wstring& folder, const std::wstring& name);

// Deletes the entry name of folder when name is a bare file name (anything
// else, such as "../x" or a full path read from a shared file, is refused).
// A symbolic link is removed itself; what it names is never touched. Folders
// are not removed.
bool NRemoveFileInFolder(const std::wstring& folder, const std::wstring& name);

// The local time as "YYYYMMDDhhmmss" ("0" when it cannot be read).
std::wstring LocalTimeStamp();

// Moves the file name of folder (with its closing '/') aside as
// name + ".broken-" + LocalTimeStamp(), or that with "_2", "_3" and so on
// when taken, so that a damaged file the program cannot read is never
// written over or deleted. kept receives the new path. False, with the file
// left where it is, when it cannot be moved.
bool KeepFileAside(const std::wstring& folder, const std::wstring& name, std::wstring& kept);
// The same name, given to a copy of the file: for a file still in use that
// the program will write over. False, with no copy left, when none could be
// made.
bool KeepCopyAside(const std::wstring& folder, const std::wstring& name, std::wstring& kept);

}  // namespace neet
