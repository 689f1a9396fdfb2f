#include "engine/base/stale_work_files.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/file_access.h"
#include "engine/base/text_encoding.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

namespace fs = std::filesystem;

// The id of a process that has ended (and been reaped).
uint32_t DeadPid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return uint32_t(child);
}

std::string Hex8(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", v);
  return text;
}

void Touch(const fs::path& p) { std::ofstream(p) << "left over"; }

TEST(StaleWorkFiles, SaveRemovesOnlyWhatEndedSavesOfItsTargetLeft) {
  testing_support::TempDir dir;
  const std::string dead = Hex8(DeadPid()), own = Hex8(uint32_t(::getpid()));
  const fs::path outside = dir.path() / "outside.txt";
  Touch(outside);
  struct Case {
    std::string name;
    bool link;
    bool removed;
  } cases[] = {
      {"doc.zri.tmp" + dead + "00000003", false, true},    // a killed save of this target
      {"doc.zri.tmp" + own + "00000003", false, false},    // this program's own
      {"doc.zri.tmp" + dead + "00000004", true, false},    // a link: never removed, nor what it names
      {"doc.zribin.tmp" + dead + "00000001", false, false},  // another target
      {"doc.zri.tmp" + dead + "0001", false, false},       // not a name we make
      {"doc.zri.tmp" + dead + "0000000G", false, false},
  };
  for (const Case& c : cases) {
    if (c.link)
      fs::create_symlink(outside, dir.path() / c.name);
    else
      Touch(dir.path() / c.name);
  }
  CFileSeek f;
  ASSERT_TRUE(f.OpenWrite(utf8_to_unicode(dir.file("doc.zri"))));
  ASSERT_TRUE(f.Write("new", 3));
  f.Close();
  ASSERT_FALSE(f.WriteError());
  for (const Case& c : cases) {
    const bool gone = fs::symlink_status(dir.path() / c.name).type() == fs::file_type::not_found;
    EXPECT_EQ(gone, c.removed) << c.name;
  }
  EXPECT_TRUE(fs::exists(outside));
  // Nothing of the save itself is left but its target.
  int entries = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) entries += e.path().filename().string().rfind("doc.zri.tmp" + own, 0) == 0;
  EXPECT_EQ(entries, 1);  // the case of this program's own, made above
}

// A target whose name leaves no room for the suffix gets work files of a
// shortened name; a killed save's leftover of that name is found again.
TEST(StaleWorkFiles, LongTargetNamesAreShortenedAndStillCleanedUp) {
  testing_support::TempDir dir;
  std::string name;
  for (int i = 0; i < 82; ++i) name += "\xE6\xBC\xAB";  // 246 bytes, 3 to a character
  name += ".zrp";
  const std::string work = WorkFilePath(dir.file(name), 7);
  const std::string workName = fs::path(work).filename().string();
  EXPECT_LE(workName.size(), 255u);
  // Cut between characters, never inside one.
  EXPECT_EQ(workName.rfind(".tmp"), 234u);
  const std::string left = workName.substr(0, 234) + ".tmp" + Hex8(DeadPid()) + "00000001";
  Touch(dir.path() / left);
  CFileSeek f;
  ASSERT_TRUE(f.OpenWrite(utf8_to_unicode(dir.file(name))));
  ASSERT_TRUE(f.Write("new", 3));
  f.Close();
  ASSERT_FALSE(f.WriteError());
  EXPECT_FALSE(fs::exists(dir.path() / left));
  EXPECT_TRUE(fs::exists(dir.path() / name));
}

TEST(StaleWorkFiles, PrivateFoldersOfEndedProgramsGoWithTheirContent) {
  testing_support::TempDir dir;
  const std::string dead = Hex8(DeadPid()), own = Hex8(uint32_t(::getpid()));
  const fs::path kept = dir.path() / "kept";
  fs::create_directory(kept);
  Touch(kept / "precious.txt");
  const fs::path stale = dir.path() / ("zarnip-" + dead + "-a1B2c3");
  fs::create_directory(stale);
  Touch(stale / "document.zri");
  fs::create_symlink(kept, stale / "link");  // removing the folder must not follow it
  const fs::path running = dir.path() / ("zarnip-" + own + "-a1B2c3");
  const fs::path linked = dir.path() / ("zarnip-" + dead + "-zzzzzz");
  const fs::path other = dir.path() / "zarnip-test-a1B2c3";
  fs::create_directory(running);
  fs::create_directory(other);
  fs::create_directory_symlink(kept, linked);

  const std::string folder = dir.path().string() + "/";
  const std::string pattern = PrivateFolderPattern(folder);
  EXPECT_EQ(pattern, folder + "zarnip-" + own + "-XXXXXX");
  RemoveStalePrivateFolders(folder);

  EXPECT_FALSE(fs::exists(fs::symlink_status(stale)));
  EXPECT_TRUE(fs::exists(running));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_TRUE(fs::is_symlink(linked));
  EXPECT_TRUE(fs::exists(kept / "precious.txt"));
}

}  // namespace
}  // namespace neet
