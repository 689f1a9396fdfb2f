#pragma once
// Small XML fixtures written and read as plain text.
#include <fstream>
#include <iterator>
#include <string>

#include "engine/base/text_encoding.h"

namespace neet::testing {

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::wstring W(const std::string& path) { return utf8_to_unicode(path); }

}  // namespace neet::testing
