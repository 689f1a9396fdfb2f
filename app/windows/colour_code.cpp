/*
 * Converts between a colour and its text: hexadecimal out, hexadecimal in with checks first, and a
 * percentage for greys.
 */
#include "app/windows/colour_code.h"

#include <cctype>

#include "engine/base/number_strings.h"
#include "engine/image/pixel_helpers.h"

std::wstring RGBStr(neet::TBpp32 colour) {
  std::wstring code;
  for (const uint8_t channel : {colour.r, colour.g, colour.b})
    for (const char digit : neet::IntToHexStr(channel))
      code += static_cast<wchar_t>(std::toupper(static_cast<unsigned char>(digit)));
  return code;
}

bool ReadColourCode(const std::wstring& text, neet::TBpp32* colour, std::wstring* shown) {
  if (text.size() != 6 && text.size() != 7) return false;
  const std::wstring digits = text.substr(text.size() - 6);
  std::string narrow;
  for (const wchar_t c : digits) {
    // Anything outside ASCII is no digit (and must not be narrowed into one).
    if (c < 0 || c > 0x7f) return false;
    narrow += static_cast<char>(c);
  }
  // The outputs are written only past this point, which is how a rejected text leaves them as they
  // were.
  if (!neet::IsHexStr(narrow)) return false;
  const uint32_t value = neet::HexStrToNum(narrow);
  // The casts keep the low byte: 1A2B3C shifted by 16 is 1A, by 8 is 1A2B and so 2B.
  colour->r = static_cast<uint8_t>(value >> 16);
  colour->g = static_cast<uint8_t>(value >> 8);
  colour->b = static_cast<uint8_t>(value);
  *shown = L"#" + digits;
  return true;
}

std::wstring DensityStr(neet::TBpp32 colour) {
  if (colour.r != colour.g || colour.g != colour.b) return {};
  // Multiplied before dividing to keep the integer precision: a value of 128 gives 12700 / 255 =
  // 49.
  const int density = (255 - neet::ARGB2Y2(colour)) * 100 / 255;
  return L"[ " + std::to_wstring(density) + L" % ]";
}
