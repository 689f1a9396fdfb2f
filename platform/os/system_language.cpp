#include "platform/os/system_language.h"

#include <cstdlib>

namespace platform {
namespace {

// The language part of a locale name: up to the first '_', '.', '@' or '-'.
std::string_view LanguagePart(std::string_view locale) { return locale.substr(0, locale.find_first_of("_.@-")); }

bool IsOwnLanguage(std::string_view language) { return language == "ja" || language == "zh" || language == "en"; }

}  // namespace

int LanguageOfLocale(std::string_view locale) {
  const std::string_view language = LanguagePart(locale);
  if (language == "ja") return kLanguageJapanese;
  if (language == "zh") return kLanguageChinese;
  return kLanguageEnglish;
}

int SystemLanguage() {
  std::string_view messages;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      messages = value;
      break;
    }
  }
  const std::string_view messagesLanguage = LanguagePart(messages);
  if (messages.empty() || messagesLanguage == "C" || messagesLanguage == "POSIX") return kLanguageEnglish;
  // Desktops keep the chosen interface languages, in order, in LANGUAGE and
  // the formats' region in LANG (Japanese menus with US dates: LANGUAGE=ja,
  // LANG=en_US.UTF-8). The first of ours there wins, as with the C library's
  // message catalogues, which read LANGUAGE too unless the locale is "C".
  if (const char* list = std::getenv("LANGUAGE")) {
    std::string_view rest = list;
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      const std::string_view language = LanguagePart(rest.substr(0, colon));
      if (IsOwnLanguage(language)) return LanguageOfLocale(language);
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
  }
  return LanguageOfLocale(messages);
}

}  // namespace platform
