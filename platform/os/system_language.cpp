#include "platform/os/system_language.h"

#include <cstdlib>

namespace platform {

int LanguageOfLocale(std::string_view locale) {
  const std::string_view language = locale.substr(0, locale.find_first_of("_.@-"));
  if (language == "ja") return kLanguageJapanese;
  if (language == "zh") return kLanguageChinese;
  return kLanguageEnglish;
}

int SystemLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return LanguageOfLocale(value);
  }
  return kLanguageEnglish;
}

}  // namespace platform
