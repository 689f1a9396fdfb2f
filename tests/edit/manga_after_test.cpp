/*
 * Checks the fills that write a colour through a coverage mask into the active layer, and the pair
 * of calls that goes around a filter. A fill test starts a document with one kind of layer, covers
 * a mask, runs a fill and reads back pixels, the returned rectangle and the number of undo steps.
 * Document, selection and undo list live in the fake hub, so what one call leaves behind is the
 * starting point of the next. Results come in two precisions: areas of whole 128-pixel tiles and
 * exact pixel extents.
 */
#include <gtest/gtest.h>

#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/edit/filter_bracket.h"
#include "engine/edit/manga_after.h"
#include "tests/edit/edit_hub_fake.h"

namespace neet {
namespace {

// With 128-pixel tiles this canvas is 3 by 2 tiles, the right and bottom ones partial.
constexpr int kW = 300;
constexpr int kH = 200;

// A coverage mask with value m over the rectangle.
void Cover(CImageTile8& mask, const NRECT& r, uint8_t m) {
  // A failed ASSERT returns from the function it stands in, which is why the helper returns void;
  // the calling test itself goes on.
  ASSERT_TRUE(mask.Resize(kW, kH));
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) mask.PixelSet(x, y, TBpp8(m));
}

// Writes into the selection mask in canvas coordinates and adds to it: rectangles selected earlier
// stay until the mask is cleared.
void Select(CMangaEngine& doc, const NRECT& r) {
  CImageTile8& sel = doc.ActiveSelect()->Mask();
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) sel.PixelSet(x, y, TBpp8(255));
}

// The document has no layer until Start runs, so a test can also check the state without one.
class MaskFill : public ::testing::Test {
 protected:
  void Start(TLayerType type) { ASSERT_TRUE(hub.doc.Initialize(kW, kH, type)); }
  CMangaLayer& Layer() { return *hub.doc.ActiveLayer(); }
  FakeEditHub hub;
  CImageTile8 mask;
};

TEST_F(MaskFill, ThirtyTwoBitKindsFollowColourAndProtectAlpha) {
  Start(layerType32);
  Cover(mask, NRECT(10, 10, 20, 20), 255);
  // Half-transparent pixel at (10, 10), transparent one at (11, 10).
  Layer().Image32().PixelSet(10, 10, TBpp32{1, 2, 3, 128});
  Layer().SetProtectAlpha(true);
  // Components are listed b, g, r, a, so this is opaque red.
  const TBpp32 red{0, 0, 255, 255};
  CMangaAfter::Fill32_(red, mask, &hub.doc, &hub.undo, "Fill");
  EXPECT_EQ(Layer().Image32().PixelGet(10, 10).r, 255);
  EXPECT_EQ(Layer().Image32().PixelGet(10, 10).a, 128) << "protect-alpha keeps alpha";
  EXPECT_EQ(Layer().Image32().PixelGet(11, 10).a, 0) << "protect-alpha keeps transparent pixels";
  // The colour word 0 erases, protect-alpha or not.
  CMangaAfter::Fill32_(TBpp32{0, 0, 0, 0}, mask, &hub.doc, &hub.undo, "Erase");
  EXPECT_EQ(Layer().Image32().PixelGet(10, 10).a, 0);
  // AllocatedRect counts tiles, not pixels. The erase emptied the only painted tile, so a width of
  // 0 shows that it was freed.
  EXPECT_EQ(Layer().Image32().AllocatedRect().w, 0) << "emptied tiles are released";
  Layer().SetProtectAlpha(false);
  const NRECT r = CMangaAfter::Fill32_(red, mask, &hub.doc, &hub.undo, "Fill");
  EXPECT_EQ(Layer().Image32().PixelGet(11, 10).a, 255);
  // The mask spans 10 to 29 both ways, inside the first tile, and the returned area is that whole
  // tile.
  EXPECT_TRUE(r.Same(NRECT(0, 0, 128, 128)));
  EXPECT_EQ(hub.undo.Count(), 3);
}

TEST_F(MaskFill, GreyAndBitValues) {
  Start(layerType8);
  Cover(mask, NRECT(0, 0, 4, 4), 255);
  CMangaAfter::Fill8_(TBpp32{0, 0, 255, 255}, mask, &hub.doc, &hub.undo, "Fill");
  // The mean of 0, 0 and 255 is 85, and 255 - 85 = 170.
  EXPECT_EQ(Layer().Image8().PixelGet(1, 1), 170) << "ink = 255 - mean of r, g, b";

  FakeEditHub bits;
  ASSERT_TRUE(bits.doc.Initialize(kW, kH, layerType1));
  CMangaLayer& mono = *bits.doc.ActiveLayer();
  // 127 and 128 lie on either side of the threshold at which coverage sets a bit.
  Cover(mask, NRECT(0, 0, 4, 4), 127);
  CMangaAfter::Fill1_(TBpp32{0, 0, 0, 255}, mask, &bits.doc, &bits.undo, "Fill");
  EXPECT_EQ(mono.Image1().AllocatedRect().w, 0) << "coverage below half never sets a bit";
  Cover(mask, NRECT(0, 0, 4, 4), 128);
  CMangaAfter::Fill1_(TBpp32{0, 0, 0, 255}, mask, &bits.doc, &bits.undo, "Fill");
  EXPECT_EQ(mono.Image1().PixelGet(3, 3) & 1, 1);
  CMangaAfter::Fill1_(TBpp32{255, 255, 255, 255}, mask, &bits.doc, &bits.undo, "Fill");
  EXPECT_EQ(mono.Image1().PixelGet(3, 3) & 1, 0) << "light colours clear";
}

TEST_F(MaskFill, SelectionLimitsTheFillAndTheRecord) {
  Start(layerType32);
  Cover(mask, NRECT(0, 0, 100, 100), 255);
  // The mask lies in tile (0, 0) and this selection in tile (1, 1), since 200 / 128 and 150 / 128
  // both give 1; no tile is shared.
  Select(hub.doc, NRECT(200, 150, 10, 10));
  const NRECT r = CMangaAfter::Fill32_(TBpp32{0, 0, 255, 255}, mask, &hub.doc, &hub.undo, "Fill");
  EXPECT_TRUE(r.IsNull()) << "tile areas do not meet";
  EXPECT_EQ(Layer().Image32().AllocatedRectDetail().w, 0) << "no pixel changed";

  // The earlier rectangle is still selected but lies outside the mask, so only these 10 by 10
  // pixels are both covered and selected.
  Select(hub.doc, NRECT(50, 50, 10, 10));
  CMangaAfter::Fill32_(TBpp32{0, 0, 255, 255}, mask, &hub.doc, &hub.undo, "Fill");
  EXPECT_TRUE(Layer().Image32().AllocatedRectDetail().Same(NRECT(50, 50, 10, 10)));
}

TEST_F(MaskFill, WithoutLayerOrSelectionNothingHappens) {
  // Start is not called here, so the fills find no active layer and must return an empty area
  // without recording a step.
  Cover(mask, NRECT(0, 0, 10, 10), 255);
  EXPECT_TRUE(CMangaAfter::Fill32_(TBpp32{0, 0, 0, 255}, mask, &hub.doc, &hub.undo, "Fill").IsNull());
  EXPECT_TRUE(CMangaAfter::Fill1HT_(TBpp32{0, 0, 0, 255}, mask, 60, 600, &hub.doc, &hub.undo, "Fill").IsNull());
  EXPECT_EQ(hub.undo.Count(), 0);
}

TEST_F(MaskFill, ScreenedFillSetsAndClearsExactlyTheDots) {
  Start(layerType1);
  Cover(mask, NRECT(0, 0, 128, 128), 100);
  CMangaAfter::Fill1HT_(TBpp32{0, 0, 0, 255}, mask, 30, 300, &hub.doc, &hub.undo, "Tone");
  CImageTile1& image = Layer().Image1();
  int dots = 0;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) dots += image.PixelGet(x, y) & 1;
  // Coverage 100 of 255 is about 39 percent. The limits are loose, 1638 and 11468 of 16384 pixels,
  // and rule out an empty or nearly solid result.
  EXPECT_GT(dots, 128 * 128 / 10);
  EXPECT_LT(dots, 128 * 128 * 7 / 10);
  // Solid black around it; a white screened fill clears only the dots.
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) image.PixelSet(x, y, TBpp1(1));
  CMangaAfter::Fill1HT_(TBpp32{255, 255, 255, 255}, mask, 30, 300, &hub.doc, &hub.undo, "Tone");
  int left = 0;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) left += image.PixelGet(x, y) & 1;
  // Holds only if the white fill clears as many pixels as the black one set, so both must use the
  // same screen.
  EXPECT_EQ(left, 128 * 128 - dots);
  // Through a selection the same dots change, only inside it.
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) image.PixelSet(x, y, TBpp1(1));
  Select(hub.doc, NRECT(0, 0, 64, 128));
  CMangaAfter::Fill1HT_(TBpp32{255, 255, 255, 255}, mask, 30, 300, &hub.doc, &hub.undo, "Tone");
  for (int y = 0; y < 128; ++y)
    for (int x = 64; x < 128; ++x) ASSERT_EQ(image.PixelGet(x, y) & 1, 1);
  int cleared = 0;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 64; ++x) cleared += !(image.PixelGet(x, y) & 1);
  EXPECT_GT(cleared, 0);
  // Dots in the unselected right half stay black, so fewer are cleared than the whole tile holds.
  EXPECT_LT(cleared, dots);
  // Screened again, with and without the selection: the dots are already
  // cleared, so nothing is recorded.
  const int steps = hub.undo.Count();
  EXPECT_TRUE(CMangaAfter::Fill1HT_(TBpp32{255, 255, 255, 255}, mask, 30, 300, &hub.doc, &hub.undo, "Tone").IsNull());
  hub.doc.ActiveSelect()->Mask().Clear();
  // With the selection gone the fill reaches the right half again, which is still solid. It has to
  // be emptied first, or its dots would be cleared now and a step recorded.
  for (int y = 0; y < 128; ++y)
    for (int x = 64; x < 128; ++x) image.PixelSet(x, y, TBpp1(0));
  EXPECT_TRUE(CMangaAfter::Fill1HT_(TBpp32{255, 255, 255, 255}, mask, 30, 300, &hub.doc, &hub.undo, "Tone").IsNull());
  EXPECT_EQ(hub.undo.Count(), steps);
}

TEST(FilterBracket, RecordsTheSelectionAreaInLayerCoordinates) {
  FakeEditHub hub;
  ASSERT_TRUE(hub.doc.Initialize(kW, kH, layerType32));
  CMangaLayer& layer = *hub.doc.ActiveLayer();
  // A layer reaching 128 pixels left of the canvas.
  ASSERT_TRUE(layer.InitializeOnMove(kW + 128, kH));
  layer.SetOffset(-128, 0);
  // Layer x is canvas x + 128, so the selection starts at layer (138, 10), in the second tile
  // column. The recorded area is that tile, starting at x 128.
  Select(hub.doc, NRECT(10, 10, 5, 5));
  EventFilterBefore(&hub, "Filter (Gauss)");
  ASSERT_EQ(hub.undo.Count(), 1);
  const NRECT& r = hub.undo.NextUndo()->rect;
  EXPECT_TRUE(r.Same(NRECT(128, 0, 128, 128))) << r.x << "," << r.y << " " << r.w << "x" << r.h;
  EXPECT_EQ(hub.undo.NextUndo()->name, "Filter (Gauss)");
  // A filter that cleared pixels: the after call releases the tile.
  layer.Image32().PixelSet(130, 5, TBpp32{0, 0, 0, 9});
  layer.Image32().PixelSet(130, 5, TBpp32{0, 0, 0, 0});
  // Writing zeros does not free the tile. Without this check the last width test could pass with
  // no tile ever allocated.
  ASSERT_GT(layer.Image32().AllocatedRect().w, 0);
  EventFilterAfter(&hub);
  EXPECT_EQ(layer.Image32().AllocatedRect().w, 0);
  EXPECT_TRUE(layer.IsEdited());

  // A vector layer has no pixels to filter, so the pair must leave the undo list empty.
  FakeEditHub vector;
  ASSERT_TRUE(vector.doc.Initialize(kW, kH, layerTypeVector));
  EventFilterBefore(&vector, "Filter (Gauss)");
  EventFilterAfter(&vector);
  EXPECT_EQ(vector.undo.Count(), 0);
}

}  // namespace
}  // namespace neet
