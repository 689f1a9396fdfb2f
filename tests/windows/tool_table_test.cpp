/*
 * Checks the tool table as one round trip: a row index becomes a tool state, the state maps back
 * to a cell and a caption, a mouse position resolves to the same index, and the index selects a
 * name and an icon. The drawing tests paint into small in-memory images and compare single pixels,
 * so no window is needed. Expected values are written out as literals, so a change to the row
 * order, the cell size or the blending has to be repeated here.
 */
#include "app/windows/tool_table.h"

#include <gtest/gtest.h>

#include "app/windows/form_resource.h"
#include "app/windows/form_toolbar.h"
#include "engine/brush/manga_tool.h"
#include "engine/image/image32.h"
#include "tests/support/language_scope.h"

namespace {

using neet::CMangaTool;

TEST(ToolTable, EveryRowMapsBackToItselfAndNamesItsCaption) {
  for (int i = 0; i < tool_table::kToolCount; ++i) {
    CMangaTool tool;
    // Without this, an ApplyTool that returned true but changed nothing could go unnoticed. From
    // zoom in, such a call would leave caption -1 and fail even on row 0, whose cell index equals
    // the fallback.
    tool.SetViewZoomIn();  // something outside the table first
    ASSERT_TRUE(tool_table::ApplyTool(i, tool));
    EXPECT_EQ(tool_table::ToolIndex(tool), i);
    EXPECT_EQ(tool_table::CaptionIndex(tool), i);
  }
  CMangaTool tool;
  // Both ends of the range are probed: one below the first row and one past the last must be
  // refused.
  EXPECT_FALSE(tool_table::ApplyTool(-1, tool));
  EXPECT_FALSE(tool_table::ApplyTool(tool_table::kToolCount, tool));
}

TEST(ToolTable, StatesOutsideTheTableShowTheBrushCellAndNoCaption) {
  // Cell 0 is both the brush's own cell and the fallback, so only the caption tells them apart:
  // brush variant 0 gives 0 and 0, while variant 7 gives 0 and -1.
  const struct {
    int group;
    int variant;  // written into the group's variant field
    int index;
    int caption;
  } cases[] = {
      {CMangaTool::groupView, 3, 0, -1},   // zoom in
      {CMangaTool::groupView, 4, 0, -1},   // zoom out
      {CMangaTool::groupBrush, 7, 0, -1},  // a brush sub-tool not listed
      {CMangaTool::groupFill, 9, 0, -1},
      {CMangaTool::groupExt, 0, 0, -1},
      {CMangaTool::groupMove, 1, 15, 15},  // every move sub-tool is the move
      {CMangaTool::groupPath, 0, 10, 10},  // every path sub-tool is the object tool
      {CMangaTool::groupPath, 3, 10, 10},
      {CMangaTool::groupBrush, 0, 0, 0},
  };
  for (const auto& c : cases) {
    CMangaTool tool;
    // The group is set before the mode because SetMode stores the variant in the field of the
    // current group.
    tool.toolGroup = c.group;
    tool.SetMode(c.variant);
    EXPECT_EQ(tool_table::ToolIndex(tool), c.index) << c.group << "/" << c.variant;
    EXPECT_EQ(tool_table::CaptionIndex(tool), c.caption) << c.group << "/" << c.variant;
  }
}

TEST(ToolTable, NamesComeFromTheToolTableInEachLanguage) {
  neet::LanguageScope english(1);
  EXPECT_EQ(TFormToolbar::Str(0), L"Brush");
  EXPECT_EQ(TFormToolbar::Str(16), L"Select Rect");
  EXPECT_EQ(TFormToolbar::Str(25), L"Hand (Rotation)");
  // Exact text is pinned for locale 1 only; here each of the three locales just has to supply some
  // text for every row.
  for (int locale = 0; locale < 3; ++locale) {
    neet::LanguageScope scope(locale);
    for (int i = 0; i < tool_table::kToolCount; ++i) EXPECT_FALSE(TFormToolbar::Str(i).empty()) << locale << " " << i;
  }
}

TEST(ToolTable, HitTestStartsCellsAtMultiplesOf24) {
  // With two columns the index is y / 24 * 2 + x / 24. For (13, 205) that is row 8, column 0, so
  // 16; for (47, 311) it is row 12, column 1, so 25. x = 48 is a miss although the canvas is 50
  // wide, because the margin belongs to no cell.
  const struct {
    int x, y, index;
  } cases[] = {{0, 0, 0},     {23, 23, 0},  {24, 0, 1},   {47, 23, 1},   {48, 0, -1},  {0, 24, 2},
               {13, 205, 16}, {47, 311, 25}, {0, 312, -1}, {-1, 0, -1},  {0, -1, -1},  {49, 300, -1}};
  for (const auto& c : cases) EXPECT_EQ(tool_table::OnIndex(c.x, c.y), c.index) << c.x << "," << c.y;
  EXPECT_EQ(tool_table::OnIndex(0, 24, 2, 1), -1);  // fewer icons than cells
}

TEST(ToolTable, CanvasHasTheGridAndItsMargin) {
  // Two columns of 24 plus 2 give 50, and 13 rows of 24 plus 2 give 314.
  EXPECT_EQ(tool_table::CanvasSize().width, 50);
  EXPECT_EQ(tool_table::CanvasSize().height, 314);
  EXPECT_EQ(tool_table::CanvasSize(2, 3).height, 2 * 24 + 2);  // a partial row counts
  EXPECT_EQ(tool_table::CanvasSize(3, 6).width, 74);
}

TEST(ToolTable, MakeAlphaImageTakesCoverageFromRedAndGreyFromGreen) {
  neet::CImage32 image(2, 1);
  // Red 0x34 becomes the alpha and green 0x56 fills all three colour channels. Blue and the old
  // alpha are dropped, which the second pixel shows: its alpha of 0 ends as 0xff.
  image.PixelSetNC(0, 0, neet::Bpp32(0xff345678));
  image.PixelSetNC(1, 0, neet::Bpp32(0x00ff00ff));
  tool_table::MakeAlphaImage(image);
  EXPECT_EQ(image.PixelGet(0, 0).Value(), 0x34565656u);
  EXPECT_EQ(image.PixelGet(1, 0).Value(), 0xff000000u);
}

TEST(ToolTable, FocusFrameHasSoftenedCorners) {
  neet::CImage32 image(30, 30);
  const neet::TBpp32 white = neet::Bpp32(0xffffffff);
  image.Fill(white);
  tool_table::DrawFocus(&image, 3, 4);
  const neet::TBpp32 focus = neet::Bpp32(tool_table::kFocusColour);
  // Drawn at (3, 4), the frame covers x 3 to 26 and y 4 to 27, a 24 by 24 square. These points lie
  // on its edges, clear of the corners.
  for (const auto& p : {std::pair{5, 4}, {24, 4}, {5, 27}, {3, 6}, {26, 25}}) EXPECT_EQ(image.PixelGet(p.first, p.second), focus);
  // Corners: the outermost pixel untouched, the three next to it half.
  EXPECT_EQ(image.PixelGet(3, 4), white);
  EXPECT_EQ(image.PixelGet(26, 27), white);
  for (const auto& p : {std::pair{4, 4}, {3, 5}, {4, 5}, {25, 27}, {26, 26}, {25, 26}}) {
    const neet::TBpp32 c = image.PixelGet(p.first, p.second);
    EXPECT_NE(c, white);
    EXPECT_NE(c, focus);
    // Halfway between 49 and 255 is 152; the tolerance of 2 leaves room for rounding in the blend.
    EXPECT_NEAR(c.r, (49 + 255) / 2, 2);
  }
  EXPECT_EQ(image.PixelGet(15, 15), white);  // inside stays
}

TEST(ToolTable, ToolImageIsTheIconOnWhiteInALightFrame) {
  neet::CImage32 icon(24, 24);
  icon.Fill(neet::Bpp32(0));  // transparent
  icon.PixelSetNC(5, 5, neet::Bpp32(0xff000000));
  neet::CImage32 image;
  tool_table::DrawToolImage(&image, icon);
  ASSERT_EQ(image.Width(), 24);
  // The result is two rows shorter than the icon, and the icon pixel at (5, 5) keeps its position.
  ASSERT_EQ(image.Height(), 22);
  EXPECT_EQ(image.PixelGet(5, 5).Value(), 0xff000000u);
  EXPECT_EQ(image.PixelGet(10, 10).Value(), 0xffffffffu);
  // Corners and edge points alike are darkened to about 191 in red yet stay opaque.
  for (const auto& p : {std::pair{0, 0}, {23, 0}, {0, 21}, {23, 21}, {0, 10}, {23, 10}, {10, 21}}) {
    const neet::TBpp32 c = image.PixelGet(p.first, p.second);
    EXPECT_NEAR(c.r, 255 - 64, 2) << p.first << "," << p.second;
    EXPECT_EQ(c.a, 255);
  }
}

TEST(FormResource, EveryStoreNameReadsItsPictureAtItsSize) {
  const struct {
    const char* name;
    int side;
  } cases[] = {{"ImageAlignBrushOff", 18}, {"ImageAlignShapeMm", 18}, {"ImageCurveClose", 20}, {"ImageCurveMirror", 20}};
  for (int i = 0; i < tool_table::kToolCount; ++i) {
    neet::CImage32 image;
    ASSERT_TRUE(TFormResource::Load(tool_table::Row(i).icon, &image)) << i;
    EXPECT_EQ(image.Width(), 24);
    EXPECT_EQ(image.Height(), 24);
    // Something is drawn: some pixel has coverage.
    int covered = 0;
    // Red is tested because a loaded picture holds its coverage there, the channel MakeAlphaImage
    // turns into alpha.
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) covered += image.PixelGet(x, y).r > 128;
    EXPECT_GT(covered, 10) << i;
  }
  for (const auto& c : cases) {
    neet::CImage32 image;
    ASSERT_TRUE(TFormResource::Load(c.name, &image)) << c.name;
    EXPECT_EQ(image.Width(), c.side) << c.name;
  }
  // A failed load must leave the caller's image as it was, so its width is still 3 after an
  // unknown name and a null one.
  neet::CImage32 image(3, 3);
  EXPECT_FALSE(TFormResource::Load("ImageNothing", &image));
  EXPECT_FALSE(TFormResource::Load(nullptr, &image));
  EXPECT_EQ(image.Width(), 3);
}

}  // namespace
