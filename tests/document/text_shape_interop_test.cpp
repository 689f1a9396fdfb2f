// Advances compared with HarfBuzz's own shaping tool (hb-shape, Debian's
// libharfbuzz-bin); skipped where the tool is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/text_encoding.h"
#include "engine/document/text/text_font.h"
#include "tests/support/outside_tool.h"

namespace neet {
namespace {

// The advances of hb-shape's output "[g+adv|g+adv…]" (font units) or, for
// vertical text, "[g@x,y+0,-adv|…]".
std::vector<int> Advances(const std::string& shaped) {
  // Each '+' starts an advance. "[12+1000|7+500]" gives 1000 and 500. In "[12@-500,-880+0,-1000]"
  // the text after '+' is "0,-1000"; the part past the comma is kept and its sign dropped, giving
  // 1000.
  std::vector<int> advances;
  size_t at = 0;
  while ((at = shaped.find('+', at)) != std::string::npos) {
    ++at;
    const size_t end = shaped.find_first_of("|]", at);
    std::string value = shaped.substr(at, end - at);
    const size_t comma = value.find(',');
    if (comma != std::string::npos) value = value.substr(comma + 1);
    advances.push_back(std::abs(std::atoi(value.c_str())));
  }
  return advances;
}

TEST(TextShapeInterop, AdvancesMatchHbShape) {
  ZARNIP_NEED_TOOL(testing_support::CommandSucceeds("hb-shape --version"), "hb-shape (libharfbuzz-bin)");
  const std::u32string text = U"あ漢字Ag「ー」。W1";
  for (const wchar_t* face : {L"Noto Sans CJK JP", L"@Noto Sans CJK JP", L"MS Mincho"}) {
    SCOPED_TRACE(unicode_to_utf8(face));
    CTextFontSpec request;
    request.face = face;
    request.height = 83;
    const auto font = CTextFont::Create(request);
    ASSERT_FALSE(font->FacePath().empty());
    const bool vertical = font->Vertical();
    // Glyph numbers replace names, so a '+' in the output can only introduce an advance.
    std::string command = "hb-shape --no-glyph-names --no-clusters";
    if (vertical) command = "hb-shape --no-glyph-names --no-clusters --direction=ttb";
    // The face index matters for a collection file: without it the tool would shape with the first
    // face, not the chosen one.
    command += " --face-index=" + std::to_string(font->FaceIndex()) + " '" + font->FacePath() + "' ";
    std::string shaped;
    const std::wstring wide(text.begin(), text.end());
    ASSERT_TRUE(testing_support::RunCommand(command + "'" + unicode_to_utf8(wide) + "'", shaped)) << command;
    std::string horizontal;
    if (vertical) {
      // Latin stays horizontal in a vertical face.
      testing_support::RunCommand("hb-shape --no-glyph-names --no-clusters --face-index=" +
                                      std::to_string(font->FaceIndex()) + " '" + font->FacePath() + "' '" +
                                      unicode_to_utf8(wide) + "'",
                                  horizontal);
    }
    const std::vector<int> units = Advances(shaped), flat = Advances(horizontal);
    // The loop pairs glyph i with character i, so shaping must yield exactly one glyph per
    // character, without ligatures.
    ASSERT_EQ(units.size(), text.size()) << shaped;
    for (size_t i = 0; i < text.size(); ++i) {
      // Splits off A, g, W and 1; the kana, ideographs and CJK punctuation of the text all lie
      // above this limit.
      const bool latin = text[i] < 0x1100;
      const int expected = vertical && latin ? flat.at(i) : units[i];
      // Font units times the scale give pixels; the tolerance of 1 covers rounding to whole
      // pixels.
      EXPECT_NEAR(font->Advance(text[i], false), expected * font->Scale(), 1.0) << "character " << i;
    }
  }
}

}  // namespace
}  // namespace neet
