#pragma once
// Conversions between the legacy code page, UTF-8, UTF-16LE and UTF-32.
//
// Wide text in zarnip is std::wstring holding UTF-32 code points. The legacy
// "ANSI" and "OEM" code page is CP932 (Shift_JIS with the Windows extensions),
// converted through iconv.
//
// Rules for bad input, the same in every function here:
// - an invalid or truncated sequence in the source decodes to U+FFFD and
//   conversion carries on with the next byte, so nothing after it is lost;
// - a code point the target cannot hold (an emoji in CP932, a lone surrogate
//   in UTF-8) encodes as '?' in CP932 and as U+FFFD in the Unicode forms.
#include <string>
#include <string_view>

namespace platform {

std::wstring DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::wstring_view text);

// File names and paths as the file system gives them: UTF-8, except that a
// name made on another system, or a home folder named in another encoding,
// can hold any bytes. Decoded as UTF-8 with each byte that is not part of a
// valid character held as the lone surrogate U+DC00 + byte, and encoded back
// to the same bytes, so that such a path names the one real file and not a
// look-alike. Shown to the user, those characters read as U+FFFD.
std::wstring DecodeFileName(std::string_view bytes);
std::string EncodeFileName(std::wstring_view name);

// UTF-16 little-endian bytes, as stored in files and on the clipboard.
// Surrogate pairs become one code point and back.
std::wstring DecodeUtf16LE(std::string_view bytes);
std::string EncodeUtf16LE(std::wstring_view text);

// Code units of UTF-16 (for formats that store 16-bit words themselves).
std::wstring DecodeUtf16(std::u16string_view units);
std::u16string EncodeUtf16(std::wstring_view text);

std::wstring DecodeCp932(std::string_view bytes);
std::string EncodeCp932(std::wstring_view text);

}  // namespace platform
