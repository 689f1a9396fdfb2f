/*
 * Sets up single CMangaLayer objects and checks what they derive from their settings and pixels:
 * blend kinds, size, memory use, cheapest type, brush tip, copies and compositor slots. The type
 * selects which of the layer's images is read, so tests set it before writing pixels. Initialize
 * then sizes the images, and OnUpdate has to run before mipmaps, edge or tone of a painted source
 * are compared. Pixels are often placed in separate 128 × 128 tiles so that tile counts and byte
 * totals can be predicted.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/document/manga_document_base.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_system.h"
#include "tests/image/tiled_test_support.h"
#include "tests/support/fake_clock.h"

namespace neet {
namespace {

using testing_tiles::CountTiles;

// Neither Initialize nor a setter runs here, so the values come from construction alone. Later
// tests lean on them: those that write to Image32 without calling SetType need the 32-bit default.
TEST(LayerRecord, DefaultsAfterConstruction) {
  CMangaLayer layer;
  EXPECT_EQ(layer.Type(), layerType32);
  EXPECT_TRUE(layer.Visible());
  EXPECT_EQ(layer.Alpha(), 255);
  EXPECT_EQ(layer.Mode(), layerModeNormal);
  EXPECT_EQ(layer.Color(), Bpp32(0xff000000));
  EXPECT_EQ(layer.ID(), 0);
  // The parent default differs from the ID default of 0, so a fresh layer does not name itself as
  // its parent.
  EXPECT_EQ(layer.ParentID(), -1);
  EXPECT_EQ(layer.Group(), -1);
  EXPECT_TRUE(layer.OpenFolder());
  EXPECT_EQ(layer.HalftoneType(), halftoneNone);
  EXPECT_EQ(layer.HalftoneLine(), 60);
  EXPECT_EQ(layer.EffectWcPixel(), 3);
  EXPECT_EQ(layer.EffectWcAlpha(), 255);
  EXPECT_EQ(layer.StoredWidth(), 1);
  EXPECT_EQ(layer.StoredHeight(), 1);
  EXPECT_FALSE(layer.IsEdited());
  EXPECT_EQ(layer.Histogram().size(), 256u);
  EXPECT_EQ(layer.HistogramB().size(), 256u);
  // Mipmaps are attached to their images and sized for the empty ones.
  EXPECT_EQ(layer.Mip32().Source(), &layer.Image32());
  EXPECT_EQ(layer.Mip1().Source(), &layer.Image1());
  // Asserted rather than expected, because the next line dereferences the level.
  ASSERT_NE(layer.Mip8().Level(7), nullptr);
  EXPECT_EQ(layer.Mip8().Level(7)->Width(), 1);
}

TEST(LayerRecord, MergeAndClipKindsOfEveryMode) {
  struct Case {
    int32_t mode;
    TBltType merge;
    TBltType clip;
  };
  // Mode 1 and the values without a blend of their own, here 12, 99 and −1, fall back to normal in
  // both families.
  const Case cases[] = {
      {0, bltNormalDA, bltNormal},    {1, bltNormalDA, bltNormal}, {2, bltMulDA, bltMul},
      {3, bltAddDA, bltAdd},          {4, bltInverseDA, bltInverse}, {5, bltOverlayDA, bltOverlay},
      {6, bltScreenDA, bltScreen},    {7, bltLightDA, bltLight},   {8, bltDarkDA, bltDark},
      {9, bltDiffDA, bltDiff},        {10, bltDodgeDA, bltDodge},  {11, bltBurnDA, bltBurn},
      {12, bltNormalDA, bltNormal},   {99, bltNormalDA, bltNormal}, {-1, bltNormalDA, bltNormal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(MergeOp(c.mode), c.merge);
    EXPECT_EQ(ClipOp(c.mode), c.clip);
  }
  // Multiply and add swap places between the two families.
  EXPECT_EQ(int(MergeOp(layerModeMul)), 29);
  // Pinning the raw numbers catches a renumbered enum, which the table above would miss because it
  // compares names with names.
  EXPECT_EQ(int(ClipOp(layerModeMul)), 8);
  CMangaLayer folder;
  folder.SetType(layerTypeFolder);
  folder.SetMode(layerModeThrough);
  // The member form uses the layer's own mode; pass-through has no blend of its own and merges as
  // normal.
  EXPECT_EQ(folder.MergeOp(), bltNormalDA);
}

TEST(LayerRecord, EdgeSettingsAreClamped) {
  CMangaLayer layer;
  // The width is held to 1..10, so 0 and −4 become 1 and 15 becomes 10.
  const int pixels[][2] = {{0, 1}, {1, 1}, {7, 7}, {10, 10}, {15, 10}, {-4, 1}};
  for (const auto& p : pixels) {
    layer.SetEffectWcPixel(p[0]);
    EXPECT_EQ(layer.EffectWcPixel(), p[1]) << p[0];
  }
  // Documents carry any number here; an opacity outside 0..255 would wrap
  // in the blend.
  const int alphas[][2] = {{-5, 0}, {0, 0}, {128, 128}, {255, 255}, {300, 255}, {1 << 30, 255}};
  // 1 << 30 has a zero low byte: narrowing to a byte before clamping would give 0 instead of 255.
  for (const auto& a : alphas) {
    layer.SetEffectWcAlpha(a[0]);
    EXPECT_EQ(layer.EffectWcAlpha(), a[1]) << a[0];
  }
}

TEST(LayerRecord, KindQueries) {
  struct Case {
    TLayerType type;
    bool bitmap, vector, is32, pixelsWhenEmpty, movableWhenEmpty;
  };
  // Text and folders report pixels, and so can be moved, with nothing drawn. Text also counts as
  // 32-bit although it is not a bitmap kind.
  const Case cases[] = {
      {layerType1, true, false, false, false, false},       {layerType8, true, false, false, false, false},
      {layerType32, true, false, true, false, false},       {layerTypeVector, false, true, false, false, false},
      {layerTypeText, false, false, true, true, true},      {layerTypeFolder, false, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    CMangaLayer layer;
    layer.SetType(c.type);
    layer.Initialize(300, 200);
    EXPECT_EQ(layer.TypeBitmap(), c.bitmap);
    EXPECT_EQ(layer.TypeVector(), c.vector);
    EXPECT_EQ(layer.Type32(), c.is32);
    EXPECT_EQ(layer.PixelExists(), c.pixelsWhenEmpty);
    EXPECT_EQ(layer.Movable(), c.movableWhenEmpty);
    // The lock overrides the kind: even text and folders, movable a moment ago, now refuse.
    layer.SetLocked(true);
    EXPECT_FALSE(layer.Movable());
    EXPECT_FALSE(layer.Rotable());
  }
  CMangaLayer painted;
  // For a bitmap kind a single painted pixel is enough to turn both answers to true.
  painted.Initialize(300, 200);
  painted.Image32().PixelSet(250, 150, Bpp32(0xff00ff00));
  EXPECT_TRUE(painted.PixelExists());
  EXPECT_TRUE(painted.Movable());

  // Base: a pass-through folder always; anything else unless clipping or masking.
  CMangaLayer layer;
  EXPECT_TRUE(layer.Base());
  layer.SetClipping(true);
  EXPECT_FALSE(layer.Base());
  // Clipping is still set from above, so the final true shows that a pass-through folder ignores
  // it.
  layer.SetType(layerTypeFolder);
  layer.SetMode(layerModeThrough);
  EXPECT_TRUE(layer.Base());
}

TEST(LayerRecord, SizeFollowsTheImageOfTheKind) {
  CMangaLayer layer;
  layer.Initialize(300, 200);
  // The stored size differs from the image size on purpose, so each answer reveals its source:
  // bitmap and text layers use their image, vector and folder layers the stored numbers.
  layer.SetStoredSize(40, 50);
  const TLayerType types[] = {layerType1, layerType8, layerType32, layerTypeText};
  for (TLayerType t : types) {
    layer.SetType(t);
    EXPECT_EQ(layer.Width(), 300);
    EXPECT_EQ(layer.Height(), 200);
  }
  layer.SetType(layerTypeVector);
  EXPECT_EQ(layer.Width(), 40);
  layer.SetType(layerTypeFolder);
  EXPECT_EQ(layer.Height(), 50);
}

TEST(LayerRecord, EditStampsTheTick) {
  // Starts 16 ticks before the 32-bit counter wraps, so advancing by 0x20 lands on 0x10.
  testing_support::FakeClock clock(0xfffffff0u);
  CMangaLayer layer;
  layer.Edit();
  EXPECT_TRUE(layer.IsEdited());
  EXPECT_EQ(layer.EditTime(), 0xfffffff0u);
  clock.Advance(0x20);  // wraps
  layer.Edit();
  EXPECT_EQ(layer.EditTime(), 0x10u);
  // Unsigned subtraction still gives the true distance across the wrap; comparing the two stamps
  // directly would order them backwards.
  EXPECT_EQ(uint32_t(layer.EditTime() - 0xfffffff0u), 0x20u);
  // Rebuilding the histogram is what clears the edited flag; the time stamp plays no part in it.
  layer.UpdateHistogram();
  EXPECT_FALSE(layer.IsEdited());
}

TEST(LayerRecord, MemoryFigures) {
  // Totals must stay 64-bit, since layer sizes in bytes can pass 4 GB. decltype does not evaluate
  // its operand, so no layer is built here.
  static_assert(std::is_same_v<decltype(CMangaLayer().Size()), uint64_t>);
  CMangaLayer layer;
  layer.Initialize(512, 256);
  // Taken before painting so that fixed costs cancel out and the difference below is tiles only.
  const uint64_t empty = layer.Size();
  // Two tiles of the colour image and their reductions in level 1 (one
  // tile) and below.
  layer.Image32().PixelSet(10, 10, Bpp32(0xff000000));
  layer.Image32().PixelSet(300, 10, Bpp32(0xff000000));
  layer.OnUpdate();
  // Level 1 (256 × 128) holds both points in two tiles, levels 2 and 3 in
  // one; a lone pixel fades to nothing below.
  uint64_t levelTiles = 0;
  for (int k = 1; k <= 7; ++k) levelTiles += CountTiles(*layer.Mip32().Level(k));
  EXPECT_EQ(levelTiles, 4u);
  // A colour tile is 128 × 128 pixels of 4 bytes, or 65536 bytes; two image tiles and four level
  // tiles make 393216.
  EXPECT_EQ(layer.Size() - empty, (2 + levelTiles) * 65536u);
  // SizeView counts in KB and leaves the reductions out: two 64 KB colour tiles give 128. The
  // single 8-bit tile below gives 16.
  EXPECT_EQ(layer.SizeView(), 128u);
  layer.SetType(layerType8);
  layer.Image8().PixelSet(0, 0, TBpp8(3));
  EXPECT_EQ(layer.SizeView(), 16u);
}

TEST(LayerRecord, TypeOptimizeLowersToTheSmallestExactKind) {
  struct Case {
    const char* name;
    TLayerType type;
    std::vector<uint32_t> values;  // 8-bit: grey values; 32-bit: pixels
    bool converted;
    TLayerType result;
    uint32_t colour;
  };
  // A 32-bit layer can drop to 8-bit when its visible pixels share one colour, which moves into
  // the layer's colour while alpha becomes the grey value. If the values are then only 0 and 255,
  // 1-bit is enough. Red at alpha 255 and 100 therefore stops at 8-bit, and a second visible
  // colour blocks the change.
  const Case cases[] = {
      {"grey 0 and 255", layerType8, {0, 255, 255}, true, layerType1, 0xff000000},
      {"one grey 128", layerType8, {255, 128}, false, layerType8, 0xff000000},
      {"red 255 and 100", layerType32, {0xffff0000, 0x64ff0000}, true, layerType8, 0xffff0000},
      {"red and blue", layerType32, {0xffff0000, 0xff0000ff}, false, layerType32, 0xff000000},
      {"one opaque colour", layerType32, {0xff123456, 0xff123456}, true, layerType1, 0xff123456},
      {"hidden pixels ignored", layerType32, {0xff123456, 0x00abcdef}, true, layerType1, 0xff123456},
      {"empty colour layer", layerType32, {}, true, layerType1, 0xff000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMangaLayer layer;
    layer.SetType(c.type);
    layer.Initialize(400, 300);
    // One value per tile, spread across the image, plus a copy far away.
    for (size_t i = 0; i < c.values.size(); ++i) {
      // Steps of 130 exceed the tile width of 128, so the values fall in separate tiles; the third
      // lands at (265, 187), still inside 400 × 300.
      const int x = 5 + int(i) * 130, y = 7 + int(i) * 90;
      if (c.type == layerType8)
        layer.Image8().PixelSet(x, y, TBpp8(uint8_t(c.values[i])));
      else
        layer.Image32().PixelSet(x, y, Bpp32(c.values[i]));
    }
    EXPECT_EQ(layer.TypeOptimize(), c.converted);
    EXPECT_EQ(layer.Type(), c.result);
    EXPECT_EQ(layer.Color(), Bpp32(c.colour));
    // Refused layers have been checked for unchanged type and colour; the checks below apply to
    // converted images only.
    if (!c.converted) continue;
    EXPECT_EQ(layer.Width(), 400);
    // The colour image must hold no tiles after the conversion, or the smaller type would save no
    // memory.
    EXPECT_EQ(CountTiles(layer.Image32()), 0);
    for (size_t i = 0; i < c.values.size(); ++i) {
      const int x = 5 + int(i) * 130, y = 7 + int(i) * 90;
      const uint32_t v = c.values[i];
      if (c.result == layerType1) {
        // Ink means full grey or full alpha, so the hidden pixel 0x00abcdef has to come out as 0.
        const bool ink = c.type == layerType8 ? v == 255 : (v >> 24) == 255;
        EXPECT_EQ(layer.Image1().PixelGet(x, y).v, ink ? 1 : 0) << i;
      } else {
        // Coverage comes from alpha, so 0x64ff0000 is stored as 100.
        EXPECT_EQ(layer.Image8().PixelGet(x, y).v, v >> 24) << i;
      }
    }
  }
  // Vector layers have no pixel type to lower and are refused.
  CMangaLayer vector;
  vector.SetType(layerTypeVector);
  EXPECT_FALSE(vector.TypeOptimize());
}

TEST(LayerRecord, MultiBrushImageIsTheInkedBoundingBox) {
  CMangaLayer layer;
  layer.SetType(layerType8);
  layer.Initialize(300, 300);
  CImage32 tip;
  // With no ink there is no bounding box, so no tip is produced.
  EXPECT_FALSE(layer.GetMultiBrushImage(&tip));
  layer.Image8().PixelSet(140, 150, TBpp8(255));
  layer.Image8().PixelSet(142, 151, TBpp8(100));
  ASSERT_TRUE(layer.GetMultiBrushImage(&tip));
  // Ink at (140, 150) and (142, 151) spans x 140..142 and y 150..151, hence 3 × 2. Grey turns into
  // the alpha of black, so 100 becomes 0x64, and untouched pixels inside the box stay transparent.
  EXPECT_EQ(tip.Width(), 3);
  EXPECT_EQ(tip.Height(), 2);
  EXPECT_EQ(tip.PixelGet(0, 0), Bpp32(0xff000000));
  EXPECT_EQ(tip.PixelGet(2, 1), Bpp32(0x64000000));
  EXPECT_EQ(tip.PixelGet(1, 0).a, 0);
  layer.SetType(layerTypeFolder);
  EXPECT_FALSE(layer.GetMultiBrushImage(&tip));
}

TEST(LayerRecord, CopyTakesPropertiesPixelsAndOwner) {
  CMangaDocumentBase document;
  CMangaLayer source;
  source.SetOwner(&document);
  source.Initialize(300, 200);
  source.SetName(L"ink");
  source.SetMode(layerModeScreen);
  source.SetOffset(-128, 0);
  source.SetID(7);
  source.SetParentID(3);
  source.SetListScroll(12);
  source.SetEffectType(layerEffectWcEdge2);
  for (int y = 90; y < 110; ++y)
    for (int x = 90; x < 110; ++x) source.Image32().PixelSet(x, y, Bpp32(0xff336699));
  // Builds the source's reductions and edge before copying, so the comparisons below have finished
  // images to match.
  source.OnUpdate();

  // The owner comes from Copy's second argument, not from the source, whose owner is a different
  // document.
  CMangaDocumentBase other;
  CMangaLayer copy;
  ASSERT_TRUE(copy.Copy(source, &other));
  EXPECT_EQ(copy.Owner(), &other);
  EXPECT_EQ(copy.Name(), L"ink");
  EXPECT_EQ(copy.Mode(), layerModeScreen);
  EXPECT_EQ(copy.OffsetX(), -128);
  EXPECT_EQ(copy.ID(), 7);
  EXPECT_EQ(copy.ParentID(), 3);
  EXPECT_EQ(copy.ListScroll(), 12);
  EXPECT_EQ(copy.Width(), 300);
  EXPECT_EQ(copy.Image32().PixelGet(100, 100), Bpp32(0xff336699));
  EXPECT_TRUE(testing_tiles::SamePixels(*copy.Mip32().Level(1), *source.Mip32().Level(1)));
  // The edge is recomputed for the copy.
  EXPECT_TRUE(testing_tiles::SamePixels(copy.WcEdgeImage(), source.WcEdgeImage()));
  // Two blank edge images would also compare equal, so this makes sure an edge was really drawn.
  EXPECT_NE(CountTiles(copy.WcEdgeMask()), 0);
}

TEST(LayerRecord, CopyOfAToneLayerRendersItsTone) {
  CMangaLayer source;
  source.SetType(layerType8);
  source.Initialize(256, 256);
  source.SetHalftone(halftoneXLine, 60, true);
  source.Image8().PixelSet(10, 10, TBpp8(128));
  // Renders the tone of the 8-bit image into the 1-bit one. The copy gets no OnUpdate call of its
  // own, so Copy itself has to deliver the rendered tone.
  source.OnUpdate();
  CMangaLayer copy;
  copy.Copy(source, nullptr);
  EXPECT_EQ(copy.HalftoneType(), halftoneXLine);
  EXPECT_EQ(copy.Halftone().CellWidth(), source.Halftone().CellWidth());
  // One tile proves the tone is not empty, which the pixel comparison alone would let through.
  EXPECT_EQ(CountTiles(copy.Image1()), 1);
  EXPECT_TRUE(testing_tiles::SamePixels(copy.Image1(), source.Image1()));
}

TEST(LayerRecord, CopyTakesTextAndMaterials) {
  CMangaLayer source;
  source.Initialize(300, 200);
  EXPECT_EQ(source.Materials().Width(), 300);
  CImage32 picture(10, 10);
  picture.Fill(Bpp32(0xff00ff00));
  CMangaLayerOverlayProp prop;
  prop.x = 50;
  prop.y = 60;
  ASSERT_NE(source.Materials().AddImg(picture, prop, true), nullptr);
  // The colour image has no tiles, so the materials alone make up the figure, converted from bytes
  // to KB.
  EXPECT_EQ(source.SizeView(), source.Materials().Size() / 1024);
  EXPECT_GE(source.Size(), source.Materials().Size());

  CMangaLayer copy;
  ASSERT_TRUE(copy.Copy(source, nullptr));
  EXPECT_TRUE(copy.Materials().Exists());
  // The picture was placed at (50, 60), so this is its top left corner.
  EXPECT_EQ(copy.Materials().Image().PixelGet(50, 60), Bpp32(0xff00ff00));

  CMangaLayer text;
  text.SetType(layerTypeText);
  text.Text().AddLine(L"first");
  text.Text().AddLine(L"second");
  text.Text().size = 14;
  text.SetTextOffset(30, -40);
  CMangaLayer textCopy;
  // CopyProp alone must carry the text and its settings; neither layer is initialized and no
  // pixels are involved.
  textCopy.CopyProp(text, nullptr);
  EXPECT_EQ(textCopy.Text().LineNum(), 2);
  EXPECT_EQ(textCopy.Text().Line(1), L"second");
  EXPECT_EQ(textCopy.Text().size, 14);
  EXPECT_EQ(textCopy.TextOffsetY(), -40);
}

TEST(LayerRecord, SlotsAboveElevenHaveNoBuffersAndNoFlags) {
  CMangaLayer layer;
  // The ends and a middle value of the valid range 0..11.
  for (int slot : {0, 5, 11}) {
    layer.SetFirstFolder(true, slot);
    layer.SetFirstClip(true, slot);
    EXPECT_TRUE(layer.FirstFolder(slot));
    EXPECT_TRUE(layer.FirstClip(slot));
    EXPECT_NE(layer.FolderBuffer(slot), nullptr);
  }
  // The single-threaded compositor's slot −1 is slot 0.
  EXPECT_EQ(layer.FolderBuffer(-1), layer.FolderBuffer(0));
  EXPECT_EQ(layer.DirtyRect(-1), layer.DirtyRect(0));
  // Writing through −1 must change the same flag that slot 0 reads.
  layer.SetFirstClip(false, -1);
  EXPECT_FALSE(layer.FirstClip(0));
  // Slot 12 neither has buffers nor reaches slot 0's flags.
  EXPECT_EQ(layer.FolderBuffer(12), nullptr);
  EXPECT_EQ(layer.ClipBuffer(12), nullptr);
  EXPECT_EQ(layer.DirtyRect(12), nullptr);
  EXPECT_FALSE(layer.FirstFolder(12));
  // This write has to be dropped: an index wrapped round to 0 would clear the folder flag set in
  // the loop above.
  layer.SetFirstFolder(false, 12);
  EXPECT_TRUE(layer.FirstFolder(0));
}

}  // namespace
}  // namespace neet
