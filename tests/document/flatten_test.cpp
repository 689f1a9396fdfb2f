// Flattening the layer stack: every way of slicing gives the same pixels,
// and small stacks give hand-computed pixels.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_engine_overlay.h"
#include "engine/document/manga_engine_raster.h"
#include "tests/document/flatten_support.h"

namespace neet {
namespace {

using testing_flatten::Append;
using testing_flatten::Canvas;
using testing_flatten::Paint;
using testing_flatten::Pattern;

// A stack using every part of the compositor: a painted base, an 8-bit
// multiply layer, a 1-bit layer at an offset, a half-opacity folder holding
// a clipping group with a mask, a pass-through folder at 200 over a screen
// layer, a text layer and an overlay.
void BuildMixedStack(CMangaEngine& doc, int w, int h) {
  // Member layers are appended before their folder, since the table runs from the bottom up and a
  // folder lies above its members. A parent ID may therefore name a folder that is added some
  // lines later.
  Canvas(doc, w, h);
  CMangaLayer* base = Append(doc, layerType32, 1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) base->Image32().PixelSet(x, y, Bpp32(Pattern(x, y, 1)));
  testing_flatten::AppendGreyAndBits(doc, w, h, 2, 3);

  CMangaLayer* groupBase = Append(doc, layerType32, 11, 10);
  // Alpha is forced to full, so the base of the clipping group is a solid rectangle with empty
  // margins where the clipped layer above it must not show.
  for (int y = 20; y < h - 20; ++y)
    for (int x = 30; x < w - 40; ++x) groupBase->Image32().PixelSet(x, y, Bpp32(Pattern(x, y, 2) | 0xff000000u));
  CMangaLayer* clipped = Append(doc, layerType32, 12, 10);
  clipped->SetClipping(true);
  clipped->SetMode(layerModeScreen);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; x += 2) clipped->Image32().PixelSet(x, y, Bpp32(Pattern(x, y, 3)));
  CMangaLayer* mask = Append(doc, layerType8, 13, 10);
  mask->SetMasking(true);
  // Type 1 keeps the group where the mask is opaque. The mask falls from 255 to 128 over each 128
  // rows and leaves the last 60 columns empty: at w = 300 the group base reaches column 259 and
  // loses columns 240 to 259.
  mask->SetMaskingType(1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w - 60; ++x) mask->Image8().PixelSet(x, y, TBpp8(uint8_t(255 - (y & 0x7f))));
  CMangaLayer* folder = Append(doc, layerTypeFolder, 10);
  folder->SetAlpha(128);

  CMangaLayer* screen = Append(doc, layerType32, 21, 20);
  screen->SetMode(layerModeScreen);
  screen->SetAlpha(180);
  // The rows above 100 stay empty, so the pass-through folder draws on part of the canvas only.
  for (int y = 100; y < h; ++y)
    for (int x = 0; x < w; ++x) screen->Image32().PixelSet(x, y, Bpp32(Pattern(x, y, 4)));
  CMangaLayer* through = Append(doc, layerTypeFolder, 20);
  through->SetMode(layerModeThrough);
  through->SetAlpha(200);

  CMangaLayer* text = Append(doc, layerTypeText, 30);
  // The largest product is 89 × 259 = 23051, which fits below the alpha byte, so the text stays
  // opaque. Its rows run across 256, where a tile and a print band end.
  for (int y = 200; y < 260 && y < h; ++y)
    for (int x = 10; x < 90; ++x) text->Image32().PixelSet(x, y, Bpp32(0xff000000u | uint32_t(x * y)));
  text->SetTextOffset(5, -3);

  CImage32 picture(40, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) picture.PixelSet(x, y, Bpp32(0x80ffff00u + uint32_t(x)));
  COverlayImage* overlay = doc.Overlay().AddOverlay(&picture);
  ASSERT_NE(overlay, nullptr);
  // At w = 300 the 40-pixel picture covers columns 270 to 309 and so hangs over the right edge,
  // and its rows 250 to 279 cross the border at 256. Both are places where slicing could go wrong.
  overlay->SetOfs(w - 30, 250);
  // The pixels were written straight into the images, so the layers are told of the change before
  // the stack is flattened.
  for (int i = 0; i < doc.LayerNum(); ++i) doc.LayerAt(i)->OnUpdate();
}

// Gathers a tiled result into a flat image, so that FirstDifference can compare it with the
// reference.
CImage32 FromTiles(CImageTile32& tiles, int w, int h) {
  CImage32 out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.PixelSetNC(x, y, tiles.PixelGet(x, y));
  return out;
}

// Returns −1 for equal images, −2 for different sizes and otherwise the first differing pixel in
// row order as y × width + x. At width 300, a result of 1505 means row 5, column 5.
int FirstDifference(const CImage32& a, const CImage32& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return -2;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.PixelGetNC(x, y) != b.PixelGetNC(x, y)) return y * a.Width() + x;
  return -1;
}

// The parameter is the canvas height.
class FlattenSlicing : public ::testing::TestWithParam<int> {};

TEST_P(FlattenSlicing, FlatTilesTiledAndPrintBandsAgree) {
  const int w = 300;
  const int h = GetParam();
  CMangaEngine doc(nullptr, nullptr);
  BuildMixedStack(doc, w, h);
  CRasterizeOption option;
  CMangaEngineRaster& raster = doc.Raster();

  // This flat image is the reference for the other four ways. The pixel tested below, (280, 255),
  // lies inside the overlay, so a blank reference cannot pass unnoticed.
  CImage32 flat(w, h);
  ASSERT_TRUE(raster.Rasterize(&flat, &option, nullptr));
  // The stack really shows: the overlay, the group and the base.
  EXPECT_NE(flat.PixelGet(w - 20, 255).Value(), 0u);

  CImage32 fromTiles(w, h);
  CImage32 tile(128, 128);
  for (int row = 0; row * 128 < h; ++row)
    for (int col = 0; col * 128 < w; ++col) {
      // One tile image serves the whole loop, so RasterizeTile must overwrite all of it or the
      // previous tile would show through. The last column starts at 256 and reaches past the width
      // of 300, and the copy must drop that part.
      raster.RasterizeTile(&tile, &option, col, row);
      fromTiles.Blt(col * 128, row * 128, &tile);
    }
  EXPECT_EQ(FirstDifference(flat, fromTiles), -1);

  CImageTile32 tiled;
  ASSERT_TRUE(tiled.Resize(w, h));
  ASSERT_TRUE(raster.Rasterize(&tiled, &option, 0, h, nullptr));
  EXPECT_EQ(FirstDifference(flat, FromTiles(tiled, w, h)), -1);

  CImageTile32 whole;
  ASSERT_TRUE(whole.Resize(w, h));
  // This overload takes no row range and draws the whole canvas.
  raster.Rasterize(&whole, &option);
  EXPECT_EQ(FirstDifference(flat, FromTiles(whole, w, h)), -1);

  CImage32 printed(w, h);
  // The fill colour stands in for rows that no band delivers, so a skipped band would show up as a
  // difference from the reference.
  printed.Fill(Bpp32(0x12345678u));
  CImageTile32 band;
  int n = 0;
  // The band number is raised until RasterizePrint refuses it. The last band reaches below the
  // canvas, so the copy stops at row h.
  for (; raster.RasterizePrint(&band, n, &option); ++n) {
    EXPECT_EQ(band.Width(), w);
    EXPECT_EQ(band.Height(), 256);
    for (int y = 0; y < 256 && n * 256 + y < h; ++y)
      for (int x = 0; x < w; ++x) printed.PixelSetNC(x, n * 256 + y, band.PixelGet(x, y));
  }
  // Height 530 gives 530 / 256 + 1 = 3 bands, the last with 18 canvas rows. Height 512 gives 3 as
  // well, and its last band holds no canvas row.
  EXPECT_EQ(n, h / 256 + 1);
  EXPECT_EQ(FirstDifference(flat, printed), -1);
}

// 530 ends inside a tile and inside a band, while 512 is a multiple of both 128 and 256, the case
// where counts tend to be off by one.
INSTANTIATE_TEST_SUITE_P(Heights, FlattenSlicing, ::testing::Values(530, 512));

TEST(Flatten, TiledBandsFreeEmptyTilesAndHonourTheRowRange) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, 200, 700);
  CMangaLayer* layer = Append(doc, layerType32, 1);
  layer->Image32().PixelSet(5, 600, Bpp32(0xff00ff00u));
  CRasterizeOption option;
  CImageTile32 tiles;
  ASSERT_TRUE(tiles.Resize(200, 700));
  ASSERT_TRUE(doc.Raster().Rasterize(&tiles, &option, 0, 700, nullptr));
  // The canvas is 200 wide and would need two columns of tiles; a width of 128 shows that the
  // empty column was freed.
  EXPECT_EQ(tiles.AllocatedRect().w, 128);  // one tile holds the pixel
  EXPECT_EQ(tiles.PixelGet(5, 600).Value(), 0xff00ff00u);

  // Only the bands touching rows 0 .. 99 are drawn.
  CImageTile32 top;
  ASSERT_TRUE(top.Resize(200, 700));
  // The painted pixel lies at row 600, well below this range, so no tile may be allocated although
  // the image covers the full height.
  ASSERT_TRUE(doc.Raster().Rasterize(&top, &option, 0, 100, nullptr));
  EXPECT_TRUE(top.AllocatedRect().IsNull());

  // 8-bit: alpha × (255 − luminance) / 255; opaque green has luminance 149
  // or so, opaque black would give 255.
  layer->Image32().PixelSet(7, 3, Bpp32(0xff000000u));
  CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(200, 700));
  ASSERT_TRUE(doc.Raster().Rasterize(&grey, &option, 0, 700, nullptr));
  EXPECT_EQ(int(grey.PixelGet(7, 3)), 255);
  // The neighbour is transparent with colour 0, which has luminance 0 like black. The alpha factor
  // is what keeps it at 0: 0 × 255 / 255.
  EXPECT_EQ(int(grey.PixelGet(8, 3)), 0);
}

TEST(Flatten, LockedVariantsRefuseWhileTheEditLockIsHeld) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, 64, 64);
  Paint(Append(doc, layerType32, 1), 64, 64, 0xff0000ffu);
  CRasterizeOption option;
  CImage32 flat(64, 64);
  // The fill is a marker: finding it again after the refused call shows that the target was not
  // cleared or partly drawn.
  flat.Fill(Bpp32(0x01020304u));
  CImageTile32 tiles;
  ASSERT_TRUE(tiles.Resize(64, 64));
  CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(64, 64));
  {
    // The inner block ends this lock before the last call, which must be able to take the lock
    // itself.
    CEventLockScope held;
    ASSERT_TRUE(held.Held());
    EXPECT_FALSE(doc.Raster().Rasterize(&flat, &option, nullptr));
    EXPECT_FALSE(doc.Raster().Rasterize(&tiles, &option, 0, 64, nullptr));
    EXPECT_FALSE(doc.Raster().Rasterize(&grey, &option, 0, 64, nullptr));
    EXPECT_EQ(flat.PixelGet(0, 0).Value(), 0x01020304u);
    EXPECT_TRUE(tiles.AllocatedRect().IsNull());
  }
  // Released on the way out, by the flattening too.
  EXPECT_TRUE(doc.Raster().Rasterize(&flat, &option, nullptr));
  EXPECT_FALSE(EventLocked());
  EXPECT_EQ(flat.PixelGet(0, 0).Value(), 0xff0000ffu);
}

// ---- Small stacks against hand-computed pixels ----

struct StackCase {
  // The name becomes part of the test's name, so it has to be unique and made of letters, digits
  // or underscores.
  const char* name;
  // Receives an empty 4 × 4 document and default options, adds the layers and changes the options
  // the case needs.
  std::function<void(CMangaEngine&, CRasterizeOption&)> build;
  // Expected pixels at (0, 0) and (1, 0).
  uint32_t at0;
  // The second pixel lets a case show both sides of an effect, such as one pixel under a mask and
  // one beside it.
  uint32_t at1;
};

constexpr uint32_t kRed = 0xffff0000u;
constexpr uint32_t kBlue = 0xff0000ffu;

// The size must match the 4 × 4 canvas that the test makes. For a 1-bit layer Paint uses the
// lowest bit of the value, so 1 sets the pixels.
void PaintAll(CMangaLayer* layer, uint32_t argb) { Paint(layer, 4, 4, argb); }

// Append gives folders the normal mode, so a pass-through folder has to ask for it. LayerAt takes
// a place in the table and not an ID: in the first case LayerAt(1) is the folder with ID 3.
const StackCase kStacks[] = {
    {"NestedPassThroughOpacityTruncatesPerLevel",
     [](CMangaEngine& doc, CRasterizeOption&) {
       PaintAll(Append(doc, layerType32, 1, 3), kRed);
       Append(doc, layerTypeFolder, 3, 2)->SetMode(layerModeThrough);
       doc.LayerAt(1)->SetAlpha(128);
       Append(doc, layerTypeFolder, 2)->SetMode(layerModeThrough);
       doc.LayerAt(2)->SetAlpha(128);
     },
     0x40ff0000u, 0x40ff0000u},  // 255 → 128 → 64
    {"HiddenPassThroughHidesDownToTheNextRealFolder",
     [](CMangaEngine& doc, CRasterizeOption&) {
       // The blue layer lies outside the hidden folder and must stay, while the red member goes
       // although it is visible itself.
       PaintAll(Append(doc, layerType32, 1), kBlue);
       PaintAll(Append(doc, layerType32, 2, 3), kRed);
       Append(doc, layerTypeFolder, 3)->SetMode(layerModeThrough);
       doc.LayerAt(2)->SetVisible(false);
     },
     kBlue, kBlue},
    {"HiddenNormalFolderSuppressesItsBuffer",
     [](CMangaEngine& doc, CRasterizeOption&) {
       PaintAll(Append(doc, layerType32, 1), kBlue);
       PaintAll(Append(doc, layerType32, 2, 3), kRed);
       Append(doc, layerTypeFolder, 3)->SetVisible(false);
     },
     kBlue, kBlue},
    {"VisibleNormalFolderAppliesItsOpacity",
     [](CMangaEngine& doc, CRasterizeOption&) {
       // 51 is 0x33, and 255 × 51 / 255 = 51, so the opaque red comes out with exactly the
       // folder's opacity.
       PaintAll(Append(doc, layerType32, 2, 3), kRed);
       Append(doc, layerTypeFolder, 3)->SetAlpha(51);
     },
     0x33ff0000u, 0x33ff0000u},
    {"ClippedLayerWithoutBaseInItsFolderIsNotDrawn",
     [](CMangaEngine& doc, CRasterizeOption&) {
       // The blue layer lies outside folder 3 and cannot serve as a base. The clipped layer has
       // none in its own folder, so no red may appear.
       PaintAll(Append(doc, layerType32, 1), kBlue);
       CMangaLayer* clipped = Append(doc, layerType32, 2, 3);
       PaintAll(clipped, kRed);
       clipped->SetClipping(true);
       Append(doc, layerTypeFolder, 3)->SetMode(layerModeThrough);
     },
     kBlue, kBlue},
    {"ClippedLayerKeepsItsBaseAlpha",
     [](CMangaEngine& doc, CRasterizeOption&) {
       // The base covers (0, 0) alone. The clipped red replaces the colour there, and at (1, 0)
       // the base's alpha of 0 leaves nothing.
       CMangaLayer* base = Append(doc, layerType32, 1);
       base->Image32().PixelSet(0, 0, Bpp32(kBlue));
       base->OnUpdate();
       CMangaLayer* clipped = Append(doc, layerType32, 2);
       PaintAll(clipped, kRed);
       clipped->SetClipping(true);
     },
     kRed, 0u},
    {"MaskType0RemovesAlphaWhereOpaque",
     [](CMangaEngine& doc, CRasterizeOption&) {
       // The mask is opaque at (0, 0) alone, so type 0 cuts that pixel out and keeps (1, 0). The
       // next case uses the same mask with type 1 and expects the opposite.
       PaintAll(Append(doc, layerType32, 1), kRed);
       CMangaLayer* mask = Append(doc, layerType8, 2);
       mask->Image8().PixelSet(0, 0, TBpp8(255));
       mask->SetMasking(true);
     },
     0u, kRed},
    {"MaskType1RemovesAlphaWhereTransparent",
     [](CMangaEngine& doc, CRasterizeOption&) {
       PaintAll(Append(doc, layerType32, 1), kRed);
       CMangaLayer* mask = Append(doc, layerType8, 2);
       mask->Image8().PixelSet(0, 0, TBpp8(255));
       mask->SetMasking(true);
       mask->SetMaskingType(1);
     },
     kRed, 0u},
    // A folder on its own gives its content as composed inside it: what
    // the folders around it add (opacity, blend, hiding, draft) applies
    // where the layer made of it goes back, not twice.
    {"FolderFilterLeavesOutTheEnclosingFolderOpacity",
     [](CMangaEngine& doc, CRasterizeOption& option) {
       PaintAll(Append(doc, layerType32, 1, 5), kBlue);  // beside the folder
       PaintAll(Append(doc, layerType32, 2, 4), kRed);
       Append(doc, layerTypeFolder, 4, 5)->SetMode(layerModeThrough);
       Append(doc, layerTypeFolder, 5)->SetAlpha(128);
       PaintAll(Append(doc, layerType32, 6), kBlue);  // outside the folder
       // Full red is expected: folder 5's opacity of 128 is not applied, and neither of the blue
       // layers, beside the folder and above it, is drawn.
       option.folderId = 4;
     },
     kRed, kRed},
    {"FolderFilterShowsWhatHiddenEnclosingFoldersHide",
     [](CMangaEngine& doc, CRasterizeOption& option) {
       PaintAll(Append(doc, layerType32, 1, 4), kRed);
       Append(doc, layerTypeFolder, 4, 5);
       CMangaLayer* through = Append(doc, layerTypeFolder, 5, 6);
       through->SetMode(layerModeThrough);
       through->SetVisible(false);
       Append(doc, layerTypeFolder, 6)->SetVisible(false);
       option.folderId = 4;
     },
     kRed, kRed},
    {"FolderFilterKeepsItsOwnOpacityButNotTheEnclosingDraftOrBlend",
     [](CMangaEngine& doc, CRasterizeOption& option) {
       PaintAll(Append(doc, layerType32, 1, 4), kRed);
       CMangaLayer* folder = Append(doc, layerTypeFolder, 4, 5);
       folder->SetMode(layerModeThrough);
       // The folder's own 128 still counts and gives 0x80. The outer folder is a draft and drafts
       // are not asked for, so applying its state would leave the result empty.
       folder->SetAlpha(128);
       CMangaLayer* outer = Append(doc, layerTypeFolder, 5);
       outer->SetDraft(true);
       outer->SetMode(layerModeMul);
       option.folderId = 4;
     },
     0x80ff0000u, 0x80ff0000u},
    {"DraftsLeftOutUnlessAsked",
     [](CMangaEngine& doc, CRasterizeOption&) {
       PaintAll(Append(doc, layerType32, 1), kBlue);
       PaintAll(Append(doc, layerType32, 2, 3), kRed);
       // The draft mark on the folder takes its member out as well, though the member is not a
       // draft itself.
       Append(doc, layerTypeFolder, 3)->SetDraft(true);
     },
     kBlue, kBlue},
    {"DraftsDrawnWithDrawDraft",
     [](CMangaEngine& doc, CRasterizeOption& option) {
       PaintAll(Append(doc, layerType32, 1), kBlue);
       CMangaLayer* draft = Append(doc, layerType32, 2);
       PaintAll(draft, kRed);
       draft->SetDraft(true);
       option.drawDraft = true;
     },
     kRed, kRed},
    {"TextLeftOutWithSkipText",
     [](CMangaEngine& doc, CRasterizeOption& option) {
       PaintAll(Append(doc, layerType32, 1), kBlue);
       PaintAll(Append(doc, layerTypeText, 2), kRed);
       option.skipText = true;
     },
     kBlue, kBlue},
    {"TransformLeavesOutTextAndDrawsDrafts",
     [](CMangaEngine& doc, CRasterizeOption& option) {
       CMangaLayer* draft = Append(doc, layerType32, 1, 3);
       PaintAll(draft, kBlue);
       draft->SetDraft(true);
       PaintAll(Append(doc, layerTypeText, 2, 3), kRed);
       Append(doc, layerTypeFolder, 3)->SetMode(layerModeThrough);
       option.folderId = 3;
       // drawDraft and skipText stay at their defaults, so it is forTransform that brings the blue
       // draft in and leaves the red text out.
       option.forTransform = true;
     },
     kBlue, kBlue},
    {"AnimationShowsOnlyTheCurrentFrame",
     [](CMangaEngine& doc, CRasterizeOption&) {
       PaintAll(Append(doc, layerType32, 1, 2), kRed);
       Append(doc, layerTypeFolder, 2);
       PaintAll(Append(doc, layerType32, 3), kBlue);
       doc.Animation().SetOn(true);
       // The active layer lies in folder 2, so the whole folder is the current frame. The blue
       // layer is on top of the stack but belongs to another frame.
       doc.SetActive(0);
     },
     kRed, kRed},
    {"ContrastAndBlackColour",
     [](CMangaEngine& doc, CRasterizeOption& option) {
       CMangaLayer* bits = Append(doc, layerType1, 1);
       PaintAll(bits, 1);
       bits->SetColor(Bpp32(0xffe0e0e0u));
       // The light grey 0xe0 is pushed to pure white, 0xff, in each colour channel.
       option.contrastColor = true;
     },
     0xffffffffu, 0xffffffffu},
    {"OneBitLayerAtItsOffset",
     [](CMangaEngine& doc, CRasterizeOption&) {
       CMangaLayer* bits = Append(doc, layerType1, 1);
       bits->Image1().PixelSet(0, 0, TBpp1(1));
       // The one set bit at (0, 0) must appear one pixel to the right, in the layer's colour, and
       // leave (0, 0) empty.
       bits->SetOffset(1, 0);
       bits->SetColor(Bpp32(kBlue));
     },
     0u, kBlue},
};

// GoogleTest finds this by argument type, so it must stay in the namespace of StackCase. Failure
// messages then show the name in place of raw bytes.
void PrintTo(const StackCase& c, std::ostream* os) { *os << c.name; }

class FlattenStack : public ::testing::TestWithParam<StackCase> {};

TEST_P(FlattenStack, GivesTheHandComputedPixels) {
  // The document and the options are new for each case, so a setting made by one build function
  // cannot reach the next.
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, 4, 4);
  CRasterizeOption option;
  GetParam().build(doc, option);
  CImage32 flat(4, 4);
  ASSERT_TRUE(doc.Raster().Rasterize(&flat, &option, nullptr));
  EXPECT_EQ(flat.PixelGet(0, 0).Value(), GetParam().at0);
  EXPECT_EQ(flat.PixelGet(1, 0).Value(), GetParam().at1);
}

INSTANTIATE_TEST_SUITE_P(Stacks, FlattenStack, ::testing::ValuesIn(kStacks),
                         [](const auto& info) { return std::string(info.param.name); });

// 1023 folders nested one in the other over one layer with a small
// painted patch: each folder composes only over its members' drawing, so
// the flattening costs what the patch costs, and it gives the layer's own
// pixels, as the same layer without folders does (normal folders at full
// opacity change nothing).
TEST(Flatten, DeeplyNestedFoldersGiveTheirContent) {
  constexpr int kSide = 512, kDepth = 1023;
  auto build = [](CMangaEngine& doc, int depth) {
    Canvas(doc, kSide, kSide);
    // The layer's parent is the innermost folder, 100 + 1023 − 1 = 1122 at full depth. With depth
    // 0 the layer sits at the top level.
    CMangaLayer* layer = Append(doc, layerType32, 1, depth > 0 ? 100 + depth - 1 : -1);
    for (int y = 300; y < 380; ++y)
      for (int x = 300; x < 390; ++x) layer->Image32().PixelSet(x, y, Bpp32(Pattern(x, y, 5)));
    layer->OnUpdate();
    // Innermost first: folder 100 + k sits in folder 100 + k − 1.
    for (int k = depth - 1; k >= 0; --k) Append(doc, layerTypeFolder, 100 + k, k > 0 ? 100 + k - 1 : -1);
  };
  CMangaEngine nested(nullptr, nullptr), plain(nullptr, nullptr);
  build(nested, kDepth);
  build(plain, 0);
  // Append returns null when the table refuses a layer, and build does not look at that for the
  // folders. This count makes sure that the full nesting exists before the images are compared.
  ASSERT_EQ(nested.LayerNum(), kDepth + 1);
  CRasterizeOption option;
  option.background = Bpp32(0xffffffffu);
  CImage32 got(kSide, kSide), want(kSide, kSide);
  ASSERT_TRUE(nested.Raster().Rasterize(&got, &option, nullptr));
  ASSERT_TRUE(plain.Raster().Rasterize(&want, &option, nullptr));
  EXPECT_EQ(FirstDifference(got, want), -1);
  // Ties the result to the source pixel laid over the white background, so two images that are
  // wrong in the same way do not pass.
  EXPECT_EQ(got.PixelGet(320, 320).Value(), OverWhite(Bpp32(Pattern(320, 320, 5))).Value());
}

TEST(Flatten, EmptyDocumentGivesTheBackgroundWithOverlaysOnTop) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, 8, 8);
  CImage32 dot(1, 1);
  dot.PixelSet(0, 0, Bpp32(kRed));
  // The one-pixel overlay must be drawn at (3, 2) although there is no layer beneath it to compose
  // with.
  doc.Overlay().AddOverlay(&dot)->SetOfs(3, 2);
  CRasterizeOption option;
  option.background = Bpp32(0xffffffffu);
  CImage32 flat(8, 8);
  ASSERT_TRUE(doc.Raster().Rasterize(&flat, &option, nullptr));
  EXPECT_EQ(flat.PixelGet(0, 0).Value(), 0xffffffffu);
  EXPECT_EQ(flat.PixelGet(3, 2).Value(), kRed);
}

TEST(Flatten, RasterizeFolderCopiesBitmapLayersIgnoringTheirProperties) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, 4, 4);
  CMangaLayer* bits = Append(doc, layerType1, 1);
  bits->Image1().PixelSet(1, 1, TBpp1(1));
  bits->SetColor(Bpp32(kRed));
  bits->SetVisible(false);
  CMangaLayer* grey = Append(doc, layerType8, 2);
  grey->Image8().PixelSet(2, 2, TBpp8(100));
  grey->SetAlpha(10);
  CMangaLayer* empty = Append(doc, layerType32, 3);
  CImageTile32 out;
  doc.Raster().RasterizeFolder(&out, bits);
  // A set bit comes out as opaque black: the layer's red colour and its hidden state are both
  // ignored.
  EXPECT_EQ(out.PixelGet(1, 1).Value(), 0xff000000u);
  doc.Raster().RasterizeFolder(&out, grey);
  // The grey value becomes the alpha of black, 100 = 0x64. The layer's opacity of 10 would have
  // made it far smaller.
  EXPECT_EQ(out.PixelGet(2, 2).Value(), 0x64000000u);
  doc.Raster().RasterizeFolder(&out, empty);
  // The output was given no size by the test, so RasterizeFolder sizes it to the canvas. It is
  // also reused between calls, so the tile drawn for the grey layer must be gone.
  EXPECT_EQ(out.Width(), 4);
  EXPECT_TRUE(out.AllocatedRect().IsNull());
}

}  // namespace
}  // namespace neet
