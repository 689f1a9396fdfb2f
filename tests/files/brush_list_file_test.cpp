/*
 * Pins down the brush list's XML format from both sides: the exact text SaveBrush writes, and what
 * OpenBrush makes of good, odd and broken text. Most tests write a small XML file into the
 * fixture's temporary directory, call OpenBrush and compare what it leaves in the caller's
 * variables. The lists passed in are also input, since what the file does not mention can stay as
 * it was, so several tests fill them beforehand. The last two tests leave parsing aside for list
 * conversion and failed writes.
 */
#include "engine/files/brush_list_file.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/files/text_file.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

using testing_text::ReadText;
using testing_text::W;
using testing_text::WriteText;

// Carries the return value and the output arguments of one OpenBrush call. No test expects 99, so
// an active index left unset shows up where it is compared.
struct ReadResult {
  bool ok = false;
  std::vector<CBrushInfo> brushes;
  std::vector<CBrushListGroup> groups;
  int32_t active = 99;
};

class BrushListFile : public ::testing::Test {
 protected:
  // Reads `body` as the content of "Root".
  ReadResult Read(const std::string& body, size_t groupCount = 0) {
    const std::string path = dir_.file("brush.xml");
    WriteText(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root>" + body + "</Root>");
    ReadResult r;
    // The groups must have their size before the call: without a Groups element a brush's group
    // index is checked against the groups passed in. With groupCount 3, group 2 is kept and group
    // 3 becomes -1.
    r.groups.resize(groupCount);
    r.ok = OpenBrush(W(path), r.brushes, r.groups, &r.active);
    return r;
  }

  testing_support::TempDir dir_;
};

TEST_F(BrushListFile, WritesAPen) {
  CBrushInfo pen;
  pen.name = L"A";
  const std::string path = dir_.file("brush.xml");
  // The index 3 names no brush in this list of one, and SaveBrush still writes it as given;
  // bringing it into range is left to the reading side.
  ASSERT_TRUE(SaveBrush(W(path), {pen}, {{false, L"G"}}, 3));
  EXPECT_EQ(ReadText(path),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Root>\n"
            "    <Brushes>\n"
            "        <Brush type=\"pen\" name=\"A\" group=\"-1\" R=\"10\" minR=\"0\" control=\"1\" alpha=\"1\" "
            "pressWidth=\"true\" pressTrans=\"false\" iriNuki=\"false\"/>\n"
            "    </Brushes>\n"
            "    <Groups>\n"
            "        <Group name=\"G\" expand=\"false\"/>\n"
            "    </Groups>\n"
            "    <Active index=\"3\"/>\n"
            "    <Version ver=\"1\"/>\n"
            "</Root>\n");
}

TEST_F(BrushListFile, WritesAndReadsBack) {
  // The fractions used here are exact in binary and short in decimal, which lets the doubles be
  // compared with EXPECT_EQ after the trip through text.
  std::vector<CBrushInfo> saved(5);
  saved[0].SetErase();
  saved[0].softEdge = true;
  saved[0].name = L"消しゴム & \"soft\"";
  saved[0].group = 1;
  saved[0].R = saved[0].curR = 25.5;
  saved[0].alpha = 0.5;
  saved[1].SetWC();
  // A wc brush without the softEdge attribute reads back as soft, so false survives only if it is
  // written out.
  saved[1].softEdge = false;
  saved[1].prop.values[0] = 12;
  saved[2].SetBitmap();
  saved[2].bitmapFile = L"brush_bitmap/星.png";
  saved[2].prop.values[0] = 30;
  saved[2].prop.values[3] = 77;
  saved[2].pressTrans = true;
  saved[3].type = brushStamp;  // a tool's own kind: stored as a pen
  saved[3].iriNuki = true;
  saved[4].iriNuki = true;
  saved[4].control = 2.5;
  saved[4].minR = 0.25;
  saved[4].pressWidth = false;
  const std::vector<CBrushListGroup> groups = {{true, L"Inks"}, {false, L"影"}};
  const std::string path = dir_.file("brush.xml");
  ASSERT_TRUE(SaveBrush(W(path), saved, groups, 2));

  std::vector<CBrushInfo> brushes;
  std::vector<CBrushListGroup> readGroups;
  int32_t active = -5;
  ASSERT_TRUE(OpenBrush(W(path), brushes, readGroups, &active));
  EXPECT_EQ(active, 2);
  ASSERT_EQ(readGroups.size(), 2u);
  EXPECT_TRUE(readGroups[0].expand);
  EXPECT_EQ(readGroups[1].name, L"影");
  EXPECT_FALSE(readGroups[1].expand);
  ASSERT_EQ(brushes.size(), saved.size());
  for (size_t i = 0; i < saved.size(); ++i) {
    SCOPED_TRACE(i);
    const CBrushInfo& a = saved[i];
    const CBrushInfo& b = brushes[i];
    EXPECT_EQ(b.type, a.type == brushStamp ? brushPen : a.type);
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(b.group, a.group);
    EXPECT_EQ(b.R, a.R);
    // The file holds R but no curR, as the pen's text above shows; the reader sets curR from R.
    EXPECT_EQ(b.curR, a.R);
    EXPECT_EQ(b.alpha, a.alpha);
    EXPECT_EQ(b.minR, a.minR);
    EXPECT_EQ(b.control, a.control);
    EXPECT_EQ(b.pressWidth, a.pressWidth);
    EXPECT_EQ(b.pressTrans, a.pressTrans);
    EXPECT_EQ(b.softEdge, a.softEdge);
    EXPECT_EQ(b.iriNuki, a.iriNuki);
    EXPECT_EQ(b.bitmapFile, a.bitmapFile);
    EXPECT_EQ(b.prop.count, a.type == brushStamp ? 0 : a.prop.count);
    for (int s = 0; s < b.prop.count; ++s) EXPECT_EQ(b.prop.values[s], a.prop.values[s]) << s;
  }
}

// Type and option words are matched exactly. Unknown types, here stamp and the oddly cased BitMap,
// fall back to pen, and TRUE does not switch iriNuki on.
TEST_F(BrushListFile, KindsAndTheirOptions) {
  const ReadResult r = Read(
      "<Brushes>"
      "<Brush type=\"stamp\"/>"
      "<Brush type=\"BitMap\"/>"
      "<Brush type=\"bitmapwc\" file=\"tip.png\"/>"
      "<Brush type=\"wc\"/>"
      "<Brush type=\"wc\" softEdge=\"yes\"/>"
      "<Brush type=\"erase\"/>"
      "<Brush type=\"erase\" softEdge=\"true\"/>"
      "<Brush type=\"pen\" iriNuki=\"TRUE\" softEdge=\"true\"/>"
      "<Brush type=\"program\" file=\"no such script.lua\"/>"
      "</Brushes>");
  ASSERT_EQ(r.brushes.size(), 9u);
  // The soft edge depends on the kind: wc is soft by default, and the word yes does not change
  // that; erase is hard until it reads true; a pen ignores the attribute.
  const struct {
    TBrushType type;
    bool softEdge;
  } want[] = {{brushPen, false},    {brushPen, false},  {brushBitmapWC, false},
              {brushWC, true},      {brushWC, true},    {brushErase, false},
              {brushErase, true},   {brushPen, false},  {brushProgram, false}};
  for (size_t i = 0; i < r.brushes.size(); ++i) {
    EXPECT_EQ(r.brushes[i].type, want[i].type) << i;
    EXPECT_EQ(r.brushes[i].softEdge, want[i].softEdge) << i;
    EXPECT_FALSE(r.brushes[i].iriNuki) << i;
    EXPECT_EQ(r.brushes[i].name, L"") << i;
  }
  EXPECT_EQ(r.brushes[2].bitmapFile, L"tip.png");
  EXPECT_EQ(r.brushes[8].scriptFile, L"no such script.lua");
  EXPECT_EQ(r.brushes[8].bitmapFile, L"");
}

TEST_F(BrushListFile, ReadValuesAreBroughtIntoRange) {
  // The rows show the limits: R 1 to 2000, minR 0 to 1, control 0.01 to 4, alpha 0 to 1. An empty
  // number counts as 0 and is then clamped, so an empty R gives 1 and not the default 10. A group
  // is not clamped: with two groups, index 2 becomes -1, as do -5 and an empty text.
  const struct {
    const char* attributes;
    double R, minR, control, alpha;
    int32_t group;
  } cases[] = {
      {"R=\"3000\" minR=\"2\" control=\"100\" alpha=\"1.5\" group=\"1\"", 2000, 1, 4, 1, 1},
      {"R=\"0.5\" minR=\"-1\" control=\"0\" alpha=\"-1\" group=\"2\"", 1, 0, 0.01, 0, -1},
      {"R=\"\" minR=\"\" control=\"-3\" alpha=\"\" group=\"-5\"", 1, 0, 0.01, 0, -1},
      {"R=\"12.5\" minR=\"0.25\" control=\"1e0\" alpha=\"+0.5\" group=\"\"", 12.5, 0.25, 1, 0.5, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    const ReadResult r = Read(std::string("<Brushes><Brush type=\"blur\" option0=\"1000\" ") + c.attributes +
                                  "/></Brushes>",
                              2);
    EXPECT_TRUE(r.ok);
    ASSERT_EQ(r.brushes.size(), 1u);
    const CBrushInfo& b = r.brushes[0];
    EXPECT_EQ(b.R, c.R);
    EXPECT_EQ(b.curR, c.R);
    EXPECT_EQ(b.minR, c.minR);
    EXPECT_EQ(b.control, c.control);
    EXPECT_EQ(b.alpha, c.alpha);
    EXPECT_EQ(b.group, c.group);
    EXPECT_EQ(b.prop.values[0], 100);  // the blur amount's top
  }
}

TEST_F(BrushListFile, ANumberErrorStopsThatBrushOnly) {
  // Values before the bad one stay, and those after it keep the blur defaults R 10, alpha 1 and
  // option0 40. In the first row group 1 is taken, R fails on abc, and the alpha and option0 that
  // follow are not applied. The words nan and inf count as errors too, rather than being clamped.
  const struct {
    const char* attributes;
    int32_t group;
    double R, alpha;
    int32_t option0;
  } cases[] = {
      {"group=\"1\" R=\"abc\" alpha=\"0.5\" option0=\"5\"", 1, 10, 1, 40},
      {"group=\"1.5\" R=\"20\"", -1, 10, 1, 40},
      {"R=\"nan\"", -1, 10, 1, 40},
      {"R=\"20\" alpha=\"inf\" option0=\"5\"", -1, 20, 1, 40},
      {"R=\"20\" alpha=\"0.5\" option0=\"1000\" option1=\"x\"", -1, 20, 0.5, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    const std::string bad = std::string("<Brush type=\"blur\" ") + c.attributes + "/>";
    ReadResult r = Read("<Brushes>" + bad + "</Brushes>", 2);
    EXPECT_FALSE(r.ok);  // the one brush was not read whole
    ASSERT_EQ(r.brushes.size(), 1u);
    const CBrushInfo& b = r.brushes[0];
    EXPECT_EQ(b.type, brushBlur);
    EXPECT_EQ(b.group, c.group);
    EXPECT_EQ(b.R, c.R);
    EXPECT_EQ(b.alpha, c.alpha);
    EXPECT_EQ(b.prop.values[0], c.option0);  // slots are clamped even so
    // One brush read whole is enough for true. The broken one is not dropped, so the list has two
    // entries.
    r = Read("<Brushes>" + bad + "<Brush/></Brushes>", 2);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.brushes.size(), 2u);
  }
}

TEST_F(BrushListFile, EarliestLayoutIsConverted) {
  // The version 0 conversion makes five slots out of these four options: 50 is put into slot 2,
  // the old third option 3 becomes 300 in slot 3, and the old fourth, 40, moves to slot 4.
  const std::string brush = "<Brushes><Brush type=\"bitmap\" option0=\"10\" option1=\"20\" option2=\"3\" "
                            "option3=\"40\"/></Brushes>";
  // Before clamping, version 0 gives 10, 20, 50, 300, 40; the slot ranges are
  // 5..100, 0..1, 0..100, 0..100, 0..1.
  const std::array<int32_t, 5> converted = {10, 1, 50, 100, 1};
  // With version 1 the options stay in their slots and are just clamped; slot 4, absent from the
  // file, comes out as 1.
  const std::array<int32_t, 5> kept = {10, 1, 3, 40, 1};
  const struct {
    const char* version;
    std::array<int32_t, 5> slots;
  } cases[] = {
      {"", converted},
      {"<Version/>", converted},
      {"<Version ver=\"x\"/>", converted},
      {"<Version ver=\"0\"/>", converted},
      {"<Version ver=\"1\"/>", kept},
  };
  for (const auto& c : cases) {
    const ReadResult r = Read(brush + c.version);
    ASSERT_EQ(r.brushes.size(), 1u) << c.version;
    for (size_t i = 0; i < c.slots.size(); ++i) EXPECT_EQ(r.brushes[0].prop.values[i], c.slots[i]) << c.version << i;
  }
}

TEST_F(BrushListFile, ActiveIndexAlwaysNamesABrush) {
  const std::string two = "<Brushes><Brush/><Brush/></Brushes>";
  // An index that is negative, unreadable or past the end falls back to the first brush, and to -1
  // when there are no brushes. With two brushes 1 is kept, while 2 and -2 both give 0.
  const struct {
    std::string body;
    int32_t active;
  } cases[] = {
      {two, 0},
      {two + "<Active index=\"\"/>", 0},
      {two + "<Active index=\"-1\"/>", 0},
      {"<Brushes/><Active index=\"\"/>", -1},
      {two + "<Active index=\"1\"/>", 1},
      {two + "<Active index=\"2\"/>", 0},
      {two + "<Active index=\"-2\"/>", 0},
      {two + "<Active index=\"abc\"/>", 0},
      {"<Brushes/>", -1},
      {"<Brushes/><Active index=\"0\"/>", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.body).active, c.active) << c.body;
}

TEST_F(BrushListFile, EachListIsReplacedOnlyWhenPresent) {
  // An empty "Brushes" empties the list and gives false; groups and the
  // active index are still read.
  ReadResult r = Read("<Brushes/><Groups><Group name=\"g\" expand=\"true\"/><Group/></Groups>", 5);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.brushes.empty());
  ASSERT_EQ(r.groups.size(), 2u);
  EXPECT_EQ(r.groups[0].name, L"g");
  EXPECT_TRUE(r.groups[0].expand);
  EXPECT_FALSE(r.groups[1].expand);

  // Without "Groups" the groups stay, and group indexes are checked against them.
  r = Read("<Brushes><Brush group=\"2\"/><Brush group=\"3\"/></Brushes>", 3);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.groups.size(), 3u);
  EXPECT_EQ(r.brushes[0].group, 2);
  EXPECT_EQ(r.brushes[1].group, -1);

  // Without "Brushes" the brushes stay.
  const std::string path = dir_.file("groups.xml");
  WriteText(path, "<Root><Groups/></Root>");
  std::vector<CBrushInfo> brushes(2);
  std::vector<CBrushListGroup> groups(1);
  int32_t active = 7;
  // Without a brush read the result is false, yet the empty Groups has cleared the groups. The
  // missing Active gives 0, the first of the two kept brushes.
  EXPECT_FALSE(OpenBrush(W(path), brushes, groups, &active));
  EXPECT_EQ(brushes.size(), 2u);
  EXPECT_TRUE(groups.empty());
  EXPECT_EQ(active, 0);
}

TEST_F(BrushListFile, FilesThatHoldNoList) {
  // A null text means the file is not written at all. The last row is well-formed and has the
  // right root, but with neither Brushes nor Groups it counts as damaged and not as an empty list.
  const struct {
    const char* what;
    const char* text;
    TBrushListRead outcome;
  } cases[] = {
      {"missing", nullptr, TBrushListRead::missing},
      {"empty", "", TBrushListRead::damaged},
      {"malformed", "<Root><Brushes><Brush></Root>", TBrushListRead::damaged},
      {"no Root", "<Brushes><Brush/></Brushes>", TBrushListRead::damaged},
      {"another list", "<Root><Sizes><Size value=\"3\"/></Sizes><Active index=\"0\"/></Root>",
       TBrushListRead::damaged},
  };
  for (const auto& c : cases) {
    const std::string path = dir_.file(c.what);
    if (c.text) WriteText(path, c.text);
    std::vector<CBrushInfo> brushes(1);
    brushes[0].name = L"kept";
    std::vector<CBrushListGroup> groups(1);
    int32_t active = 7;
    TBrushListRead outcome = TBrushListRead::read;
    EXPECT_FALSE(OpenBrush(W(path), brushes, groups, &active, &outcome)) << c.what;
    EXPECT_EQ(outcome, c.outcome) << c.what;
    ASSERT_EQ(brushes.size(), 1u) << c.what;
    EXPECT_EQ(brushes[0].name, L"kept");
    EXPECT_EQ(groups.size(), 1u) << c.what;
    // The active index is set even when there was no file to read: it becomes 0, because the one
    // kept brush can be active.
    EXPECT_EQ(active, 0) << c.what;
  }
}

// A list without brushes is told apart from one whose brushes are all
// damaged: only the second holds something of the user's.
TEST_F(BrushListFile, TellsAnEmptyListFromDamagedBrushes) {
  const struct {
    const char* body;
    TBrushListRead outcome;
  } cases[] = {
      {"<Groups><Group name=\"G\"/></Groups>", TBrushListRead::noBrush},
      {"<Brushes/><Active index=\"3\"/>", TBrushListRead::noBrush},
      {"<Brushes><Brush R=\"x\"/><Brush alpha=\"?\"/></Brushes>", TBrushListRead::damaged},
      {"<Brushes><Brush R=\"x\"/><Brush/></Brushes>", TBrushListRead::readPartly},
      {"<Brushes><Brush R=\"5\"/><Brush/></Brushes>", TBrushListRead::read},
  };
  for (const auto& c : cases) {
    const std::string path = dir_.file("brush.xml");
    WriteText(path, std::string("<Root>") + c.body + "</Root>");
    // The first row has no Brushes element, yet its outcome is noBrush although the caller still
    // has brushes: the outcome describes the file and not the caller's list.
    std::vector<CBrushInfo> brushes(3);
    std::vector<CBrushListGroup> groups;
    TBrushListRead outcome = TBrushListRead::missing;
    // True needs at least one brush read whole; a damaged one beside it turns read into
    // readPartly.
    const bool brushesRead = c.outcome == TBrushListRead::read || c.outcome == TBrushListRead::readPartly;
    EXPECT_EQ(OpenBrush(W(path), brushes, groups, nullptr, &outcome), brushesRead) << c.body;
    EXPECT_EQ(outcome, c.outcome) << c.body;
  }
}

TEST_F(BrushListFile, SharedListConvertsBothWays) {
  std::vector<CBrushInfo> values(2);
  values[0].name = L"A";
  values[1].SetProgram();
  values[1].scriptFile = L"x.bs";
  BrushList list = MakeBrushList(values);
  ASSERT_EQ(list.size(), 2u);
  list[0]->name = L"changed";
  EXPECT_EQ(values[0].name, L"A") << "entries are copies";
  // A null entry is skipped when the values are taken back: three entries give two brushes.
  list.insert(list.begin() + 1, nullptr);
  const std::vector<CBrushInfo> back = BrushValues(list);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].name, L"changed");
  EXPECT_EQ(back[1].type, brushProgram);
  EXPECT_EQ(back[1].scriptFile, L"x.bs");
}

TEST_F(BrushListFile, FailedWriteKeepsTheOldFile) {
  const std::string path = dir_.file("brush.xml");
  ASSERT_TRUE(SaveBrush(W(path), {CBrushInfo()}, {}, 0));
  testing_text::ExpectFailedWriteKeepsFile(path, [&] { return SaveBrush(W(path), std::vector<CBrushInfo>(20), {}, 0); });
}

}  // namespace
}  // namespace neet
