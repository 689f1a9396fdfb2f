/*
 * Checks the conversions between numbers and text, together with hex, bool, splitting and letter
 * case helpers. The parsers answer with a bool and write to an output argument, which must keep
 * its old value when the text is refused; the tests preset it to -99 to see that. Number
 * formatting and the plain parsers must not depend on the process locale, while typed numbers may
 * take a decimal comma through a separate setting. That setting and the locale outlast a test, so
 * tests that change them directly put them back.
 */
#include "engine/base/number_strings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <climits>
#include <cmath>
#include <optional>
#include <string>

#include "engine/base/file_names.h"
#include "engine/base/text_encoding.h"
#include "tests/support/process_locale.h"

namespace neet {
namespace {

TEST(NumberStrings, Integers) {
  // The magnitude of INT_MIN does not fit an int, so code that negates the value before writing
  // its digits would overflow.
  EXPECT_EQ(IntToString(INT_MIN), "-2147483648");
  EXPECT_EQ(IntToStringN(INT_MIN), L"-2147483648");
  EXPECT_EQ(IntToString(0), "0");
  EXPECT_EQ(BoolToString(true), "true");
  EXPECT_EQ(BoolToString(false), "false");
}

TEST(NumberStrings, DoubleToStringGeneral) {
  EXPECT_EQ(DoubleToString(0.1), "0.1");
  // The narrow form gives six significant digits, so 1234567 is rounded.
  EXPECT_EQ(DoubleToString(1234567.0), "1.23457e+06");
  EXPECT_EQ(DoubleToString(-2.5), "-2.5");
  // The wide form gives seventeen significant digits, enough to read the same double back, so it
  // is not merely the narrow text widened.
  EXPECT_EQ(DoubleToStringN(0.1), L"0.10000000000000001");
}

TEST(NumberStrings, DoubleToStringDecimals) {
  // The second number is the most decimals wanted: 1.25 with 3 stays "1.25". A negative count acts
  // as 0, a value that rounds to zero loses its minus sign, and 3e9 shows that values beyond 32
  // bits work.
  struct Case {
    double value;
    int decimals;
    const char* want;
  } cases[] = {
      {1.5, 3, "1.5"},     {1.25, 3, "1.25"},   {1.123456, 3, "1.123"}, {2.00001, 3, "2"},
      {0.99999, 3, "1.000"}, {1.0, 3, "1"},     {-1.5, 2, "-1.5"},      {1.5, 0, "2"},
      {1.04, 0, "1"},      {-0.3, -1, "0"},     {-0.0001, 2, "0"},      {-0.25, 2, "-0.25"},
      {3e9, 2, "3000000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DoubleToString(c.value, c.decimals), c.want) << c.value << " " << c.decimals;
  }
  EXPECT_EQ(DoubleToStringN(1.25, 3), L"1.25");
}

TEST(NumberStrings, IgnoreTheProcessLocale) {
  // A locale with a decimal comma, when the system has one.
  const char* old = std::setlocale(LC_ALL, nullptr);
  // Copied at once, because a later setlocale call may overwrite the text that the pointer refers
  // to.
  const std::string saved = old ? old : "C";
  // A failed setlocale leaves the locale as it was, so nothing has to be put back before skipping.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE locale";
  EXPECT_EQ(DoubleToString(0.5), "0.5");
  EXPECT_EQ(DoubleToString(1.25, 3), "1.25");
  double value = 0.0;
  EXPECT_TRUE(ParseDouble("0.5", value));
  EXPECT_EQ(value, 0.5);
  EXPECT_FALSE(ParseDouble("0,5", value));
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(NumberStrings, ParseTakesWholeFiniteNumbersOnly) {
  // The two readers differ on purpose: "1e3" and ".5" are doubles but no integers, and
  // "2147483648", one past INT_MAX, is refused as an integer instead of wrapping. Doubles too
  // large (1e400) or too small (1e-400) to hold are refused as well.
  struct Case {
    const char* text;
    std::optional<int32_t> asInt;  // nullopt: refused
    std::optional<double> asDouble;
  } cases[] = {
      {"12", 12, 12.0},
      {"+3", 3, 3.0},
      {"-7", -7, -7.0},
      {"007", 7, 7.0},
      {"2147483647", INT_MAX, 2147483647.0},
      {"-2147483648", INT_MIN, -2147483648.0},
      {"2147483648", std::nullopt, 2147483648.0},
      {"-2147483649", std::nullopt, -2147483649.0},
      {"1e3", std::nullopt, 1000.0},
      {"-2.5E-1", std::nullopt, -0.25},
      {".5", std::nullopt, 0.5},
      {"1e400", std::nullopt, std::nullopt},
      {"1e-400", std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt},
      {"-nan", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},
      {"-Infinity", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {" 4", std::nullopt, std::nullopt},
      {"4 ", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
      {"12x", std::nullopt, std::nullopt},
      {"1,5", std::nullopt, std::nullopt},
      {"+", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {"++1", std::nullopt, std::nullopt},
      {"+-1", std::nullopt, std::nullopt},
      {"1e", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // No case yields -99, so a write on refusal would show.
    int32_t i = -99;
    EXPECT_EQ(ParseInt32(c.text, i), c.asInt.has_value()) << c.text;
    EXPECT_EQ(i, c.asInt.value_or(-99)) << c.text;  // untouched when refused
    double d = -99.0;
    EXPECT_EQ(ParseDouble(std::string(c.text), d), c.asDouble.has_value()) << c.text;
    EXPECT_EQ(d, c.asDouble.value_or(-99.0)) << c.text;
  }
  // Only the given bytes count: a view into a longer text, and a null text.
  int32_t i = 0;
  // The view covers "23", but more digits follow in memory; a reader that ran on to the terminator
  // would give 23456.
  EXPECT_TRUE(ParseInt32(std::string_view("123456").substr(1, 2), i));
  EXPECT_EQ(i, 23);
  // The zero byte counts as a character and makes the text no number; stopping at it would give 1.
  // The literal is in two parts so that the 2 is not read as part of the octal escape.
  EXPECT_FALSE(ParseInt32(std::string_view("1\0" "2", 3), i));
  // Building a string_view from a null pointer is undefined, so the null must be caught before
  // that.
  const char* none = nullptr;
  double d = 0.0;
  EXPECT_FALSE(ParseInt32(none, i));
  EXPECT_FALSE(ParseDouble(none, d));
}

// An input method for Japanese or Chinese gives full-width digits, point and
// signs; a character that merely looks like one must not slip through.
TEST(NumberStrings, TypedNumbersTakeFullWidthForms) {
  // Full-width and plain digits may be mixed, as in "1２". Eleven nines are too many for 32 bits,
  // so only the double reader takes them.
  struct Case {
    const char16_t* text;
    std::optional<int32_t> asInt;
    std::optional<double> asDouble;
  } cases[] = {
      {u"２４", 24, 24.0},
      {u"－３", -3, -3.0},
      {u"\u22127", -7, -7.0},
      {u"＋１２", 12, 12.0},
      {u"１．５", std::nullopt, 1.5},
      {u"1２", 12, 12.0},
      {u"-1.25", std::nullopt, -1.25},
      {u"9９9９9９9９9９9", std::nullopt, 99999999999.0},
      {u"", std::nullopt, std::nullopt},
      {u" ２", std::nullopt, std::nullopt},  // blanks: as the plain readers
      {u"２\u3000", std::nullopt, std::nullopt},
      {u"１，５", std::nullopt, std::nullopt},         // full-width comma
      {u"\u0662", std::nullopt, std::nullopt},        // Arabic-Indic two
      {u"\U0001D7D0", std::nullopt, std::nullopt},    // mathematical bold two
  };
  for (const Case& c : cases) {
    const std::u16string_view text(c.text);
    // Each UTF-16 unit becomes one wide character, so the bold two arrives as two surrogates. The
    // check at the end of the test passes it as a wide literal instead.
    const std::wstring wide(text.begin(), text.end());  // UTF-16 units as they are
    int32_t i = -99;
    double d = -99.0;
    int32_t wi = -99;
    EXPECT_EQ(ParseTypedInt32(text, i), c.asInt.has_value()) << c.asDouble.value_or(-1);
    EXPECT_EQ(i, c.asInt.value_or(-99));
    EXPECT_EQ(ParseTypedDouble(text, d), c.asDouble.has_value()) << c.asDouble.value_or(-1);
    EXPECT_EQ(d, c.asDouble.value_or(-99.0));
    EXPECT_EQ(ParseTypedInt32(std::wstring_view(wide), wi), c.asInt.has_value());
    EXPECT_EQ(wi, c.asInt.value_or(-99));
  }
  // UTF-8, as the boxes' texts often arrive: cut or malformed sequences are
  // no number.
  const struct {
    // The refused sequences include one cut after two of three bytes, one whose third byte is no
    // continuation byte and one with a continuation byte too many. Literals are split before a
    // plain digit because a hex escape would take that digit in.
    const char* text;
    std::optional<double> value;
  } utf8[] = {{"２４", 24.0}, {"－１．５", -1.5}, {"\xe2\x88\x92" "7", -7.0}, {"12", 12.0},
              {"\xef\xbc", std::nullopt}, {"\xef\xbc\x12", std::nullopt}, {"\xef\xbc\x92\x80", std::nullopt},
              {"\xc2\xb2", std::nullopt}, {"１，５", std::nullopt}, {"\xe3\x80\x80" "1", std::nullopt}};
  for (const auto& c : utf8) {
    double ud = -99.0;
    EXPECT_EQ(ParseTypedDouble(std::string_view(c.text), ud), c.value.has_value()) << c.text;
    EXPECT_EQ(ud, c.value.value_or(-99.0)) << c.text;
  }
  int32_t ui = 0;
  EXPECT_TRUE(ParseTypedInt32(std::string_view("－３"), ui));
  EXPECT_EQ(ui, -3);
  double d = -99.0;
  EXPECT_FALSE(ParseTypedDouble(std::wstring_view(L"\U0001D7D0"), d)) << "a whole wide character";
  EXPECT_EQ(d, -99.0);
}

TEST(NumberStrings, Hex) {
  // The second argument is a least width, filled with zeros: a longer number keeps its digits, and
  // a width of 40 is held to 32. This form writes capitals, while IntToHexStr writes small
  // letters, two to a byte.
  EXPECT_EQ(NumToHexStr(255, 6), "0000FF");
  EXPECT_EQ(NumToHexStr(0, 0), "0");
  EXPECT_EQ(NumToHexStr(0xABCDEF12u, 2), "ABCDEF12");
  EXPECT_EQ(NumToHexStr(1, 40).size(), 32u);
  EXPECT_EQ(IntToHexStr(uint8_t{171}), "ab");
  const uint8_t bytes[] = {0x00, 0x0f, 0xf0};
  EXPECT_EQ(IntToHexStr(bytes, 3), "000ff0");
  EXPECT_EQ(IntToHexStr(bytes, 0), "");
  EXPECT_EQ(HexStrToNum("ff"), 255u);
  EXPECT_EQ(HexStrToNum("FF"), 255u);
  EXPECT_EQ(HexStrToNum(""), 0u);
  // Keeping the low 32 bits and stopping at the largest value give the same result here, so the
  // test leaves open which one happens.
  EXPECT_EQ(HexStrToNum("1ffffffff"), HexStrToNum("ffffffff"));
  // The empty text passes as hex and reads as 0, so a caller that needs digits must check for
  // emptiness itself.
  EXPECT_TRUE(IsHexStr(""));
  EXPECT_TRUE(IsHexStr("09afAF"));
  EXPECT_FALSE(IsHexStr("12g"));
}

TEST(NumberStrings, Bools) {
  // The second argument is the answer for a text that is neither "true" nor "false". "True" is not
  // recognised because of its capital, so it gives the default, false.
  EXPECT_TRUE(ToBool("true"));
  EXPECT_FALSE(ToBool("True"));
  EXPECT_TRUE(ToBool("yes", true));
  EXPECT_FALSE(ToBool("false", true));
  EXPECT_TRUE(ToBool("true", false));
}

TEST(NumberStrings, LeadBytes) {
  EXPECT_TRUE(IsSingleChar('A'));
  // Where char is signed these bytes are negative, so the range check has to treat them as
  // unsigned.
  EXPECT_TRUE(IsSingleChar(static_cast<char>(0xa0)));  // half-width katakana
  EXPECT_FALSE(IsSingleChar(static_cast<char>(0x82)));
  EXPECT_FALSE(IsSingleChar(static_cast<char>(0xe0)));
  EXPECT_FALSE(IncludeMultiByte("abc"));
  EXPECT_TRUE(IncludeMultiByte("a\x82\xa0"));
}

TEST(NumberStrings, Split) {
  using V = std::vector<std::string>;
  // Empty parts at the front and in the middle are kept, but the one after a final separator is
  // dropped. The parentheses keep the macro from splitting the braces at their commas.
  EXPECT_EQ(Split("a,b,,c,", ","), (V{"a", "b", "", "c"}));
  EXPECT_EQ(Split(",a", ","), (V{"", "a"}));
  EXPECT_EQ(Split("", ","), V{});
  EXPECT_EQ(Split("a<>b", "<>"), (V{"a", "b"}));
  // An empty separator leaves the text whole.
  EXPECT_EQ(Split("ab", ""), V{"ab"});
}

TEST(NumberStrings, CaseMapping) {
  std::wstring s = L"AbC1";
  ToLower(s);
  EXPECT_EQ(s, L"abc1");
  ToHigher(s);
  EXPECT_EQ(s, L"ABC1");
}

// Extensions and names are compared in lower case; a Turkish or Azeri
// locale's own mapping turns 'I' into a dotless i and 'i' into a dotted
// capital, and ".TIF" would then be no ".tif".
TEST(NumberStrings, CaseMappingOfAsciiIsTheSameUnderEveryLocale) {
  // This locale makes the difference, so the test is skipped without it. The probe is a temporary
  // that ends with the condition, before the loop sets its own locales.
  if (!testing_support::ProcessLocale(LC_ALL, "tr_TR.UTF-8").Installed()) GTEST_SKIP() << "no Turkish locale";
  for (const char* name : {"tr_TR.UTF-8", "az_AZ.UTF-8", "de_DE.UTF-8", "ja_JP.UTF-8", "C.UTF-8", "C"}) {
    testing_support::ProcessLocale locale(LC_ALL, name);
    if (!locale.Installed()) continue;
    SCOPED_TRACE(name);
    std::wstring lower = L"PAGE.ZRI .TIF .ZRIBIN";
    ToLower(lower);
    EXPECT_EQ(lower, L"page.zri .tif .zribin");
    std::wstring upper = L".tif.zri.bmp";
    ToHigher(upper);
    EXPECT_EQ(upper, L".TIF.ZRI.BMP");
    EXPECT_EQ(LowerFileExt(L"/home/ayşe/SAYFA.ZRI"), L".zri");
    EXPECT_EQ(LowerFileExt(L"scan.TIFF"), L".tiff");
    // The plain "C" locale is left out, as no mapping of these letters is expected there.
    if (std::string(name) != "C") {
      // Letters beyond ASCII still follow the locale's mapping.
      std::wstring umlaut = L"ÄÖ";
      ToLower(umlaut);
      EXPECT_EQ(umlaut, L"äö");
    }
  }
}

// The boxes show decimals with a point. Under a locale that writes a
// decimal comma the user may type one; elsewhere a comma stays refused, so
// "1,000" is never read as one.
TEST(NumberStrings, TypedDecimalCommaReadsForUsersWhoWriteIt) {
  // Texts with both marks or several commas are refused under either setting, since a comma is
  // read only as the decimal mark and not as a thousands separator.
  struct Case {
    const char* text;
    std::optional<double> withComma, without;
  } cases[] = {
      {"1.5", 1.5, 1.5},
      {"1,5", 1.5, std::nullopt},
      {"-0,25", -0.25, std::nullopt},
      {",5", 0.5, std::nullopt},
      {"１，５", 1.5, std::nullopt},  // full-width, as an input method types it
      {"1,000.5", std::nullopt, std::nullopt},
      {"1.000,5", std::nullopt, std::nullopt},
      {"1,2,3", std::nullopt, std::nullopt},
      {"1,5e2", 150.0, std::nullopt},
      {"12", 12.0, 12.0},
  };
  const bool before = TypedDecimalComma();
  for (const bool comma : {true, false}) {
    SetTypedDecimalComma(comma);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.text << (comma ? " with" : " without") << " a decimal comma");
      const std::optional<double>& expected = comma ? c.withComma : c.without;
      double d = -99.0;
      EXPECT_EQ(ParseTypedDouble(std::string_view(c.text), d), expected.has_value());
      EXPECT_EQ(d, expected.value_or(-99.0));
      const std::wstring wide = utf8_to_unicode(c.text);
      double w = -99.0;
      EXPECT_EQ(ParseTypedDouble(std::wstring_view(wide), w), expected.has_value());
      EXPECT_EQ(w, expected.value_or(-99.0));
      int32_t i = -99;
      // The integer reader takes only "12" from this table, whichever way the setting stands.
      EXPECT_EQ(ParseTypedInt32(std::string_view(c.text), i), std::string(c.text) == "12");
    }
  }
  SetTypedDecimalComma(before);
}

}  // namespace
}  // namespace neet
