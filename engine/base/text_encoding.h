#pragma once
// Conversions between the three forms of text the engine handles:
//   sjis    - narrow text in the legacy code page (CP932), e.g. PSD layer names;
//   utf8    - narrow UTF-8, every XML file and the settings store;
//   unicode - wide text, std::wstring of UTF-32 code points.
// No function fails: an invalid byte sequence becomes U+FFFD (or '?' in
// CP932) and the rest of the text still converts. The "mbs" forms use the
// OEM code page, which is CP932 as well.
#include <string>

namespace neet {

std::string sjis_to_utf8(std::string s);
std::string utf8_to_sjis(std::string s);
std::wstring sjis_to_unicode(std::string s);
std::string unicode_to_sjis(std::wstring s);
std::string unicode_to_utf8(std::wstring s);
std::wstring utf8_to_unicode(std::string s);
std::string utf16_to_mbs(std::wstring s);
std::wstring mbs_to_utf16(std::string s);

// Wide paths and texts from the windows pass through unchanged.
inline std::wstring ConvertStr(std::wstring s) { return s; }

}  // namespace neet
