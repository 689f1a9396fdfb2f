#include "engine/base/number_strings.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cwctype>
#include <system_error>

namespace neet {
namespace {

// std::to_chars is locale-independent, which is what files need.
std::string General(double value, int precision) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
  return std::string(buf, r.ptr);
}

std::string Fixed(double value, int decimals) {
  char buf[400];  // room for any double in fixed notation with up to 32 decimals
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return General(value, 17);
  return std::string(buf, r.ptr);
}

std::wstring Widen(const std::string& s) { return std::wstring(s.begin(), s.end()); }

const char kHexLower[] = "0123456789abcdef";
const char kHexUpper[] = "0123456789ABCDEF";

// from_chars reads a leading '-' but not a '+'; one '+' is taken off here,
// unless a sign follows it ("+-1" is not a number).
std::string_view WithoutPlus(std::string_view text) {
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}

// from_chars is locale-independent and reports overflow instead of throwing.
template <typename T>
bool ParseWhole(std::string_view text, T& value) {
  text = WithoutPlus(text);
  if (text.empty()) return false;
  T parsed{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
  if (ec != std::errc() || ptr != end) return false;
  value = parsed;
  return true;
}

char32_t AsciiForm(char32_t c) {
  if (c >= 0xff10 && c <= 0xff19) return U'0' + (c - 0xff10);
  switch (c) {
    case 0xff0e: return U'.';
    case 0xff0c: return U',';
    case 0xff0b: return U'+';
    case 0xff0d:
    case 0x2212: return U'-';
    default: return c;
  }
}

// The ASCII form of a typed character onto narrow; false when it has none.
bool AppendAscii(char32_t c, std::string& narrow) {
  const char32_t ascii = AsciiForm(c);
  if (ascii == 0 || ascii > 0x7f) return false;
  narrow += char(ascii);
  return true;
}

// Typed numbers are short: the narrow copy stays inside the string (no heap),
// which matters as timers poll typed boxes many times a second.
template <typename Char>
bool NarrowTyped(std::basic_string_view<Char> text, std::string& narrow) {
  for (const Char c : text) {
    if (!AppendAscii(char32_t(c), narrow)) return false;
  }
  return true;
}

// UTF-8: every character with an ASCII form outside ASCII takes three bytes.
bool NarrowTyped(std::string_view text, std::string& narrow) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      if (!AppendAscii(lead, narrow)) return false;
      continue;
    }
    if ((lead & 0xf0) != 0xe0 || text.size() - i < 3) return false;
    const auto b1 = static_cast<unsigned char>(text[i + 1]);
    const auto b2 = static_cast<unsigned char>(text[i + 2]);
    if ((b1 & 0xc0) != 0x80 || (b2 & 0xc0) != 0x80) return false;
    if (!AppendAscii(char32_t(lead & 0x0f) << 12 | char32_t(b1 & 0x3f) << 6 | char32_t(b2 & 0x3f), narrow)) return false;
    i += 2;
  }
  return true;
}

template <typename Text>
bool TypedInt32(Text text, int32_t& value) {
  std::string narrow;
  return NarrowTyped(text, narrow) && ParseInt32(narrow, value);
}

std::atomic<bool> g_typedDecimalComma{false};

template <typename Text>
bool TypedDouble(Text text, double& value) {
  std::string narrow;
  if (!NarrowTyped(text, narrow)) return false;
  // One comma and no point: the decimal comma of a user whose locale
  // writes one (SetTypedDecimalComma); "1,000.5" and "1,2,3" stay refused.
  const size_t comma = narrow.find(',');
  if (comma != std::string::npos && g_typedDecimalComma.load(std::memory_order_relaxed) &&
      narrow.find_first_of(",.", comma + 1) == std::string::npos && narrow.find('.') == std::string::npos)
    narrow[comma] = '.';
  return ParseDouble(narrow, value);
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string IntToString(int32_t value) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::wstring IntToStringN(int32_t value) { return Widen(IntToString(value)); }

std::string DoubleToString(double value) { return General(value, 6); }

std::string DoubleToString(double value, int32_t decimals) {
  if (!std::isfinite(value)) return General(value, 6);
  // Adding 0.0 turns -0.0 into 0.0, so that -0.3 shows as "0" like "%d".
  const double whole = std::trunc(value) + 0.0;
  const double frac = std::fabs(value - whole);
  double limit = 1.0;
  if (decimals >= 0) {
    for (int32_t i = 0; i < decimals + 1 && limit > 0.0; ++i) limit *= 0.1;
  }
  if (limit > frac) return Fixed(whole, 0);
  // Beyond 32 decimals a double holds nothing more to show.
  const int32_t shown = decimals > 32 ? 32 : decimals;
  double scale = 1.0;
  for (int32_t k = 1; k < shown; ++k) {
    scale *= 10.0;
    const double scaled = value * scale;
    if (scaled - std::trunc(scaled) == 0.0) return Fixed(value, k);
  }
  return Fixed(value, shown);
}

std::wstring DoubleToStringN(double value) { return Widen(General(value, 17)); }

std::wstring DoubleToStringN(double value, int32_t decimals) {
  return Widen(DoubleToString(value, decimals));
}

std::string BoolToString(bool flag) { return flag ? "true" : "false"; }

std::string IntToHexStr(uint8_t byte) {
  return std::string{kHexLower[byte >> 4], kHexLower[byte & 15]};
}

std::string IntToHexStr(const void* memory, int32_t count) {
  std::string s;
  if (count <= 0 || memory == nullptr) return s;
  const auto* p = static_cast<const uint8_t*>(memory);
  s.reserve(static_cast<size_t>(count) * 2);
  for (int32_t i = 0; i < count; ++i) {
    s += kHexLower[p[i] >> 4];
    s += kHexLower[p[i] & 15];
  }
  return s;
}

std::string NumToHexStr(uint32_t value, int32_t digits) {
  char lowFirst[8];
  int n = 0;
  do {
    lowFirst[n++] = kHexUpper[value & 15];
    value >>= 4;
  } while (value != 0);
  const int32_t width = digits > 32 ? 32 : digits;
  std::string s;
  if (width > n) s.assign(static_cast<size_t>(width - n), '0');
  while (n > 0) s += lowFirst[--n];
  return s;
}

bool ParseInt32(std::string_view text, int32_t& value) { return ParseWhole(text, value); }

bool ParseInt32(const char* text, int32_t& value) {
  return text != nullptr && ParseInt32(std::string_view(text), value);
}

bool ParseDouble(std::string_view text, double& value) {
  double parsed = 0.0;
  if (!ParseWhole(text, parsed) || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

bool ParseDouble(const char* text, double& value) {
  return text != nullptr && ParseDouble(std::string_view(text), value);
}

bool ParseTypedInt32(std::string_view text, int32_t& value) { return TypedInt32(text, value); }
bool ParseTypedInt32(std::wstring_view text, int32_t& value) { return TypedInt32(text, value); }
bool ParseTypedInt32(std::u16string_view text, int32_t& value) { return TypedInt32(text, value); }
void SetTypedDecimalComma(bool comma) { g_typedDecimalComma.store(comma, std::memory_order_relaxed); }
bool TypedDecimalComma() { return g_typedDecimalComma.load(std::memory_order_relaxed); }

bool ParseTypedDouble(std::string_view text, double& value) { return TypedDouble(text, value); }
bool ParseTypedDouble(std::wstring_view text, double& value) { return TypedDouble(text, value); }
bool ParseTypedDouble(std::u16string_view text, double& value) { return TypedDouble(text, value); }

bool ToBool(const std::string& text) { return text == "true"; }

bool ToBool(const std::string& text, bool fallback) {
  if (text == "true") return true;
  if (text == "false") return false;
  return fallback;
}

bool IsHexStr(const std::string& text) {
  for (char c : text) {
    if (HexDigitValue(c) < 0) return false;
  }
  return true;
}

uint32_t HexStrToNum(const std::string& text) {
  // Shifting in from the left keeps exactly the last eight digits.
  uint32_t value = 0;
  for (char c : text) {
    const int d = HexDigitValue(c);
    value = (value << 4) | static_cast<uint32_t>(d < 0 ? 0 : d);
  }
  return value;
}

bool IsSingleChar(char c) {
  const auto b = static_cast<unsigned char>(c);
  return !((b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc));
}

bool IncludeMultiByte(const char* text) {
  if (text == nullptr) return false;
  for (; *text != '\0'; ++text) {
    if (!IsSingleChar(*text)) return true;
  }
  return false;
}

// ASCII letters change by the fixed rule, whatever the locale: under a
// Turkish or Azeri locale the C library lowers 'I' to the dotless U+0131 and
// raises 'i' to U+0130, and ".TIF" would no longer match ".tif".
void ToLower(std::wstring& text) {
  for (wchar_t& c : text) {
    if (c >= L'A' && c <= L'Z') {
      c = static_cast<wchar_t>(c - L'A' + L'a');
    } else if (c >= 0x80) {
      c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    }
  }
}

void ToHigher(std::wstring& text) {
  for (wchar_t& c : text) {
    if (c >= L'a' && c <= L'z') {
      c = static_cast<wchar_t>(c - L'a' + L'A');
    } else if (c >= 0x80) {
      c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    }
  }
}

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  if (separator.empty()) {
    pieces.push_back(text);
    return pieces;
  }
  size_t p = 0;
  while (p < text.size()) {
    const size_t found = text.find(separator, p);
    if (found == std::string::npos) {
      pieces.push_back(text.substr(p));
      break;
    }
    pieces.push_back(text.substr(p, found - p));
    p = found + separator.size();
  }
  return pieces;
}

}  // namespace neet
