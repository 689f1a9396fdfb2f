/*
 * Checks that a layer's pixels stay at the right document coordinates while moving, trimming,
 * scaling and rotating rebuild its image. Image pixel (ix, iy) stands for document pixel (ix +
 * OffsetX, iy + OffsetY), so expected positions subtract the offset, which Move keeps at zero or a
 * negative multiple of the 128-pixel tile. A fixture wires system, document and layer together;
 * the tests paint through the image of the layer's depth, run an operation, then read back pixels,
 * sizes and offsets. The thumbnail tests ask for a refresh themselves after writing pixels
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/document/layer_top_left.h"
#include "engine/document/manga_document_base.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_system.h"
#include "platform/os/key_state.h"
#include "platform/os/random.h"
#include "platform/os/virtual_keys.h"
#include "tests/image/tiled_test_support.h"

namespace neet {
namespace {

using testing_tiles::CountTiles;
using testing_tiles::RandomInt;
using testing_tiles::SamePixels;

// Members are built in the order system, document, layer and destroyed in reverse, so the raw
// pointers between them stay valid for the fixture's whole life. SetOwner comes first because the
// layer reaches the canvas size, the key state and the thumbnail size through its document.
struct Fixture {
  explicit Fixture(int w, int h, TLayerType type = layerType32) {
    document.SetCanvasSize(w, h);
    layer.SetOwner(&document);
    layer.SetType(type);
    layer.Initialize(w, h);
    layer.ResizeThumb();
  }
  CMangaSystem system;
  CMangaDocumentBase document{&system};
  CMangaLayer layer;
};

TEST(LayerGeometry, MoveKeepsTheOriginOnTheTileGrid) {
  Fixture f(1000, 800);
  // The colour carries the column number, so a misplaced pixel tells where it came from. Painting
  // one row in seven is enough, because the checks read rows 0 and 7.
  for (int y = 0; y < 800; y += 7)
    for (int x = 0; x < 1000; ++x) f.layer.Image32().PixelSet(x, y, Bpp32(0xff000000 | uint32_t(x)));
  ASSERT_TRUE(f.layer.Move(-10, 0));
  // −10 is rounded down to the grid at −128, and the width grows by the same 128, so the right
  // edge still reaches document column 1000.
  EXPECT_EQ(f.layer.OffsetX(), -128);
  EXPECT_EQ(f.layer.OffsetY(), 0);
  EXPECT_EQ(f.layer.Width(), 1128);
  EXPECT_EQ(f.layer.Height(), 800);
  EXPECT_EQ(f.layer.StoredWidth(), 1128);
  // Document column 0 went to −10, which is image column 118.
  EXPECT_EQ(f.layer.Image32().PixelGet(118, 0), Bpp32(0xff000000));
  EXPECT_EQ(f.layer.Image32().PixelGet(117, 0).a, 0);
  EXPECT_EQ(f.layer.Image32().PixelGet(118 + 999, 7), Bpp32(0xff000000 | 999u));
  // Once the content is back inside the canvas the extra tile column goes away again, instead of
  // the image growing with each move.
  ASSERT_TRUE(f.layer.Move(10, 0));
  EXPECT_EQ(f.layer.OffsetX(), 0);
  EXPECT_EQ(f.layer.Width(), 1000);
  EXPECT_EQ(f.layer.Image32().PixelGet(999, 7), Bpp32(0xff000000 | 999u));
}

TEST(LayerGeometry, RandomMovesKeepDocumentPixels) {
  Srand(31);
  for (TLayerType type : {layerType1, layerType8, layerType32}) {
    SCOPED_TRACE(int(type));
    Fixture f(300, 200, type);
    struct Dot {
      int x, y;
      uint32_t v;
    };
    // Dots are kept in document coordinates and shifted along with each move, which makes this
    // list the model the layer is compared with.
    std::vector<Dot> dots;
    for (int i = 0; i < 400; ++i) {
      Dot d{RandomInt(0, 300), RandomInt(0, 200), uint32_t(RandomInt(1, 256))};
      // No value is zero at any depth, so a lost dot cannot pass for an empty pixel.
      d.v = type == layerType1 ? 1u : type == layerType8 ? d.v : (0xff000000u | d.v);
      bool taken = false;
      // A second dot on the same spot would overwrite the first and leave two expected values for
      // one pixel.
      for (const Dot& o : dots) taken = taken || (o.x == d.x && o.y == d.y);
      if (taken) continue;
      dots.push_back(d);
      if (type == layerType1) f.layer.Image1().PixelSet(d.x, d.y, TBpp1(1));
      if (type == layerType8) f.layer.Image8().PixelSet(d.x, d.y, TBpp8(uint8_t(d.v)));
      if (type == layerType32) f.layer.Image32().PixelSet(d.x, d.y, Bpp32(d.v));
    }
    auto read = [&](int x, int y) -> uint32_t {
      if (type == layerType1) return f.layer.Image1().PixelGet(x, y).v;
      if (type == layerType8) return f.layer.Image8().PixelGet(x, y).v;
      return f.layer.Image32().PixelGet(x, y).Value();
    };
    for (int step = 0; step < 25; ++step) {
      // A step can exceed the canvas in either direction, and steps add up, so dots travel far
      // outside the document and must survive there.
      const int dx = RandomInt(-400, 401), dy = RandomInt(-300, 301);
      ASSERT_TRUE(f.layer.Move(dx, dy));
      const int ox = f.layer.OffsetX(), oy = f.layer.OffsetY();
      // The offset may not be positive, as the image has to cover the document's origin; the two
      // checks after these ask the same of the far edges.
      ASSERT_TRUE(ox <= 0 && ox % 128 == 0) << ox;
      ASSERT_TRUE(oy <= 0 && oy % 128 == 0) << oy;
      ASSERT_GE(ox + f.layer.Width(), 300);
      ASSERT_GE(oy + f.layer.Height(), 200);
      for (Dot& d : dots) {
        d.x += dx;
        d.y += dy;
        ASSERT_EQ(read(d.x - ox, d.y - oy), d.v) << step;
      }
      // Nothing else appeared.
      const NRECT r = type == layerType1   ? f.layer.Image1().AllocatedRectDetail()
                      : type == layerType8 ? f.layer.Image8().AllocatedRectDetail()
                                           : f.layer.Image32().AllocatedRectDetail();
      // The content's top-left corner must match the outermost dots. A stray pixel to the left of
      // them or above them would pull the rectangle outwards.
      int minX = INT32_MAX, minY = INT32_MAX;
      for (const Dot& d : dots) {
        minX = std::min(minX, d.x - ox);
        minY = std::min(minY, d.y - oy);
      }
      ASSERT_EQ(r.x, minX);
      ASSERT_EQ(r.y, minY);
    }
  }
}

// With no pixels to keep, Move has nothing to carry along and returns the layer to the plain
// canvas: offset (−256, −128) becomes (0, 0), not (−306, −108).
TEST(LayerGeometry, MoveOfAnEmptyOrNonRasterLayer) {
  Fixture f(300, 200);
  f.layer.SetOffset(-256, -128);
  ASSERT_TRUE(f.layer.Move(-50, 20));
  EXPECT_EQ(f.layer.OffsetX(), 0);
  EXPECT_EQ(f.layer.OffsetY(), 0);
  EXPECT_EQ(f.layer.Width(), 300);
  EXPECT_EQ(f.layer.Height(), 200);

  // A text layer moves by its text offset, 5 − 3 = 2 and 6 + 4 = 10, while its raster offset
  // stays.
  f.layer.SetType(layerTypeText);
  f.layer.SetTextOffset(5, 6);
  f.layer.Move(-3, 4);
  EXPECT_EQ(f.layer.TextOffsetX(), 2);
  EXPECT_EQ(f.layer.TextOffsetY(), 10);
  EXPECT_EQ(f.layer.OffsetX(), 0);

  // A folder ignores the move: its stored size and offset are as before.
  f.layer.SetType(layerTypeFolder);
  f.layer.SetStoredSize(10, 10);
  f.layer.Move(-300, 0);
  EXPECT_EQ(f.layer.StoredWidth(), 10);
  EXPECT_EQ(f.layer.OffsetX(), 0);
}

// A refused Move returns false and must leave offset, size and pixels untouched, so a caller can
// carry on with the old layer.
TEST(LayerGeometry, OversizedMoveIsRefusedAndKeepsTheContent) {
  Fixture f(300, 200);
  f.layer.Image32().PixelSet(10, 20, Bpp32(0xff445566));
  // Offsets come from files unchecked.
  f.layer.SetOffset(-2000000000, 0);
  EXPECT_FALSE(f.layer.Move(0, 0));
  EXPECT_EQ(f.layer.OffsetX(), -2000000000);
  EXPECT_EQ(f.layer.Width(), 300);
  EXPECT_EQ(f.layer.Image32().PixelGet(10, 20), Bpp32(0xff445566));
  f.layer.SetOffset(0, 0);
  // The image would have to reach from the canvas to the moved content, so the distance alone can
  // break the side limit, however small the content is.
  EXPECT_FALSE(f.layer.Move(0, 1 << 30));
  EXPECT_FALSE(f.layer.Move(-(CMangaLayer::kMaxImageSide + 10), 0));
  EXPECT_EQ(f.layer.Image32().PixelGet(10, 20), Bpp32(0xff445566));
  // 1000 pixels below the limit leave room for the 300-pixel canvas and for rounding to the tile
  // grid, which adds at most 127.
  EXPECT_TRUE(f.layer.Move(-(CMangaLayer::kMaxImageSide - 1000), 0));
}

// With Shift down the axis with the longer distance wins and the other is zeroed; at equal
// distances, as in (5, −5), both are kept.
TEST(LayerGeometry, ShiftConstrainsTheDragToOneAxis) {
  Fixture f(100, 100);
  struct Case {
    double x, y;
    bool shift;
    double mx, my;
  };
  const Case cases[] = {{5, -7, true, 0, -7}, {5, -5, true, 5, -5}, {-9, 2, true, -9, 0}, {5, -7, false, 5, -7}};
  for (const Case& c : cases) {
    platform::SetKeyDown(platform::VK_SHIFT, c.shift);
    // The document takes its own reading of the keys, so it has to be refreshed after each change
    // and before AddMoving.
    f.document.UpdateKeyState();
    f.layer.SetMoving(0, 0);
    f.layer.AddMoving(c.x, c.y);
    EXPECT_EQ(f.layer.MovingX(), c.mx) << c.x << "," << c.y;
    EXPECT_EQ(f.layer.MovingY(), c.my) << c.x << "," << c.y;
  }
  // The key state belongs to the process and not to the fixture, so it is cleared for the tests
  // that follow.
  platform::ClearKeyState();
}

TEST(LayerGeometry, ResampleRoundsHalvesAwayFromZero) {
  struct Case {
    double f;
    int size;
  };
  // 33 × 0.5 = 16.5 gives 17 and 33 × 1.5 = 49.5 gives 50. Rounding to even would give 16 in the
  // first case, truncation 16 and 49.
  for (const Case& c : {Case{0.5, 17}, Case{1.5, 50}, Case{1.0, 33}}) {
    Fixture f(33, 33);
    for (int y = 0; y < 33; ++y)
      for (int x = 0; x < 33; ++x) f.layer.Image32().PixelSet(x, y, Bpp32(0xff808080));
    ASSERT_TRUE(f.layer.Resample(c.f, c.f, true, nullptr));
    EXPECT_EQ(f.layer.Width(), c.size) << c.f;
    EXPECT_EQ(f.layer.StoredWidth(), c.size) << c.f;
    // The last column and row come from the rounding, and they must be filled in full colour
    // rather than mixed with the transparency beyond the edge.
    EXPECT_EQ(f.layer.Image32().PixelGet(c.size - 1, c.size - 1), Bpp32(0xff808080)) << c.f;
  }
  // One layer scaled alone keeps its image size; the content sits at the origin.
  Fixture f(200, 100);
  f.layer.SetOffset(-128, 0);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) f.layer.Image32().PixelSet(x, y, Bpp32(0xff0000ff));
  ASSERT_TRUE(f.layer.Resample(0.5, 0.5, false, nullptr));
  EXPECT_EQ(f.layer.Width(), 200);
  EXPECT_EQ(f.layer.Height(), 100);
  // The 200 × 100 content shrinks to 100 × 50, so (99, 49) is its last pixel and column 100 is
  // empty.
  EXPECT_EQ(f.layer.Image32().PixelGet(99, 49), Bpp32(0xff0000ff));
  EXPECT_EQ(f.layer.Image32().PixelGet(100, 49).a, 0);
  // The offset is scaled like the content, −128 × 0.5 = −64, and here does not return to the tile
  // grid.
  EXPECT_EQ(f.layer.OffsetX(), -64);
  // A factor that is not a number, or is zero, gives no usable size and is refused.
  EXPECT_FALSE(f.layer.Resample(std::nan(""), 1.0, false, nullptr));
  EXPECT_FALSE(f.layer.Resample(0.0, 1.0, false, nullptr));
}

TEST(LayerGeometry, TrimCropsToTheDocumentRectangle) {
  Fixture f(300, 200);
  f.layer.SetOffset(-128, 0);
  // 428 is the 300-pixel canvas plus the 128 columns to the left of it.
  f.layer.Initialize(428, 200);
  f.layer.Image32().PixelSet(128 + 50, 60, Bpp32(0xff112233));  // document (50, 60)
  f.layer.Trim(NRECT(40, 50, 100, 80));
  EXPECT_EQ(f.layer.OffsetX(), 0);
  EXPECT_EQ(f.layer.Width(), 100);
  EXPECT_EQ(f.layer.Height(), 80);
  // Document (50, 60) less the rectangle's origin (40, 50) is (10, 10), and the new offset is
  // zero. The pixel also changes tile, from image column 178 in the second to column 10 in the
  // first.
  EXPECT_EQ(f.layer.Image32().PixelGet(10, 10), Bpp32(0xff112233));
  EXPECT_EQ(CountTiles(f.layer.Image32()), 1);
}

TEST(LayerGeometry, RotationSizesAndSmoothing) {
  {
    Fixture f(100, 100);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) f.layer.Image32().PixelSet(x, y, Bpp32(0xff204060));
    f.layer.Rotate(std::numbers::pi / 4, true, nullptr);
    // 141.42 + 4 truncated; the origin moved 22 up and left before the
    // image went back onto the tile grid.
    EXPECT_EQ(f.layer.StoredWidth(), 145);
    EXPECT_EQ(f.layer.StoredHeight(), 145);
    EXPECT_EQ(f.layer.OffsetX(), -128);
    const NRECT r = f.layer.Image32().AllocatedRectDetail();
    // The turn is about the centre of the canvas, so the content's middle stays near document
    // column 50 although offset and image size have changed.
    EXPECT_NEAR(f.layer.OffsetX() + r.x + r.w / 2.0, 50, 2);
    EXPECT_NEAR(r.w, 142, 2);
  }
  {
    // A quarter turn maps pixels onto pixels: no colour may be mixed even
    // with smoothing asked for.
    Fixture f(64, 64);
    // In a checkerboard of black and white each pixel borders on the other colour, so the
    // slightest blending would show as grey.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) f.layer.Image32().PixelSet(x, y, Bpp32((x + y) % 2 ? 0xffffffff : 0xff000000));
    f.layer.Rotate(std::numbers::pi / 2, true, nullptr);
    int painted = 0;
    for (int y = 0; y < f.layer.Height(); ++y)
      for (int x = 0; x < f.layer.Width(); ++x) {
        const TBpp32 p = f.layer.Image32().PixelGet(x, y);
        if (p.a == 0) continue;
        ++painted;
        ASSERT_TRUE(p == Bpp32(0xffffffff) || p == Bpp32(0xff000000)) << x << "," << y;
      }
    // The count proves that no pixel was dropped or doubled; the colour check alone would miss
    // that.
    EXPECT_EQ(painted, 64 * 64);
  }
}

TEST(LayerGeometry, MaterialsFollowTrimResampleAndRotation) {
  Fixture f(300, 200);
  f.layer.Materials().Resize(300, 200);
  CMangaLayerOverlayProp prop;
  prop.x0 = 100;
  prop.y0 = 100;
  prop.x1 = 150;
  prop.y1 = 150;
  prop.fw = 3;
  ASSERT_NE(f.layer.Materials().AddFrame(prop, true, true), nullptr);
  // Column 100 lies in the frame's left band, 3 pixels wide. The trim by (50, 50) takes this point
  // to (50, 70), and doubling takes it to about (100, 140).
  ASSERT_EQ(f.layer.Materials().Image().PixelGet(100, 120).a, 255);
  f.layer.Trim(NRECT(50, 50, 200, 120));
  EXPECT_EQ(f.layer.Materials().Width(), 200);
  EXPECT_EQ(f.layer.Materials().Image().PixelGet(50, 70).a, 255);  // moved with the trim
  f.layer.Resample(2.0, 2.0, true, nullptr);
  EXPECT_EQ(f.layer.Materials().Width(), 400);
  EXPECT_EQ(f.layer.Materials().Image().PixelGet(101, 140).a, 255);
  f.layer.Rotate(0.3, true, nullptr);
  EXPECT_EQ(f.layer.Materials().Width(), f.layer.StoredWidth());
  EXPECT_TRUE(f.layer.Materials().Exists());
}

TEST(LayerGeometry, AfterResizeOfAFolderTakesTheDocumentSize) {
  Fixture f(300, 200, layerTypeFolder);
  // The arguments are ignored for a folder, which has no image of its own to measure.
  f.layer.AfterResize(5, 5);
  EXPECT_EQ(f.layer.Width(), 300);
  EXPECT_EQ(f.layer.Height(), 200);
  f.layer.SwapWidthHeight();
  EXPECT_EQ(f.layer.Width(), 200);
}

TEST(LayerGeometry, PartialThumbnailsEqualTheWholeRedraw) {
  Srand(32);
  // Small layers with a large thumbnail read the full image (1-bit through
  // the bit-to-grey stretch); large ones read mipmap level 2.
  struct Case {
    TLayerType type;
    int w, h, thumb;
  };
  const Case cases[] = {{layerType32, 150, 90, 200}, {layerType8, 150, 90, 200}, {layerType1, 150, 90, 200},
                        {layerType32, 600, 400, 36}, {layerType1, 600, 400, 36}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.type) << " " << c.w);
    Fixture f(c.w, c.h, c.type);
    f.system.SetLayerThumb(c.thumb);
    // The fixture has already sized the thumbnail for the default square, so it must be sized
    // again after the setting changes.
    f.layer.ResizeThumb();
    auto paint = [&](int x0, int y0, int w, int h) {
      for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
          if (c.type == layerType1) f.layer.Image1().PixelSet(x, y, TBpp1(uint8_t(RandomInt(0, 2))));
          if (c.type == layerType8) f.layer.Image8().PixelSet(x, y, TBpp8(uint8_t(RandomInt(0, 256))));
          if (c.type == layerType32) f.layer.Image32().PixelSet(x, y, testing_tiles::RandomPixel(TBpp32{}));
        }
    };
    paint(0, 0, c.w, c.h);
    f.layer.OnUpdate();
    for (int i = 0; i < 6; ++i) {
      // Rectangles may run past the right and bottom edges, so both the painting and the thumbnail
      // update have to clip.
      const int x = RandomInt(0, c.w - 5), y = RandomInt(0, c.h - 5);
      const int w = RandomInt(1, 40), h = RandomInt(1, 40);
      paint(x, y, w, h);
      f.layer.OnUpdateBrush(x, y, w, h);
      f.layer.OnUpdateBrushClose(x, y, w, h);
    }
    // Thumb returns the layer's own image, so copies are needed before OnUpdate redraws it.
    CImage32 thumb32(f.layer.Thumb());
    CImage8 thumb8(f.layer.Thumb8());
    f.layer.OnUpdate();
    EXPECT_TRUE(SamePixels(thumb32, f.layer.Thumb()));
    EXPECT_TRUE(SamePixels(thumb8, f.layer.Thumb8()));
  }
}

TEST(LayerGeometry, ThumbnailFitsTheSystemSquare) {
  Fixture f(1000, 500);
  // The longer side fills the square of 36 and the shorter keeps the proportion: 36 × 500 / 1000 =
  // 18.
  EXPECT_EQ(f.layer.Thumb().Width(), 36);
  EXPECT_EQ(f.layer.Thumb().Height(), 18);
  f.system.SetLayerThumb(72);
  f.layer.ResizeThumb();
  EXPECT_EQ(f.layer.Thumb8().Width(), 72);
  EXPECT_EQ(f.layer.Thumb8().Height(), 36);
}

// A layer as thin as a one-pixel strip still has a thumbnail one pixel
// thick that shows its pixels as they are, not a blank or a faint one.
TEST(LayerGeometry, AThinLayerKeepsAThumbnailALineThick) {
  for (const auto& [w, h] : {std::pair{1, 5000}, std::pair{5000, 1}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    Fixture f(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) f.layer.Image32().PixelSet(x, y, Bpp32(0xff0000ffu));
    f.layer.OnUpdate();
    const CImage32& thumb = f.layer.Thumb();
    // In proportion the short side would be 36 / 5000 of a pixel; it is held at 1.
    EXPECT_EQ(std::min(thumb.Width(), thumb.Height()), 1);
    EXPECT_EQ(std::max(thumb.Width(), thumb.Height()), 36);
    EXPECT_EQ(thumb.PixelGet(0, 0).Value(), 0xff0000ffu);
  }
}

// The first allocated tile in reading order gives its centre, whatever the
// layer's depth; the offset is not added; nothing at all gives (0, 0).
TEST(LayerGeometry, TopLeftPositionIsTheFirstTilesCentre) {
  for (TLayerType type : {layerType32, layerType8, layerType1}) {
    Fixture f(1000, 800, type);
    // Starting from −1 shows that both outputs are written for an empty layer too.
    int x = -1, y = -1;
    GetTopLeftPos(&f.layer, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    if (type == layerType32) f.layer.Image32().PixelSet(400, 200, Bpp32(0xff000000));
    if (type == layerType8) f.layer.Image8().PixelSet(400, 200, TBpp8(9));
    if (type == layerType1) f.layer.Image1().PixelSet(400, 200, TBpp1(1));
    // A later tile must not change the answer. Pixel (400, 200) lies in tile column 3, row 1,
    // whose centre is (3 × 128 + 64, 128 + 64) = (448, 192).
    if (type == layerType32) f.layer.Image32().PixelSet(900, 700, Bpp32(0xff000000));
    GetTopLeftPos(&f.layer, &x, &y);
    EXPECT_EQ(x, 448) << int(type);
    EXPECT_EQ(y, 192) << int(type);
  }
  // Null for the layer and both outputs has to be accepted without a write.
  GetTopLeftPos(nullptr, nullptr, nullptr);
}

}  // namespace
}  // namespace neet
