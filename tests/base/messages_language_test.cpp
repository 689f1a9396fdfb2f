#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/base/messages/messages_engine.h"
#include "platform/os/system_language.h"

namespace {

TEST(MessagesLanguage, SettingChoosesTheInterfaceLanguage) {
  const struct {
    int setting;
    int system;
    int locale;
  } kCases[] = {
      {neet::LS_AUTOMATIC, neet::ML_CHINESE, neet::ML_CHINESE},
      {neet::LS_AUTOMATIC, neet::ML_JAPANESE, neet::ML_JAPANESE},
      {neet::LS_JAPANESE, neet::ML_ENGLISH, neet::ML_JAPANESE},
      {neet::LS_ENGLISH, neet::ML_JAPANESE, neet::ML_ENGLISH},
      {neet::LS_CHINESE, neet::ML_ENGLISH, neet::ML_CHINESE},
      // A value no setting has (a damaged settings file) follows the system.
      {4, neet::ML_JAPANESE, neet::ML_JAPANESE},
      {-1, neet::ML_ENGLISH, neet::ML_ENGLISH},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(neet::LocaleFromLanguageSetting(c.setting, c.system), c.locale)
        << "setting " << c.setting << ", system " << c.system;
  }
}

TEST(MessagesLanguage, LocaleNamesMapToTableLanguages) {
  const struct {
    const char* locale;
    int language;
  } kCases[] = {
      {"ja_JP.UTF-8", platform::kLanguageJapanese}, {"ja", platform::kLanguageJapanese},
      {"zh_CN.UTF-8", platform::kLanguageChinese},  {"zh_TW", platform::kLanguageChinese},
      {"zh_HK.Big5@x", platform::kLanguageChinese}, {"en_US.UTF-8", platform::kLanguageEnglish},
      {"de_DE@euro", platform::kLanguageEnglish},   {"C", platform::kLanguageEnglish},
      {"C.UTF-8", platform::kLanguageEnglish},      {"POSIX", platform::kLanguageEnglish},
      {"", platform::kLanguageEnglish},             {"jam", platform::kLanguageEnglish},
  };
  for (const auto& c : kCases) EXPECT_EQ(platform::LanguageOfLocale(c.locale), c.language) << c.locale;
}

// Sets the three locale variables for one test and puts them back after it.
class LocaleEnvironment {
 public:
  static constexpr std::array<const char*, 3> kNames{"LC_ALL", "LC_MESSAGES", "LANG"};
  LocaleEnvironment() {
    for (size_t i = 0; i < kNames.size(); ++i) {
      if (const char* value = std::getenv(kNames[i])) saved_[i] = value;
    }
  }
  ~LocaleEnvironment() {
    for (size_t i = 0; i < kNames.size(); ++i) Set(i, saved_[i] ? saved_[i]->c_str() : nullptr);
  }
  // nullptr removes the variable.
  static void Set(size_t i, const char* value) {
    if (value != nullptr) {
      setenv(kNames[i], value, 1);
    } else {
      unsetenv(kNames[i]);
    }
  }

 private:
  std::array<std::optional<std::string>, 3> saved_;
};

TEST(MessagesLanguage, SystemLanguageTakesTheFirstSetLocaleVariable) {
  LocaleEnvironment environment;
  const struct {
    const char* values[3];  // LC_ALL, LC_MESSAGES, LANG
    int language;
  } kCases[] = {
      {{"ja_JP.UTF-8", "zh_CN.UTF-8", "en_US.UTF-8"}, platform::kLanguageJapanese},
      {{nullptr, "zh_CN.UTF-8", "ja_JP.UTF-8"}, platform::kLanguageChinese},
      {{"", "", "ja_JP.UTF-8"}, platform::kLanguageJapanese},  // empty counts as unset
      {{nullptr, nullptr, "zh_TW.UTF-8"}, platform::kLanguageChinese},
      {{"C", nullptr, "ja_JP.UTF-8"}, platform::kLanguageEnglish},
      {{nullptr, nullptr, nullptr}, platform::kLanguageEnglish},
  };
  for (const auto& c : kCases) {
    for (size_t i = 0; i < 3; ++i) LocaleEnvironment::Set(i, c.values[i]);
    EXPECT_EQ(platform::SystemLanguage(), c.language)
        << (c.values[0] ? c.values[0] : "-") << " " << (c.values[1] ? c.values[1] : "-") << " "
        << (c.values[2] ? c.values[2] : "-");
  }
}

}  // namespace
