#include "platform/os/text_codec.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(TextCodec, Utf8DecodesAndEncodesEveryLength) {
  const std::wstring text = L"a\u00e9\u3042\U00020BB7";
  const std::string utf8 = "a\xC3\xA9\xE3\x81\x82\xF0\xA0\xAE\xB7";
  EXPECT_EQ(EncodeUtf8(text), utf8);
  EXPECT_EQ(DecodeUtf8(utf8), text);
}

TEST(TextCodec, SurrogatePairInWideTextEncodesAsOneCodePoint) {
  std::wstring pair = {static_cast<wchar_t>(0xD842), static_cast<wchar_t>(0xDFB7)};
  EXPECT_EQ(EncodeUtf8(pair), "\xF0\xA0\xAE\xB7");
}

struct BadUtf8Case {
  const char* name;
  std::string input;
  std::wstring expected;
};

TEST(TextCodec, InvalidUtf8BecomesReplacementAndTheRestSurvives) {
  const BadUtf8Case cases[] = {
      {"stray continuation", "a\x80z", L"a\uFFFDz"},
      {"truncated in the middle", "a\xE3\x81z", L"a\uFFFDz"},
      {"truncated at the end", "ab\xE3", L"ab\uFFFD"},
      {"overlong slash", "\xC0\xAFz", L"\uFFFDz"},
      {"encoded surrogate", "\xED\xA0\x80z", L"\uFFFDz"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80z", L"\uFFFDz"},
      {"invalid lead byte", "\xFFz", L"\uFFFDz"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.input), c.expected) << c.name;
}

TEST(TextCodec, LoneSurrogateEncodesAsReplacement) {
  std::wstring lone = {L'a', static_cast<wchar_t>(0xDC00), L'b'};
  EXPECT_EQ(EncodeUtf8(lone), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(EncodeUtf16(lone), (std::u16string{u'a', 0xFFFD, u'b'}));
}

// File names come back from the file system as they went in, whatever
// their bytes; UTF-8 ones read as any UTF-8 text does.
TEST(TextCodec, FileNamesKeepEveryByte) {
  const char* const names[] = {
      "/home/user/.config/zarnip++/",
      "/home/\xE3\x81\x82/\xF0\xA0\xAE\xB7",      // valid UTF-8
      "/home/h\xE9me/.config",                         // Latin-1
      "/home/\xA4\xA2\xA4\xEA/x",                     // EUC-JP
      "/x\xE3\x81",                                   // cut short at the end
      "/x\xE3\x81/y",                                 // cut short before '/'
      "/x\xC0\xAF\xED\xB2\x80\xF4\x90\x80\x80\xFF",     // overlong, surrogate, too high, never a lead
  };
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const std::wstring wide = DecodeFileName(name);
    EXPECT_EQ(EncodeFileName(wide), name);
    EXPECT_EQ(wide.find(L'\uFFFD'), std::wstring::npos);
    if (EncodeUtf8(DecodeUtf8(name)) == name) {
      EXPECT_EQ(wide, DecodeUtf8(name));
    }
  }
  EXPECT_EQ(DecodeFileName("h\xE9me"), (std::wstring{L'h', static_cast<wchar_t>(0xDCE9), L'm', L'e'}));
  // Other lone surrogates are no bytes of a name.
  EXPECT_EQ(EncodeFileName(std::wstring{static_cast<wchar_t>(0xDC41)}), "\xEF\xBF\xBD");
}

TEST(TextCodec, Utf16LERoundTripsSupplementaryCharacters) {
  const std::wstring text = L"A\u3042\U0001F600";
  const std::string bytes("A\0\x42\x30\x3D\xD8\x00\xDE", 8);
  EXPECT_EQ(EncodeUtf16LE(text), bytes);
  EXPECT_EQ(DecodeUtf16LE(bytes), text);
}

TEST(TextCodec, Utf16LEBadInput) {
  // A lone high surrogate and a dangling odd byte each give one replacement.
  EXPECT_EQ(DecodeUtf16LE(std::string("\x00\xD8" "A\x00", 4)), L"\uFFFDA");
  EXPECT_EQ(DecodeUtf16LE(std::string("A\x00\x42", 3)), L"A\uFFFD");
}

TEST(TextCodec, Cp932RoundTripsJapanese) {
  // "日本語テキスト" and the half-width katakana "ｱ" in Shift_JIS.
  const std::string sjis = "\x93\xFA\x96\x7B\x8C\xEA\x83\x65\x83\x4C\x83\x58\x83\x67\xB1";
  const std::wstring text = L"\u65E5\u672C\u8A9E\u30C6\u30AD\u30B9\u30C8\uFF71";
  EXPECT_EQ(DecodeCp932(sjis), text);
  EXPECT_EQ(EncodeCp932(text), sjis);
}

TEST(TextCodec, Cp932WindowsExtensions) {
  // Circled one (NEC row 13) and the wave dash the Windows table maps to U+FF5E.
  EXPECT_EQ(DecodeCp932("\x87\x40"), L"\u2460");
  EXPECT_EQ(DecodeCp932("\x81\x60"), L"\uFF5E");
}

TEST(TextCodec, Cp932UnmappableAndInvalid) {
  EXPECT_EQ(EncodeCp932(L"a\U0001F600b"), "a?b");
  // A lead byte without its trail byte, in the middle and at the end.
  EXPECT_EQ(DecodeCp932("a\x82"), L"a\uFFFD");
  EXPECT_EQ(DecodeCp932("\x82 z"), L"\uFFFD z");
  EXPECT_EQ(DecodeCp932(std::string()), L"");
  EXPECT_EQ(EncodeCp932(std::wstring()), "");
}

}  // namespace
}  // namespace platform
