#pragma once
// Names of files as wide strings. Both '/' and '\' separate path parts; the
// folder part keeps whichever separator the path had.
#include <string>

namespace neet {

// False for an empty name or one holding any of \ / : * ? < > |.
bool IsGoodFilename(const std::wstring& name);
// The part after the last separator; the whole path when there is none.
std::wstring GetFileName(const std::wstring& path);
// The part up to and including the last separator; empty when there is none.
std::wstring GetFileFolder(const std::wstring& path);
// The file name's last dot and what follows, case kept; empty without a dot.
std::wstring GetFileExt(const std::wstring& path);
// GetFileExt in lower case (ToLower: ASCII letters whatever the locale), the
// form in which extensions are compared (".TIF" is ".tif").
std::wstring LowerFileExt(const std::wstring& path);
// The path with the file name's extension (last dot onward) replaced by ext;
// unchanged when the file name is empty or has no dot.
std::wstring ChangeFileExt(const std::wstring& path, const std::wstring& ext);
// The folder path ending in a separator: '/' appended unless the path already
// ends in '/' or '\'; "" gives "/".
std::wstring AddFolderDelimiter(const std::wstring& path);

}  // namespace neet
