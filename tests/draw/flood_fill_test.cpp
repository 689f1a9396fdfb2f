/*
 * Checks the bucket fills by comparing their masks, pixel by pixel, with the region that a simple
 * breadth-first search finds in the same image. The search reads pixels through a key function, so
 * one reference serves grey, 1-bit and colour images, and the key decides whether transparent
 * pixels with differing colour bytes count as equal. Small hand-made images cover diagonal
 * contact, limits, refused requests and seeds that are already marked. The variant that reads rows
 * is fed by a source that counts its fetches and can alter the pixels inside a selection. Random
 * images come from fixed seeds, so a failure repeats.
 */
#include "engine/draw/flood_fill.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <vector>

#include "engine/image/image32.h"

namespace neet {
namespace {

using Key = std::function<uint32_t(int, int)>;

// Plain breadth-first 4-connected region of the pixels whose key equals the
// seed's, inside the area.
std::vector<uint8_t> ReferenceRegion(int w, int h, const Key& key, int sx, int sy, NRECT area) {
  // One byte per pixel, row by row. The seed is marked without being tested against the area, so
  // callers must pass a seed inside both the image and the area.
  std::vector<uint8_t> in(size_t(w) * h, 0);
  const uint32_t ref = key(sx, sy);
  std::deque<std::pair<int, int>> queue{{sx, sy}};
  in[size_t(sy) * w + sx] = 1;
  while (!queue.empty()) {
    const auto [x, y] = queue.front();
    queue.pop_front();
    const int nx[4] = {x - 1, x + 1, x, x};
    const int ny[4] = {y, y, y - 1, y + 1};
    for (int k = 0; k < 4; ++k) {
      // The area test comes first because it keeps the index and the key lookup within the image;
      // the area itself must therefore not reach beyond the image.
      if (!area.Inside(nx[k], ny[k]) || in[size_t(ny[k]) * w + nx[k]] || key(nx[k], ny[k]) != ref) continue;
      // Marking on entry to the queue, not on removal, keeps a pixel with several neighbours in
      // the region from being queued more than once.
      in[size_t(ny[k]) * w + nx[k]] = 1;
      queue.emplace_back(nx[k], ny[k]);
    }
  }
  return in;
}

// Counts every wrong pixel but describes just the first four, so a badly wrong mask doesn't flood
// the log. The counter advances only on a mismatch, since && skips it for correct pixels.
void ExpectMaskIs(const CImageTile8& mask, const std::vector<uint8_t>& region, int w, int h, uint8_t value) {
  int wrong = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (mask.PixelGet(x, y).v != (region[size_t(y) * w + x] ? value : 0) && ++wrong < 5)
        ADD_FAILURE() << "pixel " << x << "," << y;
  EXPECT_EQ(wrong, 0);
}

// A random image of few values in blobs, so that regions are large and
// winding; some tiles stay missing.
template <class Tiled, class Pick>
void Blobs(Tiled& image, std::mt19937& rng, Pick pick) {
  std::uniform_int_distribution<int> coin(0, 99);
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      if (x >= 256 && y < 128) continue;  // leave a tile missing
      // Repeating the left neighbour in 70 of 100 cases builds horizontal runs. With three grey
      // values a fresh pick matches the neighbour a third of the time as well, so about 80 percent
      // of neighbours in a row are equal. Column 0 has no left neighbour and takes a fresh pick.
      const bool keep = x > 0 && coin(rng) < 70;
      image.PixelSet(x, y, keep ? image.PixelGet(x - 1, y) : pick(rng));
    }
}

constexpr int kW = 300, kH = 200;

TEST(FloodFill, MatchesReferenceOnRandomImages) {
  std::mt19937 rng(11);
  CImageTile8 grey;
  grey.Resize(kW, kH);
  Blobs(grey, rng, [](std::mt19937& r) { return TBpp8(uint8_t(r() % 3 * 100)); });
  CImageTile1 mono;
  mono.Resize(kW, kH);
  Blobs(mono, rng, [](std::mt19937& r) { return TBpp1(uint8_t(r() % 2)); });
  // Two transparent words that a layer fill takes as one value.
  const uint32_t colours[] = {0x00000000, 0x00123456, 0xff102030, 0x80102030};
  CImageTile32 layer;
  layer.Resize(kW, kH);
  Blobs(layer, rng, [&](std::mt19937& r) { return Bpp32(colours[r() % 4]); });
  // Maps every alpha-0 word to 0, so 0x00000000 and 0x00123456 form one region. 0xff102030 and
  // 0x80102030 stay apart, as they differ in alpha.
  const Key layerKey = [&](int x, int y) {
    const TBpp32 p = layer.PixelGet(x, y);
    return p.a ? p.Value() : 0u;
  };

  // No limit, a limit within the image, and one reaching past it on all sides. The last is cut to
  // the image for the reference, which would otherwise index outside its array, but is passed to
  // the fill uncut.
  const NRECT limits[] = {NRECT(), NRECT(37, 21, 190, 150), NRECT(-20, -20, 1000, 1000)};
  // These ranges keep each seed inside the smallest limit, which covers x 37 to 226 and y 21 to
  // 170; a seed outside it would be refused and fail the ASSERT.
  std::uniform_int_distribution<int> px(40, 220), py(25, 170);
  for (const NRECT& limit : limits) {
    NRECT area(0, 0, kW, kH);
    if (!limit.IsNull()) area.GetAnd(NRECT(0, 0, kW, kH), limit);
    const NRECT* lp = limit.IsNull() ? nullptr : &limit;
    for (int trial = 0; trial < 6; ++trial) {
      const int sx = px(rng), sy = py(rng);
      CImageTile8 mask;
      mask.Resize(kW, kH);
      ASSERT_TRUE(FillBucket(grey, mask, sx, sy, 255, lp));
      ExpectMaskIs(mask, ReferenceRegion(kW, kH, [&](int x, int y) { return grey.PixelGet(x, y).v; }, sx, sy, area),
                   kW, kH, 255);
      // Filled with 7 instead of 255, to show that the mask receives the value asked for.
      CImageTile8 mask1;
      mask1.Resize(kW, kH);
      ASSERT_TRUE(FillBucket(mono, mask1, sx, sy, 7, lp));
      ExpectMaskIs(mask1, ReferenceRegion(kW, kH, [&](int x, int y) { return mono.PixelGet(x, y).v; }, sx, sy, area),
                   kW, kH, 7);
      CImageTile8 mask32;
      mask32.Resize(kW, kH);
      ASSERT_TRUE(FillBucket32(layer, mask32, sx, sy, 255, lp));
      ExpectMaskIs(mask32, ReferenceRegion(kW, kH, layerKey, sx, sy, area), kW, kH, 255);
    }
  }
}

TEST(FloodFill, TransparentPixelsAreOneValueOnlyForLayers) {
  CImageTile32 layer;
  layer.Resize(kW, kH);
  // Columns of transparent pixels with differing colour bytes, split by an
  // opaque wall at x = 150.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) layer.PixelSet(x, y, x == 150 ? Bpp32(0xff000000) : Bpp32(uint32_t(x % 3) << 8));
  CImageTile8 a, b;
  a.Resize(kW, kH);
  b.Resize(kW, kH);
  ASSERT_TRUE(FillBucket32(layer, a, 10, 10, 255, nullptr));
  ASSERT_TRUE(FillBucket(layer, b, 10, 10, 255, nullptr));
  const Key alphaKey = [&](int x, int y) {
    const TBpp32 p = layer.PixelGet(x, y);
    return p.a ? p.Value() : 0u;
  };
  // Compares the whole word, so the colour bytes of transparent pixels count here, unlike in
  // alphaKey.
  const Key wordKey = [&](int x, int y) { return layer.PixelGet(x, y).Value(); };
  ExpectMaskIs(a, ReferenceRegion(kW, kH, alphaKey, 10, 10, NRECT(0, 0, kW, kH)), kW, kH, 255);
  ExpectMaskIs(b, ReferenceRegion(kW, kH, wordKey, 10, 10, NRECT(0, 0, kW, kH)), kW, kH, 255);
  // Column 149 is reached across columns of differing colour bytes, while 151 lies behind the
  // wall, which fills every row and leaves no way round.
  EXPECT_EQ(a.PixelGet(149, 5).v, 255);
  EXPECT_EQ(a.PixelGet(151, 5).v, 0);
  EXPECT_EQ(b.PixelGet(11, 10).v, 0);  // x % 3 differs: a column of its own
}

TEST(FloodFill, DiagonalNeighboursAreNotConnected) {
  CImageTile8 img;
  img.Resize(8, 8);
  // The pixels beside (0,0) hold 0, so the seed's 9 touches another 9 only at its corner and the
  // region is a single pixel.
  for (int i = 0; i < 8; ++i) img.PixelSet(i, i, 9);
  CImageTile8 mask;
  mask.Resize(8, 8);
  ASSERT_TRUE(FillBucket(img, mask, 0, 0, 255, nullptr));
  EXPECT_EQ(mask.PixelGet(0, 0).v, 255);
  EXPECT_EQ(mask.PixelGet(1, 1).v, 0);
}

TEST(FloodFill, LimitOnEmptyLayerMarksExactlyTheRectangle) {
  CImageTile32 layer;
  layer.Resize(64, 64);
  CImageTile8 mask;
  mask.Resize(64, 64);
  // Covers 10 to 14 in both directions. The layer has no pixels set, so everything is equally
  // transparent and nothing but the limit can stop the fill.
  const NRECT limit(10, 10, 5, 5);
  ASSERT_TRUE(FillBucket32(layer, mask, 12, 12, 255, &limit));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(mask.PixelGet(x, y).v, limit.Inside(x, y) ? 255 : 0) << x << "," << y;
}

TEST(FloodFill, RejectedRequestsLeaveTheMaskUntouched) {
  CImageTile8 img;
  img.Resize(40, 30);
  CImageTile8 mask;
  mask.Resize(40, 30);
  CImageTile8 small;
  small.Resize(39, 30);
  const NRECT limit(0, 0, 10, 10);
  // Each case breaks one condition and keeps the others valid. Rows run from 0 to 29, so y = 30 is
  // the first one below the image; x = 20 is inside the image but outside the limit, which ends at
  // 9.
  struct Case {
    const char* name;
    CImageTile8* mask;
    int x, y;
    uint8_t value;
    const NRECT* limit;
  } cases[] = {
      {"fill value 0", &mask, 5, 5, 0, nullptr},
      {"mask smaller than the source", &small, 5, 5, 255, nullptr},
      {"seed left of the image", &mask, -1, 5, 255, nullptr},
      {"seed below the image", &mask, 5, 30, 255, nullptr},
      {"seed outside the limit", &mask, 20, 5, 255, &limit},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(FillBucket(img, *c.mask, c.x, c.y, c.value, c.limit)) << c.name;
    // Asks for no allocated area at all, which is stricter than reading zeros: a refused fill must
    // not even create tiles.
    EXPECT_TRUE(c.mask->AllocatedRect().IsNull()) << c.name;
  }
}

TEST(FloodFill, SeedOnMarkedPixelChangesNothing) {
  CImageTile8 img;
  img.Resize(40, 30);
  CImageTile8 mask;
  mask.Resize(40, 30);
  // A mark of any value counts, here 1 although the fill value is 255. The call still succeeds,
  // unlike a refused one, but neither the mark nor the equal neighbour at (6,5) changes.
  mask.PixelSet(5, 5, 1);
  EXPECT_TRUE(FillBucket(img, mask, 5, 5, 255, nullptr));
  EXPECT_EQ(mask.PixelGet(5, 5).v, 1);
  EXPECT_EQ(mask.PixelGet(6, 5).v, 0);
}

// Rows of a plain image; with the selection, pixels inside the selected
// rectangle get their bytes moved as the document's cache does.
class CImageRows : public CRowSource {
 public:
  CImage32 image;
  NRECT selection;  // null: no selection
  int fetches = 0;

  int Width() const override { return image.Width(); }
  int Height() const override { return image.Height(); }
  bool HasSelection() const override { return !selection.IsNull(); }
  const TBpp32* CacheLine(int y, bool withSelection) override {
    // Counted before the checks, so refused requests add to the total too.
    ++fetches;
    // Asking for selected rows when there is no selection gives null, so a fill has to consult
    // HasSelection before it passes the option on.
    if (y < 0 || y >= Height() || (withSelection && selection.IsNull())) return nullptr;
    row.assign(image.PixelAddressNC(0, y), image.PixelAddressNC(0, y) + Width());
    // Flips one bit in each byte, turning 0xffffffff into 0xbfbfbfbf. Equal pixels inside the
    // selection stay equal but no longer match the same colour outside, which makes the
    // selection's edge a border.
    if (withSelection)
      for (int x = 0; x < Width(); ++x)
        if (selection.Inside(x, y)) row[x] = Bpp32(row[x].Value() ^ 0x40404040u);
    rows.push_back(row);
    return rows.back().data();
  }

 private:
  std::vector<TBpp32> row;
  // A deque doesn't move its elements on push_back, and a repeated fetch adds another copy instead
  // of overwriting the earlier one.
  std::deque<std::vector<TBpp32>> rows;  // every row handed out stays valid
};

TEST(FloodFill, RowSourceVariantMatchesReferenceAndReadsEachRowOnce) {
  std::mt19937 rng(5);
  CImageRows doc;
  doc.image.Resize(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      doc.image.PixelSet(x, y, rng() % 4 == 0 ? Bpp32(0xff00ff00) : Bpp32(0xffffffff));
  CImageTile8 mask;
  mask.Resize(kW, kH);
  ASSERT_TRUE(FillBucketFast(doc, mask, 3, 3, 255, false, nullptr));
  ExpectMaskIs(mask,
               ReferenceRegion(kW, kH, [&](int x, int y) { return doc.image.PixelGet(x, y).Value(); }, 3, 3,
                               NRECT(0, 0, kW, kH)),
               kW, kH, 255);
  // The bound is on the total, 200 fetches for 200 rows; rows the region never comes near need not
  // be fetched.
  EXPECT_LE(doc.fetches, kH);
}

TEST(FloodFill, RowSourceSelectionIsUsedOnlyWhenThereIsOne) {
  CImageRows doc;
  doc.image.Resize(50, 40);
  doc.image.Fill(Bpp32(0xffffffff));
  CImageTile8 mask;
  mask.Resize(50, 40);
  // Without a selection the option is ignored and the whole image is one region.
  ASSERT_TRUE(FillBucketFast(doc, mask, 1, 1, 255, true, nullptr));
  EXPECT_EQ(mask.PixelGet(49, 39).v, 255);
  // With one, the selection's edge stops the fill.
  doc.selection = NRECT(10, 10, 20, 20);
  CImageTile8 inside;
  inside.Resize(50, 40);
  ASSERT_TRUE(FillBucketFast(doc, inside, 15, 15, 255, true, nullptr));
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 50; ++x) ASSERT_EQ(inside.PixelGet(x, y).v, doc.selection.Inside(x, y) ? 255 : 0);
  // A seed row the source cannot give is a rejected seed.
  EXPECT_FALSE(FillBucketFast(doc, inside, 1, 40, 255, false, nullptr));
}

}  // namespace
}  // namespace neet
