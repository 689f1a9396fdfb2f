/*
 * Checks the list of brush sizes in its XML file: what OpenBrushSize accepts, clamps or skips, the
 * exact text SaveBrushSize writes, and that a failed write leaves the file alone. Each test makes
 * its own temporary directory. The reader changes the caller's vector, so the tests start it with
 * a stray entry where it matters whether old contents go or stay.
 */
#include "engine/files/brush_size_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/files/text_file.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

using testing_text::ReadText;
using testing_text::W;
using testing_text::WriteText;

TEST(BrushSizeFile, ReadsClampedValuesInFileOrder) {
  testing_support::TempDir dir;
  const std::string path = dir.file("brush_size.xml");
  // Sizes are clamped to 1 to 2000: 0.5 gives 1 and 3000 gives 2000. An empty or absent value
  // gives 1, while abc, nan, inf and a number after a space are skipped. Repeated sizes stay,
  // unsorted.
  WriteText(path,
            "<Root><Sizes>"
            "<Size value=\"0.5\"/><Size value=\"\"/><Size value=\"3000\"/><Size value=\"12.5\"/>"
            "<Size value=\"abc\"/><Size value=\"nan\"/><Size value=\"inf\"/><Size value=\" 4\"/>"
            "<Size/><Size value=\"1e2\"/><Size value=\"10\"/><Size value=\"5\"/><Size value=\"10\"/>"
            "</Sizes></Root>");
  std::vector<double> sizes = {99};
  ASSERT_TRUE(OpenBrushSize(W(path), sizes));
  EXPECT_EQ(sizes, (std::vector<double>{1, 1, 2000, 12.5, 1, 100, 10, 5, 10}));
}

TEST(BrushSizeFile, WritesAndReadsBack) {
  testing_support::TempDir dir;
  const std::string path = dir.file("brush_size.xml");
  const std::vector<double> saved = {3, 5, 7.5, 5};
  ASSERT_TRUE(SaveBrushSize(W(path), saved));
  EXPECT_EQ(ReadText(path),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Root>\n"
            "    <Sizes>\n"
            "        <Size value=\"3\"/>\n"
            "        <Size value=\"5\"/>\n"
            "        <Size value=\"7.5\"/>\n"
            "        <Size value=\"5\"/>\n"
            "    </Sizes>\n"
            "</Root>\n");
  std::vector<double> sizes;
  ASSERT_TRUE(OpenBrushSize(W(path), sizes));
  EXPECT_EQ(sizes, saved);
  testing_text::ExpectFailedWriteKeepsFile(path, [&] { return SaveBrushSize(W(path), std::vector<double>(20, 1.0)); });
}

TEST(BrushSizeFile, FilesThatHoldNoSizes) {
  testing_support::TempDir dir;
  // Finding Sizes is what empties the list: with its one entry unusable the old 7 is gone and the
  // result is still false. In the other rows the 7 stays.
  const struct {
    const char* what;
    const char* text;
    size_t left;  // entries afterwards; the list starts with one
  } cases[] = {
      {"missing", nullptr, 1},
      {"malformed", "<Root><Sizes></Root>", 1},
      {"no Root", "<Sizes><Size value=\"3\"/></Sizes>", 1},
      {"no Sizes", "<Root><Size value=\"3\"/></Root>", 1},
      {"no usable entry", "<Root><Sizes><Size value=\"x\"/></Sizes></Root>", 0},
  };
  for (const auto& c : cases) {
    const std::string path = dir.file(c.what);
    if (c.text) WriteText(path, c.text);
    std::vector<double> sizes = {7};
    EXPECT_FALSE(OpenBrushSize(W(path), sizes)) << c.what;
    EXPECT_EQ(sizes.size(), c.left) << c.what;
  }
}

}  // namespace
}  // namespace neet
