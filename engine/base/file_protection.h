#pragma once
// Whether a file the user protected may be replaced.
#include <string>

namespace neet {

// Whether a writer may put a new file in place of the one at path: true when
// there is none. A file marked read-only (no write permission at all), or
// one this user may not write, keeps its content: writers write a new file
// and rename it over the old one, which the folder's permission alone would
// allow.
bool MayReplaceFile(const std::wstring& path);

}  // namespace neet
