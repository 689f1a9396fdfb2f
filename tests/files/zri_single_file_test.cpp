// The single-file document: header checks, round trip, work files and
// failed writes.
#include "engine/files/zri_single_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/file_access.h"
#include "engine/document/manga_engine.h"
#include "engine/files/zri_reader.h"
#include "engine/files/zri_thumb.h"
#include "engine/image/image32.h"
#include "tests/files/zri_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;
using testing_zri::W;
using ByteVector = std::vector<uint8_t>;

// Builds a 20-byte header: the text at 0, x at byte 12 and b at byte 16, both lowest byte first
// whatever the machine's own order, so x = 1000 (0x3E8) is stored as E8 03 00 00. Bytes the text
// does not reach stay zero. Callers resize the result to the file length they want to test.
ByteVector Header(uint32_t x, uint32_t b, const char* magic = "zripack") {
  ByteVector h(20, 0);
  std::memcpy(h.data(), magic, std::strlen(magic));
  for (int k = 0; k < 4; ++k) {
    h[12 + k] = uint8_t(x >> (8 * k));
    h[16 + k] = uint8_t(b >> (8 * k));
  }
  return h;
}

// Reads a length stored lowest byte first, as Header writes it. Each byte is widened to uint32_t
// before its shift, because a top byte of 128 or more would not fit a signed int. The caller makes
// sure that at + 3 lies inside b.
uint32_t U32(const ByteVector& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// The private work folders live in a temporary folder of the test's own.
class ZRPFile : public ::testing::Test {
 protected:
  // TMPDIR belongs to the whole process, so its old value is copied before setenv, which may
  // invalidate the pointer from getenv. hadTmp tells an unset variable from one set to an empty
  // text.
  void SetUp() override {
    const char* old = std::getenv("TMPDIR");
    if (old) oldTmp = old;
    hadTmp = old != nullptr;
    setenv("TMPDIR", temp.path().c_str(), 1);
  }
  void TearDown() override {
    if (hadTmp) setenv("TMPDIR", oldTmp.c_str(), 1);
    else unsetenv("TMPDIR");
  }
  bool TempEmpty() const { return std::filesystem::is_empty(temp.path()); }
  TempDir temp;
  TempDir dir;
  std::string oldTmp;
  bool hadTmp = false;
};

TEST_F(ZRPFile, RoundTripThroughOneFile) {
  CMangaEngine doc(nullptr, nullptr);
  testing_zri::BuildRichDocument(doc);
  const std::string path = dir.file("p.zrp");
  ASSERT_TRUE(SaveZRPProject(&doc, W(path), true, nullptr));
  EXPECT_TRUE(TempEmpty());
  const ByteVector bytes = ReadFileBytes(path);
  ASSERT_GE(bytes.size(), 20u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "zripack");
  EXPECT_EQ(U32(bytes, 8), 0u);
  // Adding in 64 bits keeps two large lengths from wrapping. Header, XML and packed part must fill
  // the file exactly.
  EXPECT_EQ(uint64_t(20) + U32(bytes, 12) + U32(bytes, 16), bytes.size());
  EXPECT_TRUE(IsValidZRPFile(W(path)));

  CMangaEngine back(nullptr, nullptr);
  CZRIOpenInfo info;
  ASSERT_TRUE(OpenZRPProject(&back, W(path), nullptr, &info, nullptr));
  ASSERT_EQ(back.LayerNum(), doc.LayerNum());
  for (int i = 0; i < doc.LayerNum(); ++i) testing_zri::ExpectSameLayer(*doc.LayerAt(i), *back.LayerAt(i), i);

  CImage32 thumb;
  int w = 0, h = 0;
  // w receives the width of the document, 300, while the thumbnail picture itself is 256 wide.
  ASSERT_TRUE(OpenZRPThumb(&thumb, W(path), &w, &h));
  EXPECT_EQ(w, 300);
  EXPECT_EQ(thumb.Width(), 256);
  CZRIDocumentInfo summary;
  ASSERT_TRUE(OpenZRPDocumentInfo(W(path), &summary));
  EXPECT_EQ(summary.layerCount, doc.LayerNum());
  EXPECT_EQ(summary.dpi, 350);

  std::wstring xmlPath;
  int64_t start = 0, end = 0;
  // The XML is written to a file of its own, while start and end give the byte range of the packed
  // part inside the .zrp. The XML file stays until RemoveZRPPrepared gets its path; then the
  // temporary folder must be empty again.
  ASSERT_TRUE(OpenZRPPrepare(W(path), &xmlPath, &start, &end));
  EXPECT_EQ(GetFileSize(xmlPath), U32(bytes, 12));
  EXPECT_EQ(start, 20 + int64_t(U32(bytes, 12)));
  EXPECT_EQ(end, int64_t(bytes.size()));
  RemoveZRPPrepared(xmlPath);
  EXPECT_TRUE(TempEmpty());
}

TEST_F(ZRPFile, HeaderChecks) {
  struct Case {
    const char* what;
    ByteVector file;
    bool valid;     // IsValidZRPFile
    bool readable;  // the readers accept the header
  };
  // 20 + 1000 + 5000 = 6020, so the lengths match the file size.
  ByteVector sized = Header(1000, 5000);
  sized.resize(6020, 0);
  ByteVector foreign = Header(1000, 5000, "zipfile");
  foreign.resize(6020, 0);
  ByteVector noXml = Header(0, 4);
  noXml.resize(24, 0);
  // With the 20 bytes of header the wrapped sum gives 36, the size set below, so a check adding in
  // 32 bits would accept this file.
  ByteVector wrap = Header(0xFFFFFFF0u, 0x20u);  // X + B wraps past 2^32 to 16
  wrap.resize(36, 0);
  // Zero lengths ask for 20 bytes; at 19 the header itself is cut.
  ByteVector short19 = Header(0, 0);
  short19.resize(19);
  // 20 + 4 + 4 = 28, one less than the file's 29 bytes.
  ByteVector trailing = Header(4, 4);
  trailing.resize(29, 0);
  const Case cases[] = {
      {"sized", sized, true, true},
      {"foreign text", foreign, true, false},
      {"no XML part", noXml, true, false},
      {"19 bytes", short19, false, false},
      {"X + B wraps", wrap, false, false},
      {"bytes after the packed part", trailing, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.file("h.zrp");
    ASSERT_TRUE(WriteFileBytes(path, c.file));
    EXPECT_EQ(IsValidZRPFile(W(path)), c.valid);
    std::vector<char> xml;
    int64_t start = 0, end = 0;
    EXPECT_EQ(OpenZRPPrepareMem(W(path), xml, &start, &end), c.readable);
    // The packed part starts at 20 + 1000 and ends with the file. The buffer is one byte longer
    // than the XML part.
    if (c.readable) {
      EXPECT_EQ(start, 1020);
      EXPECT_EQ(end, 6020);
      EXPECT_EQ(xml.size(), 1001u);
    }
    CImage32 thumb;
    int w = 0, h = 0;
    EXPECT_EQ(OpenZRPThumb(&thumb, W(path), &w, &h), c.readable);
    if (c.readable) {
      EXPECT_EQ(thumb.Width(), 1);  // no thumbnail: 1 × 1 transparent
    }
    CMangaEngine doc(nullptr, nullptr);
    CZRIOpenInfo info;
    // Even the sized file fails here: its header passes, but its XML part is 1000 zero bytes and
    // no document.
    EXPECT_FALSE(OpenZRPProject(&doc, W(path), nullptr, &info, nullptr));
  }
  EXPECT_FALSE(IsValidZRPFile(W(dir.file("missing.zrp"))));
  EXPECT_TRUE(TempEmpty());
}

TEST_F(ZRPFile, SymlinkAtTheOldFixedNameIsNotFollowed) {
  const std::string victim = dir.file("victim");
  ASSERT_TRUE(WriteFileBytes(victim, ByteVector{1, 2, 3}));
  // The links are in place before the save. Writing to either name would go through the link and
  // change victim, so its three bytes are compared at the end.
  std::filesystem::create_symlink(victim, temp.path() / "_zarnip_zri_tmp_.zri");
  std::filesystem::create_symlink(victim, temp.path() / "_zarnip_zri_tmp_.zribin");
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(32, 32, layerType32));
  const std::string path = dir.file("p.zrp");
  ASSERT_TRUE(SaveZRPProject(&doc, W(path), true, nullptr));
  std::wstring xmlPath;
  ASSERT_TRUE(OpenZRPPrepare(W(path), &xmlPath, nullptr, nullptr));
  RemoveZRPPrepared(xmlPath);
  EXPECT_EQ(ReadFileBytes(victim), (ByteVector{1, 2, 3}));
}

TEST_F(ZRPFile, FailedWriteKeepsTheOldTarget) {
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(32, 32, layerType32));
  // The target's name is taken by a folder: the new file cannot replace it.
  const std::string blocked = dir.file("blocked.zrp");
  std::filesystem::create_directory(blocked);
  EXPECT_FALSE(SaveZRPProject(&doc, W(blocked), true, nullptr));
  EXPECT_TRUE(std::filesystem::is_directory(blocked));
  // Neither the temporary folder nor the target's folder for the work.
  const std::string path = dir.file("p.zrp");
  // This file has the same name as the target of the next save but lies one folder higher; the
  // failed save must not touch it.
  ASSERT_TRUE(WriteFileBytes(path, ByteVector{9, 9}));
  setenv("TMPDIR", dir.file("nowhere").c_str(), 1);
  EXPECT_FALSE(SaveZRPProject(&doc, W(dir.file("gone/p.zrp")), true, nullptr));
  EXPECT_EQ(ReadFileBytes(path), (ByteVector{9, 9}));
  setenv("TMPDIR", temp.path().c_str(), 1);
  EXPECT_TRUE(TempEmpty());
}

// The temporary folder removed while the program runs (the system cleans
// old folders there): the work goes beside the target, and the save
// replaces the document as usual, leaving nothing beside it.
TEST_F(ZRPFile, GoneTemporaryFolderStillSaves) {
  CMangaEngine doc(nullptr, nullptr);
  testing_zri::BuildRichDocument(doc);
  const std::string path = dir.file("p.zrp");
  ASSERT_TRUE(WriteFileBytes(path, ByteVector{9, 9}));
  // This folder was never created, so the save finds TMPDIR naming a folder that does not exist.
  setenv("TMPDIR", dir.file("cleaned").c_str(), 1);
  EXPECT_TRUE(SaveZRPProject(&doc, W(path), true, nullptr));
  setenv("TMPDIR", temp.path().c_str(), 1);
  std::vector<std::string> left;
  // Listing the whole folder also catches a work folder or partly written file left beside the
  // target.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"p.zrp"});
  CMangaEngine back(nullptr, nullptr);
  CZRIOpenInfo info;
  ASSERT_TRUE(OpenZRPProject(&back, W(path), nullptr, &info, nullptr));
  ASSERT_EQ(back.LayerNum(), doc.LayerNum());
  for (int i = 0; i < doc.LayerNum(); ++i) testing_zri::ExpectSameLayer(*doc.LayerAt(i), *back.LayerAt(i), i);
}

}  // namespace
}  // namespace neet
