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
    settings_files::OpenStore(store, Folder(), L"config.xml", kept);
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
  settings_files::OpenStore(store, Folder(), L"label.xml", kept);
  EXPECT_TRUE(kept.empty());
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

}  // namespace
