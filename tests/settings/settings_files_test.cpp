#include "app/settings/settings_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/settings/zarnip_shortcut.h"
#include "engine/base/config_file.h"
#include "engine/base/text_encoding.h"
#include "tests/support/temp_dir.h"

namespace {

class SettingsFiles : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir.file(name), std::ios::binary) << bytes;
  }
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::wstring Folder() const { return neet::utf8_to_unicode(dir.path().string()) + L"/"; }
  // The files of the folder whose name begins with prefix.
  std::vector<std::filesystem::path> Files(const std::string& prefix) const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    return found;
  }

  testing_support::TempDir dir;
  std::vector<std::wstring> kept;
};

TEST_F(SettingsFiles, OnlyAStoreReadNotAtAllIsMovedAside) {
  const std::string partly =
      "<Config><MainWindow><JpegQuality type=\"num\" value=\"55\"/><TabletMode type=\"num\" value=\"x\"/>"
      "</MainWindow></Config>";
  struct Case {
    const char* name;
    std::string bytes;
    bool movedAside;
    bool jpegRead;
  } cases[] = {
      {"good", "<Config><MainWindow><JpegQuality type=\"num\" value=\"55\"/></MainWindow></Config>", false, true},
      {"one bad value", partly, false, true},
      {"truncated", "<Config><MainWindow><JpegQuality type=\"num\" val", true, false},
      {"another program's file", "<Settings><MainWindow><JpegQuality type=\"num\" value=\"55\"/></MainWindow>"
       "</Settings>", true, false},
      {"no element at all", "<?xml version=\"1.0\"?>\n<!-- nothing yet -->\n", false, false},
      {"empty", "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.path());
    kept.clear();
    Write("config.xml", c.bytes);
    neet::CConfigFile store;
    std::string asRead;
    settings_files::OpenStore(store, Folder(), L"config.xml", kept, asRead);
    // What the close compares with: the file as read, none once moved aside.
    EXPECT_EQ(asRead, c.movedAside ? std::string() : c.bytes);
    int32_t jpeg = 0;
    EXPECT_EQ(neet::ConfigGetNum(store, "MainWindow", "JpegQuality", jpeg), c.jpegRead);
    ASSERT_EQ(kept.size(), c.movedAside ? 1u : 0u);
    EXPECT_EQ(std::filesystem::exists(dir.path() / "config.xml"), !c.movedAside);
    if (!c.movedAside) continue;
    // The whole file, byte for byte, under the name the message gives.
    const std::filesystem::path aside(neet::unicode_to_utf8(kept[0]));
    EXPECT_EQ(aside.parent_path(), dir.path());
    EXPECT_EQ(aside.filename().string().rfind("config.xml.broken-", 0), 0u);
    EXPECT_EQ(Read(aside), c.bytes);
  }
  // A missing file is a first start.
  std::filesystem::remove_all(dir.path());
  std::filesystem::create_directories(dir.path());
  kept.clear();
  neet::CConfigFile store;
  std::string asRead = "stale";
  settings_files::OpenStore(store, Folder(), L"label.xml", kept, asRead);
  EXPECT_TRUE(kept.empty());
  EXPECT_EQ(asRead, "");
}

TEST_F(SettingsFiles, AnUnusableShortcutFileKeepsTheDefaultsAndIsMovedAside) {
  Write("shortcut.xml", "<Shortcut><Action id=\"FileNew\" key=\"Q\"/><Act");
  CZarnipShortcut table;
  settings_files::OpenShortcuts(table, Folder(), L"shortcut.xml", kept);
  EXPECT_EQ(table.GetShortcut(L"FileNew"), L"Ctrl+N");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(Files("shortcut.xml").size(), 1u);
  EXPECT_EQ(Read(neet::unicode_to_utf8(kept[0])), "<Shortcut><Action id=\"FileNew\" key=\"Q\"/><Act");
  const std::wstring message = settings_files::KeptFilesMessage(kept);
  EXPECT_NE(message.find(L"\n\n" + kept[0]), std::wstring::npos);

  // A good file is read in place; an empty one has nothing to keep.
  kept.clear();
  Write("shortcut.xml", "<Shortcut><Action id=\"FileNew\" key=\"Q\"/></Shortcut>");
  settings_files::OpenShortcuts(table, Folder(), L"shortcut.xml", kept);
  EXPECT_EQ(table.GetShortcut(L"FileNew"), L"Q");
  Write("shortcut.xml", "");
  settings_files::OpenShortcuts(table, Folder(), L"shortcut.xml", kept);
  EXPECT_TRUE(kept.empty());
  EXPECT_TRUE(settings_files::KeptFilesMessage(kept).empty());
}

// Two copies of the program on one settings folder (a second start that
// was not handed over): each one's close keeps what the other changed.
TEST_F(SettingsFiles, TwoCopiesWritingTheStoreKeepEachOthersChanges) {
  Write("config.xml",
        "<Config><MainWindow><JpegQuality type=\"num\" value=\"80\"/><TailMode type=\"num\" value=\"0\"/>"
        "<Future type=\"colour\" value=\"kept\"/></MainWindow>"
        "<Config><MRUFiles0 type=\"str\" value=\"/a.zri\"/><MRUFiles1 type=\"str\" value=\"/b.zri\"/></Config>"
        "<Old><Gone type=\"bool\" value=\"true\"/></Old></Config>");
  const std::wstring path = Folder() + L"config.xml";
  neet::CConfigFile first, second;
  std::string firstRead, secondRead;
  settings_files::OpenStore(first, Folder(), L"config.xml", kept, firstRead);
  settings_files::OpenStore(second, Folder(), L"config.xml", kept, secondRead);

  neet::ConfigSetNum(first, "MainWindow", "JpegQuality", 55);
  ASSERT_TRUE(settings_files::SaveStore(first, firstRead, path));

  // The second changes another key, adds a section, shortens a list and
  // drops a section; what it left as read is the first's.
  neet::ConfigSetNum(second, "MainWindow", "TailMode", 1);
  neet::ConfigSetNum(second, "LayerWindow", "Left", 12);
  neet::ConfigRemoveValue(second, "Config", "MRUFiles1");
  neet::ConfigRemoveFolder(second, "Old");
  ASSERT_TRUE(settings_files::SaveStore(second, secondRead, path));

  neet::CConfigFile read;
  EXPECT_FALSE(read.Open(path)) << "the element of an unknown type is still there";
  int32_t value = 0;
  EXPECT_TRUE(neet::ConfigGetNum(read, "MainWindow", "JpegQuality", value));
  EXPECT_EQ(value, 55) << "the first copy's change survives the second's close";
  EXPECT_TRUE(neet::ConfigGetNum(read, "MainWindow", "TailMode", value));
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(neet::ConfigGetNum(read, "LayerWindow", "Left", value));
  EXPECT_EQ(value, 12);
  std::wstring text;
  EXPECT_TRUE(neet::ConfigGetStrN(read, "Config", "MRUFiles0", text));
  EXPECT_FALSE(neet::ConfigGetStrN(read, "Config", "MRUFiles1", text));
  bool flag = false;
  EXPECT_FALSE(neet::ConfigGetBool(read, "Old", "Gone", flag));
  EXPECT_NE(Read(dir.path() / "config.xml").find("<Future type=\"colour\" value=\"kept\"/>"), std::string::npos)
      << "an element this version cannot read still goes back";

  // Where no other copy wrote, the close writes its store as it is.
  std::string again;
  neet::CConfigFile third;
  settings_files::OpenStore(third, Folder(), L"config.xml", kept, again);
  neet::ConfigSetNum(third, "MainWindow", "JpegQuality", 90);
  ASSERT_TRUE(settings_files::SaveStore(third, again, path));
  neet::CConfigFile last;
  last.Open(path);
  EXPECT_TRUE(neet::ConfigGetNum(last, "MainWindow", "JpegQuality", value));
  EXPECT_EQ(value, 90);
  EXPECT_TRUE(kept.empty());
}

// Values another copy wrote in between are merged with this copy's, and
// the merged file must read back each value as it was set.
TEST_F(SettingsFiles, AMergedStoreKeepsCarriageReturnsInValues) {
  Write("config.xml", "<Config><MainWindow><JpegQuality type=\"num\" value=\"80\"/></MainWindow></Config>");
  const std::wstring path = Folder() + L"config.xml";
  neet::CConfigFile first, second;
  std::string firstRead, secondRead;
  settings_files::OpenStore(first, Folder(), L"config.xml", kept, firstRead);
  settings_files::OpenStore(second, Folder(), L"config.xml", kept, secondRead);
  neet::ConfigSetStrN(first, "Config", "MRUFolder0", L"/pages/a\rb/");
  ASSERT_TRUE(settings_files::SaveStore(first, firstRead, path));
  // The second's close finds the first's file and merges with it.
  neet::ConfigSetStrN(second, "Config", "MRUFolder1", L"/c\r\n/");
  ASSERT_TRUE(settings_files::SaveStore(second, secondRead, path));

  neet::CConfigFile read;
  read.Open(path);
  std::wstring text;
  EXPECT_TRUE(neet::ConfigGetStrN(read, "Config", "MRUFolder0", text));
  EXPECT_EQ(text, L"/pages/a\rb/");
  EXPECT_TRUE(neet::ConfigGetStrN(read, "Config", "MRUFolder1", text));
  EXPECT_EQ(text, L"/c\r\n/");
}

// A file found at the close that holds stray bytes after its settings (a
// hand edit, a write cut short over a longer file) is read for its values;
// what the close writes back must still be a file the next start reads.
TEST_F(SettingsFiles, StrayBytesAfterTheOtherCopysSettingsDoNotSpoilTheFileWritten) {
  Write("config.xml", "<Config><MainWindow><JpegQuality type=\"num\" value=\"80\"/></MainWindow></Config>");
  const std::wstring path = Folder() + L"config.xml";
  neet::CConfigFile mine;
  std::string asRead;
  settings_files::OpenStore(mine, Folder(), L"config.xml", kept, asRead);
  Write("config.xml",
        "<Config><MainWindow><TailMode type=\"num\" value=\"1\"/></MainWindow></Config>\x92</Config>");
  neet::ConfigSetNum(mine, "MainWindow", "JpegQuality", 55);
  ASSERT_TRUE(settings_files::SaveStore(mine, asRead, path));
  neet::CConfigFile read;
  ASSERT_TRUE(read.Open(path)) << Read(dir.path() / "config.xml");
  int32_t value = 0;
  EXPECT_TRUE(neet::ConfigGetNum(read, "MainWindow", "JpegQuality", value));
  EXPECT_EQ(value, 55);
  EXPECT_TRUE(neet::ConfigGetNum(read, "MainWindow", "TailMode", value));
  EXPECT_EQ(value, 1) << "the other copy's change survives";
}

// The same from a fresh folder: neither copy found a file to compare with,
// so each compares with its store as its windows wrote it at start.
TEST_F(SettingsFiles, TwoCopiesStartingOnAFreshFolderKeepEachOthersChanges) {
  const std::wstring path = Folder() + L"config.xml";
  neet::CConfigFile first, second;
  std::string firstRead, secondRead;
  settings_files::OpenStore(first, Folder(), L"config.xml", kept, firstRead);
  settings_files::OpenStore(second, Folder(), L"config.xml", kept, secondRead);
  for (neet::CConfigFile* store : {&first, &second}) {
    neet::ConfigSetNum(*store, "MainWindow", "JpegQuality", 80);
    neet::ConfigSetNum(*store, "MainWindow", "TailMode", 0);
  }
  ASSERT_TRUE(settings_files::TakeBaseline(first, Folder(), L"config.xml", firstRead));
  ASSERT_TRUE(settings_files::TakeBaseline(second, Folder(), L"config.xml", secondRead));
  EXPECT_TRUE(Files("config.xml").empty()) << "taking the texts leaves no file behind";

  neet::ConfigSetNum(first, "MainWindow", "JpegQuality", 55);
  ASSERT_TRUE(settings_files::SaveStore(first, firstRead, path));
  neet::ConfigSetNum(second, "MainWindow", "TailMode", 1);
  neet::ConfigSetNum(second, "LayerWindow", "Left", 12);
  ASSERT_TRUE(settings_files::SaveStore(second, secondRead, path));

  neet::CConfigFile read;
  ASSERT_TRUE(read.Open(path));
  const struct {
    const char* folder;
    const char* key;
    int32_t value;
  } expected[] = {{"MainWindow", "JpegQuality", 55}, {"MainWindow", "TailMode", 1}, {"LayerWindow", "Left", 12}};
  for (const auto& e : expected) {
    int32_t value = 0;
    EXPECT_TRUE(neet::ConfigGetNum(read, e.folder, e.key, value)) << e.key;
    EXPECT_EQ(value, e.value) << e.key;
  }

  // A file read at start stays what the close compares with.
  std::string asRead = "<Config/>";
  EXPECT_TRUE(settings_files::TakeBaseline(second, Folder(), L"config.xml", asRead));
  EXPECT_EQ(asRead, "<Config/>");
  EXPECT_TRUE(kept.empty());
}

TEST_F(SettingsFiles, TwoCopiesWritingShortcutsKeepEachOthersKeys) {
  // No file yet: both start from the defaults.
  CZarnipShortcut first, second;
  settings_files::OpenShortcuts(first, Folder(), L"shortcut.xml", kept);
  settings_files::OpenShortcuts(second, Folder(), L"shortcut.xml", kept);
  const std::wstring path = Folder() + L"shortcut.xml";

  first.Overwrite(CShortcutPattern(L"FileNewProject", true, false, false, L"Q"));
  ASSERT_TRUE(settings_files::SaveShortcuts(first, path));
  second.Delete(CShortcutPattern(L"EditUndo"));
  second.Overwrite(CShortcutPattern(L"FileNew", false, false, true, L"N"));
  ASSERT_TRUE(settings_files::SaveShortcuts(second, path));

  CZarnipShortcut read;
  ASSERT_TRUE(read.Open(path));
  EXPECT_EQ(read.GetShortcut(L"FileNewProject"), L"Ctrl+Q") << "the first copy's key survives";
  EXPECT_EQ(read.GetShortcut(L"EditUndo"), L"");
  EXPECT_EQ(read.GetShortcut(L"FileNew"), L"Alt+N");
  EXPECT_EQ(read.GetShortcut(L"FileSave"), L"Ctrl+S");
}

}  // namespace
