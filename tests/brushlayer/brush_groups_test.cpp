// Group and list edits of the brush commands: duplicate names, erasing,
// removing and exchanging groups with their brushes, the pop-up menu state.
#include "app/brushlayer/brush_groups.h"

#include <gtest/gtest.h>

#include "engine/base/messages/messages_engine.h"

namespace {

using namespace brush_groups;

// Makes one brush per number, with that number as its group. -1 stands for a brush outside the
// groups, which the group edits below must leave at -1.
neet::BrushList List(std::initializer_list<int> groups) {
  neet::BrushList list;
  int i = 0;
  for (int g : groups) {
    auto brush = std::make_shared<neet::CBrushInfo>();
    brush->group = g;
    brush->name = std::to_wstring(i++);
    list.push_back(brush);
  }
  return list;
}

std::vector<int> Groups(const neet::BrushList& list) {
  std::vector<int> out;
  for (const auto& b : list) out.push_back(b->group);
  return out;
}

// Open flags alternate from true, so neighbouring groups differ and an exchange that forgot the
// flag would show.
std::vector<neet::CBrushListGroup> Named(std::initializer_list<const wchar_t*> names) {
  std::vector<neet::CBrushListGroup> out;
  bool open = true;
  for (const wchar_t* n : names) {
    out.push_back({open, n});
    open = !open;
  }
  return out;
}

// The prefix depends on the process-wide locale, so the test sets English and restores the old
// value. EXPECT rather than ASSERT lets a failure still reach the restoring line.
TEST(BrushGroupsTest, DuplicatesAreNamedOnce) {
  const int saved = neet::SLocale();
  neet::SetSLocale(neet::ML_ENGLISH);
  EXPECT_EQ(DuplicateName(L"Pen"), L"Copy of Pen");
  EXPECT_EQ(DuplicateName(L"Copy of Pen"), L"Copy of Pen");
  neet::SetSLocale(saved);
}

TEST(BrushGroupsTest, ErasingKeepsOrMovesTheActiveIndex) {
  struct Case {
    int count, index, active, expected;
  };
  // Erasing the last, active entry of three moves the index from 2 to 1; erasing entry 0 leaves it
  // at 0, now the following brush. An emptied list gives -1, and an index past the end (5 of 2)
  // changes nothing.
  const Case cases[] = {{3, 2, 2, 1}, {3, 0, 0, 0}, {3, 1, 1, 1}, {1, 0, 0, -1}, {2, 5, 1, 1}, {0, 0, -1, -1}};
  for (const Case& c : cases) {
    neet::BrushList list = List({});
    for (int i = 0; i < c.count; ++i) list.push_back(std::make_shared<neet::CBrushInfo>());
    // A second owner is held across the erase, so a count of 1 afterwards proves that the list let
    // go of its own reference.
    auto kept = c.index < c.count ? list[size_t(c.index)] : nullptr;
    EXPECT_EQ(EraseBrush(list, c.index, c.active), c.expected) << c.count << " " << c.index;
    if (kept) {
      EXPECT_EQ(kept.use_count(), 1) << "the erased entry lives while someone holds it";
    }
  }
}

// Group 1 has no brush, so it may go, and brushes of group 2 become group 1. Without the
// renumbering they would point past the two groups that remain.
TEST(BrushGroupsTest, DeletingAnEmptyGroupRenumbersTheLaterOnes) {
  neet::BrushList list = List({0, 2, -1, 2, 0});
  auto groups = Named({L"a", L"b", L"c"});
  EXPECT_FALSE(DeleteGroup(list, groups, 0)) << "group 0 holds brushes";
  EXPECT_FALSE(DeleteGroup(list, groups, 3));
  ASSERT_TRUE(DeleteGroup(list, groups, 1));
  EXPECT_EQ(Groups(list), (std::vector<int>{0, 1, -1, 1, 0}));
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[1].name, L"c");
}

TEST(BrushGroupsTest, MovingAGroupExchangesItWithItsNeighbour) {
  // Upper on group 2 is InsertGroup(target 2, t 1, +1, −1); lower on group 0
  // is InsertGroup(target 0, t 1, −1, +1).
  neet::BrushList list = List({0, 1, 2, 2, -1, 1});
  auto groups = Named({L"a", L"b", L"c"});
  // Groups 1 and 2 trade places. The brushes keep their order in the list and just swap numbers,
  // so {0, 1, 2, 2, -1, 1} becomes {0, 2, 1, 1, -1, 2}.
  ASSERT_TRUE(InsertGroup(list, groups, 2, 1, 1, -1));
  EXPECT_EQ(Groups(list), (std::vector<int>{0, 2, 1, 1, -1, 2}));
  EXPECT_EQ(groups[1].name, L"c");
  EXPECT_EQ(groups[2].name, L"b");
  EXPECT_TRUE(groups[1].expand);
  EXPECT_FALSE(groups[2].expand) << "open states travel with their groups";

  ASSERT_TRUE(InsertGroup(list, groups, 0, 1, -1, 1));
  EXPECT_EQ(Groups(list), (std::vector<int>{1, 2, 0, 0, -1, 2}));
  EXPECT_EQ(groups[0].name, L"c");
  EXPECT_EQ(groups[1].name, L"a");

  EXPECT_FALSE(InsertGroup(list, groups, 0, -1, 1, -1)) << "no group above the first";
  EXPECT_FALSE(InsertGroup(list, groups, 2, 3, -1, 1)) << "none below the last";
  // Refused moves must not have renumbered any brush before noticing that the neighbour is out of
  // range.
  EXPECT_EQ(Groups(list), (std::vector<int>{1, 2, 0, 0, -1, 2}));
}

TEST(BrushGroupsTest, PopupMenuState) {
  struct Case {
    int pointed, count;
    bool empty;
    GroupMenuState expected;
  };
  // Removing needs an empty group, moving up a group above and moving down one below. A pointed
  // index of -1 or 3 of 3 is no group, so the target becomes -1 and all entries are off, even with
  // the empty flag set.
  const Case cases[] = {
      {-1, 3, true, {-1, false, false, false, false}}, {0, 3, true, {0, true, true, false, true}},
      {1, 3, false, {1, true, false, true, true}},     {2, 3, true, {2, true, true, true, false}},
      {0, 1, false, {0, true, false, false, false}},   {3, 3, true, {-1, false, false, false, false}},
  };
  for (const Case& c : cases) {
    const GroupMenuState s = GroupMenu(c.pointed, c.count, c.empty);
    EXPECT_EQ(s.target, c.expected.target) << c.pointed;
    EXPECT_EQ(s.rename, c.expected.rename) << c.pointed;
    EXPECT_EQ(s.remove, c.expected.remove) << c.pointed;
    EXPECT_EQ(s.up, c.expected.up) << c.pointed;
    EXPECT_EQ(s.down, c.expected.down) << c.pointed;
  }
}

}  // namespace
