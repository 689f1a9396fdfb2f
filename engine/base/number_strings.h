#pragma once
// Numbers and booleans as text and back, and a few string tests and edits.
// Every number is written and read in the "C" locale (a point as decimal
// separator, no grouping) whatever the user's locale is. Byte strings hold
// ASCII; functions ending in N return wide strings.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace neet {

// Decimal as "%d" writes it.
std::string IntToString(int32_t value);
std::wstring IntToStringN(int32_t value);

// As a default-formatted output stream writes it: general format, at most six
// significant digits, no trailing zeros (0.1 -> "0.1", 1234567 -> "1.23457e+06").
std::string DoubleToString(double value);
// The number form of the XML files and edit boxes: at most `decimals` decimal
// places, fewer when they suffice exactly, and a plain integer when the
// fraction is below 0.1^(decimals+1). With 3 decimals: 1.5 -> "1.5",
// 1.123456 -> "1.123", 2.00001 -> "2", 0.99999 -> "1.000".
std::string DoubleToString(double value, int32_t decimals);
// General format with 17 significant digits (round-trips every double).
std::wstring DoubleToStringN(double value);
std::wstring DoubleToStringN(double value, int32_t decimals);

// "true" or "false".
std::string BoolToString(bool flag);

// Two lower-case hexadecimal digits.
std::string IntToHexStr(uint8_t byte);
// The two-digit forms of count bytes, first byte first; empty for count <= 0.
std::string IntToHexStr(const void* memory, int32_t count);
// Upper-case hexadecimal, left-padded with '0' to at least `digits` digits
// (at most 32); at least one digit.
std::string NumToHexStr(uint32_t value, int32_t digits);

// Numbers read from files and edit boxes. The whole text is the number:
// an optional '+' or '-', then decimal digits (ParseDouble: with an optional
// fraction and exponent) in the "C" locale. Refused, with `value` left as it
// was: the empty text, blanks anywhere, a hexadecimal prefix, trailing text,
// a value outside the type's range (for doubles also one too small to be
// represented) and, for doubles, "nan" and "inf" in any spelling. Nothing
// throws. A null text is refused.
bool ParseInt32(std::string_view text, int32_t& value);
bool ParseInt32(const char* text, int32_t& value);
bool ParseDouble(std::string_view text, double& value);
bool ParseDouble(const char* text, double& value);

// Numbers the user typed in an edit box. With a Japanese or Chinese input
// method on, digits, the point, the comma and the signs come full-width
// ("２４", "－１．５"): those and the minus sign U+2212 count as their ASCII
// forms, and the result is read as above (blanks are refused here too; boxes
// that ignore surrounding blanks trim before). The narrow forms take UTF-8,
// the 16-bit forms Qt's text. The boxes show decimals with a point, which
// always reads; for a user whose locale writes a decimal comma
// (SetTypedDecimalComma) a number with one comma and no point reads it as
// the point too ("1,5" is 1.5), where otherwise it is refused.
bool ParseTypedInt32(std::string_view text, int32_t& value);
bool ParseTypedInt32(std::wstring_view text, int32_t& value);
bool ParseTypedInt32(std::u16string_view text, int32_t& value);
// Set once at start-up from the user's numeric locale; false until then.
void SetTypedDecimalComma(bool comma);
bool TypedDecimalComma();
bool ParseTypedDouble(std::string_view text, double& value);
bool ParseTypedDouble(std::wstring_view text, double& value);
bool ParseTypedDouble(std::u16string_view text, double& value);

// True only for exactly "true".
bool ToBool(const std::string& text);
// true for "true", false for "false", else `fallback`.
bool ToBool(const std::string& text, bool fallback);

// True when every character is a hexadecimal digit (true for "").
bool IsHexStr(const std::string& text);
// Value of the hexadecimal digits (either case); a text longer than eight
// digits gives the value of its last eight. Characters that are not
// hexadecimal digits count as 0.
uint32_t HexStrToNum(const std::string& text);

// True when c is not a lead byte of a double-byte character of the legacy
// code page (CP932: 0x81-0x9F and 0xE0-0xFC).
bool IsSingleChar(char c);
// True when some byte of the NUL-terminated text is such a lead byte.
bool IncludeMultiByte(const char* text);

// In place: ASCII letters by the fixed ASCII rule, other characters through
// the lower- and upper-case mappings of the current locale.
void ToLower(std::wstring& text);
void ToHigher(std::wstring& text);

// The pieces of text between occurrences of separator: "a,b,,c," gives
// "a", "b", "", "c" (no empty last piece after a final separator); "" gives
// no pieces. An empty separator gives the whole text as one piece.
std::vector<std::string> Split(const std::string& text, const std::string& separator);

}  // namespace neet
