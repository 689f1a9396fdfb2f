/*
 * Converts between CP932, UTF-8 and wide text, with wide text as the hub: a narrow-to-narrow
 * conversion decodes to wide first and then encodes. The views from UpToNul point into the
 * by-value parameter, which outlives the codec call.
 */
#include "engine/base/text_encoding.h"

#include "platform/os/text_codec.h"

namespace neet {
namespace {

// The legacy conversions stop at the first NUL, as the text they carry does.
std::string_view UpToNul(const std::string& s) { return std::string_view(s.c_str()); }
std::wstring_view UpToNul(const std::wstring& s) { return std::wstring_view(s.c_str()); }

}  // namespace

std::string sjis_to_utf8(std::string s) { return platform::EncodeUtf8(platform::DecodeCp932(UpToNul(s))); }

std::string utf8_to_sjis(std::string s) { return platform::EncodeCp932(platform::DecodeUtf8(UpToNul(s))); }

std::wstring sjis_to_unicode(std::string s) { return platform::DecodeCp932(UpToNul(s)); }

std::string unicode_to_sjis(std::wstring s) { return platform::EncodeCp932(UpToNul(s)); }

// Unlike its neighbours this passes the whole string, so characters after an embedded NUL also
// reach the encoder.
std::string unicode_to_utf8(std::wstring s) { return platform::EncodeUtf8(s); }

std::wstring utf8_to_unicode(std::string s) { return platform::DecodeUtf8(UpToNul(s)); }

std::string utf16_to_mbs(std::wstring s) { return platform::EncodeCp932(UpToNul(s)); }

std::wstring mbs_to_utf16(std::string s) { return platform::DecodeCp932(UpToNul(s)); }

}  // namespace neet
