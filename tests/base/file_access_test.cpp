#include "engine/base/file_access.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/text_encoding.h"
#include "tests/support/fat_stick.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wide.h"

namespace neet {
namespace {

using testing_support::W;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Spit(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(FileSeek, WritesLittleEndianAndAligns) {
  testing_support::TempDir dir;
  const std::string path = dir.file("out.bin");
  CFileSeek f;
  EXPECT_TRUE(f.ReadError());
  EXPECT_TRUE(f.WriteError());
  ASSERT_TRUE(f.OpenWrite(W(path)));
  EXPECT_FALSE(f.WriteError());
  const uint8_t one = 7;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(f.Write(&one, 1));
  f.AlignWrite(2);
  EXPECT_EQ(f.Position(), 4u);
  EXPECT_TRUE(f.WriteNum(258, 2));
  EXPECT_FALSE(f.WriteNum(1, 5));
  EXPECT_FALSE(f.Write(&one, 0));
  EXPECT_EQ(f.Position(), 6u);
  f.Close();
  EXPECT_FALSE(f.WriteError());
  EXPECT_EQ(Slurp(path), std::string("\x07\x07\x07\x00\x02\x01", 6));
}

TEST(FileSeek, ReadsAndReportsShortReads) {
  testing_support::TempDir dir;
  const std::string path = dir.file("in.bin");
  Spit(path, "abcdefg");
  CFileSeek f;
  ASSERT_TRUE(f.OpenRead(W(path)));
  EXPECT_EQ(f.FileSize(), 7u);
  char buf[8] = {};
  EXPECT_FALSE(f.Read(buf, 0));
  EXPECT_EQ(f.Position(), 0u);
  EXPECT_FALSE(f.ReadError());
  ASSERT_TRUE(f.Read(buf, 3));
  f.AlignSeek(4);
  EXPECT_EQ(f.Position(), 4u);
  ASSERT_TRUE(f.Read(buf, 2));
  EXPECT_EQ(std::string(buf, 2), "ef");
  EXPECT_FALSE(f.Read(buf, 5));  // only one byte left
  EXPECT_TRUE(f.ReadError());
  ASSERT_TRUE(f.SeekSet());
  ASSERT_TRUE(f.Read(buf, 1));
  EXPECT_EQ(buf[0], 'a');
  f.Close();
  EXPECT_TRUE(f.ReadError());  // survives Close
}

// A whole write of "new" over path through CFileSeek, which succeeds.
void WriteNew(const std::string& path) {
  CFileSeek f;
  ASSERT_TRUE(f.OpenWrite(W(path)));
  ASSERT_TRUE(f.Write("new", 3));
  f.Close();
  EXPECT_FALSE(f.WriteError());
}

TEST(FileSeek, WriteReplacesTargetOnlyWhenComplete) {
  testing_support::TempDir dir;
  const std::string path = dir.file("doc.bin");
  Spit(path, "old content");
  ::chmod(path.c_str(), 0640);
  {
    CFileSeek f;
    ASSERT_TRUE(f.OpenWrite(W(path)));
    ASSERT_TRUE(f.Write("new", 3));
    EXPECT_EQ(Slurp(path), "old content");  // untouched while writing
    f.Discard();
    EXPECT_TRUE(f.WriteError());
  }
  EXPECT_EQ(Slurp(path), "old content");
  WriteNew(path);
  EXPECT_EQ(Slurp(path), "new");
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // mode of the replaced file kept
  // No temporary files stay behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

size_t EntryCount(const std::filesystem::path& dir) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir),
                                           std::filesystem::directory_iterator()));
}

TEST(FileSeek, TwoPhaseWriteReplacesTargetOnlyOnCommit) {
  testing_support::TempDir dir;
  const std::string path = dir.file("doc.bin");
  Spit(path, "old");
  CFileSeek f;
  ASSERT_TRUE(f.OpenWrite(W(path)));
  ASSERT_TRUE(f.Write("new", 3));
  ASSERT_TRUE(f.CloseNoRename());
  EXPECT_TRUE(f.IsPrepared());
  EXPECT_FALSE(f.IsOpen());
  EXPECT_FALSE(f.WriteError());
  EXPECT_EQ(Slurp(path), "old");
  EXPECT_EQ(EntryCount(dir.path()), 2u);  // the complete temporary file waits
  EXPECT_TRUE(f.CloseNoRename());         // a second call changes nothing
  ASSERT_TRUE(f.Commit());
  EXPECT_FALSE(f.IsPrepared());
  EXPECT_FALSE(f.WriteError());
  EXPECT_EQ(Slurp(path), "new");
  EXPECT_EQ(EntryCount(dir.path()), 1u);
  EXPECT_FALSE(f.Commit());  // nothing waits any more
  EXPECT_FALSE(f.WriteError());

  // Commit also completes a write still open.
  ASSERT_TRUE(f.OpenWrite(W(path)));
  ASSERT_TRUE(f.Write("newer", 5));
  ASSERT_TRUE(f.Commit());
  EXPECT_EQ(Slurp(path), "newer");
}

TEST(FileSeek, UncommittedWriteIsAbandoned) {
  // Every way of leaving a completed write without Commit removes it.
  const std::vector<std::pair<const char*, void (*)(CFileSeek&, const std::string&)>> ways = {
      {"destroyed", nullptr},
      {"Discard", [](CFileSeek& f, const std::string&) { f.Discard(); }},
      {"Close", [](CFileSeek& f, const std::string&) { f.Close(); }},
      {"OpenWrite", [](CFileSeek& f, const std::string& other) { ASSERT_TRUE(f.OpenWrite(W(other))); }},
      {"OpenRead", [](CFileSeek& f, const std::string& other) { ASSERT_TRUE(f.OpenRead(W(other))); }},
  };
  for (const auto& [name, leave] : ways) {
    SCOPED_TRACE(name);
    testing_support::TempDir dir;
    const std::string path = dir.file("doc.bin");
    const std::string other = dir.file("other.bin");
    Spit(path, "old");
    Spit(other, "x");
    {
      CFileSeek f;
      ASSERT_TRUE(f.OpenWrite(W(path)));
      ASSERT_TRUE(f.Write("new", 3));
      ASSERT_TRUE(f.CloseNoRename());
      if (leave) {
        leave(f, other);
        EXPECT_FALSE(f.IsPrepared());
        f.Discard();
        EXPECT_FALSE(f.Commit());
      }
    }
    EXPECT_EQ(Slurp(path), "old");
    EXPECT_EQ(EntryCount(dir.path()), 2u);  // doc.bin and other.bin only
  }
}

TEST(FileSeek, FailedPhasesKeepTheTarget) {
  testing_support::TempDir dir;
  const std::string path = dir.file("doc.bin");
  Spit(path, "old");

  // A write that does not reach the disk cannot be prepared.
  {
    CFileSeek f;
    ASSERT_TRUE(f.OpenWrite(W(path)));
    {
      testing_support::FileSizeLimit limit(16);
      ASSERT_TRUE(limit.active());
      const std::string big(4096, 'x');
      f.Write(big.data(), static_cast<int32_t>(big.size()));  // may fail now or at the flush
      EXPECT_FALSE(f.CloseNoRename());
    }
    EXPECT_TRUE(f.WriteError());
    EXPECT_FALSE(f.Commit());
  }
  EXPECT_EQ(Slurp(path), "old");
  EXPECT_EQ(EntryCount(dir.path()), 1u);

  // A write that fails while a seek flushes the buffer is a failed write,
  // though the writer never looks at the seek's result.
  {
    CFileSeek f;
    ASSERT_TRUE(f.OpenWrite(W(path)));
    const std::string some(64, 'y');
    ASSERT_TRUE(f.Write(some.data(), static_cast<int32_t>(some.size())));  // buffered
    {
      testing_support::FileSizeLimit limit(16);
      ASSERT_TRUE(limit.active());
      f.Seek(8);
    }
    f.Write("tail", 4);
    f.Close();
    EXPECT_TRUE(f.WriteError());
  }
  EXPECT_EQ(Slurp(path), "old");
  EXPECT_EQ(EntryCount(dir.path()), 1u);

  // A rename that fails (a folder took the target's place) leaves nothing.
  const std::string late = dir.file("late.bin");
  CFileSeek f;
  ASSERT_TRUE(f.OpenWrite(W(late)));
  ASSERT_TRUE(f.Write("new", 3));
  ASSERT_TRUE(f.CloseNoRename());
  std::filesystem::create_directories(std::filesystem::path(late) / "inside");
  EXPECT_FALSE(f.Commit());
  EXPECT_TRUE(f.WriteError());
  EXPECT_FALSE(f.IsPrepared());
  EXPECT_EQ(EntryCount(dir.path()), 2u);  // doc.bin and the folder

  // A reader has nothing to prepare or commit.
  ASSERT_TRUE(f.OpenRead(W(path)));
  EXPECT_FALSE(f.Commit());
  EXPECT_TRUE(f.IsOpen());
  EXPECT_FALSE(f.CloseNoRename());
  EXPECT_FALSE(f.IsOpen());
}

TEST(FileSeek, OpenFailures) {
  testing_support::TempDir dir;
  CFileSeek f;
  EXPECT_FALSE(f.OpenRead(W(dir.file("missing"))));
  EXPECT_FALSE(f.OpenRead(W(dir.path().string())));  // a folder
  EXPECT_FALSE(f.OpenWrite(W(dir.file("no/such/folder.bin"))));
  EXPECT_FALSE(f.OpenWrite(W(dir.path().string())));
  EXPECT_TRUE(f.WriteError());
}

TEST(FileRead, LoadsWholeFilesAndKeepsContentOnFailure) {
  testing_support::TempDir dir;
  const std::string path = dir.file("日本.bin");
  Spit(path, std::string("a\0b", 3));
  Spit(dir.file("empty"), "");
  CFileRead r;
  ASSERT_TRUE(r.Open(W(path)));
  ASSERT_EQ(r.size, 3u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(r.data.get()), 3), std::string("a\0b", 3));
  EXPECT_FALSE(r.Open(W(dir.file("empty"))));
  EXPECT_FALSE(r.Open(W(dir.file("missing"))));
  EXPECT_FALSE(r.Open(W(dir.path().string())));
  EXPECT_EQ(r.size, 3u);
  EXPECT_EQ(r.data[2], 'b');
  ASSERT_TRUE(r.OpenMem("xyz", 2));
  EXPECT_EQ(r.size, 2u);
  EXPECT_EQ(r.data[1], 'y');
}

TEST(FileRead, LargeFilesLoadWholeInPieces) {
  // Large enough to be read in pieces side by side, and not a whole number
  // of pieces: every byte in its place. Then, one after another, files of
  // other sizes (the memory of a released block serves the next) and two
  // held at once.
  testing_support::TempDir dir;
  const auto make = [&](const char* name, size_t size, uint32_t s) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
      s = s * 1664525u + 1013904223u;
      c = char(s >> 24);
    }
    Spit(dir.file(name), bytes);
    return bytes;
  };
  const std::string large = make("large.bin", size_t(41) << 20 | 12345, 1);
  const std::string smaller = make("smaller.bin", size_t(37) << 20 | 7, 2);
  const std::string larger = make("larger.bin", size_t(50) << 20 | 3, 3);
  const auto check = [&](CFileRead& r, const char* name, const std::string& bytes) {
    ASSERT_TRUE(r.Open(W(dir.file(name)))) << name;
    ASSERT_EQ(r.size, bytes.size()) << name;
    EXPECT_EQ(0, std::memcmp(r.data.get(), bytes.data(), bytes.size())) << name;
  };
  for (const auto& [name, bytes] : {std::pair{"large.bin", &large}, std::pair{"smaller.bin", &smaller},
                                    std::pair{"larger.bin", &larger}, std::pair{"large.bin", &large}}) {
    CFileRead r;
    check(r, name, *bytes);
  }
  CFileRead a, b;
  check(a, "smaller.bin", smaller);
  check(b, "large.bin", large);
  check(a, "larger.bin", larger);  // a's earlier block released while b holds its own
  EXPECT_EQ(0, std::memcmp(b.data.get(), large.data(), large.size()));
}

// Writes of many MiB, as a document's companion is written: pieces of
// uneven size, each block's header patched after its bytes through a seek
// back, as the chunk container does. The disk is handed the bytes while
// the writing goes on; the file still holds every byte in its place.
TEST(FileSeek, LargeWritesWithPatchedHeadersKeepEveryByte) {
  testing_support::TempDir dir;
  const std::string path = dir.file("large.bin");
  std::string expected;
  CFileSeek f;
  ASSERT_TRUE(f.OpenWrite(W(path)));
  uint32_t s = 7;
  for (int block = 0; block < 40; ++block) {
    const size_t size = (size_t(block % 5) + 1) * 217001;
    std::string bytes(size, '\0');
    for (char& c : bytes) {
      s = s * 1664525u + 1013904223u;
      c = char(s >> 24);
    }
    ASSERT_TRUE(f.Write("....", 4));
    ASSERT_TRUE(f.WriteBlock(bytes.data(), bytes.size()));
    const char head[4] = {char(block), char(size), char(size >> 8), char(size >> 16)};
    ASSERT_TRUE(f.Seek(-int64_t(size) - 4));
    ASSERT_TRUE(f.Write(head, 4));
    ASSERT_TRUE(f.Seek(int64_t(size)));
    expected.append(head, 4);
    expected += bytes;
  }
  ASSERT_GT(expected.size(), size_t(24) << 20);
  f.Close();
  EXPECT_FALSE(f.WriteError());
  EXPECT_TRUE(Slurp(path) == expected);
}

// Waits (a few seconds at most) until the folder holds count entries.
bool SettlesAt(const std::filesystem::path& dir, size_t count) {
  for (int i = 0; i < 500 && EntryCount(dir) != count; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return EntryCount(dir) == count;
}

// Old files a save replaces or puts aside: a large one is out of the way at
// once and gone soon after, without a stray name; small ones, and large
// ones with another name left, go at once. The large files are sparse.
TEST(FileAccess, ReplacedFilesGoAndLeaveNothingBehind) {
  constexpr uint64_t kLarge = uint64_t(64) << 20;
  const struct {
    const char* what;
    uint64_t size;
    bool secondName;  // another name for the file, which keeps it
  } cases[] = {
      {"small", 100, false},
      {"large", kLarge, false},
      {"large with a second name", kLarge, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempDir dir;
    const std::string target = dir.file("doc.bin");
    const std::string aside = dir.file("doc.bin.previous");
    const std::string other = dir.file("other");
    std::ofstream(aside, std::ios::binary).close();
    std::filesystem::resize_file(aside, c.size);
    if (c.secondName) std::filesystem::create_hard_link(aside, other);
    EXPECT_TRUE(RemoveFileSoon(aside, target));
    EXPECT_FALSE(std::filesystem::exists(aside));
    EXPECT_TRUE(SettlesAt(dir.path(), c.secondName ? 1 : 0));
    if (c.secondName) {
      EXPECT_EQ(std::filesystem::file_size(other), c.size);
    }
  }
  testing_support::TempDir dir;
  EXPECT_TRUE(RemoveFileSoon(dir.file("missing"), dir.file("doc.bin")));

  // A write over a large file: the new content in place at once, the old
  // one gone soon after.
  const std::string path = dir.file("doc.bin");
  std::ofstream(path, std::ios::binary).close();
  std::filesystem::resize_file(path, kLarge);
  WriteNew(path);
  EXPECT_EQ(Slurp(path), "new");
  EXPECT_TRUE(SettlesAt(dir.path(), 1));
}

TEST(FileAccess, FreeFunctions) {
  testing_support::TempDir dir;
  const std::string path = dir.file("f.txt");
  Spit(path, "12345");
  EXPECT_EQ(GetFileSize(W(path)), 5u);
  EXPECT_EQ(GetFileSize(W(dir.file("missing"))), 0u);
  EXPECT_TRUE(IsFileExists(W(path)));
  EXPECT_TRUE(IsFileExists(W(dir.path().string())));
  EXPECT_FALSE(IsFolderExists(W(path)));
  EXPECT_TRUE(IsFolderExists(W(dir.path().string())));
  EXPECT_FALSE(NRemoveFile(W(dir.path().string())));
  EXPECT_TRUE(NRemoveFile(W(path)));
  EXPECT_FALSE(IsFileExists(W(path)));
  EXPECT_FALSE(NRemoveFile(W(path)));
  const std::wstring temp = NTempPath();
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), L'/');
  EXPECT_TRUE(IsFolderExists(temp));
}

// Files past 4 GiB (a document's companion can grow that large) are sized
// and sought in a 32-bit process too, where a plain stat or fseeko would
// fail or wrap; a 32-bit process refuses to load one whole instead of
// allocating a wrapped size. The file is sparse: it takes no disk.
TEST(FileAccess, FilesBeyondFourGiBInEitherWordSize) {
  testing_support::TempDir dir;
  const std::string path = dir.file("huge.bin");
  constexpr uint64_t kMarkAt = (uint64_t(1) << 32) + 16;
  constexpr uint64_t kSize = (uint64_t(5) << 30) + 3;
  {
    std::ofstream(path, std::ios::binary).close();
    std::filesystem::resize_file(path, kSize);
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(std::streamoff(kMarkAt));
    out.write("mark", 4);
    ASSERT_TRUE(out.good());
  }
  EXPECT_EQ(GetFileSize(W(path)), kSize);
  EXPECT_TRUE(IsFileExists(W(path)));
  CFileSeek file;
  ASSERT_TRUE(file.OpenRead(W(path)));
  EXPECT_EQ(file.FileSize(), kSize);
  ASSERT_TRUE(file.Seek(int64_t(kMarkAt)));
  char mark[4] = {};
  ASSERT_TRUE(file.Read(mark, 4));
  EXPECT_EQ(std::string(mark, 4), "mark");
  if (sizeof(void*) == 4) {
    CFileRead whole;
    EXPECT_FALSE(whole.Open(W(path)));
  }
}

// Where letter case counts, names that differ in it are different files,
// each kept as spelt.
TEST(FileAccess, CanonicalPathKeepsLetterCaseWhereItCounts) {
  testing_support::TempDir dir;
  Spit(dir.file("page.zri"), "a");
  Spit(dir.file("PAGE.ZRI"), "b");
  const std::filesystem::path folder = std::filesystem::canonical(dir.path());
  EXPECT_EQ(CanonicalPath(W(dir.file("page.zri"))), W(folder / "page.zri"));
  EXPECT_EQ(CanonicalPath(W(dir.file("PAGE.ZRI"))), W(folder / "PAGE.ZRI"));
  EXPECT_EQ(CanonicalPath(W(dir.file("Page.zri"))), W(folder / "Page.zri")) << "no such file";
}

// A stick ignores letter case: every spelling of a file or folder on it
// comes out as the stick lists it, so two spellings are one file.
TEST(FileAccessFatInterop, CanonicalPathSpellsEntriesAsTheStickListsThem) {
  testing_support::FatStick stick;
  ZARNIP_NEED_FAT_STICK(stick);
  const std::filesystem::path folder = std::filesystem::canonical(stick.path()) / "Comics";
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  Spit((folder / "Page.zri").string(), "page");
  for (const char* spelt : {"Comics/Page.zri", "COMICS/page.zri", "comics/PAGE.ZRI"}) {
    SCOPED_TRACE(spelt);
    EXPECT_EQ(CanonicalPath(W(stick.path() / spelt)), W(folder / "Page.zri"));
  }
  EXPECT_EQ(CanonicalPath(W(stick.path() / "COMICS" / "New.zri")), W(folder / "New.zri"));
}

}  // namespace
}  // namespace neet
