// The 64-bit and the 32-bit build share their files: a document, a PSD
// image and the settings written by either are the same bytes, and what
// either reads from the other's files it writes again as it would from its
// own. This program is also the other build's helper: with
// CROSS_FILES_TASK set, its helper test writes (or reads and writes again)
// the files and nothing else runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/settings/main_config.h"
#include "engine/base/file_access.h"
#include "engine/base/text_encoding.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/files/psd_read.h"
#include "engine/files/psd_write.h"
#include "engine/files/zri_reader.h"
#include "engine/files/zri_single_file.h"
#include "engine/files/zri_writer.h"
#include "tests/files/zri_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_zri::W;

// Every file of the set; "doc.zribin" is the companion of "doc.zri".
const char* const kFiles[] = {"doc.zri", "doc.zribin", "doc.zrp", "doc.psd", "config.xml"};

std::string At(const std::string& dir, const char* name) { return dir + "/" + name; }

void SaveDocument(CMangaEngine& doc, const std::string& dir, bool psd) {
  ASSERT_TRUE(SaveZRIProject(&doc, W(At(dir, "doc.zri")), true, nullptr));
  // The single file takes the other tile codec.
  ASSERT_TRUE(SaveZRPProject(&doc, W(At(dir, "doc.zrp")), false, nullptr));
  if (psd) {
    ASSERT_TRUE(SavePSD(W(At(dir, "doc.psd")), &doc, nullptr, nullptr, nullptr, nullptr));
  }
}

void SaveSettings(CMainConfig& config, const std::string& dir) {
  CMangaSystem system;
  config.LoadConfig(&system);
  config.SaveConfig(&system);
  ASSERT_TRUE(config.config.Save(utf8_to_unicode(At(dir, "config.xml"))));
}

// The fixed document and settings (with values that are not the defaults,
// fractions among them) into dir.
void WriteSet(const std::string& dir) {
  CMangaEngine doc(nullptr, nullptr);
  testing_zri::BuildRichDocument(doc);
  doc.SetCreateTime(1700000000);
  SaveDocument(doc, dir, true);

  CMainConfig config;
  config.configPath = utf8_to_unicode(At(dir, "config.xml"));
  ConfigSetNum(config.config, CMainConfig::kSection, "GridPixelX", 40);
  ConfigSetReal(config.config, CMainConfig::kSection, "GridCmX", 0.725);
  ConfigSetStrN(config.config, CMainConfig::kSection, "LastOpenFile", L"/tmp/\u6f2b\u753b b.zri");
  SaveSettings(config, dir);
}

// Reads each file of from and writes it again into to. The PSD read gives
// a document of its own, written again as a PSD.
void RewriteSet(const std::string& from, const std::string& to) {
  {
    CMangaEngine doc(nullptr, nullptr);
    CZRIOpenInfo info;
    const std::wstring bin = W(At(from, "doc.zribin"));
    ASSERT_TRUE(OpenZRIProject(&doc, W(At(from, "doc.zri")), bin, 0, int64_t(GetFileSize(bin)), nullptr, &info,
                               nullptr));
    SaveDocument(doc, to, false);
  }
  {
    CMangaEngine doc(nullptr, nullptr);
    CZRIOpenInfo info;
    ASSERT_TRUE(OpenZRPProject(&doc, W(At(from, "doc.zrp")), nullptr, &info, nullptr));
    ASSERT_TRUE(SaveZRPProject(&doc, W(At(to, "doc.zrp")), false, nullptr));
  }
  {
    CMangaEngine doc(nullptr, nullptr);
    ASSERT_TRUE(OpenPSD(W(At(from, "doc.psd")), &doc, true, false, nullptr));
    ASSERT_TRUE(SavePSD(W(At(to, "doc.psd")), &doc, nullptr, nullptr, nullptr, nullptr));
  }
  CMainConfig config;
  config.configPath = utf8_to_unicode(At(from, "config.xml"));
  ASSERT_TRUE(config.config.Open(config.configPath));
  SaveSettings(config, to);
}

// A document save draws a random token into both of its files and stamps
// the save's time: both become fixed text of the same length, so that two
// saves of one document compare equal byte for byte. The token is the one
// of the set's XML file, which its companion carries too.
std::string Comparable(std::vector<uint8_t> bytes, const std::string& token) {
  std::string s(bytes.begin(), bytes.end());
  if (!token.empty()) {
    for (size_t p = s.find(token); p != std::string::npos; p = s.find(token, p + 1)) {
      s.replace(p, token.size(), token.size(), '0');
    }
  }
  if (const size_t update = s.find("<UpdateTime"); update != std::string::npos) {
    for (const char* key : {" time=\"", " timeString=\""}) {
      const size_t start = s.find(key, update);
      if (start == std::string::npos) continue;
      const size_t value = start + std::char_traits<char>::length(key);
      const size_t end = s.find('"', value);
      if (end != std::string::npos) s.replace(value, end - value, end - value, '0');
    }
  }
  return s;
}

// The token of the first XML text in bytes: the ".zri" file, or the XML
// part of a ".zrp".
std::string SaveToken(const std::vector<uint8_t>& bytes) {
  const std::string s(bytes.begin(), bytes.end());
  const std::string key = "saveToken=\"";
  const size_t at = s.find(key);
  return at == std::string::npos ? std::string() : s.substr(at + key.size(), 32);
}

void ExpectSameSet(const std::string& a, const std::string& b, const char* what) {
  for (const char* name : kFiles) {
    const std::vector<uint8_t> left = ReadFileBytes(At(a, name)), right = ReadFileBytes(At(b, name));
    ASSERT_FALSE(left.empty()) << what << ": " << name;
    // The companion carries the token of its ".zri".
    const bool document = std::string(name).rfind("doc.zr", 0) == 0;
    const char* tokenFile = std::string(name) == "doc.zrp" ? "doc.zrp" : "doc.zri";
    const std::string tokenA = document ? SaveToken(ReadFileBytes(At(a, tokenFile))) : "";
    const std::string tokenB = document ? SaveToken(ReadFileBytes(At(b, tokenFile))) : "";
    if (document) {
      ASSERT_EQ(tokenA.size(), 32u) << what << ": " << name;
      ASSERT_EQ(tokenB.size(), 32u) << what << ": " << name;
    }
    EXPECT_TRUE(Comparable(left, tokenA) == Comparable(right, tokenB)) << what << ": " << name;
  }
}

// How to start the other build's helper: as it is, or, on hosts that run
// no 32-bit program (some virtual machines), under the user-mode emulator
// the 32-bit build's tests run under; "-" when it does not start at all.
const std::string& OtherBuildRunner() {
  static const std::string runner = [] {
    for (const std::string prefix : {"", "qemu-i386 "}) {
      const std::string probe = prefix + "'" OTHER_BUILD_HELPER "' --gtest_list_tests >/dev/null 2>&1";
      if (std::system(probe.c_str()) == 0) return prefix;
    }
    return std::string("-");
  }();
  return runner;
}

bool OtherBuild(const std::string& task, const std::string& from, const std::string& to) {
  const std::string command = "CROSS_FILES_TASK=" + task + " CROSS_FILES_FROM='" + from + "' CROSS_FILES_TO='" +
                              to + "' " + OtherBuildRunner() + "'" OTHER_BUILD_HELPER
                              "' --gtest_filter=CrossBuildHelper.* >/dev/null";
  return std::system(command.c_str()) == 0;
}

TEST(CrossBuildHelper, DoesTheTaskItIsGiven) {
  const char* task = std::getenv("CROSS_FILES_TASK");
  if (!task) GTEST_SKIP() << "run by the other build's cross-build test";
  const std::string to = std::getenv("CROSS_FILES_TO");
  if (std::string(task) == "write") {
    WriteSet(to);
  } else {
    RewriteSet(std::getenv("CROSS_FILES_FROM"), to);
  }
}

TEST(CrossBuild, BothBuildsWriteAndReadTheSameFiles) {
  if (!std::filesystem::exists(OTHER_BUILD_HELPER)) GTEST_SKIP() << "no other build at " OTHER_BUILD_HELPER;
  if (OtherBuildRunner() == "-") GTEST_SKIP() << "this host does not start " OTHER_BUILD_HELPER;
  TempDir root;
  const std::string mine = root.file("mine"), theirs = root.file("theirs"), mineReadByMe = root.file("mm"),
                    mineReadByThem = root.file("mt"), theirsReadByMe = root.file("tm"),
                    theirsReadByThem = root.file("tt");
  for (const std::string& dir : {mine, theirs, mineReadByMe, mineReadByThem, theirsReadByMe, theirsReadByThem}) {
    std::filesystem::create_directory(dir);
  }
  WriteSet(mine);
  ASSERT_TRUE(OtherBuild("write", "", theirs));
  ExpectSameSet(mine, theirs, "written");

  RewriteSet(mine, mineReadByMe);
  ASSERT_TRUE(OtherBuild("rewrite", mine, mineReadByThem));
  ExpectSameSet(mineReadByMe, mineReadByThem, "this build's files read by both");
  RewriteSet(theirs, theirsReadByMe);
  ASSERT_TRUE(OtherBuild("rewrite", theirs, theirsReadByThem));
  ExpectSameSet(theirsReadByMe, theirsReadByThem, "the other build's files read by both");
}

}  // namespace
}  // namespace neet
