/*
 * Converts text between Shift_JIS, UTF-8 and wide strings and compares the results with fixed byte
 * sequences or with the starting text.
 */
#include "engine/base/text_encoding.h"

#include <gtest/gtest.h>

namespace neet {
namespace {

TEST(TextEncoding, EmptyArgumentGivesEmptyResult) {
  EXPECT_EQ(sjis_to_utf8(""), "");
  EXPECT_EQ(utf8_to_sjis(""), "");
  EXPECT_EQ(sjis_to_unicode(""), L"");
  EXPECT_EQ(unicode_to_sjis(L""), "");
  EXPECT_EQ(unicode_to_utf8(L""), "");
  EXPECT_EQ(utf8_to_unicode(""), L"");
  EXPECT_EQ(utf16_to_mbs(L""), "");
  EXPECT_EQ(mbs_to_utf16(""), L"");
}

TEST(TextEncoding, SupplementaryCharacterToUtf8) {
  EXPECT_EQ(unicode_to_utf8(L"\U00020BB7"), "\xF0\xA0\xAE\xB7");
}

TEST(TextEncoding, ShiftJisThroughUtf8AndBack) {
  const std::string sjis = "\x83\x8C\x83\x43\x83\x84\x81\x5B\x82\xD0\x82\xE7\x82\xAA\x82\xC8";  // レイヤーひらがな
  const std::string utf8 = sjis_to_utf8(sjis);
  EXPECT_EQ(utf8_to_unicode(utf8), L"\u30EC\u30A4\u30E4\u30FC\u3072\u3089\u304C\u306A");
  EXPECT_EQ(utf8_to_sjis(utf8), sjis);
  EXPECT_EQ(unicode_to_sjis(sjis_to_unicode(sjis)), sjis);
  EXPECT_EQ(utf16_to_mbs(mbs_to_utf16(sjis)), sjis);
}

TEST(TextEncoding, CharacterOutsideTheCodePageBecomesQuestionMark) {
  EXPECT_EQ(unicode_to_sjis(L"x\U0001F3A8y"), "x?y");
  EXPECT_EQ(utf16_to_mbs(L"\U0001F3A8"), "?");
}

TEST(TextEncoding, LegacyConversionsStopAtNul) {
  // The explicit length 5 keeps the NUL inside the string; without it the constructor would stop
  // after b and the cut would go untested.
  EXPECT_EQ(sjis_to_unicode(std::string("ab\0cd", 5)), L"ab");
  EXPECT_EQ(unicode_to_sjis(std::wstring(L"ab\0cd", 5)), "ab");
}

TEST(TextEncoding, ConvertStrKeepsEverything) {
  // With a 32-bit wchar_t the four elements are a, NUL, U+1F600 and U+FFFF, so the copy must
  // neither stop at NUL nor drop unusual code points.
  const std::wstring s(L"a\0\U0001F600\uFFFF", 4);
  EXPECT_EQ(ConvertStr(s), s);
}

}  // namespace
}  // namespace neet
