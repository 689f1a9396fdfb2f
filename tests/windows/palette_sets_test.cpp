#include "tests/windows/shell_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/windows/palette_sets.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using neet::Bpp32;

TEST(PaletteChannel, WholeNumbersAreClampedAndOtherTextRefused) {
  const struct {
    const wchar_t* text;
    bool number;
    uint8_t channel;
  } cases[] = {
      {L"12", true, 12},     {L"300", true, 255},   {L"-1", true, 0},     {L"+7", true, 7},
      {L" 8", true, 8},      {L"0255", true, 255},  {L"99999999999999999999", true, 255},
      {L"-99999999999999999999", true, 0},          {L"", false, 0},      {L"+", false, 0},
      {L"x", false, 0},      {L"12a", false, 0},    {L"1e9", false, 0},   {L"8 ", false, 0},
      {L"\uff11", true, 1},  // a full-width digit, as an input method types it
      {L"\uff12\uff15\uff16", true, 255}, {L"\uff0d\uff13", true, 0}, {L"\u0661", false, 0},
  };
  for (const auto& c : cases) {
    uint8_t channel = 77;
    EXPECT_EQ(ParseChannel(c.text, &channel), c.number) << (&c - cases);
    EXPECT_EQ(channel, c.number ? c.channel : 77) << (&c - cases);
  }
  EXPECT_EQ(RGB2Str(Bpp32(0xff0a80ffu)), "(10, 128, 255)");
}

class PaletteSetsTest : public ::testing::Test {
 protected:
  PaletteSetsTest() { platform::InstallWindowServices(&services); }
  ~PaletteSetsTest() override { platform::InstallWindowServices(nullptr); }
  std::string File(const std::string& name) const { return (dir.path() / "palette" / name).string(); }
  void Write(const std::string& name, const std::string& bytes) {
    fs::create_directories(dir.path() / "palette");
    std::ofstream(File(name), std::ios::binary) << bytes;
  }
  // Files of the palette folder whose name starts with prefix.
  std::vector<fs::path> Files(const std::string& prefix) const {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir.path() / "palette"))
      if (e.path().filename().string().starts_with(prefix)) found.push_back(e.path());
    return found;
  }

  // name was moved aside, whole, to one file named in the one message.
  void ExpectKeptAside(const std::string& name, const std::string& text) {
    EXPECT_FALSE(fs::exists(File(name)));
    const std::vector<fs::path> kept = Files(name + ".broken-");
    ASSERT_EQ(kept.size(), 1u);
    const std::vector<uint8_t> bytes = testing_support::ReadFileBytes(kept[0].string());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].find(kept[0].filename().wstring()), std::wstring::npos);
  }

  testing_support::TempDir dir;
  window_test::FakeServices services;
  PaletteSets sets{dir.path().wstring()};
};

TEST_F(PaletteSetsTest, SetsAreStoredUnderTheirFixedNames) {
  const wchar_t* names[] = {L"--", L"A", L"B", L"C", L"D", L"E"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(sets.PalettePath(i), dir.path().wstring() + L"/palette/" + names[i] + L".xml");
  EXPECT_EQ(sets.PalettePath(-1), sets.PalettePath(0));
  EXPECT_EQ(sets.PalettePath(6), sets.PalettePath(0));
}

TEST_F(PaletteSetsTest, SaveWritesFilledSetsAndDeletesEmptiedOnes) {
  sets.Load();  // creates the folder
  EXPECT_TRUE(fs::is_directory(dir.path() / "palette"));
  sets.Set(1) = {{Bpp32(0xff102030u), L"ink"}, {Bpp32(0xffffffffu), L"paper"}};
  sets.Set(3) = {{Bpp32(0xff000000u), L"black"}};
  ASSERT_TRUE(sets.Save());
  EXPECT_TRUE(fs::exists(File("A.xml")));
  EXPECT_TRUE(fs::exists(File("C.xml")));
  EXPECT_FALSE(fs::exists(File("--.xml")));

  PaletteSets again(dir.path().wstring());
  again.Load();
  ASSERT_EQ(again.Set(1).size(), 2u);
  EXPECT_EQ(again.Set(1)[0].color, Bpp32(0xff102030u));
  EXPECT_EQ(again.Set(1)[1].name, L"paper");
  again.Set(3).clear();  // the user emptied it
  ASSERT_TRUE(again.Save());
  EXPECT_FALSE(fs::exists(File("C.xml")));
  EXPECT_TRUE(fs::exists(File("A.xml")));
  EXPECT_TRUE(services.messages.empty());
}

// The palette folder deleted while the program ran (a clean-up tool took
// the settings folder): the sets are written into it again.
TEST_F(PaletteSetsTest, AFolderDeletedWhileRunningIsMadeAgain) {
  sets.Load();
  sets.Set(2) = {{Bpp32(0xff102030u), L"ink"}};
  fs::remove_all(dir.path() / "palette");
  ASSERT_TRUE(sets.Save());
  PaletteSets again(dir.path().wstring());
  again.Load();
  ASSERT_EQ(again.Set(2).size(), 1u);
  EXPECT_EQ(again.Set(2)[0].name, L"ink");
}

TEST_F(PaletteSetsTest, AnUnreadableFileIsKeptAsideNotDeleted) {
  const std::string garbage = "<Palette><Color r=\"1\"";  // cut off
  Write("B.xml", garbage);
  sets.Load();
  EXPECT_TRUE(sets.Set(2).empty());
  ExpectKeptAside("B.xml", garbage);

  ASSERT_TRUE(sets.Save());  // the set is still empty: nothing to write
  EXPECT_EQ(Files("B.xml.broken-").size(), 1u);
  EXPECT_FALSE(fs::exists(File("B.xml")));
}

// Well-formed XML that is no palette read as an empty set, whose file the
// shutdown then deleted.
TEST_F(PaletteSetsTest, AFileThatHoldsNoPaletteIsKeptAsideNotDeleted) {
  const std::string foreign = "<Styles><Color r=\"1\" g=\"2\" b=\"3\"/></Styles>";
  Write("C.xml", foreign);
  Write("D.xml", "<Palette/>");  // a palette without swatches is no damage
  sets.Load();
  EXPECT_TRUE(sets.Set(3).empty());
  ExpectKeptAside("C.xml", foreign);
  EXPECT_TRUE(Files("D.xml.broken-").empty());

  ASSERT_TRUE(sets.Save());
  EXPECT_EQ(Files("C.xml.broken-").size(), 1u);
}

// Another program's palette under the same top element: its entries are no
// swatches, and the set it read as empty would have deleted it at shutdown.
TEST_F(PaletteSetsTest, APaletteOfAnotherFormatIsKeptAsideNotDeleted) {
  const std::string foreign = "<Palette><Entry rgb=\"#102030\" name=\"ink\"/></Palette>";
  Write("E.xml", foreign);
  sets.Load();
  EXPECT_TRUE(sets.Set(5).empty());
  ExpectKeptAside("E.xml", foreign);
  ASSERT_TRUE(sets.Save());
  EXPECT_EQ(Files("E.xml.broken-").size(), 1u);
}

TEST_F(PaletteSetsTest, HostileFilesLoadWithoutHarm) {
  Write("--.xml", "not xml at all \x01\x02");
  Write("A.xml", "");
  Write("B.xml", "<Palette><Color r=\"1e9\" g=\"2\" b=\"3\" name=\"x\"/><Color r=\"4\" g=\"5\" b=\"6\"/></Palette>");
  Write("C.xml", "<Palette><Color r=\"300\" g=\"-1\" b=\"99999999999\"/></Palette>");
  Write("D.xml", std::string(100000, '<'));
  sets.Load();
  EXPECT_TRUE(sets.Set(0).empty());
  EXPECT_TRUE(sets.Set(1).empty());
  ASSERT_EQ(sets.Set(2).size(), 2u);  // the entry whose channel is no integer stays
  EXPECT_EQ(sets.Set(2)[0].color, Bpp32(0xffff0203u));
  EXPECT_EQ(sets.Set(2)[1].color, Bpp32(0xff040506u));
  EXPECT_EQ(services.messages.size(), 1u);  // one message for all damaged files
  EXPECT_TRUE(sets.Save());
}

// Entries of a hand-edited file whose channels are no integers survive the
// round trip of a start and a close, with their names and places, as the
// nearest colour that can be stored.
TEST_F(PaletteSetsTest, HandEditedEntriesSurviveLoadAndSave) {
  Write("A.xml",
        "<Palette>"
        "<Color r=\"1e9\" g=\"20\" b=\"30\" name=\"bright\"/>"
        "<Color r=\"abc\" g=\"-7.5\" b=\"12.4\" name=\"typo\"/>"
        "<Color r=\"1\" g=\"2\" b=\"3\" name=\"plain\"/>"
        "</Palette>");
  sets.Load();
  ASSERT_TRUE(sets.Save());

  PaletteSets again(dir.path().wstring());
  again.Load();
  const std::vector<neet::CMangaPalette>& set = again.Set(1);
  ASSERT_EQ(set.size(), 3u);
  EXPECT_EQ(set[0].color, Bpp32(0xffff141eu));
  EXPECT_EQ(set[0].name, L"bright");
  EXPECT_EQ(set[1].color, Bpp32(0xff00000cu));
  EXPECT_EQ(set[1].name, L"typo");
  EXPECT_EQ(set[2].color, Bpp32(0xff010203u));
  EXPECT_EQ(set[2].name, L"plain");
  EXPECT_TRUE(services.messages.empty());
}

TEST_F(PaletteSetsTest, AFailedWriteIsReported) {
  sets.Load();
  sets.Set(4) = {{Bpp32(0xff000000u), L"black"}};
  // A folder where the file should be: it can be neither written nor deleted.
  fs::create_directories(dir.path() / "palette" / "D.xml");
  EXPECT_FALSE(sets.Save());
  sets.Set(4).clear();
  EXPECT_FALSE(sets.Save());
}

}  // namespace
