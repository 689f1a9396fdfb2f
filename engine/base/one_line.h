#pragma once
// The one rule for names (layers, brushes, presets, folders, objects): a
// name is one line. Names come with line breaks from the clipboard (a line
// copied whole, a paragraph) and from other programs' files; the lists that
// show names draw one line, so a break would show as a stray mark or run
// two words together, and the rename field would show another name than
// the list.
//
// Each run of line breaks between words becomes one space, breaks at either
// end (a line copied with its ending) are dropped, and any other control
// character (a tab) becomes a space. Spaces the user typed, at the ends
// too, are kept; so are characters outside the BMP. Works on UTF-16 code
// units (the window side's strings) as on wide characters.
#include <cstddef>
#include <string>
#include <type_traits>

namespace neet {

template <class Char>
std::basic_string<Char> OneLine(const std::basic_string<Char>& text, ptrdiff_t pos = -1, ptrdiff_t* newPos = nullptr) {
  const auto lineBreak = [](char32_t c) {
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == 0x85 || c == 0x2028 || c == 0x2029;
  };
  const auto control = [](char32_t c) { return c < 0x20 || (c >= 0x7f && c <= 0x9f); };
  std::basic_string<Char> out;
  out.reserve(text.size());
  bool pendingSpace = false;
  const ptrdiff_t n = ptrdiff_t(text.size());
  for (ptrdiff_t i = 0; i <= n; ++i) {
    const bool atEnd = i == n;
    const char32_t c = atEnd ? 0 : char32_t(std::make_unsigned_t<Char>(text[size_t(i)]));
    const bool isBreak = !atEnd && lineBreak(c);
    if (!atEnd && !isBreak && pendingSpace) {
      if (!out.empty()) out += Char(' ');
      pendingSpace = false;
    }
    if (i == pos && newPos) *newPos = ptrdiff_t(out.size());
    if (atEnd) break;
    if (isBreak) {
      pendingSpace = true;
      continue;
    }
    out += control(c) ? Char(' ') : text[size_t(i)];
  }
  return out;
}

}  // namespace neet
