/*
 * Checks the brush size list through all its uses: stepping, the editor's text, the picker,
 * captions and brush_size.xml. The order of the list belongs to the user and is never sorted, so
 * stepping and the file have to respect it. The 30 built-in sizes are the fallback for text
 * without a usable number and for a damaged file, whereas a stored list that is empty stays empty.
 */
#include "app/brushlayer/brush_sizes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/text_encoding.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(BrushSizes, SteppingFollowsTheListOrder) {
  const std::vector<double> builtIn = BuiltInBrushSizes();
  ASSERT_EQ(builtIn.size(), 30u);
  struct Case {
    std::vector<double> list;
    double size, larger, smaller;
  };
  // The results fit one rule: find the nearest entry, take it if it already lies in the wanted
  // direction, otherwise take its neighbour in the list. From 13 the nearest is 12, so smaller
  // gives 12 and larger gives the next entry, 15. The ends hold, and an empty list returns the
  // size unchanged.
  const Case cases[] = {
      {builtIn, 13, 15, 12},      {builtIn, 15, 20, 12},     {builtIn, 25, 30, 20},
      {builtIn, 2000, 2000, 1700}, {builtIn, 1, 2, 1},        {builtIn, 0.2, 1, 1},
      // Not sorted: the next entry, not the next larger value.
      {{50, 10, 30}, 10, 30, 50},  {{50, 10, 30}, 30, 30, 10}, {{}, 7, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(StepLarger(c.list, c.size), c.larger);
    EXPECT_EQ(StepSmaller(c.list, c.size), c.smaller);
  }
  // Equally near: the first wins; nothing within 99999: index 0.
  EXPECT_EQ(NearestBrushSizeIndex(builtIn, 25), 12);
  // 5 is farther than 99999 from 1e9, yet a list with entries must still give a valid index; -1 is
  // kept for the empty list.
  EXPECT_EQ(NearestBrushSizeIndex({5}, 1e9), 0);
  EXPECT_EQ(NearestBrushSizeIndex({}, 3), -1);
}

TEST(BrushSizes, EditorTextBothWays) {
  // The sum 0.1 + 0.2 isn't exactly 0.3 in binary, but the text must not show the stray digits.
  EXPECT_EQ(BrushSizeListText({1.5, 2, 2.25, 1000, 0.1 + 0.2}), L"1.5\n2\n2.25\n1000\n0.3\n");
  struct Case {
    const wchar_t* text;
    std::vector<double> list;
  };
  // Lines that aren't finite numbers are dropped and the others are clamped to 1 to 2000, so 0.5
  // becomes 1 and 3000 becomes 2000. Order and duplicates stay. If no line is usable, the built-in
  // list is returned.
  const Case cases[] = {
      {L"5\nabc\n0.5\n3000\n\n", {5, 1, 2000}},
      {L"nan\ninf\n1e999\n-inf\n12.5\r\n", {12.5}},
      {L"50\n10\n30\n10", {50, 10, 30, 10}},
      {L"", BuiltInBrushSizes()},
      {L"abc\nnan\n", BuiltInBrushSizes()},
      {L"\uff12\uff14\n\uff11\uff0e\uff15\n", {24, 1.5}},  // typed with an input method
      {L" 30\n12\t\n\uff13\uff10\u3000\n \t\n", {30, 12, 30}},  // blanks around a number
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSizeList(c.text), c.list) << neet::unicode_to_utf8(c.text);
}

TEST(BrushSizes, PickerLabelsGeometryAndHover) {
  EXPECT_EQ(BrushSizeLabel(8.5), L"8.5");
  EXPECT_EQ(BrushSizeLabel(150.5), L"150");
  EXPECT_EQ(BrushSizeLabel(40), L"40");
  EXPECT_EQ(BrushSizeLabel(99.95), L"100.0");  // one decimal, as given
  // Rows hold five cells and are 50 high: 30 sizes make 6 rows, or 300. The height stops at 500,
  // so the 51st size doesn't add a row.
  EXPECT_EQ(BrushSizePickerHeight(3), 50);
  EXPECT_EQ(BrushSizePickerHeight(30), 300);
  EXPECT_EQ(BrushSizePickerHeight(50), 500);
  EXPECT_EQ(BrushSizePickerHeight(51), 500);
  EXPECT_EQ(BrushSizePickerHeight(0), 0);
  // With a width of 200 the cells are 40 by 50, so (85, 120) is column 2 of row 2, cell 2 * 5 + 2
  // = 12. The last case gives 60 without regard to how many sizes exist, so a result must still be
  // compared with the list's length.
  const struct {
    int x, y, cell;
  } hovers[] = {{0, 0, 0}, {39, 49, 0}, {40, 0, 1}, {199, 0, 4}, {200, 0, -1}, {0, 50, 5},
                {85, 120, 12}, {-1, 10, -1}, {10, -1, -1}, {0, 600, 60}};
  for (const auto& h : hovers) EXPECT_EQ(BrushSizePickerCell(h.x, h.y, 200), h.cell) << h.x << "," << h.y;
}

TEST(BrushSizes, Captions) {
  // Below 100 one decimal is shown and cut, not rounded (99.96 gives 99.9); from 100 up the size
  // is rounded to a whole number. The millimetres need a dpi above 0: 30 / 300 * 25.4 = 2.54.
  const struct {
    double size;
    int dpi;
    const wchar_t* text;
  } cases[] = {{99.96, 0, L"Diameter: 99.9 [px]"},
               {100.04, 0, L"Diameter: 100 [px]"},
               {150.55, 0, L"Diameter: 151 [px]"},
               {20, 0, L"Diameter: 20.0 [px]"},
               {30, 300, L"Diameter: 30.0 [px]  2.54 [mm]"}};
  for (const auto& c : cases) EXPECT_EQ(DiameterCaption(L"Diameter", c.size, c.dpi), c.text);
  EXPECT_EQ(PercentCaption(L"Opacity", 0.505), L"Opacity: 51 [%]");
  EXPECT_EQ(PercentCaption(L"Min Width", 0), L"Min Width: 0 [%]");
}

TEST(BrushSizeFile, ReadsWritesAndKeepsAnUnreadableFile) {
  testing_support::TempDir dir;
  const std::wstring folder = neet::utf8_to_unicode(dir.path().string() + "/");
  BrushSizeFile file(folder);
  std::vector<double> list = BuiltInBrushSizes();
  EXPECT_TRUE(file.Open(list)) << "a missing file is no error";
  EXPECT_EQ(list, BuiltInBrushSizes());
  ASSERT_TRUE(file.Save({50, 10, 30.5}));
  EXPECT_TRUE(file.Open(list));
  EXPECT_EQ(list, (std::vector<double>{50, 10, 30.5}));

  // An empty list stays empty.
  std::ofstream(dir.file("brush_size.xml")) << "<?xml version=\"1.0\"?><Root><Sizes></Sizes></Root>";
  // Filled beforehand, so an empty result can only come from the file.
  list = BuiltInBrushSizes();
  EXPECT_TRUE(file.Open(list));
  EXPECT_TRUE(list.empty());

  // Damaged: the built-ins, the user's bytes kept aside before any write.
  const std::string damaged = "<Root><Sizes><Size value=\"3\"";
  std::ofstream(dir.file("brush_size.xml")) << damaged;
  // A new object, so the kept name checked below comes from this load and not from an earlier one.
  BrushSizeFile again(folder);
  list = BuiltInBrushSizes();
  EXPECT_FALSE(again.Open(list));
  EXPECT_EQ(list, BuiltInBrushSizes());
  ASSERT_FALSE(again.KeptFile().empty());
  std::ifstream kept(neet::unicode_to_utf8(again.KeptFile()));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damaged);
  EXPECT_NE(again.KeptFile().find(L"brush_size.xml.broken-"), std::wstring::npos);
  // Saving after the failure replaces the damaged file, so the next Open succeeds again.
  ASSERT_TRUE(again.Save(list));
  EXPECT_TRUE(again.Open(list));
  EXPECT_EQ(list, BuiltInBrushSizes());
}

}  // namespace
