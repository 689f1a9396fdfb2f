/*
 * Runs BrushListFiles on temporary folders and checks what ends up on disk: brush.xml, the script
 * and bitmap folders, and the copy set aside when a list can't be read whole. The usual path is
 * load, save and read back, often through neet::OpenBrush so that the stored file is judged apart
 * from the loading fallbacks. Locale, script root and window services are process-wide, so the
 * fixture sets them up before a test and puts them back afterwards. The window services record
 * message texts, which shows whether the user was told and where the kept file is.
 */
#include "app/brushlayer/brush_list_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/messages/messages_engine.h"
#include "engine/base/text_encoding.h"
#include "engine/brush/brush_script.h"
#include "platform/os/window_services.h"
#include "resources/builtin_resource.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using neet::BrushList;
using neet::CBrushInfo;
using neet::CBrushListGroup;

// Binary mode keeps line ends as stored, so results can be compared byte for byte. A file that
// can't be opened gives an empty string, not an error.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is closed at the end of the statement, so the bytes are on disk before the
// next line reads them. An existing file is replaced.
void Spit(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Counts the message boxes; answers OK.
class CountingServices : public platform::WindowServices {
 public:
  void ProcessMessages() override {}
  int BeginWaitCursor() override { return 0; }
  void EndWaitCursor(int) override {}
  platform::MessageResult ShowMessageBox(platform::WindowHandle, const std::wstring&, const std::wstring& text,
                                         platform::MessageIcon, platform::MessageButtons) override {
    // Kept in order of appearance; tests compare the number of boxes and look for the kept file's
    // name in the text.
    texts.push_back(text);
    return platform::MessageResult::Ok;
  }
  std::wstring ClipboardText() override { return {}; }
  void SetClipboardText(const std::wstring&) override {}
  std::vector<std::wstring> texts;
};

// Must stay in the order of the script brushes in kBuiltIn, because ExpectBuiltIn pairs the two
// tables with a running counter.
const char* const kScriptFiles[] = {"bichu.bs",  "fluffy.bs",   "kakeami.bs",  "marker.bs", "osage.bs",
                                    "polka-dot.bs", "symm_rot.bs", "symm_rot2.bs", "symm_x.bs", "thorn.bs"};

// Saves and restores the process-wide settings around each test, so that one test's locale or
// script root can't leak into the next.
class BrushListFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedLocale_ = neet::SLocale();
    neet::SetSLocale(1);  // English names
    savedRoot_ = neet::CBrushScript::GetRoot();
    platform::InstallWindowServices(&services_);
  }
  void TearDown() override {
    // Uninstalled here because services_ is a member and dies with the fixture; a pointer left
    // installed would dangle.
    platform::InstallWindowServices(nullptr);
    neet::CBrushScript::SetRoot(savedRoot_);
    neet::SetSLocale(savedLocale_);
  }
  fs::path Folder() const { return dir_.path(); }
  std::wstring W(const fs::path& p) const { return neet::utf8_to_unicode(p.string()); }
  // Gives a new object over the same folder with each call, as a new program start would have.
  BrushListFiles Files() const { return BrushListFiles(W(Folder())); }

  testing_support::TempDir dir_;
  CountingServices services_;
  int savedLocale_ = 0;
  std::wstring savedRoot_;
};

// One row of the expected built-in list. For script brushes diameter and minR are not compared
// with the row, since the script itself supplies them; the 0 and -1 there are fillers.
struct Expected {
  const wchar_t* name;
  neet::TBrushType type;
  double diameter;  // 0: the script's default size
  bool pressTrans;
  double minR;
  bool iriNuki;
  bool softEdge;
};

// The built-in list in order, as a fresh start writes it.
const Expected kBuiltIn[] = {
    {L"Pen", neet::brushPen, 15, false, 0.0, false, false},
    {L"Pen (FadeIn/Out)", neet::brushPen, 15, false, 0.0, true, false},
    {L"Pencil", neet::brushPen, 10, true, 0.3, false, false},
    {L"Airbrush", neet::brushAir, 50, true, 0.8, false, false},
    {L"Watercolor", neet::brushWC, 40, true, 0.7, false, true},
    {L"EdgePen", neet::brushEdge, 20, false, 0.2, false, false},
    {L"Blur", neet::brushBlur, 40, true, 0.7, false, false},
    {L"Smudge", neet::brushFinger, 50, true, 0.0, false, false},
    {L"Eraser", neet::brushErase, 8.5, true, 0.6, false, false},
    {L"Bichu", neet::brushProgram, 0, false, -1, false, false},
    {L"Fluffy", neet::brushProgram, 0, false, -1, false, false},
    {L"Kakeami", neet::brushProgram, 0, false, -1, false, false},
    {L"Marker", neet::brushProgram, 0, false, -1, false, false},
    {L"Osage", neet::brushProgram, 0, false, -1, false, false},
    {L"Polka dot", neet::brushProgram, 0, false, -1, false, false},
    {L"Symmetry Rot", neet::brushProgram, 0, false, -1, false, false},
    {L"Symmetry Rot 2", neet::brushProgram, 0, false, -1, false, false},
    {L"Symmetry", neet::brushProgram, 0, false, -1, false, false},
    {L"Thorn", neet::brushProgram, 0, false, -1, false, false},
};

void ExpectBuiltIn(const std::vector<CBrushInfo>& brushes) {
  // ASSERT leaves just this helper, not the calling test, but it does keep the loop from indexing
  // past kBuiltIn.
  ASSERT_EQ(brushes.size(), std::size(kBuiltIn));
  int script = 0;
  for (size_t i = 0; i < brushes.size(); ++i) {
    const CBrushInfo& b = brushes[i];
    // Both tables are walked by position, so the order of the brushes is checked along with their
    // settings.
    const Expected& e = kBuiltIn[i];
    SCOPED_TRACE(neet::unicode_to_utf8(e.name));
    EXPECT_EQ(b.name, e.name);
    EXPECT_EQ(b.type, e.type);
    EXPECT_EQ(b.group, -1);
    EXPECT_EQ(b.alpha, 1.0);
    EXPECT_TRUE(b.pressWidth);
    EXPECT_EQ(b.pressTrans, e.pressTrans);
    EXPECT_EQ(b.iriNuki, e.iriNuki);
    EXPECT_EQ(b.softEdge, e.softEdge);
    if (e.type != neet::brushProgram) {
      EXPECT_EQ(b.R, e.diameter);
      EXPECT_DOUBLE_EQ(b.minR, e.minR);
      continue;
    }
    // Script brushes: the bare file name and what the script declares.
    EXPECT_EQ(b.scriptFile, neet::utf8_to_unicode(kScriptFiles[script++]));
    // The expected values come from asking the script through a second, fresh brush instead of
    // being written here, so a changed script default needs no change in this test.
    CBrushInfo declared;
    declared.SetProgram();
    declared.scriptFile = b.scriptFile;
    neet::CBrushScript::SetParam(&declared, true);
    EXPECT_EQ(b.R, declared.R);
    EXPECT_DOUBLE_EQ(b.minR, declared.minR);
    EXPECT_EQ(b.prop.count, declared.prop.count);
    for (int k = 0; k < b.prop.count; ++k) EXPECT_EQ(b.prop.values[k], declared.prop.values[k]) << k;
  }
  // The kinds' own option defaults (water colour mixing and refill).
  EXPECT_EQ(brushes[4].prop.values[0], 70);
  EXPECT_EQ(brushes[4].prop.values[1], 30);
}

TEST_F(BrushListFilesTest, FirstStartBuildsAndStoresTheBuiltInList) {
  BrushListFiles files = Files();
  EXPECT_EQ(files.BrushFileName(), W(Folder()) + L"/brush.xml");
  EXPECT_EQ(files.BrushScriptFolder(), W(Folder()) + L"/brush_script/");
  EXPECT_EQ(files.BitmapBrushFolder(), W(Folder()) + L"/brush_bitmap/");

  BrushList list;
  std::vector<CBrushListGroup> groups;
  // Starts at an index the load must overwrite, so the 0 below can't be a leftover.
  int active = 7;
  files.LoadBrushList(list, groups, &active);
  EXPECT_EQ(active, 0);
  EXPECT_TRUE(groups.empty());
  ExpectBuiltIn(neet::BrushValues(list));
  EXPECT_TRUE(fs::is_directory(Folder() / "brush_bitmap"));
  for (const char* file : kScriptFiles)
    EXPECT_EQ(Slurp(Folder() / "brush_script" / file),
              neet::BuiltinResource((std::string("brush_script/") + file).c_str()))
        << file;
  // A missing list is a normal first start, so no message may appear.
  EXPECT_TRUE(services_.texts.empty());

  // Stored and read back field by field.
  ASSERT_TRUE(files.SaveBrushFile(list, groups, active));
  std::vector<CBrushInfo> stored;
  int32_t storedActive = -1;
  // Reads the file directly. LoadBrushList would fall back to the built-in list and so could hide
  // a file that was stored badly.
  ASSERT_TRUE(neet::OpenBrush(files.BrushFileName(), stored, groups, &storedActive));
  EXPECT_EQ(storedActive, 0);
  ExpectBuiltIn(stored);

  // A later start reads the file and writes no script.
  fs::remove(Folder() / "brush_script" / "marker.bs");
  BrushList again;
  files.LoadBrushList(again, groups, &active);
  // Scripts are written while the built-in list is being built, not on every start. A script the
  // user deleted therefore stays deleted, while its brush remains in the list.
  EXPECT_EQ(again.size(), list.size());
  EXPECT_FALSE(fs::exists(Folder() / "brush_script" / "marker.bs"));
}

// InitBrush restores the shipped scripts even over a file of the same name, so edits to a built-in
// script last just as long as the list isn't rebuilt.
TEST_F(BrushListFilesTest, BuildingTheBuiltInListRewritesEditedScripts) {
  BrushListFiles files = Files();
  fs::create_directory(Folder() / "brush_script");
  Spit(Folder() / "brush_script" / "thorn.bs", "function main() end -- edited");
  std::vector<CBrushInfo> list;
  files.InitBrush(list);
  EXPECT_EQ(list.size(), std::size(kBuiltIn));
  EXPECT_EQ(Slurp(Folder() / "brush_script" / "thorn.bs"), neet::BuiltinResource("brush_script/thorn.bs"));
}

TEST_F(BrushListFilesTest, AScriptThatCannotBeWrittenLeavesItsBrushOut) {
  BrushListFiles files = Files();
  fs::create_directories(Folder() / "brush_script" / "marker.bs");  // a folder in the way
  std::vector<CBrushInfo> list;
  files.InitBrush(list);
  // One failed script costs one brush: 19 built-in entries become 18. Thorn comes after Marker in
  // the table, so finding it last shows that building went on after the failure.
  ASSERT_EQ(list.size(), std::size(kBuiltIn) - 1);
  for (const CBrushInfo& b : list) EXPECT_NE(b.name, L"Marker");
  EXPECT_EQ(list.back().name, L"Thorn");
  // Both refusals must also leave the list alone, which the size check after them proves. The
  // second one has a valid resource, so the target name alone is the reason.
  EXPECT_FALSE(files.AddBs(list, "brush_script/none.bs", L"none.bs", L"None")) << "no such resource";
  EXPECT_FALSE(files.AddBs(list, "brush_script/thorn.bs", L"../thorn.bs", L"Out")) << "outside the folder";
  EXPECT_EQ(list.size(), std::size(kBuiltIn) - 1);
}

// Every case ends with the full built-in list and active index 0. What differs is whether the file
// counts as damaged, which means a copy is kept and one message is shown, and whether its groups
// survive.
TEST_F(BrushListFilesTest, FilesWithoutAListGiveTheBuiltInOne) {
  const struct {
    const char* what;
    const char* text;  // null: no file
    size_t groups;
    // True where the text isn't a readable brush list. A well-formed list that simply has no
    // brushes isn't damaged, so nothing is set aside for it.
    bool damaged;
  } cases[] = {
      {"missing", nullptr, 0, false},
      {"corrupt", "<Root><Brushes><Brush name=\"mine\"", 0, true},
      {"no root", "<Brushes><Brush name=\"mine\"/></Brushes>", 0, true},
      {"another list", "<Root><Sizes><Size value=\"3\"/></Sizes></Root>", 0, true},
      {"brushes unreadable", "<Root><Brushes><Brush name=\"mine\" R=\"big\"/></Brushes></Root>", 0, true},
      {"brush-less", "<Root><Brushes/></Root>", 0, false},
      {"groups without brushes", "<Root><Groups><Group name=\"Inks\"/><Group name=\"Tones\"/></Groups></Root>", 2,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder of its own per case keeps the count of broken copies below from including those of
    // earlier cases.
    testing_support::TempDir folder;
    BrushListFiles files(W(folder.path()));
    const fs::path path = folder.path() / "brush.xml";
    if (c.text) Spit(path, c.text);
    // The recorder belongs to the fixture and is shared by all cases, so it is emptied before each
    // load.
    services_.texts.clear();

    BrushList list;
    std::vector<CBrushListGroup> groups;
    int active = 5;
    files.LoadBrushList(list, groups, &active);
    EXPECT_EQ(list.size(), std::size(kBuiltIn));
    EXPECT_EQ(active, 0);
    ASSERT_EQ(groups.size(), c.groups);
    if (c.groups) {
      EXPECT_EQ(groups[1].name, L"Tones");
    }

    int broken = 0;
    for (const auto& e : fs::directory_iterator(folder.path())) {
      const std::string name = e.path().filename().string();
      if (name.starts_with("brush.xml.broken-")) {
        ++broken;
        // The suffix must be exactly 14 characters long; comparing lengths avoids depending on the
        // clock.
        EXPECT_EQ(name.size(), std::string("brush.xml.broken-YYYYMMDDhhmmss").size()) << name;
        // The copy holds the original bytes, so whatever couldn't be parsed can still be rescued
        // by hand.
        EXPECT_EQ(Slurp(e.path()), c.text);
        EXPECT_EQ(files.KeptFileName(), W(e.path()));
      }
    }
    EXPECT_EQ(broken, c.damaged ? 1 : 0);
    ASSERT_EQ(services_.texts.size(), c.damaged ? 1u : 0u);
    if (c.damaged) {
      // The message must contain the full name of the copy, or the user couldn't find it.
      EXPECT_NE(services_.texts[0].find(files.KeptFileName()), std::wstring::npos);
    }

    // Shutdown writes the list; the kept copy stays.
    ASSERT_TRUE(files.SaveBrushFile(list, groups, active));
    // After the save brush.xml must be readable again, so the next start doesn't report the same
    // damage.
    std::vector<CBrushInfo> stored;
    EXPECT_TRUE(neet::OpenBrush(W(path), stored, groups, nullptr));
    EXPECT_EQ(stored.size(), list.size());
  }
}

// A list whose brushes are not all read whole is used as read, but the
// shutdown write would put defaults over the settings that could not be
// read: the file as it was stays beside it, and the user is told where.
TEST_F(BrushListFilesTest, APartlyReadListIsUsedAndTheFileKeptAsItWas) {
  BrushListFiles files = Files();
  const fs::path path = Folder() / "brush.xml";
  // "12,5" with a comma isn't a readable number, while the second brush is whole. That makes the
  // list partly read: both brushes are used, and the file still has to be kept.
  const std::string text =
      "<Root><Brushes><Brush name=\"Ink\" R=\"12,5\" alpha=\"0.4\"/><Brush name=\"Pen\" R=\"7\"/></Brushes>"
      "<Active index=\"1\"/></Root>";
  Spit(path, text);
  BrushList list;
  std::vector<CBrushListGroup> groups;
  int active = -1;
  files.LoadBrushList(list, groups, &active);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->name, L"Ink");
  EXPECT_EQ(list[1]->R, 7.0);
  // The stored active index is honoured here, unlike in the built-in fallback, which resets it to
  // 0.
  EXPECT_EQ(active, 1);
  ASSERT_FALSE(files.KeptFileName().empty());
  ASSERT_EQ(services_.texts.size(), 1u);
  EXPECT_NE(services_.texts[0].find(files.KeptFileName()), std::wstring::npos);

  ASSERT_TRUE(files.SaveBrushFile(list, groups, active));
  // Checked after the save on purpose: brush.xml has been rewritten by now, and the copy must
  // still have the text from before.
  EXPECT_EQ(Slurp(neet::unicode_to_utf8(files.KeptFileName())), text);
  std::vector<CBrushInfo> stored;
  EXPECT_TRUE(neet::OpenBrush(W(path), stored, groups, nullptr));
  EXPECT_EQ(stored.size(), 2u);
}

TEST_F(BrushListFilesTest, SavingAnEmptyListDeletesTheFile) {
  BrushListFiles files = Files();
  const fs::path path = Folder() / "brush.xml";
  BrushList list = neet::MakeBrushList(std::vector<CBrushInfo>(2));
  // An empty entry is skipped when writing, which is why three entries come back as two.
  list.push_back(nullptr);
  ASSERT_TRUE(files.SaveBrushFile(list, {{true, L"G"}}, 1));
  BrushList read;
  std::vector<CBrushListGroup> groups;
  int active = -1;
  ASSERT_TRUE(files.OpenBrushFile(read, groups, &active));
  EXPECT_EQ(read.size(), 2u);
  EXPECT_EQ(active, 1);
  ASSERT_EQ(groups.size(), 1u);

  // The brushes alone decide: groups still holds one group here, yet the file is deleted. The next
  // start then finds no list and builds the built-in one.
  EXPECT_TRUE(files.SaveBrushFile({}, groups, -1));
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(files.SaveBrushFile({}, groups, -1)) << "nothing to delete";
}

TEST_F(BrushListFilesTest, ImportedImagesNeverShareAName) {
  BrushListFiles files = Files();
  fs::create_directory(Folder() / "brush_bitmap");
  const fs::path source = Folder() / "leaf.png";
  Spit(source, "picture");
  std::wstring first, second, path;
  // Returns the new bare name and the full path, which is the bitmap folder plus that name. The
  // brush can thus store a name that doesn't depend on where the folder lies.
  ASSERT_TRUE(files.ImportBrushMaterial(W(source), first, path));
  EXPECT_EQ(path, files.BitmapBrushFolder() + first);
  // Importing the same source twice must not reuse the first file, since two brushes could then
  // end up sharing an image by accident.
  ASSERT_TRUE(files.ImportBrushMaterial(W(source), second, path));
  EXPECT_NE(first, second);
  EXPECT_TRUE(first.starts_with(L"leaf_") && first.ends_with(L".png")) << neet::unicode_to_utf8(first);
  EXPECT_EQ(Slurp(Folder() / "brush_bitmap" / neet::unicode_to_utf8(first)), "picture");
  EXPECT_EQ(Slurp(Folder() / "brush_bitmap" / neet::unicode_to_utf8(second)), "picture");

  // A filled-in value shows that a failed import doesn't touch the caller's name.
  std::wstring kept = L"kept";
  EXPECT_FALSE(files.ImportBrushMaterial(W(Folder() / "missing.png"), kept, path));
  EXPECT_EQ(kept, L"kept");
  int count = 0;
  // Two files for three attempts: the failed one must not leave an empty or partial target behind.
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(Folder() / "brush_bitmap")) ++count;
  EXPECT_EQ(count, 2) << "a failed import leaves no file";
}

TEST_F(BrushListFilesTest, RemovingABrushDeletesOnlyItsOwnUnsharedFiles) {
  BrushListFiles files = Files();
  const fs::path scripts = Folder() / "brush_script", bitmaps = Folder() / "brush_bitmap";
  fs::create_directory(scripts);
  fs::create_directory(bitmaps);
  // Script names are resolved against this process-wide root, so it has to point into the test
  // folder before scripts are used; TearDown restores it.
  neet::CBrushScript::SetRoot(files.BrushScriptFolder());
  const fs::path user = Folder() / "user.txt";
  for (const fs::path& p : {scripts / "own.bs", bitmaps / "shared.png", bitmaps / "single.png", user}) Spit(p, "x");

  const auto script = [](const std::wstring& file) {
    CBrushInfo b;
    b.SetProgram();
    b.scriptFile = file;
    return std::make_shared<CBrushInfo>(b);
  };
  const auto bitmap = [](const std::wstring& file) {
    CBrushInfo b;
    b.SetBitmap();
    b.bitmapFile = file;
    return std::make_shared<CBrushInfo>(b);
  };
  // Positions matter, as the cases below name them: 0 and 3 own their file, 1 and 2 share one, 4
  // to 6 lead out of the folders, and 7 is empty.
  BrushList list = {script(L"own.bs"), bitmap(L"shared.png"), bitmap(L"shared.png"), bitmap(L"single.png"),
                    script(L"../user.txt"), script(W(user)), bitmap(L"../user.txt"), nullptr};

  // The refusals run first, while all four files exist, so a wrong deletion by any of them would
  // be noticed.
  const struct {
    int index;
    const char* gone;  // the file the removal deletes, or none
  } cases[] = {
      {-1, nullptr}, {8, nullptr}, {7, nullptr},  // outside the list, an empty entry
      {1, nullptr},                               // the image is shared
      {4, nullptr}, {5, nullptr}, {6, nullptr},   // names leading out of the folder
      {3, "brush_bitmap/single.png"},
      {0, "brush_script/own.bs"},
  };
  std::vector<std::string> present = {"brush_script/own.bs", "brush_bitmap/shared.png", "brush_bitmap/single.png",
                                      "user.txt"};
  for (const auto& c : cases) {
    // Deletes files but leaves the list itself alone, so the indexes stay valid from case to case.
    // Taking the brush out is a separate step, done by hand after the loop.
    files.RemoveMaterialAndScript(list, c.index);
    if (c.gone) std::erase(present, c.gone);
    // All files still expected are checked after each case, not just the one concerned, so a
    // deletion that hits a neighbour is caught.
    for (const std::string& file : present) EXPECT_TRUE(fs::exists(Folder() / file)) << c.index << " " << file;
    if (c.gone) {
      EXPECT_FALSE(fs::exists(Folder() / c.gone)) << c.index;
    }
  }
  // The last brush naming the shared image takes it along.
  list.erase(list.begin() + 1);
  // With entry 1 gone, the other brush using shared.png has moved from 2 to 1 and is its sole
  // user, so now the file may be deleted.
  files.RemoveMaterialAndScript(list, 1);
  EXPECT_FALSE(fs::exists(bitmaps / "shared.png"));
}

// A script brush's settings are the user's, not the script's: a list
// written while its script is missing or broken, and read back so, keeps
// them for when the script works again.
TEST_F(BrushListFilesTest, ScriptSettingsOutliveAScriptThatCannotBeRead) {
  const fs::path scripts = Folder() / "brush_script";
  fs::create_directory(scripts);
  const std::string script =
      "function param1() return \"Amount\", 90, 10, 50 end\n"
      "function param2() return \"Count\", 100, 0, 10 end\n"
      "function main(x, y, p) return 1 end\n";
  const struct {
    const char* trouble;
    const char* text;  // null: the script is gone
  } cases[] = {{"missing", nullptr}, {"broken", "function main(x, y, p) return 1\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trouble);
    // Written anew for each case, so that the brush is always set up from a working script.
    Spit(scripts / "mine.bs", script);
    BrushListFiles files = Files();
    neet::CBrushScript::SetRoot(files.BrushScriptFolder());
    CBrushInfo brush;
    brush.SetProgram();
    brush.name = L"Mine";
    brush.scriptFile = L"mine.bs";
    neet::CBrushScript::SetParam(&brush, true);
    ASSERT_EQ(brush.prop.count, 2);
    // 15 and 95 differ from all numbers the script declares, so a reset to any of those would show
    // up at the end.
    brush.prop.values[0] = 15;
    brush.prop.values[1] = 95;
    ASSERT_TRUE(files.SaveBrushFile(neet::MakeBrushList({brush}), {}, 0));

    if (c.text)
      Spit(scripts / "mine.bs", c.text);
    else
      fs::remove(scripts / "mine.bs");
    // Read, made current (which asks the script again) and written, all
    // while the script cannot be read.
    BrushList list;
    std::vector<CBrushListGroup> groups;
    int active = -1;
    files.LoadBrushList(list, groups, &active);
    ASSERT_EQ(list.size(), 1u);
    // With the script unreadable this call learns nothing about the parameters; it must leave the
    // stored values alone, or the save below would write the loss to disk.
    neet::CBrushScript::SetParam(list[0].get(), false);
    ASSERT_TRUE(files.SaveBrushFile(list, groups, active));

    // The working script is back, and the list is loaded from the file that was written during the
    // trouble. Both values must have survived that whole round.
    Spit(scripts / "mine.bs", script);
    list.clear();
    files.LoadBrushList(list, groups, &active);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->name, L"Mine");
    ASSERT_EQ(list[0]->prop.count, 2);
    EXPECT_EQ(list[0]->prop.values[0], 15);
    EXPECT_EQ(list[0]->prop.values[1], 95);
  }
}

}  // namespace
