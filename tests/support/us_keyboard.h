// A US keyboard's punctuation keys by X key code, unshifted and shifted, for
// tests of what keys run and how they are named on a layout other than the
// Japanese one the stored key names come from.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/qt/key_map.h"

namespace testing_support {

class UsPunctuationKeys : public platform::KeySymbols {
 public:
  uint32_t Level0Symbol(uint32_t keycode, uint32_t) override { return Find(keycode).first; }
  uint32_t Level1Symbol(uint32_t keycode, uint32_t) override { return Find(keycode).second; }

 private:
  static std::pair<uint32_t, uint32_t> Find(uint32_t keycode) {
    switch (keycode) {
      case 20: return {'-', '_'};
      case 21: return {'=', '+'};
      case 34: return {'[', '{'};
      case 35: return {']', '}'};
      case 47: return {';', ':'};
      case 48: return {'\'', '"'};
      case 49: return {'`', '~'};
      default: return {0, 0};
    }
  }
};

// Installs the US keys for its lifetime and puts back what was there.
class UsKeyboardScope {
 public:
  UsKeyboardScope() : saved_(platform::InstalledKeySymbols()) { platform::InstallKeySymbols(&keys_); }
  ~UsKeyboardScope() { platform::InstallKeySymbols(saved_); }
  UsKeyboardScope(const UsKeyboardScope&) = delete;
  UsKeyboardScope& operator=(const UsKeyboardScope&) = delete;

 private:
  UsPunctuationKeys keys_;
  platform::KeySymbols* saved_;
};

}  // namespace testing_support
