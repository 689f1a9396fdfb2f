#pragma once
// Switches the interface language for one test and restores it afterwards.
#include "engine/base/messages/messages_engine.h"

namespace neet {

class LanguageScope {
 public:
  explicit LanguageScope(int locale) : m_saved(SLocale()) { SetSLocale(locale); }
  ~LanguageScope() { SetSLocale(m_saved); }
  LanguageScope(const LanguageScope&) = delete;
  LanguageScope& operator=(const LanguageScope&) = delete;

 private:
  int m_saved;
};

}  // namespace neet
