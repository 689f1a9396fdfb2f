#include "engine/document/manga_layer_vectors.h"

#include <gtest/gtest.h>

namespace neet {
namespace {

struct Item {
  int type = 0;
  bool visible = true;
};
using List = class_array_sel<Item, 1024>;

// n objects; the flags of `selected` set, `current` current.
void Make(List& list, int n, std::vector<int> selected, int current) {
  for (int i = 0; i < n; ++i) list.add()->type = i % 3;
  list.clear_selection();
  for (int i : selected) list.set_selected(i, true);
  list.objects.set_current(current);
  list.flags.set_current(current);
}

TEST(LayerVectors, AddIndex) {
  struct Case {
    int n;
    std::vector<int> selected;
    int current;
    int index;
  };
  const Case cases[] = {{0, {}, 0, 0}, {8, {2, 5}, 5, 6}, {8, {3}, 3, 4}, {8, {7}, 7, 8}, {8, {0, 1, 6}, 1, 7}};
  for (const Case& c : cases) {
    List list;
    Make(list, c.n, c.selected, c.current);
    EXPECT_EQ(VectorAddIndexOf(list), c.index) << c.n << " " << c.current;
  }
}

TEST(LayerVectors, SelectByIndexKeepsTheCurrentSelected) {
  List list;
  Make(list, 6, {0, 1}, 1);
  VectorSelectIn(list, {4, 2, 99, -1});
  for (int i = 0; i < 6; ++i) EXPECT_EQ(list.selected(i), i == 2 || i == 4) << i;
  EXPECT_TRUE(list.selected(list.current()));
  VectorSelectIn(list, {});
  EXPECT_TRUE(list.selected(list.current()));  // nothing listed: the current one stays selected
}

TEST(LayerVectors, SelectedType) {
  List list;
  Make(list, 6, {}, 0);
  list.clear_selection();
  auto typeOf = [](const Item& item) { return item.type; };
  int type = 42;
  EXPECT_TRUE(SelectedTypeOf(list, typeOf, &type));
  EXPECT_EQ(type, 42);  // nothing selected: untouched
  list.set_selected(1, true);
  list.set_selected(4, true);  // types 1 and 1
  EXPECT_TRUE(SelectedTypeOf(list, typeOf, &type));
  EXPECT_EQ(type, 1);
  list.set_selected(2, true);  // type 2
  EXPECT_FALSE(SelectedTypeOf(list, typeOf, &type));
}

TEST(LayerVectors, DeleteByIdentityAndSelection) {
  List list;
  Make(list, 5, {1, 3}, 3);
  const Item* keep = list[0];
  const Item* four = list[4];
  Item stranger;
  VectorDeleteFrom(list, {list[2], &stranger});
  ASSERT_EQ(list.count(), 4);
  EXPECT_EQ(list.flags.count(), 4);
  VectorDeleteSelected(list);
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list[0], keep);
  EXPECT_EQ(list[1], four);
  EXPECT_TRUE(list.selected(list.current()));
  list[1]->visible = false;
  EXPECT_TRUE(AnyVector(list, false, [](const Item& i) { return !i.visible; }));
}

}  // namespace
}  // namespace neet
