/*
 * Drives SavePalette and OpenPalette through real files in a temporary folder, checking both the
 * XML text and the list read back. Colours are initialised in the order blue, green, red, alpha.
 * The return value and the effect on the caller's list are checked apart: a list that starts as
 * OneEntry shows whether a read replaced it, emptied it or left it alone.
 */
#include "engine/files/palette_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/files/text_file.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

using testing_text::ReadText;
using testing_text::W;
using testing_text::WriteText;

std::vector<CMangaPalette> OneEntry() { return {CMangaPalette{{1, 2, 3, 255}, L"keep"}}; }

TEST(PaletteFile, WritesAndReadsBack) {
  testing_support::TempDir dir;
  const std::string path = dir.file("A.xml");
  // The first name mixes non-ASCII letters with an ampersand, quotes and angle brackets, which
  // need escaping in an XML attribute and must come back unchanged.
  const std::vector<CMangaPalette> saved = {
      {{30, 20, 10, 128}, L"肌色 & \"shade\" <1>"},
      {{0, 0, 0, 255}, L""},
      {{255, 255, 255, 255}, L"NONAME"},
  };
  ASSERT_TRUE(SavePalette(W(path), saved));
  const std::string text = ReadText(path);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
  EXPECT_NE(text.find("<Color r=\"10\" g=\"20\" b=\"30\" name="), std::string::npos) << text;

  // The entry already here must be replaced: appending would give 4 entries, not 3.
  std::vector<CMangaPalette> read = OneEntry();
  ASSERT_TRUE(OpenPalette(W(path), read));
  ASSERT_EQ(read.size(), saved.size());
  for (size_t i = 0; i < saved.size(); ++i) {
    TBpp32 opaque = saved[i].color;
    opaque.a = 255;  // alpha is not stored
    EXPECT_EQ(read[i].color, opaque) << i;
    EXPECT_EQ(read[i].name, saved[i].name) << i;
  }
}

// Every "Color" gives an entry, whatever its channels hold: a hand-edited
// entry is never lost.
TEST(PaletteFile, ReadsChannelsAndKeepsEntriesWithBadOnes) {
  testing_support::TempDir dir;
  const std::string path = dir.file("p.xml");
  WriteText(path,
            "<Palette>"
            "<Color r=\"300\" g=\"-1\" b=\"\" name=\"wrap\"/>"
            "<Color r=\"1\" g=\"2\" b=\"3\"/>"
            "<Color r=\"abc\" g=\"2\" b=\"3\" name=\"bad\"/>"
            "<Color r=\"1.5\" g=\"1e9\" b=\"-2.5e3\" name=\"fraction\"/>"
            "<Color r=\"99999999999\" g=\"0x10\" b=\"7 \" name=\"huge\"/>"
            "<Other r=\"9\"/>"
            "<Color name=\"none\"/>"
            "</Palette>");
  std::vector<CMangaPalette> read;
  ASSERT_TRUE(OpenPalette(W(path), read));
  ASSERT_EQ(read.size(), 6u);
  // 300 is 256 + 44, so red is 44; -1 gives 255 and the empty blue gives 0.
  EXPECT_EQ(read[0].color, (TBpp32{0, 255, 44, 255}));  // low 8 bits of each integer
  EXPECT_EQ(read[0].name, L"wrap");
  EXPECT_EQ(read[1].color, (TBpp32{3, 2, 1, 255}));
  EXPECT_EQ(read[1].name, L"");  // a missing name is empty
  EXPECT_EQ(read[2].color, (TBpp32{3, 2, 0, 255}));  // no number: 0
  EXPECT_EQ(read[2].name, L"bad");
  EXPECT_EQ(read[3].color, (TBpp32{0, 255, 2, 255}));  // other numbers: nearest in 0..255
  // 0x10 and a 7 with a trailing space count as no number, giving 0 rather than 16 or 7.
  EXPECT_EQ(read[4].color, (TBpp32{0, 0, 255, 255}));
  EXPECT_EQ(read[4].name, L"huge");
  EXPECT_EQ(read[5].color, (TBpp32{0, 0, 0, 255}));
  EXPECT_EQ(read[5].name, L"none");
}

// A true result does not mean that entries were read: another root succeeds and leaves the list as
// it was, while an empty Palette succeeds and clears it.
TEST(PaletteFile, FilesThatHoldNoPalette) {
  testing_support::TempDir dir;
  struct Case {
    const char* what;
    const char* text;  // null: no file
    bool result;
    size_t entries;  // afterwards; the list starts with one
  } cases[] = {
      {"missing", nullptr, false, 1},
      {"empty", "", false, 1},
      {"malformed", "<Palette><Color r=\"1\"></Palette>", false, 1},
      {"another root", "<Styles><Color r=\"1\"/></Styles>", true, 1},
      {"no entries", "<Palette/>", true, 0},
  };
  for (const Case& c : cases) {
    const std::string path = dir.file(c.what);
    if (c.text) WriteText(path, c.text);
    std::vector<CMangaPalette> read = OneEntry();
    EXPECT_EQ(OpenPalette(W(path), read), c.result) << c.what;
    EXPECT_EQ(read.size(), c.entries) << c.what;
  }
}

TEST(PaletteFile, FailedWriteKeepsTheOldFile) {
  testing_support::TempDir dir;
  const std::string path = dir.file("A.xml");
  ASSERT_TRUE(SavePalette(W(path), OneEntry()));
  std::vector<CMangaPalette> many(100, CMangaPalette{});
  testing_text::ExpectFailedWriteKeepsFile(path, [&] { return SavePalette(W(path), many); });
  // Saving does not create the absent parent folders, so it has to report failure.
  EXPECT_FALSE(SavePalette(W(dir.file("no/such/folder.xml")), many));
}

}  // namespace
}  // namespace neet
