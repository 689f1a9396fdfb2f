// The effect-line dialogs' shared rules without windows: the width
// caption, the settle and quick-drawing rules, the direction of the mouse,
// the opening centre and the thumbnail fit of extreme documents.
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/windows/filters/effect_line_core.h"

namespace {

using namespace effect_lines;

// The width comes in half pixels, and the millimetres follow from the resolution at 25.4 mm to the
// inch: 33 is 16.5 px, and 16.5 * 25.4 / 600 = 0.6985, shown as 0.70.
TEST(EffectLineCoreTest, WidthCaptionGivesPixelsAndMillimetres) {
  EXPECT_EQ(WidthLabel(33, 600), L"16.50 px / 0.70 mm");
  EXPECT_EQ(WidthLabel(4, 600), L"2.00 px / 0.08 mm");
  EXPECT_EQ(WidthLabel(100, 350), L"50.00 px / 3.63 mm");
}

TEST(EffectLineCoreTest, FullPreviewWaitsMoreThan800Ms) {
  // The second start lies 512 ticks before the 32-bit counter wraps, so last + 801 is 289 there.
  // The elapsed time has to be an unsigned difference; comparing the two ticks directly would see
  // time running backwards.
  for (uint32_t last : {1000u, 0xfffffe00u}) {
    SCOPED_TRACE(last);
    EXPECT_FALSE(FullPreviewDue(last + 799, last, true, true));
    EXPECT_FALSE(FullPreviewDue(last + 800, last, true, true));
    EXPECT_TRUE(FullPreviewDue(last + 801, last, true, true));
    EXPECT_FALSE(FullPreviewDue(last + 801, last, false, true));
    EXPECT_FALSE(FullPreviewDue(last + 801, last, true, false));
  }
  // The limit is exclusive: 150 is not yet quick, and without the flag even 1000 is not.
  EXPECT_FALSE(QuickDrawing(true, 150));
  EXPECT_TRUE(QuickDrawing(true, 151));
  EXPECT_FALSE(QuickDrawing(false, 1000));
  EXPECT_FALSE(WaveControlsEnabled(0));
  EXPECT_TRUE(WaveControlsEnabled(1));
}

TEST(EffectLineCoreTest, SnapshotSeesValuesAndDrags) {
  Snapshot s;
  s.Take({1, 2, 3});
  EXPECT_FALSE(s.Changed({1, 2, 3}));
  EXPECT_TRUE(s.Changed({1, 2, 4}));
  // A drag counts as a change even when the values are equal, until the next Take clears it.
  s.SetMoved();
  EXPECT_TRUE(s.Changed({1, 2, 3}));
  s.Take({1, 2, 3});
  EXPECT_FALSE(s.Changed({1, 2, 3}));
}

// The middle of 200 by 293 is (100, 146), the odd height being halved downwards. y grows
// downwards, so (150, 196) is 50 right and 50 down, giving 45. The middle itself has no direction
// and gives 0.
TEST(EffectLineCoreTest, DirectionFromTheMiddleOfTheBox) {
  const struct {
    int x, y, degrees;
  } cases[] = {{180, 146, 0}, {100, 250, 90}, {100, 10, -90}, {20, 146, 180}, {100, 146, 0}, {150, 196, 45}};
  for (const auto& c : cases) EXPECT_EQ(DirectionDegrees(c.x, c.y, 200, 293), c.degrees) << c.x << "," << c.y;
  EXPECT_EQ(AngleDegrees("90"), 90);
  EXPECT_EQ(AngleDegrees("-135"), -135);
  // Text that is not a whole number gives 0, not its leading digits.
  EXPECT_EQ(AngleDegrees("abc"), 0);
  EXPECT_EQ(AngleDegrees("12.5"), 0);
  EXPECT_EQ(AngleDegrees(""), 0);
}

TEST(EffectLineCoreTest, OpeningCentreOfDocumentAndSelection) {
  neet::CMangaSystem system;
  neet::CMangaAlign align;
  neet::CMangaEngine doc(&align, &system);
  ASSERT_TRUE(doc.Initialize(1001, 700, neet::layerType32));
  double x = 0, y = 0;
  OpeningCentre(doc, &x, &y);
  EXPECT_EQ(x, 500);
  EXPECT_EQ(y, 350);
  neet::CImageTile8& mask = doc.ActiveSelect()->Mask();
  for (int j = 60; j < 260; ++j)
    for (int i = 100; i < 300; ++i) mask.PixelSet(i, j, neet::TBpp8(128));
  OpeningCentre(doc, &x, &y);
  // The far edge counts as one past the last selected pixel: (100 + 300) / 2 = 200 and (60 + 260)
  // / 2 = 160.
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 160);
}

TEST(EffectLineCoreTest, ThumbnailOfAThinDocumentKeepsAFiniteScale) {
  const ThumbFit wide = FitThumb(200, 293, 1000, 500);
  EXPECT_EQ(wide.width, 200);
  EXPECT_EQ(wide.height, 100);
  EXPECT_DOUBLE_EQ(wide.scale, 0.2);
  EXPECT_EQ(wide.offsetY, 146 - 50);
  // At 100 by 30000 the height limits the scale to about 293 / 30000, which leaves a width of
  // 0.98. Cutting that to 0 would give an empty thumbnail, so each side is held at 1 or more.
  for (auto [w, h] : {std::pair{100, 30000}, std::pair{30000, 1}, std::pair{1, 32760}}) {
    SCOPED_TRACE(w);
    const ThumbFit f = FitThumb(200, 293, w, h);
    EXPECT_GE(f.width, 1);
    EXPECT_GE(f.height, 1);
    EXPECT_GT(f.scale, 0);
    const double cx = ThumbToDocument(150, f.offsetX, f.scale);
    const double cy = ThumbToDocument(0, f.offsetY, f.scale);
    EXPECT_TRUE(std::isfinite(cx) && std::isfinite(cy));
    EXPECT_LE(std::abs(cx), double(1 << 30));
  }
}

}  // namespace
