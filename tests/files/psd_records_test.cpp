// Layer records and their channel data, read through the bounded cursor.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/files/psd_read_pixels.h"
#include "engine/files/psd_read_sections.h"
#include "engine/image/blt_info.h"
#include "tests/files/psd_test_support.h"
#include "tests/image/tiled_test_support.h"

namespace neet {
namespace {

using namespace psd_fixture;
using testing_support::TempDir;
using Vec = std::vector<uint8_t>;

struct LayersRead {
  bool ok = false;
  std::vector<TPsdLayerRecord> records;
  std::vector<std::unique_ptr<CImageTile32>> images;
  // The first byte after the layer section: the merged picture's compression.
  bool landedOnMerged = false;
};

// Writes a file of the layers (1 × 1 canvas unless given) and reads every
// record and its pixels, then leaves the section.
LayersRead ReadLayers(const std::vector<Layer>& layers, uint32_t mode = 3, uint32_t channels = 3,
                      Bytes layerSection = {}) {
  TempDir dir;
  Bytes merged;
  merged.U16(0x55AA);
  if (layerSection.size() == 0) layerSection = LayerSection(layers);
  const std::wstring path = Save(dir, "l.psd", File(Header(channels, 1, 1, 8, mode), {}, {}, layerSection, merged));
  LayersRead out;
  CPsdFront front;
  if (!front.Open(path)) return out;
  CPsdCursor& cursor = *front.cursor;
  if (!ReadLayerRecords(cursor, front.header, out.records)) return out;
  CImageTile8 alpha;
  for (const TPsdLayerRecord& r : out.records) {
    out.images.push_back(std::make_unique<CImageTile32>());
    if (!ReadRecordPixels(cursor, front.header, r, *out.images.back(), alpha, nullptr, 0, 0)) return out;
  }
  out.ok = LeaveLayerSection(cursor);
  uint16_t next = 0;
  out.landedOnMerged = cursor.ReadU16(next) && next == 0x55AA;
  return out;
}

Layer Rect(int32_t top, int32_t left, int32_t bottom, int32_t right) {
  Layer l;
  l.top = top;
  l.left = left;
  l.bottom = bottom;
  l.right = right;
  return l;
}

// A 2 × 1 RGB layer at (0, 0) with a transparency channel.
Layer Rgb2x1(Vec r, Vec g, Vec b, Vec a) {
  Layer l = Rect(0, 0, 1, 2);
  l.channels = {RawChannel(0xFFFF, a), RawChannel(0, r), PackedChannel(1, g, 2), RawChannel(2, b)};
  return l;
}

TEST(PsdRecords, NamesFromShiftJisAndUnicode) {
  Layer sjis = Rect(0, 0, 0, 0);
  sjis.sjisName = unicode_to_sjis(L"線画");
  Layer surrogate = Rect(0, 0, 0, 0);
  surrogate.sjisName = "old";
  surrogate.extras = Luni(u"a\U0001F600b");
  Layer claimsMore = Rect(0, 0, 0, 0);
  claimsMore.extras = Luni(u"xy", 40);
  Layer zeroInside = Rect(0, 0, 0, 0);
  zeroInside.extras = Luni(std::u16string(u"ab\0cd", 5));
  const LayersRead read = ReadLayers({sjis, surrogate, claimsMore, zeroInside});
  ASSERT_TRUE(read.ok);
  EXPECT_TRUE(read.landedOnMerged);
  ASSERT_EQ(read.records.size(), 4u);
  EXPECT_EQ(read.records[0].name, L"線画");
  EXPECT_EQ(read.records[1].name, L"a\U0001F600b");
  EXPECT_EQ(read.records[2].name, L"xy");
  EXPECT_EQ(read.records[3].name, L"ab");

  // Without "luni": valid UTF-8 with a multi-byte character is UTF-8,
  // anything else Shift_JIS.
  const struct {
    std::string bytes;
    std::wstring name;
  } fields[] = {
      {"\xE8\x83\x8C\xE6\x99\xAF", L"背景"},
      {"layer 1", L"layer 1"},
      {unicode_to_sjis(L"背景"), L"背景"},
      {"\xE8\x83\x8C\xE6\x99", sjis_to_unicode("\xE8\x83\x8C\xE6\x99")},  // cut short
      {"\xC0\xAF", sjis_to_unicode("\xC0\xAF")},                               // overlong
      {"\xED\xA0\x80", sjis_to_unicode("\xED\xA0\x80")},                     // a surrogate
  };
  for (const auto& f : fields) {
    Layer l = Rect(0, 0, 0, 0);
    l.sjisName = f.bytes;
    const LayersRead one = ReadLayers({l});
    ASSERT_TRUE(one.ok);
    EXPECT_EQ(one.records[0].name, f.name) << f.bytes;
  }
}

TEST(PsdRecords, FieldsAndSectionDividers) {
  Layer folder = Rect(0, 0, 0, 0);
  folder.extras = Lsct(2, "pass");
  folder.key = "mul ";
  folder.opacity = 128;
  folder.clipping = 1;
  folder.flags = 0x0B;
  Layer divider = Rect(0, 0, 0, 0);
  divider.extras = Bytes().Raw(Luni(u"</Layer group>")).Raw(Lsct(3));
  const LayersRead read = ReadLayers({divider, folder});
  ASSERT_TRUE(read.ok);
  const TPsdLayerRecord& f = read.records[1];
  EXPECT_EQ(read.records[0].sectionType, 3u);
  EXPECT_FALSE(read.records[0].sectionKeyGiven);
  EXPECT_EQ(f.sectionType, 2u);
  ASSERT_TRUE(f.sectionKeyGiven);
  EXPECT_EQ(std::string(f.sectionKey, 4), "pass");
  EXPECT_EQ(std::string(f.key, 4), "mul ");
  EXPECT_EQ(f.opacity, 128);
  EXPECT_EQ(f.clipping, 1);
  EXPECT_EQ(f.flags, 0x0B);
}

// Channels the reader does not use (a disabled user mask, a vector mask
// −3) are passed over by their lengths whatever they hold, and so is mask
// data of any length: the colour channels after them still read right.
TEST(PsdRecords, MasksAndUnknownChannelsAreSkippedByLength) {
  for (size_t maskLength : {20u, 36u, 18u, 7u}) {
    Layer l = Rgb2x1({1, 2}, {3, 4}, {5, 6}, {255, 128});
    if (maskLength >= 18)
      l.mask.Zeros(17).U8(2).Zeros(maskLength - 18);  // flags: disabled
    else
      l.mask.Zeros(maskLength);
    Channel mask = PackedChannel(0xFFFE, {9, 9, 9, 9, 9}, 5);  // packed for another size
    Channel vectorMask = RawChannel(0xFFFD, {7, 7, 7});
    l.channels.insert(l.channels.begin() + 1, {mask, vectorMask});
    Layer after = Rgb2x1({10, 11}, {12, 13}, {14, 15}, {255, 255});
    const LayersRead read = ReadLayers({l, after});
    ASSERT_TRUE(read.ok) << maskLength;
    EXPECT_TRUE(read.landedOnMerged);
    EXPECT_EQ(read.images[0]->PixelGet(1, 0).Value(), 0x80020406u) << maskLength;
    EXPECT_EQ(read.images[1]->PixelGet(0, 0).Value(), 0xFF0A0C0Eu) << maskLength;
  }
}

// A user mask multiplies the layer's alpha over its own bounds, its default
// colour standing outside them. The layer: 4 × 2 at (10, 5).
TEST(PsdRecords, UserMasksHideWhatTheFileHides) {
  Bytes badPacking;
  badPacking.U16(1).U16(2).U8(0xFD).U8(3);  // 4 copies in a row of 2
  Vec ramp;  // an 8 × 4 mask: 10 × row + column + 1
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) ramp.push_back(uint8_t(10 * y + x + 1));
  const struct {
    const char* what;
    int32_t top, left, bottom, right;
    uint8_t defaultColour, flags;
    Channel mask;
    uint8_t layerAlpha;
    Vec alphas;  // the layer's 8 pixels, rows top first
    Channel second = {};  // a further mask channel after the first, when it has data
  } cases[] = {
      {"the layer's bounds", 5, 10, 7, 14, 0, 0, RawChannel(0xFFFE, {255, 128, 0, 255, 64, 255, 255, 1}), 255,
       {255, 128, 0, 255, 64, 255, 255, 1}},
      {"rounded products", 5, 10, 7, 14, 0, 0, PackedChannel(0xFFFE, {255, 128, 0, 255, 64, 255, 255, 1}, 4), 200,
       {200, 100, 0, 200, 50, 200, 200, 1}},
      {"inside, shown around", 5, 11, 6, 13, 255, 0, RawChannel(0xFFFE, {0, 100}), 255,
       {255, 0, 100, 255, 255, 255, 255, 255}},
      {"inside, hidden around", 5, 11, 6, 13, 0, 0, RawChannel(0xFFFE, {0, 100}), 255, {0, 0, 100, 0, 0, 0, 0, 0}},
      {"disabled", 5, 11, 6, 13, 0, 2, RawChannel(0xFFFE, {0, 100}), 255, Vec(8, 255)},
      {"larger than the layer", 4, 8, 8, 16, 0, 0, PackedChannel(0xFFFE, ramp, 8), 255,
       {13, 14, 15, 16, 23, 24, 25, 26}},
      {"empty, hiding all", 0, 0, 0, 0, 0, 0, RawChannel(0xFFFE, {}), 255, Vec(8, 0)},
      {"empty, showing all", 0, 0, 0, 0, 255, 0, RawChannel(0xFFFE, {}), 255, Vec(8, 255)},
      {"damaged: left out", 5, 10, 7, 14, 0, 0, Channel{0xFFFE, badPacking, 0}, 255, Vec(8, 255)},
      {"damaged: the next mask stands in", 5, 10, 7, 14, 0, 0, Channel{0xFFFE, badPacking, 0}, 255,
       {255, 128, 0, 255, 64, 255, 255, 1}, RawChannel(0xFFFE, {255, 128, 0, 255, 64, 255, 255, 1})},
      {"only the first mask that decodes", 5, 10, 7, 14, 0, 0, RawChannel(0xFFFE, Vec(8, 255)), 255, Vec(8, 255),
       RawChannel(0xFFFE, Vec(8, 0))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Layer l = Rect(5, 10, 7, 14);
    // The mask first, as some writers order it.
    l.channels = {c.mask, RawChannel(0xFFFF, Vec(8, c.layerAlpha)), RawChannel(0, Vec(8, 9)), RawChannel(1, Vec(8, 8)),
                  RawChannel(2, Vec(8, 7))};
    if (c.second.data.size() > 0) l.channels.insert(l.channels.begin() + 1, c.second);
    l.mask.U32(uint32_t(c.top)).U32(uint32_t(c.left)).U32(uint32_t(c.bottom)).U32(uint32_t(c.right));
    l.mask.U8(c.defaultColour).U8(c.flags).U16(0);
    const LayersRead read = ReadLayers({l, Rgb2x1({1, 2}, {3, 4}, {5, 6}, {255, 255})});
    ASSERT_TRUE(read.ok);
    EXPECT_TRUE(read.landedOnMerged);
    Vec alphas;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) {
        const TBpp32 p = read.images[0]->PixelGet(x, y);
        alphas.push_back(p.a);
        if (p.a == 0) EXPECT_EQ(p.Value(), 0u) << "a hidden pixel keeps no colour";
        else EXPECT_EQ(p.Value() & 0xFFFFFF, 0x090807u);
      }
    EXPECT_EQ(alphas, c.alphas);
    EXPECT_EQ(read.images[1]->PixelGet(1, 0).Value(), 0xFF020406u);
  }
}

TEST(PsdRecords, ColourModesOfRecords) {
  Layer cmyk = Rect(0, 0, 1, 3);
  // Stored values are 255 − ink: 255 everywhere is white.
  cmyk.channels = {RawChannel(0, {255, 0, 255}), RawChannel(1, {255, 255, 0}), RawChannel(2, {255, 255, 255}),
                   RawChannel(3, {255, 255, 128}), RawChannel(0xFFFF, {255, 100, 0})};
  const LayersRead c = ReadLayers({cmyk}, 4, 4);
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(c.images[0]->PixelGet(0, 0).Value(), 0xFFFFFFFFu);
  EXPECT_EQ(c.images[0]->PixelGet(1, 0).Value(), 0x6400FFFFu);  // no cyan ink left: red 0
  EXPECT_EQ(c.images[0]->PixelGet(2, 0).Value(), 0x00800080u);  // transparent
  Layer cmykOpaque = cmyk;
  cmykOpaque.channels.pop_back();
  const LayersRead o = ReadLayers({cmykOpaque}, 4, 4);
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.images[0]->PixelGet(2, 0).Value(), 0xFF800080u);

  Layer grey = Rect(0, 0, 1, 2);
  grey.channels = {RawChannel(0xFFFF, {255, 0}), RawChannel(0, {0x30, 0x40})};
  const LayersRead g = ReadLayers({grey}, 1, 1);
  ASSERT_TRUE(g.ok);
  EXPECT_EQ(g.images[0]->PixelGet(0, 0).Value(), 0xFF303030u);
  EXPECT_EQ(g.images[0]->PixelGet(1, 0).a, 0);
  Layer greyOpaque = Rect(0, 0, 1, 2);
  greyOpaque.channels = {RawChannel(0, {0x30, 0})};
  const LayersRead go = ReadLayers({greyOpaque}, 1, 1);
  ASSERT_TRUE(go.ok);
  EXPECT_EQ(go.images[0]->PixelGet(1, 0).Value(), 0xFF000000u);
}

// Without a transparency channel the whole bounds are opaque, black
// included, which has no other byte to make its tile.
TEST(PsdRecords, ThreeChannelRecordIsOpaqueEverywhere) {
  Layer l = Rect(-5, 100, 195, 400);
  l.channels = {RawChannel(0, Vec(200 * 300)), RawChannel(1, Vec(200 * 300)), RawChannel(2, Vec(200 * 300, 7))};
  const LayersRead read = ReadLayers({l});
  ASSERT_TRUE(read.ok);
  const CImageTile32& image = *read.images[0];
  ASSERT_EQ(image.Width(), 300);
  ASSERT_EQ(image.Height(), 200);
  EXPECT_EQ(testing_tiles::CountTiles(image), 6);
  EXPECT_EQ(image.PixelGet(299, 199).Value(), 0xFF000007u);
  EXPECT_EQ(read.records[0].left, 100);
  EXPECT_EQ(read.records[0].top, -5);
}

// A record decoded straight into a layer image equals its work image
// placed there by an OR blit, tile by tile, after both are optimized:
// records off the tile grid, spanning tile edges, a record tile whose
// alpha is zero under coloured pixels (dropped from the work image, so
// left out here too), raw and packed channels in any order, edges of the
// image. Other channel sets take the work image.
TEST(PsdRecords, RecordsDecodedInPlaceEqualTheirPlacedWorkImages) {
  constexpr int kW = 420, kH = 300;
  // Rows above `blank` (and row `blank` up to column 128) are zero in
  // every plane, so that tiles wholly inside the record start below their
  // top (and right of their left edge).
  struct Case {
    int32_t top, left, bottom, right;
    bool packed;
    int blank;
  } cases[] = {{5, 3, 290, 400, true, 150}, {0, 0, kH, kW, false, 150}, {10, 10, 20, 30, true, 0},
               {130, 200, kH, kW, true, 0}, {127, 1, 129, 419, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << "," << c.top);
    const int w = c.right - c.left, h = c.bottom - c.top;
    Vec planes[4];
    for (Vec& p : planes) p.resize(size_t(w) * size_t(h));
    uint32_t seed = uint32_t(c.left * 7 + c.top);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        seed = seed * 1103515245u + 12345u;
        const size_t i = size_t(y) * size_t(w) + size_t(x);
        planes[0][i] = uint8_t(x / 3 + (seed >> 29));
        planes[1][i] = uint8_t(y);
        planes[2][i] = uint8_t(seed >> 24);
        // Record tile (1, 0) is transparent; elsewhere runs of clear and
        // shown pixels.
        const bool clear = (x >= 128 && x < 256 && y < 128) || (x / 37 + y / 11) % 3 == 1;
        planes[3][i] = clear ? 0 : uint8_t(40 + x % 200);
        if (y < c.blank || (y == c.blank && x < 128))
          for (Vec& p : planes) p[i] = 0;
      }
    Layer l = Rect(c.top, c.left, c.bottom, c.right);
    auto channel = [&](uint16_t id, const Vec& p) { return c.packed ? PackedChannel(id, p, w) : RawChannel(id, p); };
    l.channels = {channel(2, planes[2]), channel(0xFFFF, planes[3]), channel(0, planes[0]), RawChannel(1, planes[1])};

    TempDir dir;
    Bytes merged;
    merged.U16(0);
    CPsdFront front;
    ASSERT_TRUE(front.Open(Save(dir, "p.psd", File(Header(3, kH, kW, 8, 3), {}, {}, LayerSection({l}), merged))));
    std::vector<TPsdLayerRecord> records;
    ASSERT_TRUE(ReadLayerRecords(*front.cursor, front.header, records));
    TPsdRecordData data;
    ASSERT_TRUE(ReadRecordData(*front.cursor, front.header, records[0], data, nullptr, 0, 0));
    ASSERT_TRUE(DecodesInPlace(front.header, records[0], data));

    CImageTile32 work, expected, placed;
    CImageTile8 alpha;
    ASSERT_TRUE(DecodeRecordPixels(front.header, records[0], data, work, alpha));
    ASSERT_TRUE(expected.Resize(kW, kH) && placed.Resize(kW, kH));
    CBltInfo<TBpp32> info;
    info.type = bltOr;
    constexpr int kTile = CImageTile32::kTileSize;
    for (int row = 0; row < work.TilesDown(); ++row)
      for (int column = 0; column < work.TilesAcross(); ++column)
        if (work.TileGet(column, row))
          expected.Blt(&info, c.left + column * kTile, c.top + row * kTile, work, column * kTile, row * kTile, kTile,
                       kTile);
    expected.Optimize();
    {
      // Freed tiles full of other bytes, for the decoder's new tiles to
      // reuse: whatever it does not write must still read as zero.
      CImageTile32 junk;
      ASSERT_TRUE(junk.Resize(kW, kH));
      for (int row = 0; row < junk.TilesDown(); ++row)
        for (int column = 0; column < junk.TilesAcross(); ++column)
          std::memset(junk.TileAlloc(column, row)->PixelAddressNC(0, 0), 0xA5, CImageTile32::kTileBytes);
    }
    ASSERT_TRUE(DecodeRecordPixelsAt(data, records[0], placed, c.left, c.top));
    placed.Optimize();
    ASSERT_GT(testing_tiles::CountTiles(placed), 0);
    for (int row = 0; row < placed.TilesDown(); ++row)
      for (int column = 0; column < placed.TilesAcross(); ++column)
        ASSERT_EQ(placed.TileGet(column, row) != nullptr, expected.TileGet(column, row) != nullptr) << column << row;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) ASSERT_EQ(placed.PixelGet(x, y).Value(), expected.PixelGet(x, y).Value()) << x << y;
  }

  // Sets of channels the work image takes.
  const Vec one(4, 9);
  Layer three = Rect(0, 0, 2, 2);
  three.channels = {RawChannel(0, one), RawChannel(1, one), RawChannel(2, one)};
  Layer twice = three;
  twice.channels.push_back(RawChannel(0, one));
  Layer masked = three;
  masked.channels.push_back(RawChannel(0xFFFF, one));
  masked.channels.push_back(RawChannel(0xFFFE, one));
  masked.mask = Bytes().U32(0).U32(0).U32(2).U32(2).U8(0).U8(0).U16(0);
  for (const Layer& l : {three, twice, masked}) {
    TempDir dir;
    CPsdFront front;
    ASSERT_TRUE(front.Open(Save(dir, "q.psd", File(Header(3, 2, 2, 8, 3), {}, {}, LayerSection({l}), Bytes().U16(0)))));
    std::vector<TPsdLayerRecord> records;
    ASSERT_TRUE(ReadLayerRecords(*front.cursor, front.header, records));
    TPsdRecordData data;
    ASSERT_TRUE(ReadRecordData(*front.cursor, front.header, records[0], data, nullptr, 0, 0));
    EXPECT_FALSE(DecodesInPlace(front.header, records[0], data));
  }
}

// Bounds that no layer can take leave the layer empty and skip its
// channels, without shifting the records after it.
TEST(PsdRecords, FarOrHugeBoundsSkipTheChannels) {
  const Vec two{1, 2};
  for (Layer far : {Rect(0, 2000000, 1, 2000002), Rect(0, -40000, 1, -39998), Rect(0, 0, 32761, 2)}) {
    far.channels = {RawChannel(0, two), RawChannel(1, two), RawChannel(2, two)};
    const LayersRead read = ReadLayers({far, Rgb2x1({1, 2}, {3, 4}, {5, 6}, {255, 255})});
    ASSERT_TRUE(read.ok);
    EXPECT_TRUE(read.records[0].skipPixels);
    EXPECT_EQ(read.images[0]->Width(), 0);
    EXPECT_EQ(read.images[1]->PixelGet(1, 0).Value(), 0xFF020406u);
  }
}

// What the reader makes is bounded by what the file holds: a large record
// with no colour plane stays empty, and packed rows must decode whole.
TEST(PsdRecords, NothingIsMadeOfDataTheFileDoesNotHold) {
  Layer maskOnly = Rect(0, 0, 2000, 3000);
  maskOnly.channels = {RawChannel(0xFFFE, {})};
  const LayersRead mask = ReadLayers({maskOnly});
  ASSERT_TRUE(mask.ok);
  EXPECT_EQ(testing_tiles::CountTiles(*mask.images[0]), 0);
  Layer emptyRows = Rect(0, 0, 2000, 3000);
  Channel rows;
  rows.data.U16(1).Zeros(2 * 2000);
  for (uint16_t id : {0, 1, 2}) {
    rows.id = id;
    emptyRows.channels.push_back(rows);
  }
  EXPECT_FALSE(ReadLayers({emptyRows}).ok);
}

// Damage that fails the read of the layers.
TEST(PsdRecords, DamagedRecordsFail) {
  Layer badSignature = Rgb2x1({1, 2}, {3, 4}, {5, 6}, {7, 8});
  badSignature.signature = "8BIX";
  Layer negative = Rect(10, 0, 5, 2);
  Layer channelPastInfo = Rgb2x1({1, 2}, {3, 4}, {5, 6}, {7, 8});
  channelPastInfo.channels[2].declared = 5000;
  Layer zip = Rgb2x1({1, 2}, {3, 4}, {5, 6}, {7, 8});
  zip.channels[0].data.v[1] = 2;
  Layer shortRaw = Rgb2x1({1, 2}, {3, 4}, {5, 6}, {7, 8});
  shortRaw.channels[0].data.v.pop_back();
  shortRaw.channels[0].declared = 3;
  Layer extraPastInfo = Rgb2x1({1, 2}, {3, 4}, {5, 6}, {7, 8});
  extraPastInfo.declaredExtra = 100000;
  Layer badPacking = Rgb2x1({1, 2}, {3, 4}, {5, 6}, {7, 8});
  badPacking.channels[2].data = Bytes().U16(1).U16(2).U8(0xFD).U8(3);  // 4 copies in a row of 2
  const struct {
    const char* what;
    Layer layer;
  } cases[] = {
      {"blend signature", badSignature}, {"negative height", negative}, {"channel past the layer info", channelPastInfo},
      {"zip compression", zip},          {"raw rows short", shortRaw},  {"extra data past the layer info", extraPastInfo},
      {"bad packing", badPacking},
  };
  for (const auto& c : cases) EXPECT_FALSE(ReadLayers({c.layer}).ok) << c.what;
}

// Additional blocks are bounded by the extra data: one that claims more
// ends the walk, and the record and those after it still read.
TEST(PsdRecords, ExtraBlocksStayInsideTheirRecord) {
  Layer l = Rgb2x1({1, 2}, {3, 4}, {5, 6}, {255, 255});
  l.sjisName = "abc";
  l.extras = Bytes().Raw(Lsct(1)).Tag("8BIM").Tag("luni").U32(1000).U32(2).U16('x').U16('y');
  Layer after = Rgb2x1({9, 9}, {9, 9}, {9, 9}, {255, 255});
  after.sjisName = "next";
  const LayersRead read = ReadLayers({l, after});
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.records[0].name, L"abc");
  EXPECT_EQ(read.records[0].sectionType, 1u);
  EXPECT_EQ(read.records[1].name, L"next");
  EXPECT_EQ(read.images[1]->PixelGet(0, 0).Value(), 0xFF090909u);
}

// A section without records, and a negative count (merged alpha flag).
TEST(PsdRecords, EmptyAndNegativeCounts) {
  Bytes empty;
  empty.U32(4).U32(0);
  const LayersRead none = ReadLayers({}, 3, 3, empty);
  EXPECT_TRUE(none.ok);
  EXPECT_TRUE(none.records.empty());
  EXPECT_TRUE(none.landedOnMerged);
  Bytes negative = LayerSection({Rgb2x1({1, 2}, {3, 4}, {5, 6}, {255, 255})});
  negative.v[8] = 0xFF;  // count 1 becomes −1
  negative.v[9] = 0xFF;
  const LayersRead one = ReadLayers({}, 3, 3, negative);
  ASSERT_TRUE(one.ok);
  ASSERT_EQ(one.records.size(), 1u);
  EXPECT_EQ(one.images[0]->PixelGet(0, 0).Value(), 0xFF010305u);
}

TEST(PsdCmyk, PixelConversion) {
  const struct {
    uint32_t staged;  // C in alpha, M green, Y blue, K red
    uint32_t rgb;
  } cases[] = {
      {0xFFFFFFFF, 0xFFFFFF},
      {0x00FFFFFF, 0x00FFFF},
      {0xFF00FFFF, 0x000000},
      {0x80FF40C0, 0x8040C0},  // K = 255 leaves the other three as they are
      {0xFF80FFFF, 0x808080},
  };
  for (const auto& c : cases) {
    TBpp32 p = Bpp32(c.staged);
    CMYK2RGB(p);
    EXPECT_EQ(p.Value() & 0xFFFFFF, c.rgb) << std::hex << c.staged;
    EXPECT_EQ(p.a, c.staged >> 24);
  }
}

}  // namespace
}  // namespace neet
