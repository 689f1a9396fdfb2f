/*
 * Checks conversion of layers between the colour, 8-bit and 1-bit kinds, of text and vector layers
 * to colour, and the filters that work on the active layer. A test builds its own document, draws
 * a few known pixels, converts, then reads the image that belongs to the resulting kind. Grey and
 * 1-bit images hold amounts of ink while the colour sits on the layer, so a black colour pixel
 * corresponds to 255 and a white one to 0. Some conversions are handed the layer, others take the
 * active one and need SetActive first. The memory tests hold an AllocationProbe in an inner block
 * around the conversion alone and look at the layer once that block has ended.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/document/manga_engine.h"
#include "tests/document/flatten_support.h"
#include "tests/support/allocation_probe.h"

namespace neet {
namespace convert_test {

using testing_flatten::Append;
using testing_flatten::Canvas;

// Smaller than one 128 × 128 tile, so on such a canvas tile (0, 0) holds the whole image and
// checking that one tile is enough to see whether an image was released.
constexpr int kSide = 16;

// The threshold lies between 127 and 128 after blending over white. Alpha 0x80 black leaves 255 −
// 128 = 127 and sets the bit, while alpha 0x7f leaves 128 and does not. Transparent pixels count
// as white, whatever colour they carry.
TEST(DocumentConvert, ColourTo1bppSetsPixelsDarkerThanHalfOverWhite) {
  struct Case {
    uint32_t argb;
    bool set;
  };
  const std::vector<Case> cases = {
      {0xff7f7f7fu, true},   // luminance 127
      {0xff808080u, false},  // luminance 128
      {0x00000000u, false},  // transparent
      {0x00ffffffu, false},  // transparent white
      {0x80000000u, true},   // half black over white: 127
      {0x7f000000u, false},  // a little less: 128
  };
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, kSide, kSide);
  CMangaLayer* layer = Append(doc, layerType32, 1);
  // Case i sits at pixel (i, 0), so the table may not grow beyond kSide entries.
  for (size_t i = 0; i < cases.size(); ++i) layer->Image32().PixelSet(int(i), 0, Bpp32(cases[i].argb));
  doc.ConvertLayerTo1bpp(layer, nullptr);
  ASSERT_EQ(layer->Type(), layerType1);
  EXPECT_FALSE(doc.Busy());
  EXPECT_EQ(layer->Image1().Width(), kSide);
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(layer->Image1().PixelGet(int(i), 0).v & 1, cases[i].set ? 1 : 0) << std::hex << cases[i].argb;
  EXPECT_EQ(layer->Image32().TileGet(0, 0), nullptr) << "the colour image is released";
}

// With the flag set, the darkness of the layer colour goes into the 8-bit value, and the layer
// turns black so that the colour is not applied a second time. Without it, a set bit becomes full
// ink and the colour stays on the layer.
TEST(DocumentConvert, BitsTo8bppWithTheLayerColourTurnsTheLayerBlack) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, kSide, kSide);
  CMangaLayer* red = Append(doc, layerType1, 1);
  CMangaLayer* plain = Append(doc, layerType1, 2);
  red->SetColor(Bpp32(0xffff0000u));
  plain->SetColor(Bpp32(0xffff0000u));
  red->Image1().PixelSet(3, 4, TBpp1(1));
  plain->Image1().PixelSet(3, 4, TBpp1(1));
  doc.ConvertLayerTo8bpp(red, true, nullptr);
  doc.ConvertLayerTo8bpp(plain, false, nullptr);
  EXPECT_EQ(red->Image8().PixelGet(3, 4).v, 179);  // 255 − luminance 76
  EXPECT_EQ(red->Color().Value(), 0xff000000u);
  EXPECT_EQ(plain->Image8().PixelGet(3, 4).v, 255);
  EXPECT_EQ(plain->Color().Value(), 0xffff0000u);
  EXPECT_EQ(red->Image8().PixelGet(0, 0).v, 0);
}

// Going to 8 bits keeps only the ink amount; coming back, that amount becomes the alpha and the
// layer's colour supplies the rest. Half black gives 128, which returns as 0x80 alpha in the blue
// set in between. White gives 0 and returns as a fully transparent pixel, not as white.
TEST(DocumentConvert, KindsRoundTripThroughColour) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, kSide, kSide);
  CMangaLayer* layer = Append(doc, layerType32, 1);
  layer->Image32().PixelSet(1, 1, Bpp32(0xff000000u));  // black: ink 255
  layer->Image32().PixelSet(2, 1, Bpp32(0x80000000u));  // half black: 128
  layer->Image32().PixelSet(3, 1, Bpp32(0xffffffffu));  // white: no ink
  doc.ConvertLayerTo8bpp(layer, false, nullptr);
  EXPECT_EQ(layer->Image8().PixelGet(1, 1).v, 255);
  EXPECT_EQ(layer->Image8().PixelGet(2, 1).v, 128);
  EXPECT_EQ(layer->Image8().PixelGet(3, 1).v, 0);
  layer->SetColor(Bpp32(0xff0000ffu));
  doc.ConvertLayerTo32bpp(layer, nullptr);
  EXPECT_EQ(layer->Image32().PixelGet(1, 1).Value(), 0xff0000ffu);
  EXPECT_EQ(layer->Image32().PixelGet(2, 1).Value(), 0x800000ffu);
  EXPECT_EQ(layer->Image32().PixelGet(3, 1).Value(), 0u);
  EXPECT_EQ(layer->Image8().TileGet(0, 0), nullptr);
}

// Text and vector layers whose picture cannot be made whole (memory runs
// out) keep their kind and content instead of becoming a colour layer with
// holes.
TEST(DocumentConvert, TextAndVectorStayWhenTheirPictureCannotBeMade) {
  // Where allocations cannot be refused, the conversion would succeed and the expectations below
  // would not apply.
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  for (TLayerType kind : {layerTypeText, layerTypeVector}) {
    CMangaEngine doc(nullptr, nullptr);
    // Narrow enough for a band of 20 × 256 pixels while a colour tile
    // (128 × 128) is refused.
    ASSERT_TRUE(doc.Initialize(20, 40, layerType32));
    CMangaLayer* layer = nullptr;
    if (kind == layerTypeText) {
      layer = testing_flatten::Append(doc, layerTypeText, 60);
      layer->Image32().PixelSet(4, 30, Bpp32(0xff336699u));
    } else {
      int index = 0;
      layer = doc.AddLayerVector(&index, false);
      ASSERT_NE(layer, nullptr);
      doc.AddVector(layer, 0)->SetRect(2, 2, 10, 30);
    }
    {
      // The limit is 32768 bytes. A colour tile needs 128 × 128 × 4 = 65536 and is refused, while
      // the band of 20 × 256 × 4 = 20480 is granted, so the failure comes when the result's tiles
      // are made and not earlier.
      testing_support::AllocationProbe refuseTiles(size_t(32) << 10);
      doc.ConvertLayerTo32bpp(layer, nullptr);
    }
    EXPECT_EQ(layer->Type(), kind);
    if (kind == layerTypeText) {
      EXPECT_EQ(layer->Image32().PixelGet(4, 30).Value(), 0xff336699u);
    }
    if (kind == layerTypeVector) {
      EXPECT_EQ(layer->Vectors().count(), 1);
    }
  }
}

// A depth conversion whose new tiles cannot be made (memory runs out) keeps
// the layer's kind, pixels and colour instead of leaving it with holes.
TEST(DocumentConvert, DepthConversionKeepsTheLayerWhenATileCannotBeMade) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  struct Case {
    TLayerType from, to;
    size_t refuseAbove;  // just below a tile of the new kind
  };
  // Each limit has to stay below one tile of the target kind, or nothing is refused: a colour tile
  // is 65536 bytes against 32768, an 8-bit tile 16384 against 8192.
  const Case cases[] = {
      {layerType8, layerType32, size_t(32) << 10}, {layerType1, layerType32, size_t(32) << 10},
      {layerType32, layerType8, size_t(8) << 10},  {layerType1, layerType8, size_t(8) << 10},
      {layerType32, layerType1, size_t(1) << 10},  {layerType8, layerType1, size_t(1) << 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.from) << " to " << int(c.to));
    CMangaEngine doc(nullptr, nullptr);
    Canvas(doc, kSide, kSide);
    CMangaLayer* layer = Append(doc, c.from, 1);
    // Red makes a colour change visible: the 8-bit conversion below is asked to use the layer
    // colour, which turns the layer black on success. A failed one must not have done so already.
    layer->SetColor(Bpp32(0xffff0000u));
    if (c.from == layerType32) layer->Image32().PixelSet(3, 4, Bpp32(0xff000000u));
    if (c.from == layerType8) layer->Image8().PixelSet(3, 4, TBpp8(255));
    if (c.from == layerType1) layer->Image1().PixelSet(3, 4, TBpp1(1));
    {
      testing_support::AllocationProbe refuseTiles(c.refuseAbove);
      if (c.to == layerType32) doc.ConvertLayerTo32bpp(layer, nullptr);
      if (c.to == layerType8) doc.ConvertLayerTo8bpp(layer, true, nullptr);
      if (c.to == layerType1) doc.ConvertLayerTo1bpp(layer, nullptr);
    }
    EXPECT_EQ(layer->Type(), c.from);
    EXPECT_EQ(layer->Color().Value(), 0xffff0000u);
    // Reads the image of the original kind, since that is where the pixel must still be after a
    // refused conversion.
    const int ink = c.from == layerType32 ? int(layer->Image32().PixelGet(3, 4).Value() == 0xff000000u)
                    : c.from == layerType8  ? int(layer->Image8().PixelGet(3, 4).v == 255)
                                            : int(layer->Image1().PixelGet(3, 4).v & 1);
    EXPECT_EQ(ink, 1) << "the drawn pixel is kept";
    EXPECT_FALSE(doc.Busy());
  }
}

// Made opaque while the tiles it lacks cannot be made, a layer is left as it
// was rather than opaque with transparent holes.
TEST(DocumentConvert, OpaqueLeavesTheLayerWhenATileCannotBeMade) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  CMangaEngine doc(nullptr, nullptr);
  // At 300 pixels the canvas spans three tile columns. The pixel at x = 3 gives the first one a
  // tile, while x = 200 falls in the second (128 to 255), which has none and must get one to
  // become opaque.
  Canvas(doc, 300, kSide);
  CMangaLayer* layer = Append(doc, layerType32, 1);
  layer->Image32().PixelSet(3, 4, Bpp32(0x80ff0000u));
  doc.SetActive(0);
  bool done = true;
  {
    testing_support::AllocationProbe refuseTiles(size_t(32) << 10);
    done = doc.ConvertLayerDisableAlpha(nullptr);
  }
  EXPECT_FALSE(done);
  EXPECT_EQ(layer->Image32().PixelGet(3, 4).Value(), 0x80ff0000u);
  // A place without a tile reads as 0, so this also shows that no white was left behind there.
  EXPECT_EQ(layer->Image32().PixelGet(200, 4).Value(), 0u);
  // The same call succeeds once the probe is gone, which shows that the refusal was the cause and
  // that the failed attempt left the layer convertible.
  EXPECT_TRUE(doc.ConvertLayerDisableAlpha(nullptr));
  EXPECT_EQ(layer->Image32().PixelGet(200, 4).Value(), 0xffffffffu);
}

TEST(DocumentConvert, BrightAndDisableAlphaFilterTheWholeLayer) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, kSide, kSide);
  CMangaLayer* layer = Append(doc, layerType32, 1);
  layer->Image32().PixelSet(0, 0, Bpp32(0xffffffffu));
  layer->Image32().PixelSet(1, 0, Bpp32(0xff000000u));
  doc.SetActive(0);
  // Brightness turns into transparency: the white pixel loses its alpha, the black one stays
  // opaque.
  doc.ConvertLayerBright(Bpp32(0xff000000u), nullptr);
  EXPECT_EQ(layer->Image32().PixelGet(0, 0).a, 0);
  EXPECT_EQ(layer->Image32().PixelGet(1, 0).Value(), 0xff000000u);

  // Half-transparent red over white keeps red at 255, while green and blue receive the white that
  // shows through, 255 − 128 = 127.
  layer->Image32().PixelSet(2, 0, Bpp32(0x80ff0000u));
  doc.ConvertLayerDisableAlpha(nullptr);
  EXPECT_EQ(layer->Image32().PixelGet(1, 0).Value(), 0xff000000u);
  EXPECT_EQ(layer->Image32().PixelGet(9, 9).Value(), 0xffffffffu) << "empty area becomes white";
  const TBpp32 pink = layer->Image32().PixelGet(2, 0);
  EXPECT_EQ(pink.a, 255);
  EXPECT_EQ(pink.r, 255);
  EXPECT_NEAR(pink.g, 127, 1);
}

// An 8-bit tone layer whose image starts at (−128, −128), where the screen's
// phase is not zero.
CMangaLayer* ToneLayerAtNegativeOffset(CMangaEngine& doc) {
  // The 192-pixel image placed at −128 covers document positions −128 to 63, so its last 64 rows
  // and columns fall exactly on the canvas.
  Canvas(doc, 64, 64);
  CMangaLayer* layer = Append(doc, layerType8, 1);
  layer->Initialize(192, 192);
  layer->SetOffset(-128, -128);
  // Values run from 30 to 229, never blank or full ink, so the dots depend on the screen. Starting
  // at 100 puts some of the grey outside the canvas, at −28 to −1, where the dots must be kept
  // too.
  for (int y = 100; y < 192; ++y)
    for (int x = 100; x < 192; ++x) layer->Image8().PixelSet(x, y, TBpp8(uint8_t(30 + (x * 7 + y * 3) % 200)));
  layer->SetHalftone(halftoneCircle, 60, true);
  // Comes after the pixels and the halftone are set, because DisplayedDots reads the 1-bit image
  // of a layer that is still 8-bit.
  layer->OnUpdate();
  doc.SetActive(0);
  return layer;
}

// The tone as displayed: the bits the layer renders for its grey image.
std::vector<uint8_t> DisplayedDots(CMangaLayer* layer) {
  // Row by row, so the dot of pixel (x, y) is at index y × 192 + x.
  std::vector<uint8_t> dots;
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 192; ++x) dots.push_back(layer->Image1().PixelGet(x, y).v & 1);
  return dots;
}

TEST(DocumentConvert, ToneConversionsKeepTheDisplayedDotsAtANegativeOffset) {
  {
    CMangaEngine doc(nullptr, nullptr);
    CMangaLayer* layer = ToneLayerAtNegativeOffset(doc);
    // Taken before the conversion, which replaces the grey values the dots were made from.
    const std::vector<uint8_t> shown = DisplayedDots(layer);
    doc.ConvertFixHalftone(nullptr);
    // The dots are now the pixel values themselves, so the tone must be off or they would be
    // screened again.
    EXPECT_EQ(layer->HalftoneType(), halftoneNone);
    EXPECT_EQ(layer->HalftoneLine(), 60);
    size_t set = 0;
    for (int y = 0; y < 192; ++y)
      for (int x = 0; x < 192; ++x) {
        const uint8_t v = layer->Image8().PixelGet(x, y).v;
        ASSERT_EQ(v, shown[size_t(y) * 192 + size_t(x)] ? 255 : 0) << x << "," << y;
        set += v != 0;
      }
    // Guards against an empty tone, for which the comparison above would pass without testing
    // anything.
    EXPECT_GT(set, 100u);
  }
  {
    CMangaEngine doc(nullptr, nullptr);
    CMangaLayer* layer = ToneLayerAtNegativeOffset(doc);
    const std::vector<uint8_t> shown = DisplayedDots(layer);
    doc.ConvertLayerTo1bpp(layer, nullptr);
    ASSERT_EQ(layer->Type(), layerType1);
    // The layer is 1-bit now, so the same helper reads its own pixels instead of the rendered
    // tone.
    EXPECT_EQ(DisplayedDots(layer), shown);
  }
}

// With no tone set there are no dots to fix, so 90 must stay 90 and not be forced to 0 or 255.
TEST(DocumentConvert, FixHalftoneWithoutAToneKeepsTheValues) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, kSide, kSide);
  CMangaLayer* layer = Append(doc, layerType8, 1);
  layer->Image8().PixelSet(2, 2, TBpp8(90));
  doc.SetActive(0);
  doc.ConvertFixHalftone(nullptr);
  EXPECT_EQ(layer->Image8().PixelGet(2, 2).v, 90);
}

TEST(DocumentConvert, ForceGrayAndForceColour) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, kSide, kSide);
  CMangaLayer* bits = Append(doc, layerType1, 1);
  CMangaLayer* tone = Append(doc, layerType8, 2);
  CMangaLayer* colour = Append(doc, layerType32, 3);
  CMangaLayer* folder = Append(doc, layerTypeFolder, 4);
  bits->Image1().PixelSet(1, 1, TBpp1(1));
  // Starts at 45 lines so that the 60 expected after ForceGrayLayer shows a reset.
  tone->SetHalftone(halftoneXLine, 45, true);
  // The result is 4, the number of layers in the document, although the colour layer keeps its
  // kind.
  EXPECT_EQ(doc.ForceGrayLayer(), 4);
  EXPECT_EQ(bits->Type(), layerType8);
  EXPECT_EQ(bits->Image8().PixelGet(1, 1).v, 255);
  EXPECT_EQ(tone->HalftoneType(), halftoneNone);
  EXPECT_EQ(tone->HalftoneLine(), 60);
  EXPECT_EQ(colour->Type(), layerType32);
  EXPECT_FALSE(doc.Busy());

  // Works on what ForceGrayLayer left, so the former 1-bit layer arrives as 8-bit ink of 255 and,
  // with no colour set in this test, becomes opaque black. The folder is counted but keeps its
  // kind.
  EXPECT_EQ(doc.ForceColorLayer(), 4);
  EXPECT_EQ(bits->Type(), layerType32);
  EXPECT_EQ(tone->Type(), layerType32);
  EXPECT_EQ(folder->Type(), layerTypeFolder);
  EXPECT_EQ(bits->Image32().PixelGet(1, 1).Value(), 0xff000000u);
  EXPECT_FALSE(doc.Busy());
}

}  // namespace
}  // namespace neet
