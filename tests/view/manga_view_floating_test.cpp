/*
 * Tests lifting pixels off a layer, moving or transforming them, and putting them back. A Begin
 * call copies the selected part, or the content box when there is no selection, into a floating
 * image and may cut it from the layer. To finish, RestoreFloating first puts the source back;
 * EndMovePart then cuts and pastes at the rounded offset, while EndTransform only closes the mode.
 * CancelMovePart restores and ends in one call. The helpers fill layers with repeatable content,
 * so whole-layer comparisons show a single changed pixel.
 */
#include "engine/view/manga_view_floating.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "platform/os/key_state.h"
#include "platform/os/virtual_keys.h"
#include "tests/view/view_document_fixture.h"

namespace neet {
namespace manga_view_floating_test {

using view_test::Pixels;
using view_test::ViewDocument;

constexpr int kW = 300;
constexpr int kH = 200;

// Scattered content over two tile columns, with soft values.
void Paint(CMangaLayer& layer, uint32_t seed) {
  uint32_t s = seed;
  // The same seed gives the same content on each run. Unsigned overflow wraps by definition, and
  // the shift by 8 below drops the low bits, which repeat quickly in this kind of generator.
  auto next = [&s] { return s = s * 1103515245u + 12345u; };
  for (int y = 20; y < 180; y += 3)
    for (int x = 10; x < 290; x += 2) {
      const uint32_t v = next() >> 8;
      switch (layer.Type()) {
        case layerType32:
          // The shift leaves the top byte zero, so this bit gives each painted pixel an alpha of
          // 1: barely visible, yet not empty.
          layer.Image32().PixelSet(x, y, Bpp32(v | 0x01000000u));
          break;
        case layerType8:
          // Setting the lowest bit keeps the value from being 0, which would count as no content.
          layer.Image8().PixelSet(x, y, Bpp8(uint8_t(v | 1)));
          break;
        case layerType1:
          layer.Image1().PixelSet(x, y, Bpp1(uint8_t(v & 1)));
          break;
        default:
          break;
      }
    }
  layer.OnUpdate();
}

// A soft-edged selection: full inside, 100 on its border.
void Select(CImageTile8& mask, const NRECT& r) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) {
      const bool edge = x == r.x || y == r.y || x == r.x + r.w - 1 || y == r.y + r.h - 1;
      mask.PixelSet(x, y, Bpp8(edge ? 100 : 255));
    }
}

// Brings the three depths to one vector type, so tests can compare a layer with its earlier state
// without knowing its depth.
std::vector<uint32_t> LayerPixels(CMangaLayer& layer) {
  switch (layer.Type()) {
    case layerType32:
      return Pixels(layer.Image32());
    case layerType8:
      return Pixels(layer.Image8());
    default:
      return Pixels(layer.Image1());
  }
}

class FloatingRestoreTest : public ::testing::TestWithParam<std::tuple<TLayerType, bool>> {};

// Lifting with cut and putting back leaves every pixel as it was, with and
// without a selection, for every depth.
TEST_P(FloatingRestoreTest, BeginThenCancelRestoresEveryPixel) {
  const auto [type, selected] = GetParam();
  ViewDocument d(kW, kH, type);
  Paint(d.Layer(), 7);
  // The border value of 100 sends partly selected pixels through the round trip too, where a
  // rounding loss would show.
  if (selected) Select(d.Mask(), NRECT(40, 30, 150, 100));
  const std::vector<uint32_t> before = LayerPixels(d.Layer());

  d.view.floating->BeginMovePart(true);
  EXPECT_TRUE(d.view.floating->moveActive);
  EXPECT_NE(LayerPixels(d.Layer()), before) << "the lifted pixels are cut from the layer";
  d.view.floating->CancelMovePart();

  EXPECT_FALSE(d.view.floating->moveActive);
  EXPECT_EQ(LayerPixels(d.Layer()), before);
}

// Three depths, each with and without a selection: six runs.
INSTANTIATE_TEST_SUITE_P(Depths, FloatingRestoreTest,
                         ::testing::Combine(::testing::Values(layerType32, layerType8, layerType1),
                                            ::testing::Bool()));

// A second lift while one is pending (a second button pressed during a
// move drag, the transform command during a move) keeps the first: the
// lifted pixels are neither lost nor doubled when the first ends.
TEST(FloatingTest, ASecondLiftWhileOneIsPendingKeepsTheFirst) {
  enum Lift { kMove, kTransform, kTransformFree };
  const auto begin = [](CMangaViewFloating& f, Lift lift) {
    if (lift == kMove) f.BeginMovePart(true);
    if (lift == kTransform) f.BeginTransform();
    if (lift == kTransformFree) f.BeginTransformFree();
  };
  const Lift lifts[] = {kMove, kTransform, kTransformFree};
  // Nine pairs, including each lift followed by itself.
  for (const Lift first : lifts)
    for (const Lift second : lifts) {
      SCOPED_TRACE(testing::Message() << first << " then " << second);
      ViewDocument d(kW, kH, layerType32);
      CImageTile32& image = d.Layer().Image32();
      image.PixelSet(100, 100, Bpp32(0xff00ff00u));
      image.PixelSet(20, 20, Bpp32(0xff0000ffu));
      Select(d.Mask(), NRECT(90, 90, 20, 20));
      const std::vector<uint32_t> before = LayerPixels(d.Layer());
      auto& f = *d.view.floating;
      begin(f, first);
      // The offset is added between the two lifts, so a second lift that started over would lose
      // it and the green pixel would not arrive at x 110.
      f.AddMovePartOfs(10, 0);
      begin(f, second);
      EXPECT_EQ(f.moveActive, first == kMove);
      EXPECT_EQ(f.TransformFree(), first == kTransformFree);
      // Has to come before either End call: it fills the hole of the cut, and EndMovePart then
      // makes its own cut in the complete layer.
      f.RestoreFloating(&d.Layer());
      if (first == kMove) {
        f.EndMovePart();
        EXPECT_EQ(image.PixelGet(110, 100), Bpp32(0xff00ff00u));
        EXPECT_EQ(image.PixelGet(100, 100).a, 0);
        // This pixel lies outside the selection and must not take part in the lift.
        EXPECT_EQ(image.PixelGet(20, 20), Bpp32(0xff0000ffu));
      } else {
        f.EndTransform();
        // Ending a transform after the restore pastes nothing, so this pair of calls amounts to a
        // cancel.
        EXPECT_EQ(LayerPixels(d.Layer()), before);
      }
    }
}

TEST(FloatingTest, TransformCancelRestoresFolderMembersByID) {
  // Larger than the content, so that a refresh of the lifted rectangle alone
  // would miss tiles of the members.
  ViewDocument d(600, 400, layerType32);
  CMangaEngine& doc = d.doc;
  // Table bottom-up: 32-bit member, 8-bit member, folder.
  CMangaLayer proto;
  ASSERT_TRUE(proto.Initialize(600, 400));
  proto.SetType(layerType8);
  proto.SetID(5);
  proto.SetParentID(9);
  // Inserted above index 0, so it becomes layer 1; the folder added next becomes layer 2. The
  // prototype is changed and used again in between.
  ASSERT_NE(doc.AddLayer(0, &proto), nullptr);
  proto.SetType(layerTypeFolder);
  proto.SetID(9);
  proto.SetParentID(-1);
  ASSERT_NE(doc.AddLayer(1, &proto), nullptr);
  ASSERT_EQ(doc.LayerNum(), 3);
  // The fixture's own layer joins the folder through its parent ID, like the 8-bit member.
  doc.LayerAt(0)->SetParentID(9);
  CMangaLayer& m32 = *doc.LayerAt(0);
  CMangaLayer& m8 = *doc.LayerAt(1);
  ASSERT_EQ(m8.Type(), layerType8);
  Paint(m32, 3);
  Paint(m8, 4);
  // A hidden member with a pixel outside the lifted rectangle.
  m8.SetVisible(false);
  // At level 1 this pixel falls on (295, 195), which is read after the cut to see whether the
  // reduced level was refreshed that far out.
  m8.Image8().PixelSet(590, 390, Bpp8(200));
  m8.OnUpdate();
  doc.SetActive(2);
  ASSERT_EQ(doc.ActiveLayer()->Type(), layerTypeFolder);
  const auto before32 = Pixels(m32.Image32());
  const auto before8 = Pixels(m8.Image8());

  auto& f = *d.view.floating;
  f.BeginTransform();
  EXPECT_TRUE(f.TransformMode());
  // Three copies match the three layers: both members, the hidden one included, and the folder.
  EXPECT_EQ(f.folderCopies.size(), 3u);
  EXPECT_FALSE(f.floating32.AllocatedRect().IsNull()) << "the flattened folder floats";
  EXPECT_TRUE(m32.Image32().AllocatedRectDetail().IsNull()) << "cut empties the members";
  EXPECT_TRUE(m8.Image8().AllocatedRectDetail().IsNull());
  EXPECT_EQ(m8.Mip8().Level(1)->PixelGet(295, 195).v, 0) << "emptied members are refreshed whole";

  // Called with the folder, yet it has to bring back the pixels of both members.
  f.RestoreFloating(doc.ActiveLayer());
  f.EndTransform();
  EXPECT_FALSE(f.TransformMode());
  EXPECT_EQ(Pixels(m32.Image32()), before32);
  EXPECT_EQ(Pixels(m8.Image8()), before8);
}

TEST(FloatingTest, ReducedLevelsFollowTheDepthOfTheLastLift) {
  ViewDocument d(kW, kH, layerType1);
  Paint(d.Layer(), 5);
  auto& f = *d.view.floating;
  f.BeginMovePart(true);
  // One-bit and 8-bit lifts share this accessor but keep separate reduced levels. The one returned
  // must follow the current lift, or the second half of the test would get levels left from the
  // first.
  EXPECT_EQ(f.FloatingImage8(1), f.reduced1.Level(1));
  f.CancelMovePart();
  d.Layer().SetType(layerType8);
  // The layer began as one-bit, so its 8-bit image is given the document's size before Paint
  // writes to it.
  d.Layer().Image8().Resize(kW, kH);
  Paint(d.Layer(), 6);
  f.BeginMovePart(true);
  EXPECT_EQ(f.FloatingImage8(1), f.reduced8.Level(1));
  f.CancelMovePart();
}

TEST(FloatingTest, EmptySelectionLiftsTheContentBoxAndCutClearsIt) {
  ViewDocument d(kW, kH, layerType32);
  CMangaLayer& layer = d.Layer();
  // Content from x 130 to 140 and y 50 to 59 makes the box 11 by 10. A move lifts it exactly,
  // without the padding a transform adds.
  for (int y = 50; y < 60; ++y)
    for (int x = 130; x < 141; ++x) layer.Image32().PixelSet(x, y, Bpp32(0xff102030u));

  auto& f = *d.view.floating;
  f.BeginMovePart(true);
  EXPECT_TRUE(f.rect.Same(NRECT(130, 50, 11, 10)));
  EXPECT_EQ(f.floating32.Width(), 11);
  // Floating pixels count from the rectangle's corner, so (0, 0) is document (130, 50) and (10, 9)
  // is (140, 59).
  EXPECT_EQ(f.floating32.PixelGet(0, 0), Bpp32(0xff102030u));
  EXPECT_EQ(f.floating32.PixelGet(10, 9), Bpp32(0xff102030u));
  EXPECT_TRUE(layer.Image32().AllocatedRectDetail().IsNull()) << "the box is cleared to transparent black";
  EXPECT_FALSE(f.reduced32.Level(1)->AllocatedRect().IsNull()) << "reduced levels are built";
}

TEST(FloatingTest, TransformPadsByOneAndAlignsToTwo) {
  ViewDocument d(kW, kH, layerType32);
  for (int y = 3; y < 6; ++y)
    for (int x = 3; x < 6; ++x) d.Layer().Image32().PixelSet(x, y, Bpp32(0xffffffffu));
  d.view.floating->BeginTransform();
  // Content from 3 to 5 grows by one on each side to 2 to 6, which is 5 wide, and the size is then
  // rounded up to an even 6.
  EXPECT_TRUE(d.view.floating->rect.Same(NRECT(2, 2, 6, 6)));
}

TEST(FloatingTest, SelectionWithTilesButNoPixelsGivesEmptyRectangle) {
  ViewDocument d(kW, kH, layerType32);
  Paint(d.Layer(), 1);
  // Allocates a mask tile without selecting a pixel. This differs from having no tiles, where the
  // content box would be lifted: here the selection exists but covers nothing.
  ASSERT_NE(d.Mask().TileAlloc(1, 0), nullptr);
  const auto before = Pixels(d.Layer().Image32());

  auto& f = *d.view.floating;
  f.BeginMovePart(true);
  EXPECT_LE(f.rect.w, 0);
  EXPECT_TRUE(f.floating32.AllocatedRect().IsNull());
  // The move is carried to its end on purpose: an empty rectangle must pass through the paste
  // harmlessly as well.
  f.AddMovePartOfs(5, 5);
  f.EndMovePart();
  EXPECT_EQ(Pixels(d.Layer().Image32()), before) << "nothing lifted, nothing pasted";
}

// A move written back through the edit's order: restore, then EndMovePart.
struct MoveCase {
  // The drag as added by AddMovePartOfs; dx and dy below are the whole-pixel shift it must end in.
  double mx, my;
  bool shift;
  int dx, dy;
};

class FloatingMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(FloatingMoveTest, EndMovePartRoundsAndConstrains) {
  const MoveCase c = GetParam();
  ViewDocument d(kW, kH, layerType32);
  d.Layer().Image32().PixelSet(100, 100, Bpp32(0xff00ff00u));
  Select(d.Mask(), NRECT(90, 90, 20, 20));
  platform::SetKeyDown(platform::VK_SHIFT, c.shift);
  // The document reads Shift from its own copy of the key state, so each change of the key needs
  // this call to take effect.
  d.doc.UpdateKeyState();

  auto& f = *d.view.floating;
  f.BeginMovePart(true);
  f.AddMovePartOfs(c.mx, c.my);
  f.RestoreFloating(&d.Layer());
  f.EndMovePart();
  // The key state is shared by the whole process, so a Shift left down would constrain the moves
  // of later tests.
  platform::SetKeyDown(platform::VK_SHIFT, false);
  d.doc.UpdateKeyState();

  EXPECT_EQ(d.Layer().Image32().PixelGet(100 + c.dx, 100 + c.dy), Bpp32(0xff00ff00u));
  // With a zero shift the pixel lands back on its source, so the cut cannot be seen there.
  if (c.dx != 0 || c.dy != 0) {
    EXPECT_EQ(d.Layer().Image32().PixelGet(100, 100).a, 0) << "the source is cut";
  }
  EXPECT_FALSE(f.moveActive);
}

// Rounding is floor(v + 0.5), also below zero: -1.5 gives -1, and -2.6 gives floor(-2.1) = -3.
INSTANTIATE_TEST_SUITE_P(Offsets, FloatingMoveTest,
                         ::testing::Values(MoveCase{2.5, -1.5, false, 3, -1},  // floor(v + 0.5)
                                           MoveCase{-2.6, 0.4, false, -3, 0},
                                           MoveCase{4, 1, true, 4, 0},    // Shift keeps the larger axis
                                           MoveCase{1, -4, true, 0, -4},
                                           MoveCase{3, -3, true, 3, -3},  // equal: both kept
                                           MoveCase{0.3, -0.4, false, 0, 0}));

// Without selection tiles the content box is lifted; writing the move back
// cuts that box from the source instead of leaving a copy behind.
TEST(FloatingTest, MoveWithoutSelectionCutsTheLiftedBox) {
  ViewDocument d(kW, kH, layerType32);
  CImageTile32& image = d.Layer().Image32();
  image.PixelSet(100, 100, Bpp32(0xff00ff00u));
  image.PixelSet(103, 101, Bpp32(0xff0000ffu));
  auto& f = *d.view.floating;
  // No mask tile is set, so the lift takes the box around both pixels, 4 by 2 from (100, 100).
  f.BeginMovePart(true);
  f.AddMovePartOfs(10, 0);
  f.RestoreFloating(&d.Layer());
  f.EndMovePart();
  EXPECT_EQ(image.PixelGet(110, 100), Bpp32(0xff00ff00u));
  EXPECT_EQ(image.PixelGet(113, 101), Bpp32(0xff0000ffu));
  EXPECT_EQ(image.PixelGet(100, 100).a, 0);
  EXPECT_EQ(image.PixelGet(103, 101).a, 0);
}

// Pixels of the layer beyond the canvas lie outside every selection: the
// padding of a transform at the canvas edge must not carry them along.
TEST(FloatingTest, PaddingBeyondTheCanvasStaysOutsideTheSelection) {
  ViewDocument d(kW, kH, layerType32);
  CMangaLayer& layer = d.Layer();
  layer.Image32().PixelSet(kW - 5, 50, Bpp32(0xffff0000u));
  layer.Image32().PixelSet(kW - 7, 50, Bpp32(0xff00ff00u));
  // Moving the layer shifts the pixels at 295 and 293 to document x 300, just past the last column
  // 299, and 298, which is selected.
  ASSERT_TRUE(layer.Move(5, 0));  // the red pixel now lies at document x kW
  for (int y = 48; y < 53; ++y)
    for (int x = kW - 4; x < kW; ++x) d.Mask().PixelSet(x, y, Bpp8(255));
  auto& f = *d.view.floating;
  f.BeginTransform();
  // The padding has to reach past the canvas, or column 300 would not be in the floating image and
  // the next check would prove nothing.
  ASSERT_GT(f.rect.x + f.rect.w, kW);
  EXPECT_EQ(f.floating32.PixelGet(kW - f.rect.x, 50 - f.rect.y).a, 0);
  EXPECT_EQ(f.floating32.PixelGet(kW - 2 - f.rect.x, 50 - f.rect.y), Bpp32(0xff00ff00u));
}

TEST(FloatingTest, EightBitPasteCompositesCoverage) {
  ViewDocument d(kW, kH, layerType8);
  CImageTile8& image = d.Layer().Image8();
  // Sources at x 10 and 11, destinations 2 pixels to the right.
  image.PixelSet(10, 10, Bpp8(0x40));
  image.PixelSet(11, 10, Bpp8(0x80));
  image.PixelSet(12, 10, Bpp8(0x20));
  image.PixelSet(13, 10, Bpp8(0x7f));
  Select(d.Mask(), NRECT(10, 10, 2, 1));
  // In a selection 2 by 1 both pixels count as border and got 100; full values are needed for the
  // arithmetic below.
  for (int x = 10; x < 12; ++x) d.Mask().PixelSet(x, 10, Bpp8(255));

  auto& f = *d.view.floating;
  f.BeginMovePart(false);
  f.AddMovePartOfs(2, 0);
  f.RestoreFloating(&d.Layer());
  f.EndMovePart();
  // s + d·(255 − s)/255: never the bitwise OR (0x60, 0xff).
  EXPECT_EQ(image.PixelGet(12, 10).v, 0x40 + 0x20 * (255 - 0x40) / 255);
  EXPECT_EQ(image.PixelGet(13, 10).v, 0x80 + 0x7f * (255 - 0x80) / 255);
  EXPECT_EQ(image.PixelGet(10, 10).v, 0x40) << "a copy keeps the source";
}

TEST(FloatingTest, RangeMovePartCoversSourceAndDestination) {
  ViewDocument d(kW, kH, layerType32);
  auto& f = *d.view.floating;
  f.rect = NRECT(10, 20, 30, 40);
  // Truncated toward zero to -3 and 2 before use. The fields are set directly, since the range
  // depends only on them and needs no lift.
  f.moveX = -3.7;
  f.moveY = 2.2;
  f.cut = true;
  // With a cut the source changes too, so the rectangle grows by the size of the offset on both
  // sides plus a margin of 2: x from 5 to 45, y from 16 to 64.
  EXPECT_TRUE(f.RangeMovePart(&d.Layer(), false).Same(NRECT(10 - 3 - 2, 20 - 2 - 2, 30 + 6 + 4, 40 + 4 + 4)));
  f.cut = false;
  // A copy leaves the source alone, so only the destination and its margin count: x from 5 to 39,
  // y from 20 to 64.
  EXPECT_TRUE(f.RangeMovePart(&d.Layer(), false).Same(NRECT(10 - 3 - 2, 20 + 2 - 2, 34, 44)));
  f.rect = NRECT(10, 20, 0, 0);
  EXPECT_TRUE(f.RangeMovePart(&d.Layer(), false).Same(NRECT(7, 22, 0, 0))) << "empty stays empty";
}

TEST(FloatingTest, TransformGeometry) {
  ViewDocument d(kW, kH, layerType32);
  auto& f = *d.view.floating;
  f.rect = NRECT(0, 0, 5, 5);
  // Half of 5 truncates to 2, so the corners lie 2 either side of the centre (2, 2), and the far
  // ones reach 4, not 5.
  f.StoreTransformV();
  const double expected[4][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};  // halves truncated
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(f.TransformV(i)->x, expected[i][0]) << i;
    EXPECT_DOUBLE_EQ(f.TransformV(i)->y, expected[i][1]) << i;
  }

  f.rect = NRECT(0, 0, 10, 6);
  std::vector<CVector2<double>> anchors;
  f.GetTransformAnchor8(anchors);
  // The handles run round the box from its first corner: corners at even indexes, edge middles at
  // odd ones, on the full size of the rectangle.
  const double handles[8][2] = {{0, 0}, {5, 0}, {10, 0}, {10, 3}, {10, 6}, {5, 6}, {0, 6}, {0, 3}};
  ASSERT_EQ(anchors.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_DOUBLE_EQ(anchors[size_t(i)].x, handles[i][0]) << i;
    EXPECT_DOUBLE_EQ(anchors[size_t(i)].y, handles[i][1]) << i;
  }

  // Takes the corners from the new rectangle; until then they are still those of the 5 by 5 one.
  f.StoreTransformV();
  EXPECT_DOUBLE_EQ(f.TransformFreeZoom(), 1.0);
  double cx = 0, cy = 0;
  f.TransformVCenter(&cx, &cy);
  f.TransformVRotate(cx, cy, M_PI / 2);
  // Corner (0, 0) lies at (-5, -3) from the centre (5, 3). A quarter turn makes that (3, -5),
  // which is (8, -2) in the document.
  EXPECT_NEAR(f.TransformV(0)->x, 8, 1e-9);
  EXPECT_NEAR(f.TransformV(0)->y, -2, 1e-9);
  EXPECT_DOUBLE_EQ(f.TransformFreeZoom(), 1.0) << "a turn keeps the scale";
}

TEST(FloatingTest, SetTransformRotCorrectsOnceEachWay) {
  ViewDocument d(kW, kH, layerType32);
  auto& f = *d.view.floating;
  const double twoPi = 6.283185307179586;
  const struct {
    double in, out;
  } cases[] = {{-0.5, twoPi - 0.5}, {twoPi, 0}, {1.0, 1.0}, {-7.0, -7.0 + twoPi}};
  for (const auto& c : cases) {
    f.SetTransformRot(c.in);
    EXPECT_DOUBLE_EQ(f.TransformRot(), c.out) << c.in;
  }
}

TEST(FloatingTest, TransformEnabledRightAfterBeginTransformFree) {
  ViewDocument d(kW, kH, layerType32);
  Paint(d.Layer(), 2);
  auto& f = *d.view.floating;
  EXPECT_FALSE(f.TransformEnabled());
  f.BeginTransformFree();
  EXPECT_TRUE(f.TransformFree());
  // The free transform counts as enabled at once, before a corner has been moved.
  EXPECT_TRUE(f.TransformEnabled());
  f.RestoreFloating(&d.Layer());
  f.EndTransform();
  EXPECT_FALSE(f.TransformMode());
}

TEST(FloatingTest, NoActiveLayerHasNoEffect) {
  ViewDocument d(kW, kH, layerType32, false);
  ASSERT_EQ(d.doc.LayerNum(), 0);
  auto& f = *d.view.floating;
  f.BeginMovePart(true);
  EXPECT_FALSE(f.moveActive);
  f.BeginTransform();
  f.BeginTransformFree();
  EXPECT_FALSE(f.TransformMode());
  // Adding an offset, ending and cancelling must also do nothing when no lift is pending, so the
  // rectangle stays null.
  f.AddMovePartOfs(3, 3);
  f.EndMovePart();
  f.CancelMovePart();
  EXPECT_TRUE(f.rect.IsNull());
}

}  // namespace
}  // namespace neet
