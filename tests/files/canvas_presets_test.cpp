/*
 * Checks CMangaStyles, a list of at most 32 canvas presets kept newest first. Add puts a preset at
 * the front, takes out an equal one, and drops the oldest from the back when the list is full.
 * Open works the other way round: it appends the file's presets in their order and stops at 32, so
 * presets already there are not pushed out. The file tests go through Save and Open in a temporary
 * directory, partly with XML written by hand.
 */
#include "engine/files/canvas_presets.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/files/text_file.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

using testing_text::ReadText;
using testing_text::W;
using testing_text::WriteText;

// Gives width and height the same unit; the tests mostly tell their presets apart by width alone.
TMangaStyle Style(double width, double height = 100.0, int32_t dpi = 600, int32_t unit = 0) {
  return TMangaStyle{width, height, unit, unit, dpi};
}

TEST(CanvasPresets, AddKeepsTheMostRecent32) {
  CMangaStyles styles;
  for (int i = 1; i <= 33; ++i) EXPECT_TRUE(styles.Add(Style(i)));
  ASSERT_EQ(styles.Styles().size(), 32u);
  EXPECT_EQ(styles.Styles().front().width, 33.0);
  EXPECT_EQ(styles.Styles().back().width, 2.0);  // the oldest fell off
}

TEST(CanvasPresets, AnEqualPresetMovesToTheFrontWithItsNewValues) {
  CMangaStyles styles;
  // The third preset, 210, lands at index 5 of eight because the five added after it stand in
  // front.
  for (int i = 0; i < 8; ++i) styles.Add(Style(i == 2 ? 210.0 : 1000.0 + i));
  // Newest first: index 5 holds the preset added third.
  ASSERT_EQ(styles.Styles()[5].width, 210.0);
  // 210.004 is within 0.01 of 210, so this is the same preset: Add returns false, the count stays
  // 8, and the new width goes to the front. The five entries before the old place shift back by
  // one, 1007 to index 1 and 1003 to index 5, and those behind it stay.
  EXPECT_FALSE(styles.Add(Style(210.004)));
  ASSERT_EQ(styles.Styles().size(), 8u);
  EXPECT_EQ(styles.Styles()[0].width, 210.004);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(styles.Styles()[i].width, 1000.0 + 8 - i) << i;
  EXPECT_EQ(styles.Styles()[6].width, 1001.0);
  // Another dpi is another preset.
  EXPECT_TRUE(styles.Add(Style(210.004, 100.0, 350)));
  EXPECT_EQ(styles.Styles().size(), 9u);
}

TEST(CanvasPresets, SameStyle) {
  // Sizes match when they differ by less than about 0.01, so 210.0099 equals 210 and 210.011 does
  // not. Units and dpi must match exactly. Both argument orders are tried, since the answer must
  // not depend on which comes first.
  const TMangaStyle a{210.0, 297.0, 1, 1, 600};
  struct Case {
    TMangaStyle b;
    bool same;
  } cases[] = {
      {{210.0099, 296.9901, 1, 1, 600}, true},
      {{210.011, 297.0, 1, 1, 600}, false},
      {{210.0, 297.011, 1, 1, 600}, false},
      {{210.0, 297.0, 2, 1, 600}, false},
      {{210.0, 297.0, 1, 0, 600}, false},
      {{210.0, 297.0, 1, 1, 601}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CMangaStyles::SameStyle(a, c.b), c.same) << c.b.width << " " << c.b.height;
    EXPECT_EQ(CMangaStyles::SameStyle(c.b, a), c.same);
  }
}

TEST(CanvasPresets, RemoveIgnoresIndexesOutOfRange) {
  CMangaStyles styles;
  for (int i = 1; i <= 3; ++i) styles.Add(Style(i));
  styles.Remove(-1);
  styles.Remove(3);
  ASSERT_EQ(styles.Styles().size(), 3u);
  // The list is 3, 2, 1, so index 1 holds the preset of width 2.
  styles.Remove(1);
  ASSERT_EQ(styles.Styles().size(), 2u);
  EXPECT_EQ(styles.Styles()[0].width, 3.0);
  EXPECT_EQ(styles.Styles()[1].width, 1.0);
}

TEST(CanvasPresets, WritesAndReadsBack) {
  testing_support::TempDir dir;
  const std::string path = dir.file("style.xml");
  CMangaStyles styles;
  styles.Add(TMangaStyle{1234567.0, 0.5, 2, 1, 72});
  styles.Add(TMangaStyle{21.0, 29.7, 1, 3, 600});  // unit 3 is written as pixel
  ASSERT_TRUE(styles.Save(W(path)));
  const std::string text = ReadText(path);
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
  EXPECT_NE(text.find("<Style width=\"21\" height=\"29.7\" widthUnit=\"cm\" heightUnit=\"pixel\" dpi=\"600\"/>"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("width=\"1.23457e+06\""), std::string::npos) << text;

  CMangaStyles read;
  ASSERT_TRUE(read.Open(W(path)));
  ASSERT_EQ(read.Styles().size(), 2u);
  EXPECT_TRUE(CMangaStyles::SameStyle(read.Styles()[0], TMangaStyle{21.0, 29.7, 1, 0, 600}));
  // Sizes are written with six significant digits, so 1234567 becomes 1.23457e+06 and reads back
  // as 1234570.
  EXPECT_TRUE(CMangaStyles::SameStyle(read.Styles()[1], TMangaStyle{1234570.0, 0.5, 2, 1, 72}));

  // A failed write reports it and keeps the old file.
  testing_text::ExpectFailedWriteKeepsFile(path, [&] { return styles.Save(W(path)); });
}

TEST(CanvasPresets, OpenAppendsAndSkipsBadPresets) {
  testing_support::TempDir dir;
  const std::string path = dir.file("style.xml");
  // Absent attributes get defaults: the first entry becomes 512 by 512 at 600 dpi. The next seven
  // are skipped for a number that is unreadable, not above zero or too large, such as 1e999, and
  // the good preset after them is still read.
  WriteText(path,
            "<Styles>"
            "<Style widthUnit=\"inch\"/>"
            "<Style width=\"1\" height=\"2\" dpi=\"abc\"/>"
            "<Style width=\"1\" height=\"2\" dpi=\"0\"/>"
            "<Style width=\"-5\" height=\"2\"/>"
            "<Style width=\"0\" height=\"2\"/>"
            "<Style width=\"nan\" height=\"2\"/>"
            "<Style width=\"1\" height=\"1e999\"/>"
            "<Style width=\" 1\" height=\"2\"/>"
            "<Style width=\"21\" height=\"29.7\" widthUnit=\"cm\" heightUnit=\"Inch\" dpi=\"350\"/>"
            "</Styles>");
  CMangaStyles styles;
  styles.Add(Style(7));
  ASSERT_TRUE(styles.Open(W(path)));
  ASSERT_EQ(styles.Styles().size(), 3u);
  EXPECT_EQ(styles.Styles()[0].width, 7.0);  // appended after what was there
  const TMangaStyle& d = styles.Styles()[1];
  EXPECT_EQ(d.width, 512.0);
  EXPECT_EQ(d.height, 512.0);
  EXPECT_EQ(d.widthUnit, 2);
  EXPECT_EQ(d.heightUnit, 0);
  EXPECT_EQ(d.dpi, 600);
  const TMangaStyle& s = styles.Styles()[2];
  EXPECT_EQ(s.width, 21.0);
  EXPECT_EQ(s.height, 29.7);
  EXPECT_EQ(s.widthUnit, 1);
  EXPECT_EQ(s.heightUnit, 0);  // words compare exactly
  EXPECT_EQ(s.dpi, 350);
}

TEST(CanvasPresets, OpenStopsAt32) {
  testing_support::TempDir dir;
  const std::string path = dir.file("style.xml");
  std::string text = "<Styles>";
  for (int i = 0; i < 40; ++i) text += "<Style width=\"" + std::to_string(i + 1) + "\"/>";
  WriteText(path, text + "</Styles>");
  CMangaStyles styles;
  for (int i = 0; i < 30; ++i) styles.Add(Style(1000 + i));
  ASSERT_TRUE(styles.Open(W(path)));
  ASSERT_EQ(styles.Styles().size(), 32u);
  // The 30 presets already there keep indexes 0 to 29, leaving room for the first two of the
  // file's 40.
  EXPECT_EQ(styles.Styles()[30].width, 1.0);
  EXPECT_EQ(styles.Styles()[31].width, 2.0);
}

TEST(CanvasPresets, FilesThatHoldNoPresets) {
  testing_support::TempDir dir;
  const struct {
    const char* what;
    const char* text;
  } cases[] = {{"missing", nullptr}, {"malformed", "<Styles><Style></Styles>"}, {"another root", "<Palette/>"}};
  for (const auto& c : cases) {
    const std::string path = dir.file(c.what);
    if (c.text) WriteText(path, c.text);
    CMangaStyles styles;
    styles.Add(Style(7));
    EXPECT_FALSE(styles.Open(W(path))) << c.what;
    EXPECT_EQ(styles.Styles().size(), 1u) << c.what;
  }
}

}  // namespace
}  // namespace neet
