/*
 * Checks how the interface language and the decimal comma follow from the user's setting and the
 * locale variables. An explicit setting wins; an automatic or unknown one falls back to the system
 * language, which is worked out from LC_ALL, LC_MESSAGES, LANG and LANGUAGE. The decimal comma
 * depends on the numeric locale instead. Tests that change variables first create a
 * LocaleEnvironment, which puts the old values back when it goes out of scope. The environment
 * belongs to the whole process, so no other thread may use it meanwhile.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/base/messages/messages_engine.h"
#include "platform/os/system_language.h"
#include "platform/os/system_numbers.h"
#include "tests/support/process_locale.h"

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

// Only the language part counts; region, encoding and modifier are ignored, as in zh_HK.Big5@x. It
// must match as a whole, so jam is not taken for ja, and names without a table of their own give
// English.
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

// Sets the locale variables for one test and puts them back after it.
class LocaleEnvironment {
 public:
  // The tests address these by position, with LC_NUMERIC at 4, so the order must stay. A new name
  // also needs a larger saved_.
  static constexpr std::array<const char*, 5> kNames{"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE", "LC_NUMERIC"};
  // Only saves the values and clears nothing, so a test must set or remove each variable its
  // result depends on. The text is copied because a later setenv may invalidate the pointer from
  // getenv.
  LocaleEnvironment() {
    for (size_t i = 0; i < kNames.size(); ++i) {
      if (const char* value = std::getenv(kNames[i])) saved_[i] = value;
    }
  }
  ~LocaleEnvironment() {
    // An empty optional means the variable was unset, and it is removed again rather than left as
    // an empty string.
    for (size_t i = 0; i < kNames.size(); ++i) Set(i, saved_[i] ? saved_[i]->c_str() : nullptr);
  }
  // nullptr removes the variable.
  static void Set(size_t i, const char* value) {
    if (value != nullptr) {
      // The 1 lets setenv overwrite a value that is already there.
      setenv(kNames[i], value, 1);
    } else {
      unsetenv(kNames[i]);
    }
  }

 private:
  std::array<std::optional<std::string>, 5> saved_;
};

TEST(MessagesLanguage, SystemLanguageTakesTheFirstSetLocaleVariable) {
  LocaleEnvironment environment;
  const struct {
    // Rows that give three values leave the fourth null, which means LANGUAGE is unset.
    const char* values[4];  // LC_ALL, LC_MESSAGES, LANG, LANGUAGE
    int language;
  } kCases[] = {
      {{"ja_JP.UTF-8", "zh_CN.UTF-8", "en_US.UTF-8"}, platform::kLanguageJapanese},
      {{nullptr, "zh_CN.UTF-8", "ja_JP.UTF-8"}, platform::kLanguageChinese},
      {{"", "", "ja_JP.UTF-8"}, platform::kLanguageJapanese},  // empty counts as unset
      {{nullptr, nullptr, "zh_TW.UTF-8"}, platform::kLanguageChinese},
      {{"C", nullptr, "ja_JP.UTF-8"}, platform::kLanguageEnglish},
      {{nullptr, nullptr, nullptr}, platform::kLanguageEnglish},
      // The desktop's list of interface languages comes first; the first of
      // ours in it wins, else the messages locale decides.
      {{nullptr, nullptr, "en_US.UTF-8", "ja"}, platform::kLanguageJapanese},
      {{nullptr, nullptr, "de_DE.UTF-8", "fr:zh_TW:en"}, platform::kLanguageChinese},
      {{nullptr, nullptr, "fr_FR.UTF-8", "fr:en"}, platform::kLanguageEnglish},
      {{nullptr, nullptr, "ja_JP.UTF-8", "en_GB:ja"}, platform::kLanguageEnglish},
      {{nullptr, nullptr, "ja_JP.UTF-8", "fr"}, platform::kLanguageJapanese},
      {{nullptr, nullptr, "ja_JP.UTF-8", ""}, platform::kLanguageJapanese},
      {{nullptr, "zh_CN.UTF-8", "en_US.UTF-8", "::ja_JP:"}, platform::kLanguageJapanese},
      // Under the "C" locale, or none, the list is not read.
      {{"C", nullptr, "ja_JP.UTF-8", "ja"}, platform::kLanguageEnglish},
      {{nullptr, nullptr, "C.UTF-8", "zh_CN"}, platform::kLanguageEnglish},
      {{nullptr, nullptr, nullptr, "ja"}, platform::kLanguageEnglish},
  };
  // LC_NUMERIC has no column in this table, so it is removed once for all rows.
  LocaleEnvironment::Set(4, nullptr);
  for (const auto& c : kCases) {
    std::string shown;
    for (size_t i = 0; i < 4; ++i) {
      LocaleEnvironment::Set(i, c.values[i]);
      // A dash marks an unset variable in the failure text, while an empty one shows as nothing.
      shown += std::string(c.values[i] ? c.values[i] : "-") + " ";
    }
    // For example, "fr:zh_TW:en" passes over French, which has no table, and stops at Chinese
    // before reaching English. In "::ja_JP:" the empty entries are skipped.
    EXPECT_EQ(platform::SystemLanguage(), c.language) << shown;
  }
}

TEST(UserDecimalComma, FollowsTheNumericLocaleOfTheEnvironment) {
  LocaleEnvironment environment;
  // LC_ALL outranks LC_NUMERIC, which outranks LANG: with "C" in LC_ALL, the two German values
  // below it have no effect.
  const struct {
    const char* lcAll;
    const char* lcNumeric;
    const char* lang;
    bool comma;
  } kCases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", true},
      {nullptr, nullptr, "fr_FR.UTF-8", true},
      {nullptr, nullptr, "ru_RU.UTF-8", true},
      {nullptr, nullptr, "tr_TR.UTF-8", true},
      {nullptr, nullptr, "pt_BR.UTF-8", true},
      {nullptr, nullptr, "en_US.UTF-8", false},
      {nullptr, nullptr, "ja_JP.UTF-8", false},
      {nullptr, "de_DE.UTF-8", "ja_JP.UTF-8", true},  // Japanese menus, German numbers
      {nullptr, "en_US.UTF-8", "de_DE.UTF-8", false},
      {"C", "de_DE.UTF-8", "de_DE.UTF-8", false},
      {nullptr, nullptr, "C", false},
      {nullptr, nullptr, nullptr, false},
      {nullptr, nullptr, "xx_YY.UTF-8", false},  // not installed
  };
  // The rows that expect a comma need the locale's data on the machine, so the test is skipped
  // where German is not installed.
  if (!testing_support::ProcessLocale(LC_ALL, "de_DE.UTF-8").Installed()) GTEST_SKIP() << "no German locale";
  for (const auto& c : kCases) {
    LocaleEnvironment::Set(0, c.lcAll);
    // No row sets LC_MESSAGES, so it is removed to keep the machine's own value out of the test.
    LocaleEnvironment::Set(1, nullptr);
    LocaleEnvironment::Set(2, c.lang);
    LocaleEnvironment::Set(4, c.lcNumeric);
    EXPECT_EQ(platform::UserDecimalComma(), c.comma)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcNumeric ? c.lcNumeric : "-") << " " << (c.lang ? c.lang : "-");
  }
}

}  // namespace
