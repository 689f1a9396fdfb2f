/*
 * Checks the list of pictures and frames that a layer carries and the image they are drawn into.
 * Helpers build the placement properties; adding a material stores it, and the last argument of
 * the add calls says whether the whole list is redrawn at once, so tests often add several and
 * redraw with the last one or with Update. Drawing fills the full-size image and its reduced
 * levels, while hit tests and pixel picks work from the materials themselves. The tests on single
 * materials cover their geometry without a list, apart from pictures, which get their pixels
 * through one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <tuple>
#include <vector>

#include "engine/document/manga_layer_overlay.h"
#include "tests/support/colours.h"

namespace neet {
namespace {

using V = CVector2<double>;
using Data = CMangaLayerOverlayData;

using testing_support::kRed;
using testing_support::kBlue;
using testing_support::kGreen;

CImage32 Picture(int w, int h, TBpp32 colour) {
  CImage32 picture(w, h);
  picture.Fill(colour);
  return picture;
}

// (x, y) is the centre of the picture, not its corner, and rot is in radians.
CMangaLayerOverlayProp ImageAt(double x, double y, double mulx = 1, double muly = 1, double rot = 0) {
  CMangaLayerOverlayProp prop;
  prop.x = x;
  prop.y = y;
  prop.mulx = mulx;
  prop.muly = muly;
  prop.rot = rot;
  return prop;
}

// The corners may be given in either order; fw is the width of the band, measured inwards from the
// outline.
CMangaLayerOverlayProp Rect(double x0, double y0, double x1, double y1, int fw = 1, TBpp32 colour = kRed) {
  CMangaLayerOverlayProp prop;
  prop.x0 = x0;
  prop.y0 = y0;
  prop.x1 = x1;
  prop.y1 = y1;
  prop.fw = fw;
  prop.color = colour;
  return prop;
}

// Such a property only makes sense with the frame flag of AddFrame set to false, which selects the
// polygon instead of the rectangle.
CMangaLayerOverlayProp Poly(std::vector<V> points, int fw = 1, TBpp32 colour = kRed) {
  CMangaLayerOverlayProp prop;
  prop.points = std::move(points);
  prop.fw = fw;
  prop.color = colour;
  return prop;
}

// The turned corners come out of sines and cosines, and a quarter turn in floating point is not
// exact, so they are compared with a tolerance.
void ExpectNear(V actual, V expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

// Every pixel of both images equal.
void ExpectSameImage(const CImageTile32& a, const CImageTile32& b) {
  // A failed assertion leaves this helper but not the calling test; it keeps the loop from
  // comparing images of different sizes.
  ASSERT_EQ(a.Width(), b.Width());
  ASSERT_EQ(a.Height(), b.Height());
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) ASSERT_EQ(a.PixelGet(x, y), b.PixelGet(x, y)) << x << "," << y;
}

TEST(LayerOverlay, UnscaledImageLandsAtTheFlooredCentreLessHalfItsSize) {
  CMangaLayerOverlay list;
  list.Resize(200, 200);
  CImage32 picture = Picture(101, 51, kRed);
  // Marking opposite corners pins both ends of the picture, so a shift by one pixel or a stretch
  // would show.
  picture.PixelSet(0, 0, kBlue);
  picture.PixelSet(100, 50, kGreen);
  ASSERT_TRUE(list.AddImg(picture, ImageAt(10.7, 20.2), false));
  ASSERT_TRUE(list.AddImg(picture, ImageAt(110.7, 120.2), true));
  const CImageTile32& image = list.Image();
  // (10.7, 20.2): top-left at (10 − 50, 20 − 25) = (−40, −5).
  EXPECT_EQ(image.PixelGet(60, 45), kGreen);
  EXPECT_EQ(image.PixelGet(61, 45).a, 0);
  EXPECT_EQ(image.PixelGet(60, 46).a, 0);
  // (110.7, 120.2): top-left at (60, 95).
  EXPECT_EQ(image.PixelGet(60, 95), kBlue);
  EXPECT_EQ(image.PixelGet(59, 95).a, 0);
  EXPECT_EQ(image.PixelGet(60, 94).a, 0);
  // Top-left (60, 95) plus the marked pixel (100, 50).
  EXPECT_EQ(image.PixelGet(160, 145), kGreen);
  // The levels follow the image.
  EXPECT_EQ(list.Level(1)->Width(), 100);
  // Level 1 is half size, so (40, 60) stands for (80, 120), inside the second picture.
  EXPECT_EQ(list.Level(1)->PixelGet(40, 60), kRed);
}

TEST(LayerOverlay, ScaledImagesDrawFromTheLevelAboveTheirMeanScale) {
  // Every level of the picture painted in its own colour shows which one
  // was drawn: mean scale exactly 0.5 still takes level 1.
  const struct {
    // The level follows the mean of the absolute scales: (0.9, 0.1) gives 0.5, and (−0.7, 0.7)
    // gives 0.7 and not 0. A scale of 0.1 lies between 1/8 and 1/16 and takes level 3; 0.006 is
    // below 1/128 and stays at the last level, 7.
    double mulx, muly;
    int level;
  } cases[] = {{0.51, 0.51, 0}, {0.9, 0.1, 1},   {0.5, 0.5, 1},     {0.26, 0.26, 1}, {0.25, 0.25, 2},
               {0.13, 0.13, 2}, {0.1, 0.1, 3}, {0.006, 0.006, 7}, {-0.7, 0.7, 0}};
  for (const auto& c : cases) {
    CMangaLayerOverlay list;
    list.Resize(400, 400);
    Data* m = list.AddImg(Picture(512, 512, kRed), ImageAt(200, 200, c.mulx, c.muly, 0.0), false);
    ASSERT_TRUE(m);
    // The levels are painted after AddImg, which builds them from the picture, and Update must
    // draw from them as they are without building them again.
    for (int k = 1; k <= 7; ++k) {
      CImageTile32* level = m->mipmap.Level(k);
      for (int y = 0; y < level->Height(); ++y)
        for (int x = 0; x < level->Width(); ++x) level->PixelSet(x, y, TBpp32{0, 0, uint8_t(10 * k), 255});
    }
    list.Update();
    // The picture's centre is covered at any of these scales, even at 0.006, where 512 pixels
    // shrink to about 3.
    EXPECT_EQ(list.Image().PixelGet(200, 200).r, c.level == 0 ? 255 : 10 * c.level) << c.mulx << " " << c.muly;
  }
}

TEST(LayerOverlay, RotatedImageCoversItsPlacedCorners) {
  CMangaLayerOverlay list;
  list.Resize(300, 300);
  Data* m = list.AddImg(Picture(100, 40, kRed), ImageAt(150, 150, 1.5, 1.0, std::numbers::pi / 2), true);
  ASSERT_TRUE(m);
  // Turned by a quarter: 40 wide, 150 tall about (150, 150).
  V p[4];
  m->GetCoordinate(&p[0], &p[1], &p[2], &p[3]);
  // The picture's own top-left corner comes first, and a quarter turn takes it to the top right:
  // (−75, −20) from the centre becomes (20, −75).
  ExpectNear(p[0], V(170, 75));
  ExpectNear(p[2], V(130, 225));
  EXPECT_EQ(list.Image().PixelGet(150, 80).a, 255);
  EXPECT_EQ(list.Image().PixelGet(140, 220).a, 255);
  EXPECT_EQ(list.Image().PixelGet(175, 150).a, 0);
  EXPECT_EQ(list.Image().PixelGet(150, 70).a, 0);
}

TEST(LayerOverlay, FramesAreBandsInsideTheirOutline) {
  CMangaLayerOverlay list;
  list.Resize(100, 100);
  // This frame is added without a redraw; the redraw asked for by the next call must draw both.
  ASSERT_TRUE(list.AddFrame(Rect(10, 10, 60, 50, 4, kBlue), true, false));
  ASSERT_TRUE(list.AddFrame(Poly({V(70, 10), V(95, 10), V(95, 90)}, 2, kGreen), false, true));
  const CImageTile32& image = list.Image();
  const struct {
    int x, y;
    TBpp32 expected;
  } cases[] = {
      {11, 30, kBlue}, {58, 30, kBlue},  {30, 11, kBlue}, {30, 48, kBlue},  // band
      {30, 30, {}},    {8, 30, {}},      {62, 30, {}},                       // inside and outside
      {94, 50, kGreen}, {85, 30, {}},    {97, 50, {}},
  };
  // The band of 4 covers columns 10 to 13 and 56 to 59, so 58 is painted while 62 lies outside.
  for (const auto& c : cases) EXPECT_EQ(image.PixelGet(c.x, c.y), c.expected) << c.x << "," << c.y;
  EXPECT_TRUE(list.ExistsFrame());

  // A border that meets itself in the middle fills the whole rectangle, and
  // nothing beside it.
  ASSERT_TRUE(list.AddFrame(Rect(10, 60, 60, 80, 15), true, true));
  // Two bands of 15 overlap in a height of 20. Counting both areas catches a hole as well as bands
  // that run over the opposite edge.
  int filled = 0, outside = 0;
  for (int y = 55; y < 95; ++y)
    for (int x = 0; x < 65; ++x)
      (x >= 10 && x < 60 && y >= 60 && y < 80 ? filled : outside) += list.Image().PixelGet(x, y) == kRed;
  EXPECT_EQ(filled, 50 * 20);
  EXPECT_EQ(outside, 0);

  // So does a triangle's: nothing beyond the outline x + y <= 190 (a pixel
  // of edge allowed), no hole.
  CMangaLayerOverlay triangle;
  triangle.Resize(200, 200);
  // The largest circle inside this triangle has a radius of about 44, so a band of 80 passes the
  // middle from all three sides.
  ASSERT_TRUE(triangle.AddFrame(Poly({V(20, 20), V(170, 20), V(20, 170)}, 80), false, true));
  outside = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) outside += triangle.Image().PixelGet(x, y).a != 0 && x + y > 191;
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(triangle.Image().PixelGet(60, 60), kRed);
}

TEST(LayerOverlay, UpdateMovingDrawsOnlyImagesIntoTheZoomsLevel) {
  CMangaLayerOverlay list;
  list.Resize(512, 512);
  ASSERT_TRUE(list.AddFrame(Rect(0, 0, 512, 512, 8, kBlue), true, false));
  ASSERT_TRUE(list.AddImg(Picture(64, 64, kRed), ImageAt(200, 200), true));
  // Writing the position directly changes no image; a redraw has to follow.
  list.Materials()[1]->x = 400;  // dragged
  // While dragging, the level for the current zoom and the smaller ones are refreshed, which
  // spares the work of a full Update.
  list.UpdateMoving(0.25);       // level 2: a quarter of the size
  const CImageTile32* level = list.Level(2);
  EXPECT_EQ(level->PixelGet(100, 50), kRed);  // the picture's new place
  EXPECT_EQ(level->PixelGet(50, 50).a, 0);    // not its old one
  // In full size this is about (4, 200), inside the frame's band of 8, so it would be blue if
  // frames were drawn.
  EXPECT_EQ(level->PixelGet(1, 50).a, 0);     // frames are left out
  // (400, 200) divided by 8: the smaller levels follow the one that was drawn.
  EXPECT_EQ(list.Level(3)->PixelGet(50, 25), kRed);
  // The full image keeps the last Update until the drag ends.
  EXPECT_EQ(list.Image().PixelGet(200, 200), kRed);
  EXPECT_EQ(list.Image().PixelGet(1, 50), kBlue);
  // A drag has to end with Update, since until then the full image shows the old place.
  list.Update();
  EXPECT_EQ(list.Image().PixelGet(400, 200), kRed);
  EXPECT_EQ(list.Image().PixelGet(200, 200).a, 0);
}

TEST(LayerOverlayData, HandlesAndCornersFollowTheKind) {
  Data rect;
  rect.kind = Data::kindFrameRect;
  rect.SetFrameRectPos(0, 0, 100, 50, 1);
  // The eight handles run from the top-left corner clockwise, corners and edge middles in turn, so
  // even indices are corners.
  EXPECT_EQ(rect.GetCoordinate8(), (std::vector<V>{V(0, 0), V(50, 0), V(100, 0), V(100, 25), V(100, 50), V(50, 50),
                                                   V(0, 50), V(0, 25)}));
  EXPECT_EQ(rect.GetCenterCoordinate(), V(50, 25));

  CMangaLayerOverlay list;
  Data* image = list.AddImg(Picture(20, 10, kRed), ImageAt(50, 50), false);
  ASSERT_TRUE(image);
  // p2 and p3 share the largest y; p2 comes first.
  EXPECT_EQ(image->GetBottomCoordinate(), V(60, 55));
  image->SetImagePos(50, 50, 2, 1, std::numbers::pi / 2);
  const auto eight = image->GetCoordinate8();
  ASSERT_EQ(eight.size(), 8u);
  // The scaled picture is 40 × 10, so its top middle lies 5 above the centre before the turn and 5
  // to the right after it; the right middle goes from 20 right to 20 down.
  ExpectNear(eight[1], V(55, 50));   // top middle, turned to the right
  ExpectNear(eight[3], V(50, 70));   // right middle, turned down
  ExpectNear(image->GetCenterCoordinate(), V(50, 50));

  Data poly;
  poly.kind = Data::kindFramePoly;
  // A polygon without points answers with a zero vector and no handles, and must not divide by the
  // number of points.
  EXPECT_EQ(poly.GetCenterCoordinate(), V());
  EXPECT_EQ(poly.GetBottomCoordinate(), V());
  EXPECT_TRUE(poly.GetCoordinate8().empty());
  poly.SetFramePolyPos({V(0, 0), V(6, 9), V(3, 9), V(3, 0)}, 2);
  EXPECT_EQ(poly.GetCenterCoordinate(), V(3, 4.5));
  // (6, 9) and (3, 9) share the largest y; the earlier point wins.
  EXPECT_EQ(poly.GetBottomCoordinate(), V(6, 9));
}

TEST(LayerOverlayData, AlignOrdersAndRoundsHalvesAwayFromZero) {
  Data rect;
  rect.kind = Data::kindFrameRect;
  rect.SetFrameRectPos(10.5, 20.4, 2.5, 3.5, 1);
  // Each coordinate is rounded and the corners are put in order, so 10.5 and 2.5 become x0 = 3 and
  // x1 = 11.
  rect.Align();
  EXPECT_EQ(V(rect.x0, rect.y0), V(3, 4));
  EXPECT_EQ(V(rect.x1, rect.y1), V(11, 20));

  Data poly;
  poly.kind = Data::kindFramePoly;
  poly.SetFramePolyPos({V(-2.5, 2.5), V(-0.4, 7.49), V(1.5, -1.5)}, 1);
  poly.Align();
  // Points are rounded one by one and keep their order; −2.5 goes to −3, away from zero.
  EXPECT_EQ(poly.points, (std::vector<V>{V(-3, 3), V(-0, 7), V(2, -2)}));

  Data image;
  image.SetImagePos(1.5, 2.5, 1, 1, 0);
  image.x0 = 0.5;
  // Align leaves a picture alone, even the frame fields it does not use.
  image.Align();
  EXPECT_EQ(image.x, 1.5);
  EXPECT_EQ(image.x0, 0.5);
}

TEST(LayerOverlayData, InsideCountsEdgesForEitherWinding) {
  Data rect;
  rect.kind = Data::kindFrameRect;
  Data reversed;
  reversed.kind = Data::kindFrameRect;
  rect.SetFrameRectPos(10, 10, 50, 30, 1);
  // The same rectangle with its opposite corners exchanged, as a drag across the anchor leaves it
  // before Align.
  reversed.SetFrameRectPos(50, 30, 10, 10, 1);
  const struct {
    int x, y;
    bool inside;
  } cases[] = {{30, 20, true},  {10, 20, true},  {50, 30, true},  {30, 10, true}, {9, 20, false},
               {51, 20, false}, {30, 31, false}, {60, 10, false}, {10, 40, false}};  // on an edge's line
  for (const auto& c : cases) {
    EXPECT_EQ(rect.IsInside(c.x, c.y), c.inside) << c.x << "," << c.y;
    EXPECT_EQ(reversed.IsInside(c.x, c.y), c.inside) << c.x << "," << c.y;
  }
  Data poly;
  poly.kind = Data::kindFramePoly;
  poly.SetFramePolyPos({V(0, 0), V(10, 0)}, 1);
  // Two points enclose nothing, so even a point on the line between them is no hit.
  EXPECT_FALSE(poly.IsInside(5, 0));
  poly.SetFramePolyPos({V(0, 0), V(10, 0), V(0, 10)}, 1);
  // (5, 5) lies exactly on the slanted edge x + y = 10 and counts as inside.
  EXPECT_TRUE(poly.IsInside(5, 5));
  EXPECT_FALSE(poly.IsInside(6, 6));
  // A picture without pixels has no area to hit.
  Data empty;
  empty.SetImagePos(5, 5, 1, 1, 0);
  EXPECT_FALSE(empty.IsInside(5, 5));
}

TEST(LayerOverlayData, PixelUnderAPointFollowsTheInversePlacement) {
  CMangaLayerOverlay list;
  CImage32 picture = Picture(20, 10, kRed);
  picture.PixelSet(19, 0, kBlue);  // top-right
  // Scaled, the picture is 40 × 30, and after the quarter turn it covers columns 85 to 115 and
  // rows 80 to 120.
  Data* m = list.AddImg(picture, ImageAt(100, 100, 2, 3, std::numbers::pi / 2), false);
  ASSERT_TRUE(m);
  // Turned a quarter: the top-right corner lies at (100 + 15, 100 + 20).
  EXPECT_EQ(m->GetPixel(116, 119), kBlue);
  EXPECT_EQ(m->GetPixel(100, 100), kRed);
  // 25 below the centre is 12.5 picture pixels along its width, more than the 10 it has on that
  // side.
  EXPECT_EQ(m->GetPixel(100, 125).a, 0);
  double mx = -1, my = -1;
  // The point is (10, −5) from the centre. Against half of the unscaled 20 × 10 picture that gives
  // 1 on both axes, with the sign dropped and the rotation left out.
  EXPECT_TRUE(m->GetMul(110, 95, &mx, &my));
  EXPECT_EQ(mx, 1.0);
  EXPECT_EQ(my, 1.0);

  // Scales that cannot be inverted, and a material without pixels.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (auto [mulx, muly, rot] : {std::tuple{0.0, 1.0, 0.0}, {1.0, 0.0, 0.0}, {nan, 1.0, 0.0}, {1.0, inf, 0.0},
                                 {1.0, 1.0, nan}}) {
    m->SetImagePos(100, 100, mulx, muly, rot);
    EXPECT_EQ(m->GetPixel(100, 100).Value(), 0u) << mulx << " " << muly << " " << rot;
  }
  // Dividing 1e300 by 1e-300 overflows to infinity, and converting that to an integer would be
  // undefined behaviour, so the range has to be tested before the conversion.
  m->SetImagePos(1e300, -1e300, 1e-300, 1e-300, 0);
  EXPECT_EQ(m->GetPixel(0, 0).Value(), 0u);
  Data empty;
  EXPECT_EQ(empty.GetPixel(0, 0).Value(), 0u);
  // On failure the outputs keep what the caller put there.
  mx = my = 7;
  EXPECT_FALSE(empty.GetMul(10, 10, &mx, &my));
  EXPECT_EQ(mx, 7);
  EXPECT_EQ(my, 7);
}

TEST(LayerOverlay, HitTestsAndPixelPicksTakeTheTopmostMaterial) {
  CMangaLayerOverlay list;
  // A start value other than −1 shows that a miss writes the index.
  int index = 5;
  EXPECT_FALSE(list.IsInside(0, 0, &index));
  EXPECT_EQ(index, -1);
  EXPECT_EQ(list.GetPixel(0, 0, &index).Value(), 0u);
  EXPECT_EQ(index, -1);

  CImage32 hollow = Picture(20, 20, kBlue);
  // The hole covers columns and rows 15 to 24 of the list, as the picture starts at (10, 10).
  hollow.Fill(5, 5, 10, 10, TBpp32{});
  ASSERT_TRUE(list.AddImg(Picture(40, 40, kRed), ImageAt(20, 20), false));
  ASSERT_TRUE(list.AddImg(hollow, ImageAt(20, 20), false));
  ASSERT_TRUE(list.AddFrame(Rect(100, 100, 120, 120), true, false));
  EXPECT_TRUE(list.IsInside(20, 20, &index));
  // The hit test goes by the outline and ignores transparency, so the hole still selects the upper
  // picture; GetPixel below looks through it.
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(list.IsInside(110, 120, &index));
  EXPECT_EQ(index, 2);
  EXPECT_EQ(list.GetPixel(12, 12, &index), kBlue);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(list.GetPixel(20, 20, &index), kRed);  // through the hole
  EXPECT_EQ(index, 0);
  EXPECT_EQ(list.GetPixel(110, 110, &index).a, 0);
  // The middle of a frame yields no pixel, so the index is −1.
  EXPECT_EQ(index, -1);
}

TEST(LayerOverlay, TableInsertsSelectsAndRefusesTheMaterialPast1024) {
  CMangaLayerOverlay list;
  const CMangaLayerOverlayProp prop;
  // One short of the limit, so that the insertion below takes the last place.
  for (int i = 0; i < 1023; ++i) ASSERT_TRUE(list.AddFrame(prop, true, false));
  EXPECT_TRUE(list.CanAddMaterial());
  Data* inserted = list.AddImg(3, Picture(4, 4, kRed), ImageAt(0, 0), false);
  ASSERT_TRUE(inserted);
  EXPECT_EQ(list.Materials()[3], inserted);
  // An inserted material becomes the current one and the only one selected.
  EXPECT_EQ(list.Materials().current(), 3);
  for (int i = 0; i < list.Materials().count(); ++i) EXPECT_EQ(list.Materials().selected(i), i == 3);
  EXPECT_FALSE(list.CanAddMaterial());
  EXPECT_FALSE(list.AddFrame(prop, true, false));
  EXPECT_FALSE(list.AddImg(Picture(4, 4, kRed), prop, false));
  // Refused additions leave the count as it was.
  EXPECT_EQ(list.Materials().count(), 1024);
  EXPECT_TRUE(list.CanDeleteMaterial());

  list.Clear();
  EXPECT_FALSE(list.Exists());
  EXPECT_FALSE(list.CanDeleteMaterial());
  EXPECT_FALSE(list.CanResetMul());
  EXPECT_FALSE(list.CanResetRot());
  // One axis away from 1 is enough to make the scale resettable.
  ASSERT_TRUE(list.AddImg(Picture(4, 4, kRed), ImageAt(0, 0, 1, 2, 0), false));
  EXPECT_TRUE(list.CanResetMul());
  EXPECT_FALSE(list.CanResetRot());
  EXPECT_FALSE(list.ExistsFrame());
}

TEST(LayerOverlay, ResizeTrimAndResolutionMoveMaterialsWithTheLayer) {
  CMangaLayerOverlay list;
  list.Resize(3, 3);
  list.Resolution(0.5, 0.5);  // 1.5 rounds to 2
  EXPECT_EQ(list.Width(), 2);
  EXPECT_EQ(list.Height(), 2);
  list.Resolution(0.2, 0.2);  // 0 becomes 1
  EXPECT_EQ(list.Width(), 1);
  // A factor that is not a number must not reach the size, and a huge one ends at the limit of
  // 32760.
  list.Resolution(std::numeric_limits<double>::quiet_NaN(), 1e12);
  EXPECT_EQ(list.Width(), 1);
  EXPECT_EQ(list.Height(), 32760);

  list.Resize(200, 100);
  // The returned pointers are used after further additions, so a material has to keep its address
  // while the list grows.
  Data* image = list.AddImg(Picture(10, 10, kRed), ImageAt(50, 40, 1, 1, 0), false);
  Data* rect = list.AddFrame(Rect(10, 20, 30, 40), true, false);
  Data* poly = list.AddFrame(Poly({V(0, 0), V(8, 0), V(8, 4)}), false, false);
  // The first two arguments are added to the positions: (50, 40) becomes (40, 45). The layer's own
  // Trim takes the origin of a rectangle instead, which moves materials the other way.
  list.Trim(-10, 5, 120, 80);
  EXPECT_EQ(list.Width(), 120);
  EXPECT_EQ(list.Height(), 80);
  EXPECT_EQ(V(image->x, image->y), V(40, 45));
  EXPECT_EQ(V(rect->x1, rect->y1), V(20, 45));
  EXPECT_EQ(poly->points[2], V(-2, 9));
  EXPECT_EQ(list.Image().PixelGet(40, 45), kRed);

  list.Resolution(2, 0.5);
  EXPECT_EQ(list.Width(), 240);
  EXPECT_EQ(list.Height(), 40);
  // Positions are scaled without rounding, 45 × 0.5 = 22.5; only the image size is whole.
  EXPECT_EQ(V(image->x, image->y), V(80, 22.5));
  EXPECT_EQ(V(image->mulx, image->muly), V(2, 0.5));
  EXPECT_EQ(V(rect->x0, rect->y0), V(0, 12.5));
  EXPECT_EQ(poly->points[2], V(-4, 4.5));
  EXPECT_EQ(list.Image().PixelGet(80, 22), kRed);
}

TEST(LayerOverlay, CopyRebuildsTheSameMaterialsAndImage) {
  CMangaLayerOverlay source;
  source.Resize(300, 200);
  CImage32 picture = Picture(64, 32, kRed);
  picture.PixelSet(3, 3, kGreen);
  ASSERT_TRUE(source.AddImg(picture, ImageAt(100, 80, 0.4, 0.7, 0.3), false));
  ASSERT_TRUE(source.AddFrame(Rect(5, 5, 120, 90, 3, kBlue), true, false));
  ASSERT_TRUE(source.AddFrame(Poly({V(150, 10), V(290, 20), V(200, 190)}, 5, kGreen), false, false));
  ASSERT_TRUE(source.AddImg(picture, ImageAt(220, 120), true));

  CMangaLayerOverlay copy;
  // The target starts with a frame of its own, which Copy has to drop: the count below is 4, not
  // 5.
  ASSERT_TRUE(copy.AddFrame(Rect(0, 0, 1, 1), true, true));
  ASSERT_TRUE(copy.Copy(source));
  ASSERT_EQ(copy.Materials().count(), 4);
  EXPECT_EQ(copy.Materials().current(), 3);
  for (int i = 0; i < 4; ++i) {
    const Data* a = source.Materials()[i];
    const Data* b = copy.Materials()[i];
    // The materials are duplicated and not shared, so changing or clearing one list does not reach
    // the other.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->kind, b->kind);
    EXPECT_EQ(a->points, b->points);
    EXPECT_EQ(a->fw, b->fw);
  }
  ExpectSameImage(copy.Image(), source.Image());
  ExpectSameImage(*copy.Level(3), *source.Level(3));
  EXPECT_EQ(copy.Size(), source.Size());
  // Copying onto itself must succeed and keep the materials, which clearing the target before
  // reading the source would lose.
  EXPECT_TRUE(copy.Copy(copy));
  EXPECT_EQ(copy.Materials().count(), 4);
}

TEST(LayerOverlay, ConvertGreysImagesAndSizeCountsTiles) {
  CMangaLayerOverlay list;
  list.Resize(300, 300);
  Data* image = list.AddImg(Picture(200, 200, TBpp32{10, 200, 30, 128}), ImageAt(100, 100), false);
  Data* frame = list.AddFrame(Rect(0, 0, 50, 50, 2, kRed), true, true);
  // The frame adds nothing to the size, as it holds no pixels; 65536 is one tile of 128 × 128
  // pixels at 4 bytes.
  ASSERT_TRUE(image && frame);
  // 2 × 2 tiles of the picture and one tile in each of its seven levels.
  EXPECT_EQ(list.Size(), size_t(11) * 65536);
  list.Convert8bpp();
  const TBpp32 grey = image->image.PixelGet(50, 50);
  EXPECT_EQ(grey.r, grey.g);
  EXPECT_EQ(grey.g, grey.b);
  // The grey is a mixture of the channels, so it lies between red 30 and green 200; alpha is left
  // at 128.
  EXPECT_GT(grey.g, 30);
  EXPECT_LT(grey.g, 200);
  EXPECT_EQ(grey.a, 128);
  // The reduced levels must turn grey too, since a picture drawn small is read from them.
  EXPECT_EQ(image->mipmap.Level(1)->PixelGet(10, 10).r, grey.g);
  EXPECT_EQ(frame->color, kRed);
  list.Update();
  EXPECT_EQ(list.Image().PixelGet(1, 25), kRed);
}


TEST(LayerOverlay, WildPlacementsDrawNothingHarmful) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  CMangaLayerOverlay list;
  list.Resize(64, 64);
  const CImage32 picture = Picture(8, 8, kRed);
  // 3e9 is finite but beyond a 32-bit integer, so a test for finite values alone does not make the
  // conversion valid.
  for (double v : {nan, inf, -inf, 1e300, -1e300, 3e9, -3e9}) {
    ASSERT_TRUE(list.AddImg(picture, ImageAt(v, 10), false));
    ASSERT_TRUE(list.AddImg(picture, ImageAt(10, 10, v, 1, 0), false));
    ASSERT_TRUE(list.AddImg(picture, ImageAt(10, 10, 0.3, 0.3, v), false));
    ASSERT_TRUE(list.AddFrame(Rect(v, 0, 20, 20), true, false));
    ASSERT_TRUE(list.AddFrame(Poly({V(0, 0), V(v, 5), V(5, v)}), false, false));
  }
  // Widths that are zero, negative or far beyond the rectangle are accepted when added; drawing
  // has to cope with them.
  for (int fw : {0, -5, 1 << 30}) ASSERT_TRUE(list.AddFrame(Rect(2, 2, 30, 30, fw), true, false));
  // Frames squeezed to nothing by their handles: a point, a line, a polygon
  // whose corners all meet.
  ASSERT_TRUE(list.AddFrame(Rect(20, 20, 20, 20, 5), true, false));
  ASSERT_TRUE(list.AddFrame(Rect(5, 20, 40, 20, 5), true, false));
  ASSERT_TRUE(list.AddFrame(Poly({V(9, 9), V(9, 9), V(9, 9)}), false, false));
  // Nothing has been drawn so far, so this is where the wild values first reach the drawing code.
  // What counts is that the calls return.
  list.Update();
  list.UpdateMoving(0.1);
  list.UpdateMoving(nan);
  int index = 0;
  list.IsInside(10, 10, &index);
  list.GetPixel(10, 10, &index);
  list.Trim(5, 5, 32, 32);
  list.Resolution(0.5, 0.5);
  // 32 × 0.5 = 16: trimming and scaling still give the right size with such materials in the list.
  EXPECT_EQ(list.Width(), 16);
}

}  // namespace
}  // namespace neet
