// Colour text typed or pasted by the user: a clipboard colour code
// (ReadColourCode) and a palette channel (ParseChannel). An accepted code
// must write back as the same six digits in upper case.
#include <cwctype>

#include "app/windows/colour_code.h"
#include "app/windows/palette_sets.h"
#include "engine/base/text_encoding.h"
#include "fuzz/fuzz_target.h"

namespace neet::fuzz {

std::vector<std::string> FuzzSeeds() {
  return {"1a2b3c", "#1A2B3C", "x1a2b3c", "1a2b3g", "", "300", "-1", "+", "99999999999999999999", "#\xef\xbc\x91" "23456"};
}

}  // namespace neet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::wstring text = neet::utf8_to_unicode(std::string(reinterpret_cast<const char*>(data), size));
  neet::TBpp32 colour{0, 0, 0, 7};
  std::wstring shown;
  if (ReadColourCode(text, &colour, &shown)) {
    if (shown.size() != 7 || shown[0] != L'#' || colour.a != 7) __builtin_trap();
    std::wstring upper;
    for (size_t i = 1; i < shown.size(); ++i) upper += wchar_t(std::towupper(wint_t(shown[i])));
    if (RGBStr(colour) != upper) __builtin_trap();
  }
  uint8_t channel = 0;
  ParseChannel(text, &channel);
  return 0;
}
