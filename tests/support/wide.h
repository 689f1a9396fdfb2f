#pragma once
// Test paths and names (UTF-8, or filesystem paths) as the engine's wide
// strings.
#include <filesystem>
#include <string>

#include "engine/base/text_encoding.h"

namespace testing_support {

inline std::wstring W(const std::string& utf8) { return neet::utf8_to_unicode(utf8); }
inline std::wstring W(const char* utf8) { return neet::utf8_to_unicode(utf8); }
inline std::wstring W(const std::filesystem::path& path) { return neet::utf8_to_unicode(path.string()); }

}  // namespace testing_support
