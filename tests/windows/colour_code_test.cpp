/*
 * Pins down three conversions between colours and text: writing a colour as hex digits, reading a
 * code into a colour and a display string, and giving a grey's density in per cent. The tests call
 * free functions directly, so no window or shared state is involved.
 */
#include "app/windows/colour_code.h"

#include <gtest/gtest.h>

namespace {

using neet::Bpp32;

TEST(ColourCode, RGBStrIsSixUpperCaseDigitsRedFirst) {
  // The initialiser lists blue first: 60, 43, 26 are 3C, 2B, 1A.
  EXPECT_EQ(RGBStr(neet::TBpp32{60, 43, 26, 255}), L"1A2B3C");
  EXPECT_EQ(RGBStr(Bpp32(0x00000000u)), L"000000");
  EXPECT_EQ(RGBStr(Bpp32(0x80fedcbau)), L"FEDCBA");  // alpha is not written
}

TEST(ColourCode, ClipboardTextIsACodeOfSixDigitsAfterAtMostOneCharacter) {
  const struct {
    const wchar_t* text;
    bool code;
    const wchar_t* shown;
  } cases[] = {
      {L"1a2b3c", true, L"#1a2b3c"},   {L"#1a2B3c", true, L"#1a2B3c"}, {L"x1a2B3c", true, L"#1a2B3c"},
      {L"1a2b3", false, L""},          {L"#1a2b3c00", false, L""},     {L"1a2b3g", false, L""},
      {L"", false, L""},               {L"#1a 2b3", false, L""},       {L"##1a2b3", false, L""},
      {L"1a2b3\uff43", false, L""},  // a full-width letter is no digit
      {L"\u00231A2B3C", true, L"#1A2B3C"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "\"" << std::wstring(c.text).size() << " characters\" case "
                                    << (&c - cases));
    // Both outputs start with recognisable values, so a rejected text that wrote even part of a
    // result would show.
    neet::TBpp32 colour = Bpp32(0x11223344u);
    std::wstring shown = L"kept";
    EXPECT_EQ(ReadColourCode(c.text, &colour, &shown), c.code);
    if (c.code) {
      EXPECT_EQ(shown, c.shown);
      EXPECT_EQ(colour.r, 0x1a);
      EXPECT_EQ(colour.g, 0x2b);
      EXPECT_EQ(colour.b, 0x3c);
      EXPECT_EQ(colour.a, 0x11);  // alpha is never written
    } else {
      EXPECT_EQ(shown, L"kept");
      EXPECT_EQ(colour, Bpp32(0x11223344u));
    }
  }
}

// Percentages are cut, not rounded: 0x80 gives 127 * 100 / 255 = 49.8, shown as 49. One channel
// off by one, as in 808081, gives an empty text.
TEST(ColourCode, DensityOnlyForGreys) {
  const struct {
    uint32_t colour;
    const wchar_t* density;
  } cases[] = {
      {0xff000000u, L"[ 100 % ]"}, {0xff808080u, L"[ 49 % ]"}, {0xfffefefeu, L"[ 0 % ]"},
      {0xffffffffu, L"[ 0 % ]"},   {0xff010101u, L"[ 99 % ]"}, {0xff808081u, L""},
      {0xffff0000u, L""},
  };
  for (const auto& c : cases) EXPECT_EQ(DensityStr(Bpp32(c.colour)), c.density) << std::hex << c.colour;
}

}  // namespace
