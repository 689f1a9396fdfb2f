#pragma once
// Names of the work files a save makes, and the removal of those a killed
// save left behind.
//
// A save writes a temporary file beside its target (and the single-file
// document a private folder under the temporary folder) and renames or
// removes it when done. A save killed half-way leaves it, as large as the
// document. Each name carries the id of the process that made it, so the
// next save can tell a dead save's leftovers from the work of a save still
// running in another program, and remove only the former.
#include <cstddef>
#include <cstdint>
#include <string>

namespace neet {

// Whether the process of that id certainly no longer exists: false for 0,
// for this process and for one that runs but may not be signalled.
bool ProcessGone(uint32_t pid);

// ".tmp" + 8 hex digits of this process's id + 8 hex digits of counter.
std::string WorkFileSuffix(uint32_t counter);

// The work file counter of a save to target: target + WorkFileSuffix(…),
// with target's file name shortened (on a character boundary) when the two
// together would pass the file system's name limit, so that a document of
// a long name can still be saved.
std::string WorkFilePath(const std::string& target, uint32_t counter);

// name, to be followed by reserve more bytes in one file name: unchanged
// when both fit the file system's name limit; otherwise cut on a character
// boundary and ended by "~" and 8 hex digits of a checksum of the whole
// name, so that two long names that begin alike stay apart.
std::string FitFileName(const std::string& name, size_t reserve);

// target + suffix, target's file name fitted to leave room for suffix
// (FitFileName).
std::string FitFilePath(const std::string& target, const std::string& suffix);

// Removes the work files of target (WorkFilePath) of processes that no
// longer run: regular files of this user only, never a link or a folder.
void RemoveStaleWorkFiles(const std::string& target);

// The mkdtemp pattern of a private work folder under folder (which ends in
// '/'): "zarnip-" + 8 hex digits of this process's id + "-XXXXXX".
std::string PrivateFolderPattern(const std::string& folder);

// Removes, with their content, the private work folders under folder of
// processes that no longer run (folders of this user only, never a link).
void RemoveStalePrivateFolders(const std::string& folder);

}  // namespace neet
