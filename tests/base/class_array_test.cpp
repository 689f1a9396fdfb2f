/*
 * Checks a fixed-capacity table that owns its entries through pointers, and a second table that
 * pairs such objects with selection flags. Entries are named by one letter, so Fill builds a table
 * from a string, and Names and Selection turn the result back into strings to compare. The fixture
 * checks after each test that the shared count of live entries is back at zero. The case lists use
 * a new table per case, and a null expected string means the call must refuse and change nothing.
 */
#include "engine/base/class_array.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace neet {
namespace {

// An entry that counts the live instances, so lost or doubly owned entries
// show up as a wrong count (or as a double delete under the sanitizers).
struct Item {
  Item() { ++live; }
  ~Item() { --live; }
  Item(const Item&) = delete;
  Item& operator=(const Item&) = delete;
  char name = '?';
  static int live;
};
int Item::live = 0;

// Does not check the result of add(), so the names must fit in the room left. Since add() makes
// the new entry current, the last letter is current afterwards: index 4 for "ABCDE".
template <int N>
void Fill(class_array<Item, N>& table, const std::string& names) {
  for (char c : names) table.add()->name = c;
}

template <int N>
std::string Names(const class_array<Item, N>& table) {
  std::string s;
  for (int i = 0; i < table.count(); ++i) s += table[i]->name;
  return s;
}

class ClassArrayTest : public ::testing::Test {
 protected:
  // Runs after the test body, when its local tables are gone. A count above zero means an entry
  // was not destroyed, one below zero that a destructor ran twice.
  void TearDown() override { EXPECT_EQ(Item::live, 0) << "entries leaked or deleted twice"; }
};

TEST_F(ClassArrayTest, AddAppendsUntilFullAndGrowsSlotsOnDemand) {
  class_array<Item, 1024> big;
  EXPECT_EQ(big.slots_reserved(), 0u);  // an empty table holds no slot array
  int index = -1;
  Item* first = big.add(&index);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(index, 0);
  big.add();
  big.add(&index);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(big.current(), 2);
  EXPECT_EQ(big.at(0), first);
  EXPECT_LT(big.slots_reserved(), 64u);
  while (!big.full()) ASSERT_NE(big.add(), nullptr);
  EXPECT_EQ(big.count(), 1024);
  EXPECT_EQ(big.slots_reserved(), 1024u);  // never past the capacity

  class_array<Item, 3> small;
  Fill(small, "ABC");
  // Fill left current at 2, so 1 shows whether the refused add() below touches it. The 77 does the
  // same for the index output.
  small.set_current(1);
  index = 77;
  EXPECT_EQ(small.add(&index), nullptr);
  EXPECT_EQ(index, 77);
  EXPECT_EQ(Names(small), "ABC");
  EXPECT_EQ(small.current(), 1);
  EXPECT_EQ(small.at(3), nullptr);
  EXPECT_EQ(small.at(-1), nullptr);
}

TEST_F(ClassArrayTest, InsertMovesOneEntryOrRefuses) {
  struct Case {
    // to is the index the entry has after the move: {4, 0} takes A out of ABCDE and puts it back
    // at 4, giving BCDEA. The moved entry becomes current.
    int to, from;
    const char* want;  // nullptr: refused
    int current;
  } cases[] = {
      {1, 3, "ADBCE", 1}, {3, 1, "ACDBE", 3}, {0, 4, "EABCD", 0}, {4, 0, "BCDEA", 4},
      {2, 2, nullptr, 0}, {-1, 0, nullptr, 0}, {0, -1, nullptr, 0}, {5, 0, nullptr, 0},
      {0, 5, nullptr, 0},
  };
  for (const Case& c : cases) {
    class_array<Item, 8> table;
    Fill(table, "ABCDE");
    // No successful case ends with current 2, so this start value tells a refusal from a move.
    table.set_current(2);
    EXPECT_EQ(table.insert(c.to, c.from), c.want != nullptr) << c.to << "<-" << c.from;
    EXPECT_EQ(Names(table), c.want ? c.want : "ABCDE") << c.to << "<-" << c.from;
    EXPECT_EQ(table.current(), c.want ? c.current : 2) << c.to << "<-" << c.from;
  }
  class_array<Item, 8> one;
  Fill(one, "A");
  EXPECT_FALSE(one.insert(0, 1));
  EXPECT_FALSE(one.insert(1, 0));
  EXPECT_EQ(Names(one), "A");
}

TEST_F(ClassArrayTest, InsertsMovesABlockOrRefusesABrokenOne) {
  struct Case {
    // Unlike in insert(), to is a gap counted before the block is taken out, so it may equal the
    // count. {4, 0, 2} puts AB in the gap before E: CDABE. Current becomes the last entry of the
    // block, which is to + n - 1 when it moves down and to - 1 when it moves up, here 3.
    int to, from, n;
    const char* want;  // nullptr: refused
    int current;
  } cases[] = {
      {0, 3, 2, "DEABC", 1},
      {5, 0, 2, "CDEAB", 4},
      {4, 0, 2, "CDABE", 3},
      {1, 4, 1, "AEBCD", 1},
      {2, 0, 2, "ABCDE", 1},  // right above itself: no move, still current
      // Refusals of the index checks.
      {2, 2, 1, nullptr, 0},
      {-1, 0, 1, nullptr, 0},
      {0, -1, 1, nullptr, 0},
      {6, 0, 1, nullptr, 0},
      {0, 5, 1, nullptr, 0},
      // Broken blocks that would duplicate or lose entries.
      {0, 3, 0, nullptr, 0},
      {0, 3, -1, nullptr, 0},
      {0, 3, 3, nullptr, 0},        // runs past the end
      {0, 3, INT_MAX, nullptr, 0},  // from + n overflows
      {2, 1, 3, nullptr, 0},        // destination inside the block
      {3, 1, 3, nullptr, 0},
  };
  for (const Case& c : cases) {
    class_array<Item, 8> table;
    Fill(table, "ABCDE");
    table.set_current(2);
    SCOPED_TRACE(testing::Message() << c.to << "<-" << c.from << "+" << c.n);
    EXPECT_EQ(table.inserts(c.to, c.from, c.n), c.want != nullptr);
    EXPECT_EQ(Names(table), c.want ? c.want : "ABCDE");
    EXPECT_EQ(table.current(), c.want ? c.current : 2);
  }
  class_array<Item, 8> one;
  Fill(one, "A");
  // The same shape as {2, 0, 2} above, a block right above itself, but a table with one entry
  // refuses it.
  EXPECT_FALSE(one.inserts(1, 0, 1));
  EXPECT_EQ(Names(one), "A");
}

TEST_F(ClassArrayTest, EraseDestroysAndKeepsCurrentInRange) {
  class_array<Item, 8> table;
  Fill(table, "ABCDE");
  EXPECT_EQ(table.current(), 4);
  ASSERT_TRUE(table.erase(4));  // the current top entry
  EXPECT_EQ(Names(table), "ABCD");
  EXPECT_EQ(table.current(), 3);
  EXPECT_EQ(Item::live, 4);
  table.set_current(1);
  ASSERT_TRUE(table.erase(0));  // below current: the index stays, the entry changes
  EXPECT_EQ(Names(table), "BCD");
  EXPECT_EQ(table.current(), 1);
  // set_current() takes an index outside the table; the next erase brings it back to 0.
  table.set_current(-1);
  ASSERT_TRUE(table.erase(1));
  EXPECT_EQ(table.current(), 0);

  for (int bad : {-1, 2, 100}) EXPECT_FALSE(table.erase(bad)) << bad;
  EXPECT_EQ(Names(table), "BD");

  ASSERT_TRUE(table.erase(1));
  ASSERT_TRUE(table.erase(0));
  EXPECT_EQ(table.count(), 0);
  EXPECT_EQ(table.current(), 0);
  EXPECT_FALSE(table.erase(0));
}

TEST_F(ClassArrayTest, ClearDestroysEverythingButKeepsCurrent) {
  class_array<Item, 8> table;
  Fill(table, "ABC");
  table.set_current(1);
  // Unlike erase(), clear() does not pull current into range: 1 stays although no entry is left.
  // The slot array goes too, so the Fill below starts without one.
  table.clear();
  EXPECT_EQ(table.count(), 0);
  EXPECT_EQ(Item::live, 0);
  EXPECT_EQ(table.current(), 1);
  EXPECT_EQ(table.slots_reserved(), 0u);
  EXPECT_EQ(table.at(0), nullptr);
  Fill(table, "X");
  EXPECT_EQ(Names(table), "X");
}

TEST_F(ClassArrayTest, PointersStayValidAcrossMovesAndSwaps) {
  class_array<Item, 8> table;
  Fill(table, "ABCDEF");
  std::vector<Item*> held;
  for (int i = 0; i < table.count(); ++i) held.push_back(table[i]);

  // The letters go from ABCDEF to FABCDE, then FAB moves to the gap at the end for CDEFAB, then D
  // goes from 1 to 4 for CEFADB.
  ASSERT_TRUE(table.insert(0, 5));
  ASSERT_TRUE(table.inserts(6, 0, 3));
  ASSERT_TRUE(table.insert(4, 1));
  ASSERT_EQ(Names(table), "CEFADB");
  // Every held pointer is still in the table exactly once, naming its entry.
  for (Item* p : held) {
    int found = 0;
    for (int i = 0; i < table.count(); ++i) found += table[i] == p;
    EXPECT_EQ(found, 1) << p->name;
  }
  EXPECT_EQ(held[0]->name, 'A');

  // Swapping an entry out hands it over alive; swapping back restores it.
  auto outside = std::make_unique<Item>();
  outside->name = 'Z';
  Item* z = outside.get();
  // The caller's pointer and the slot trade owners, so nothing is destroyed: A sits at index 3
  // after the moves and ends up in outside.
  ASSERT_TRUE(table.swap_entry(3, outside));
  EXPECT_EQ(outside.get(), held[0]);
  EXPECT_EQ(table[3], z);
  ASSERT_TRUE(table.swap_entry(3, outside));
  EXPECT_EQ(table[3], held[0]);

  std::unique_ptr<Item> none;
  // A null entry is refused, so this cannot leave an empty slot below the count. Index 6 equals
  // the count, and that refusal leaves Z with the caller.
  EXPECT_FALSE(table.swap_entry(0, none));
  EXPECT_FALSE(table.swap_entry(6, outside));
  EXPECT_EQ(outside.get(), z);
  EXPECT_EQ(Names(table), "CEFADB");
}

// ---------------------------------------------------------- class_array_sel

template <int N>
std::string Selection(const class_array_sel<Item, N>& sel) {
  std::string s;
  // Counts the flags and not the objects, so the result shows the length of the flag half even
  // when the two halves differ.
  for (int i = 0; i < sel.flags.count(); ++i) s += sel.selected(i) ? 'x' : '.';
  return s;
}

template <int N>
std::string Names(const class_array_sel<Item, N>& sel) {
  return Names(sel.objects);
}

template <int N>
void Fill(class_array_sel<Item, N>& sel, const std::string& names) {
  for (char c : names) sel.add()->name = c;
}

// Flags as a pattern of 'x' (set) and '.' (clear).
template <int N>
void SetFlags(class_array_sel<Item, N>& sel, const std::string& pattern) {
  for (int i = 0; i < static_cast<int>(pattern.size()); ++i) sel.set_selected(i, pattern[i] == 'x');
}

TEST_F(ClassArrayTest, SelAddMakesTheNewObjectTheOnlySelectedOne) {
  class_array_sel<Item, 8> sel;
  int index = -1;
  sel.add(&index)->name = 'A';
  EXPECT_EQ(index, 0);
  Fill(sel, "BC");
  SetFlags(sel, "xx.");
  struct Case {
    // A position outside 0..count appends instead of failing.
    int pos;
    const char* names;
    const char* flags;
    int current;
  } cases[] = {
      {1, "ANBC", ".x..", 1},
      {0, "NABC", "x...", 0},
      {3, "ABCN", "...x", 3},  // the old count: appended
      {-1, "ABCN", "...x", 3},
      {9, "ABCN", "...x", 3},
  };
  for (const Case& c : cases) {
    class_array_sel<Item, 8> s;
    Fill(s, "ABC");
    // Two flags are set beforehand, so a result such as .x.. shows that add() cleared them.
    SetFlags(s, "xx.");
    Item* added = s.add(c.pos);
    ASSERT_NE(added, nullptr);
    added->name = 'N';
    EXPECT_EQ(Names(s), c.names) << c.pos;
    EXPECT_EQ(Selection(s), c.flags) << c.pos;
    EXPECT_EQ(s.current(), c.current) << c.pos;
    EXPECT_EQ(s[c.current], added) << c.pos;
  }

  class_array_sel<Item, 2> full;
  Fill(full, "AB");
  full.objects.set_current(0);
  SetFlags(full, "xx");
  index = 9;
  EXPECT_EQ(full.add(&index), nullptr);
  // The literal 0 matches the int overload exactly, so this is position 0 and not a null index
  // pointer.
  EXPECT_EQ(full.add(0), nullptr);
  EXPECT_EQ(index, 9);
  EXPECT_EQ(Names(full), "AB");
  EXPECT_EQ(Selection(full), "xx");
  EXPECT_EQ(full.current(), 0);
}

TEST_F(ClassArrayTest, SelectAdjustKeepsTheCurrentObjectSelected) {
  struct Case {
    const char* flags;
    int current;
    const char* wantFlags;
    int wantCurrent;
  } cases[] = {
      {"..x..x", 3, "..x..x", 5},  // current not selected: the highest selected one
      {"......", 3, "...x..", 3},  // nothing selected: the current one
      {".x.x..", 3, ".x.x..", 3},  // current selected: nothing to do
      {"......", -1, "......", -1},
      {"x.....", 9, "x.....", 0},
  };
  for (const Case& c : cases) {
    class_array_sel<Item, 8> sel;
    Fill(sel, "ABCDEF");
    SetFlags(sel, c.flags);
    sel.objects.set_current(c.current);
    sel.select_adjust();
    EXPECT_EQ(Selection(sel), c.wantFlags) << c.flags << " " << c.current;
    EXPECT_EQ(sel.current(), c.wantCurrent) << c.flags << " " << c.current;
  }
  class_array_sel<Item, 8> empty;
  empty.select_adjust();
  EXPECT_EQ(empty.current(), 0);
}

TEST_F(ClassArrayTest, SelectToSetsOrTogglesARange) {
  class_array_sel<Item, 8> sel;
  Fill(sel, "ABCDEF");
  SetFlags(sel, "......");
  sel.objects.set_current(4);
  // Both ends belong to the range: from current 4 to 1 sets the flags 1 to 4. With true, the
  // target also becomes current, in both halves.
  ASSERT_TRUE(sel.select_to(1, true));  // downwards
  EXPECT_EQ(Selection(sel), ".xxxx.");
  EXPECT_EQ(sel.current(), 1);
  EXPECT_EQ(sel.flags.current(), 1);

  SetFlags(sel, ".x.x..");
  sel.objects.set_current(1);
  // With false the flags 1 to 4 are flipped, x.x. to .x.x, and current then follows the rule of
  // the select_adjust() cases above.
  ASSERT_TRUE(sel.select_to(4, false));
  EXPECT_EQ(Selection(sel), "..x.x.");
  EXPECT_EQ(sel.current(), 4);  // current lost its flag: the highest selected one
  sel.objects.set_current(1);
  ASSERT_TRUE(sel.select_to(4, false));
  // Toggling twice restores the flags; current 1 is selected again and stays.
  EXPECT_EQ(Selection(sel), ".x.x..");
  EXPECT_EQ(sel.current(), 1);

  // Bad indices, a current index outside the table and an empty table.
  for (int bad : {-1, 6}) {
    EXPECT_FALSE(sel.select_to(bad, true)) << bad;
    EXPECT_EQ(Selection(sel), ".x.x..");
    EXPECT_EQ(sel.current(), 1);
  }
  sel.objects.set_current(-1);
  EXPECT_FALSE(sel.select_to(2, true));
  EXPECT_EQ(Selection(sel), ".x.x..");
  sel.clear();
  EXPECT_EQ(sel.count(), 0);
  EXPECT_EQ(sel.flags.count(), 0);
  sel.objects.set_current(0);
  EXPECT_FALSE(sel.select_to(0, true));
}

TEST_F(ClassArrayTest, SelRefusesARangeWhenTheHalvesDisagree) {
  class_array_sel<Item, 8> sel;
  Fill(sel, "ABC");
  // Index 2 is still valid for the three objects but not for the two flags, so a range up to it
  // must be refused. Ranges work again once the objects shrink too.
  ASSERT_TRUE(sel.flags.erase(2));  // an owner half-way through removing an entry
  sel.objects.set_current(0);
  EXPECT_FALSE(sel.select_to(2, true));
  EXPECT_EQ(Selection(sel), "..");
  ASSERT_TRUE(sel.objects.erase(2));
  EXPECT_TRUE(sel.select_to(1, true));
  EXPECT_EQ(Selection(sel), "xx");
}

}  // namespace
}  // namespace neet
