#include "app/settings/zarnip_shortcut.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings/shortcut_binding.h"
#include "engine/base/text_encoding.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace {

int KeyedCount(const CZarnipShortcut& table) {
  int n = 0;
  for (const CShortcutPattern& entry : table.table) n += !entry.key.empty();
  return n;
}

TEST(ShortcutTable, DefaultsAndCategories) {
  CZarnipShortcut table;
  ASSERT_EQ(table.table.size(), 138u);
  EXPECT_EQ(KeyedCount(table), 73);
  std::set<std::wstring> ids, combos;
  for (const CShortcutPattern& entry : table.table) {
    EXPECT_TRUE(ids.insert(entry.id).second) << neet::unicode_to_utf8(entry.id);
    EXPECT_EQ(entry.name, entry.id);
    EXPECT_TRUE(entry.category.empty());
    if (!entry.key.empty()) {
      EXPECT_TRUE(combos.insert(entry.Text()).second) << neet::unicode_to_utf8(entry.Text());
    }
  }
  const struct {
    const wchar_t* prefix;
    size_t count;
  } categories[] = {{L"File", 11}, {L"Edit", 18}, {L"Select", 9}, {L"Filter", 20}, {L"View", 14}, {L"Snap", 14},
                    {L"Color", 5}, {L"Tool", 26}, {L"Layer", 17}, {L"Brush", 4},   {L"", 0}};
  for (const auto& c : categories) {
    std::vector<CShortcutPattern> out;
    table.GetCategory(out, c.prefix);
    EXPECT_EQ(out.size(), c.count) << neet::unicode_to_utf8(c.prefix);
  }
  std::vector<CShortcutPattern> filters(1);  // not emptied first
  table.GetCategory(filters, L"Filter");
  EXPECT_EQ(filters[1].id, L"FilterLast");

  const struct {
    const wchar_t* id;
    const wchar_t* text;
  } texts[] = {{L"FileSaveAs", L"Ctrl+Shift+S"}, {L"EditResolution", L"Ctrl+Alt+I"}, {L"SnapGrid", L"F1"},
               {L"FileNewProject", L""},         {L"FileQuit", L""},               {L"ViewZoomOut", L"Ctrl+-"}};
  for (const auto& t : texts) EXPECT_EQ(table.GetShortcut(t.id), t.text) << neet::unicode_to_utf8(t.id);
  table.Overwrite(CShortcutPattern(L"FileNewProject", true, false, false, L""));
  EXPECT_EQ(table.GetShortcut(L"FileNewProject"), L"Ctrl+");
}

TEST(ShortcutTable, DuplicateSearchFindsFirstInTableOrder) {
  CZarnipShortcut table;
  const struct {
    bool ctrl, shift, alt;
    const wchar_t* key;
    const wchar_t* found;  // null: none
  } cases[] = {{true, false, false, L"Z", L"EditUndo"},     {false, false, false, L"N", L"ToolFillRect"},
               {true, false, false, L"N", L"FileNew"},      {true, true, false, L"N", L"FileNewClip"},
               {false, false, false, L"", L"FileNewProject"}, {true, true, true, L"Q", nullptr}};
  for (const auto& c : cases) {
    CShortcutPattern found(L"untouched");
    const bool hit = table.IsDuplicate(CShortcutPattern(L"x", c.ctrl, c.shift, c.alt, c.key), found);
    EXPECT_EQ(hit, c.found != nullptr) << neet::unicode_to_utf8(c.key);
    EXPECT_EQ(found.id, c.found ? c.found : L"untouched");
  }
}

TEST(ShortcutTable, LookupsTakeFirstEntryDeleteClearsAll) {
  CZarnipShortcut table;
  table.Add(CShortcutPattern(L"FileNew", false, false, false, L"Q"));
  table.Overwrite(CShortcutPattern(L"FileNew", false, true, false, L"F5"));
  table.Translate(L"FileNew", L"新規", L"ファイル");
  EXPECT_EQ(table.GetShortcut(L"FileNew"), L"Shift+F5");
  EXPECT_EQ(table.table[0].name, L"新規");
  EXPECT_EQ(table.table.back().key, L"Q");
  EXPECT_EQ(table.table.back().name, L"FileNew");
  table.Overwrite(CShortcutPattern(L"FileQuit", true, false, false, L"Q"));  // unknown: nothing
  EXPECT_EQ(table.table.size(), 139u);

  table.Delete(CShortcutPattern(L"FileNew"));
  EXPECT_EQ(table.GetShortcut(L"FileNew"), L"");
  EXPECT_TRUE(table.table.back().key.empty());
  table.Delete(CShortcutPattern(L"EditUndo"));
  EXPECT_EQ(table.GetShortcut(L"EditRedo"), L"Ctrl+Y");

  table.Overwrite(CShortcutPattern(L"FileNewProject", true, false, false, L"Q"));
  table.SetDefault();
  EXPECT_EQ(table.GetShortcut(L"FileNewProject"), L"");
  EXPECT_EQ(table.GetShortcut(L"EditUndo"), L"Ctrl+Z");
  EXPECT_EQ(table.table[0].name, L"新規");  // names survive a reset
}

// ---- The file ----

class ShortcutFile : public ::testing::Test {
 protected:
  std::wstring Write(const std::string& bytes) {
    std::ofstream(dir.file("shortcut.xml"), std::ios::binary) << bytes;
    return Path();
  }
  std::wstring Path() const { return neet::utf8_to_unicode(dir.file("shortcut.xml")); }
  static std::string Doc(const std::string& inner) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + inner + "\n";
  }
  testing_support::TempDir dir;
  CZarnipShortcut table;
};

TEST_F(ShortcutFile, ReadTable) {
  const struct {
    const char* name;
    std::string bytes;
    bool read;
    int keyed;                   // entries with a key afterwards
    const wchar_t* fileNewText;  // FileNew's text afterwards
  } cases[] = {
      {"single action", Doc("<Shortcut><Action id=\"FileNew\" key=\"N\" ctrl=\"true\" shift=\"false\" alt=\"false\"/>"
                            "</Shortcut>"), true, 1, L"Ctrl+N"},
      {"empty root clears all", Doc("<Shortcut/>"), true, 0, L""},
      {"wrong root", Doc("<Shortcuts><Action id=\"FileNew\" key=\"Q\"/></Shortcuts>"), false, 73, L"Ctrl+N"},
      {"root case", Doc("<shortcut/>"), false, 73, L"Ctrl+N"},
      {"upper-case TRUE", Doc("<Shortcut><Action id=\"FileNew\" key=\"N\" ctrl=\"TRUE\" shift=\"1\"/></Shortcut>"),
       true, 1, L"N"},
      {"no key attribute", Doc("<Shortcut><Action id=\"FileNew\" ctrl=\"true\"/></Shortcut>"), true, 0, L"Ctrl+"},
      // Hand-edited keys: the shortcut list shows only a key that works.
      {"key in another case", Doc("<Shortcut><Action id=\"FileNew\" key=\"pgup\" ctrl=\"true\"/></Shortcut>"),
       true, 1, L"Ctrl+PgUp"},
      {"key that names no key", Doc("<Shortcut><Action id=\"FileNew\" key=\"Space\" ctrl=\"true\"/></Shortcut>"),
       true, 0, L""},
      {"unknown id and other elements",
       Doc("<Shortcut><Action id=\"FileQuit\" key=\"Q\"/><Other id=\"FileNew\" key=\"Q\"/>"
           "<Action id=\"FileNew\" key=\"A\"/><Action id=\"FileNew\" key=\"B\"/></Shortcut>"), true, 1, L"B"},
      // Not one of ours: written over at close it would lose what it holds.
      {"children but no known action",
       Doc("<Shortcut><Action id=\"FileQuit\" key=\"Q\"/><Item id=\"FileNew\" key=\"Q\"/></Shortcut>"), false,
       73, L"Ctrl+N"},
      {"truncated", Doc("<Shortcut><Action id=\"FileNew\" key=\"Q\"/><Act"), false, 73, L"Ctrl+N"},
      {"binary", std::string("\x00\xff\xfe<\x01\x02Shortcut", 12), false, 73, L"Ctrl+N"},
      {"empty file", "", false, 73, L"Ctrl+N"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CZarnipShortcut fresh;
    EXPECT_EQ(fresh.Open(Write(c.bytes)), c.read);
    EXPECT_EQ(KeyedCount(fresh), c.keyed);
    EXPECT_EQ(fresh.GetShortcut(L"FileNew"), c.fileNewText);
  }
  EXPECT_FALSE(table.Open(Path() + L".missing"));
  EXPECT_EQ(KeyedCount(table), 73);
}

// A valid but oversized file would otherwise be read whole into memory.
TEST_F(ShortcutFile, FilesAboveOneMegabyteKeepTheDefaults) {
  std::string inner = "<Shortcut>";
  while (inner.size() < 2 * 1024 * 1024) inner += "<Action id=\"FileQuit\" key=\"Q\"/>";
  inner += "<Action id=\"FileNew\" key=\"Q\"/></Shortcut>";
  EXPECT_FALSE(table.Open(Write(Doc(inner))));
  EXPECT_EQ(table.GetShortcut(L"FileNew"), L"Ctrl+N");
  EXPECT_EQ(KeyedCount(table), 73);
}

TEST_F(ShortcutFile, SaveThenOpenReproducesEveryKeyedEntry) {
  table.Overwrite(CShortcutPattern(L"FileNewProject", true, true, true, L"F12"));
  table.Delete(CShortcutPattern(L"EditUndo"));
  table.Overwrite(CShortcutPattern(L"EditRedo", true, false, false, L""));  // flags without key: not written
  ASSERT_TRUE(table.Save(Path()));

  std::ifstream in(dir.file("shortcut.xml"), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  for (unsigned char ch : text) EXPECT_LT(ch, 0x80);
  EXPECT_NE(text.find("<Action id=\"FileNew\" key=\"N\" ctrl=\"true\" shift=\"false\" alt=\"false\"/>"),
            std::string::npos);

  CZarnipShortcut read;
  read.ClearKey();
  read.Overwrite(CShortcutPattern(L"EditUndo", true, false, false, L"Z"));
  ASSERT_TRUE(read.Open(Path()));
  ASSERT_EQ(read.table.size(), table.table.size());
  for (size_t i = 0; i < table.table.size(); ++i) {
    const CShortcutPattern& a = table.table[i];
    const CShortcutPattern& b = read.table[i];
    if (a.key.empty()) {
      EXPECT_EQ(b.Text(), L"") << neet::unicode_to_utf8(a.id);
    } else {
      EXPECT_EQ(b.Text(), a.Text()) << neet::unicode_to_utf8(a.id);
    }
  }
  EXPECT_EQ(KeyedCount(read), 72);  // two keys removed, one added

  if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
    const std::string check = "xmllint --noout '" + dir.file("shortcut.xml") + "'";
    EXPECT_EQ(std::system(check.c_str()), 0);
  }
}

TEST_F(ShortcutFile, FailedSaveKeepsTheOldFile) {
  const std::string old = Doc("<Shortcut><Action id=\"FileNew\" key=\"Q\"/></Shortcut>");
  Write(old);
  {
    testing_support::FileSizeLimit limit(64);
    if (!limit.active()) GTEST_SKIP() << "no file size limit";
    EXPECT_FALSE(table.Save(Path()));
  }
  CZarnipShortcut read;
  ASSERT_TRUE(read.Open(Path()));
  EXPECT_EQ(read.GetShortcut(L"FileNew"), L"Q");
  EXPECT_FALSE(table.Save(neet::utf8_to_unicode(dir.file("no/such/folder/shortcut.xml"))));
}

// ---- The binding's names ----

TEST(ShortcutBinding, ActionNames) {
  const struct {
    const wchar_t* id;
    const char* action;
  } cases[] = {{L"FileNew", "ActionFileNew"},       {L"LayerDup", "ActionLayerDup"},
               {L"FileNewClip", "ActionFileClipboard"}, {L"ColorForeBG", "ActionColorForeBg"},
               {L"BrushSizeSmall", "ActionBrushSmall"}, {L"SnapGrid", "ActionSnapShapeGrid"}};
  for (const auto& c : cases) EXPECT_EQ(ShortcutActionName(c.id), c.action);

  CZarnipShortcut table;
  table.Add(CShortcutPattern(L"FileNew", false, false, false, L"Q"));  // second entry: ignored
  std::set<std::string> actions;
  int calls = 0;
  ApplyShortcuts(table, [&](const std::string& action, const std::wstring& text) {
    ++calls;
    actions.insert(action);
    if (action == "ActionFileNew") {
      EXPECT_EQ(text, L"Ctrl+N");
    }
  });
  EXPECT_EQ(calls, 138);
  EXPECT_EQ(actions.size(), 138u);  // no two ids bind the same action
}

}  // namespace
