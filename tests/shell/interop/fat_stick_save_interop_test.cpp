// Documents saved on a FAT memory stick, mounted through FUSE: letter case
// ignored, no links, no permission bits. Skipped where no stick can be
// mounted.
#include "tests/shell/save_fixture.h"

#include <filesystem>
#include <string>

#include "tests/support/fat_stick.h"
#include "tests/support/wide.h"

namespace {

namespace fs = std::filesystem;

size_t EntriesIn(const fs::path& folder) {
  std::error_code ec;
  size_t n = 0;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) ++n;
  return n;
}

class FatStickSaveInterop : public SaveFixture {
 protected:
  void SetUp() override { ZARNIP_NEED_FAT_STICK(stick); }
  std::wstring OnStick(const std::string& name) const { return testing_support::W(stick.path() / name); }

  testing_support::FatStick stick;
};

// Every format the save dialog offers is written there, and a layered
// save keeps its thumbnail and, from the second save on, its backups.
TEST_F(FatStickSaveInterop, EveryFormatAndTheFilesBesideTheDocumentAreWritten) {
  form.MainConfig.autoBackup = true;
  form.MainConfig.autoBackupFolderName = L"_backup_";
  form.MainConfig.thumbSave = true;
  form.MainConfig.thumbFolder = true;
  form.MainConfig.thumbFolderName = L"_thumb_";
  TMDIChild* child = NewDocument(64, 48, neet::layerType32);
  child->Core()->ActiveLayer()->Image32().PixelSet(3, 4, neet::Bpp32(0xff102030u));
  for (const char* name : {"Page.png", "Page.bmp", "Page.tif", "Page.jpg", "Page.zri", "Page.zrp"}) {
    SCOPED_TRACE(name);
    services.messages.clear();
    EXPECT_TRUE(child->SaveProject(OnStick(name).c_str(), true));
    EXPECT_TRUE(services.messages.empty());
    EXPECT_TRUE(fs::exists(stick.path() / name));
  }
  for (const char* name : {"Page.zri", "Page.zrp"}) {
    SCOPED_TRACE(name);
    services.messages.clear();
    EXPECT_TRUE(child->SaveProject(OnStick(name).c_str(), true));
    EXPECT_TRUE(services.messages.empty()) << "the backup is made";
  }
  // One copy of "Page.zrp", two of the ".zri" pair.
  EXPECT_EQ(EntriesIn(stick.path() / "_backup_"), 3u);
  EXPECT_TRUE(fs::exists(stick.path() / "_thumb_" / "Page.png"));
  // Page.png, .bmp, .tif, .jpg, .zri, .zribin, .zrp and the two folders.
  EXPECT_EQ(EntriesIn(stick.path()), 9u) << "no work file is left";
}

// The file of another window spelt in other letters is that window's file:
// replaced, its document would close without a question while its work
// exists nowhere.
TEST_F(FatStickSaveInterop, AnotherWindowsFileInOtherLettersIsRefused) {
  TMDIChild* first = NewDocument(64, 48, neet::layerType32);
  ASSERT_TRUE(first->SaveProject(OnStick("Page.zrp").c_str(), true));
  const auto kept = fs::file_size(stick.path() / "Page.zrp");
  TMDIChild* second = NewDocument(32, 32, neet::layerType32);
  Touch(second);
  ExpectSaveAsRefusedAsAnotherWindowsFile(second, OnStick("PAGE.ZRP"));
  EXPECT_EQ(fs::file_size(stick.path() / "Page.zrp"), kept);
  // Opening it again in other letters asks, as for any open document.
  EXPECT_TRUE(form.AlreadyOpened(OnStick("page.zrp")));
}

}  // namespace
