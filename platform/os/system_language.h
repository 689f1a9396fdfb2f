#pragma once
// The user's language, for an interface that follows the system.
//
// Languages are numbered as the message tables number them: 0 Japanese,
// 1 English, 2 Simplified Chinese. Every Chinese locale (mainland, Taiwan,
// Hong Kong, Singapore) maps to Chinese; a language the program has no texts
// for maps to English.
#include <string_view>

namespace platform {

constexpr int kLanguageJapanese = 0;
constexpr int kLanguageEnglish = 1;
constexpr int kLanguageChinese = 2;

// The language of a POSIX locale name ("ja_JP.UTF-8", "zh_TW", "C"): its
// language part (up to the first '_', '.', '@' or '-') "ja" is Japanese, "zh"
// Chinese, anything else (an empty name, "C", "POSIX") English.
int LanguageOfLocale(std::string_view locale);

// The user's interface language from the environment, as the C library
// chooses a message catalogue: the messages locale is the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty. When it is set and not
// "C" or "POSIX", the first of our languages in the list LANGUAGE
// ("fr:ja:en") wins; otherwise the messages locale decides. English when
// no locale is set or it is "C".
int SystemLanguage();

}  // namespace platform
