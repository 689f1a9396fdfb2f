/*
 * Checks a bounded list of recently used paths, newest first, which is kept as numbered string
 * values in a config folder. The fixture binds a list of at most 16 entries to a store; the tests
 * then add, move up and remove entries and pass them through Save and Open. The list's Save writes
 * into the store, and the store has a Save of its own that writes the file.
 */
#include "engine/base/mru.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/text_encoding.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

std::wstring PathNo(int i) { return L"/docs/page" + std::to_wstring(i) + L".zri"; }

std::vector<std::wstring> Entries(const CMRU& list) {
  std::vector<std::wstring> out;
  for (int32_t i = 0; i < list.Count(); ++i) out.push_back(list.Entry(i));
  return out;
}

// The list works on the store it was given by pointer. Being declared after store_, it is
// destroyed first, so the store outlives it.
class MruTest : public ::testing::Test {
 protected:
  void SetUp() override { list_.Initialize(&store_, 16, "Config", "MRUFiles"); }
  testing_support::TempDir dir_;
  CConfigFile store_;
  CMRU list_;
};

TEST_F(MruTest, AddKeepsNewestFirstAndDropsTheOldest) {
  // Seventeen paths go into sixteen places: page 0 falls off, and pages 16 down to 1 remain.
  for (int i = 0; i < 17; ++i) EXPECT_TRUE(list_.Add(PathNo(i)));
  ASSERT_EQ(list_.Count(), 16);
  EXPECT_EQ(list_.Entry(0), PathNo(16));
  EXPECT_EQ(list_.Entry(15), PathNo(1));
  EXPECT_FALSE(list_.Exists(PathNo(0)));

  // Re-adding entry 5 moves it to the top and shifts entries 0 to 4 down.
  std::vector<std::wstring> expected = Entries(list_);
  // Entry 5 is page 11, so the order 16, 15, 14, 13, 12, 11 becomes 11, 16, 15, 14, 13, 12.
  std::rotate(expected.begin(), expected.begin() + 5, expected.begin() + 6);
  // Add answers true for a new path only; moving a known one up gives false.
  EXPECT_FALSE(list_.Add(list_.Entry(5)));
  EXPECT_EQ(Entries(list_), expected);

  EXPECT_FALSE(list_.Add(L""));
  EXPECT_TRUE(list_.Add(L"/DOCS/PAGE16.ZRI"));  // another spelling is another entry
  EXPECT_EQ(list_.Count(), 16);
}

TEST_F(MruTest, TopAndRemoveIgnoreIndicesNotInUse) {
  list_.Add(PathNo(1));
  list_.Add(PathNo(2));
  EXPECT_FALSE(list_.Top(-1));
  // With two entries, 2 is the first index not in use.
  EXPECT_FALSE(list_.Top(2));
  list_.Remove(2);
  list_.Remove(-1);
  EXPECT_EQ(list_.Count(), 2);
  EXPECT_TRUE(list_.Top(1));
  EXPECT_EQ(Entries(list_), (std::vector<std::wstring>{PathNo(1), PathNo(2)}));
  list_.Remove(0);
  EXPECT_EQ(Entries(list_), std::vector<std::wstring>{PathNo(2)});
  EXPECT_EQ(list_.Entry(1), L"");
}

TEST_F(MruTest, OpenClosesGapsAndSkipsRepeatsAndOtherKinds) {
  // Open looks at the numbers 0 to 15 and goes on past missing ones, so 3 is found after 0. Number
  // 4 repeats a path, 5 is not a string and 6 is empty.
  ConfigSetStrN(store_, "Config", "MRUFiles0", PathNo(0));
  ConfigSetStrN(store_, "Config", "MRUFiles3", PathNo(3));
  ConfigSetStrN(store_, "Config", "MRUFiles4", PathNo(0));
  ConfigSetNum(store_, "Config", "MRUFiles5", 5);
  ConfigSetStrN(store_, "Config", "MRUFiles6", L"");
  ConfigSetStrN(store_, "Config", "MRUFiles16", PathNo(16));  // beyond the maximum
  ASSERT_TRUE(list_.Open());
  EXPECT_EQ(Entries(list_), (std::vector<std::wstring>{PathNo(0), PathNo(3)}));
  ASSERT_TRUE(list_.Open());  // reopening does not add to what is there
  EXPECT_EQ(list_.Count(), 2);
}

TEST_F(MruTest, RemovedEntriesStayRemovedAfterSaveAndReopen) {
  for (int i = 0; i < 4; ++i) list_.Add(PathNo(i));
  list_.Add(L"/ドキュメント/原稿.zri");
  ConfigSetStrN(store_, "Config", "MRUFiles16", PathNo(99));  // left by a longer list
  ConfigSetStrN(store_, "Config", "MRUFolders0", L"/keep/");
  ASSERT_TRUE(list_.Save());
  // The higher index goes first, so that removing it does not shift the entry meant by the second
  // call.
  list_.Remove(4);
  list_.Remove(3);
  ASSERT_TRUE(list_.Save());
  const std::wstring path = utf8_to_unicode(dir_.file("config.xml"));
  ASSERT_TRUE(store_.Save(path));

  CConfigFile reopened;
  ASSERT_TRUE(reopened.Open(path));
  // A list of 32 would also read MRUFiles16, so the result shows that Save removed that key as
  // well as the two dropped entries.
  CMRU longer;
  longer.Initialize(&reopened, 32, "Config", "MRUFiles");
  ASSERT_TRUE(longer.Open());
  EXPECT_EQ(Entries(longer), (std::vector<std::wstring>{L"/ドキュメント/原稿.zri", PathNo(3), PathNo(2)}));
  std::wstring other;
  EXPECT_TRUE(ConfigGetStrN(reopened, "Config", "MRUFolders0", other));
}

// Keys left by a longer list go up to the first missing number; the
// folder's other values stay, in their order.
TEST_F(MruTest, SaveRemovesTheRunOfOldKeysAndNothingElse) {
  ConfigSetStrN(store_, "Config", "Before", L"b");
  for (int i = 0; i < 3000; ++i) ConfigSetStrN(store_, "Config", "MRUFiles" + std::to_string(i), PathNo(i));
  ConfigSetStrN(store_, "Config", "MRUFiles3001", L"after a gap");
  ConfigSetStrN(store_, "Config", "MRUFiles017", L"not a number of the list");
  ConfigSetStrN(store_, "Config", "After", L"a");
  list_.Add(L"/only.zri");
  ASSERT_TRUE(list_.Save());
  std::vector<std::string> keys;
  for (const CConfigValue& value : *store_.FolderValues("Config")) keys.push_back(value.key);
  // MRUFiles0 keeps its place after "Before" instead of moving to the end. MRUFiles017 stays
  // although 17 was in the run, since only the plain spelling of a number counts.
  EXPECT_EQ(keys, (std::vector<std::string>{"Before", "MRUFiles0", "MRUFiles3001", "MRUFiles017", "After"}));
}

// Without Initialize there is no store and no room, so each call answers false and the list stays
// empty.
TEST(MruUnbound, ListWithoutStoreOrRoomRefusesWork) {
  CMRU list;
  EXPECT_FALSE(list.Open());
  EXPECT_FALSE(list.Save());
  EXPECT_FALSE(list.Add(L"/a"));
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace neet
