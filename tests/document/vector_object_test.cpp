#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/3d/objects3d_list.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_document_base.h"
#include "engine/document/manga_grid.h"
#include "engine/document/manga_vector.h"
#include "engine/document/manga_vector_render.h"
#include "engine/base/geometry.h"

namespace neet {
namespace {


void ExpectRect(const NRECT& r, int x, int y, int w, int h) {
  EXPECT_EQ(r.x, x);
  EXPECT_EQ(r.y, y);
  EXPECT_EQ(r.w, w);
  EXPECT_EQ(r.h, h);
}

// A small 32-bit image whose pixel (x, y) is a colour made of both.
void Pattern(CImageTile32& image, int w, int h) {
  image.Resize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.PixelSet(x, y, Bpp32(0xff000000u | uint32_t(x * 7) << 8 | uint32_t(y * 5)));
}

struct VectorObject : ::testing::Test {
  CMangaDocumentBase doc;
  CMangaVector v;
  void SetUp() override {
    doc.SetCanvasSize(1000, 800);
    doc.SetDpi(300);
    v.SetParent(&doc);
  }
};

TEST_F(VectorObject, SettersTruncateAndNormalise) {
  v.SetFrameRect(10, 10, -4, -6, 2.7);
  EXPECT_EQ(v.prop.type, vectorTypeFrameRect);
  ExpectRect(v.rect, 6, 4, 4, 6);
  EXPECT_EQ(v.prop.lineWidth, 2);
  v.SetRect(1.9, -2.9, 1e300, std::nan(""));
  ExpectRect(v.rect, 1, -2, std::numeric_limits<int>::max(), 0);
  v.Set3D(L"scene");
  ExpectRect(v.rect, 0, 0, 640, 480);
  EXPECT_EQ(v.prop.name, L"scene");
}

TEST_F(VectorObject, MoveOffsetByKind) {
  v.SetComic(L"page");
  v.MoveOffset(5, 5);
  ExpectRect(v.rect, 0, 0, 0, 0);

  v.SetStroke({{1, 2, 0.25}, {3, 4, 0.5}}, 3, 0.1, true);
  v.MoveOffset(10, -1);
  ASSERT_EQ(v.strokePoints.size(), 2u);
  EXPECT_EQ(v.strokePoints[1].x, 13);
  EXPECT_EQ(v.strokePoints[1].y, 3);
  EXPECT_EQ(v.strokePoints[1].pressure, 0.5);

  v.SetRect(std::numeric_limits<int>::max() - 1, 0, 5, 5);
  v.MoveOffset(100, 0);  // saturates instead of wrapping
  EXPECT_EQ(v.rect.x, std::numeric_limits<int>::max());
}

TEST_F(VectorObject, SnapOffsetSnapsRectsAndPointsNotStrokes) {
  CMangaAlign align;
  align.SetShape(alignShapeGrid);
  CMangaGrid grid;
  grid.unit = 0;
  grid.pixelX = grid.pixelY = 10;
  v.SetStroke({{13, 17, 1}}, 1, 0, true);
  v.SnapOffset(&align, &grid, 300);
  EXPECT_EQ(v.strokePoints[0].x, 13);
  v.SetPolygon({{13, 17}, {26, 4}}, false, 1);
  v.SnapOffset(&align, &grid, 300);
  EXPECT_EQ(v.points[0], CVector2<double>(10, 20));
  EXPECT_EQ(v.points[1], CVector2<double>(30, 0));
  v.SetRect(14, 16, 5, 5);
  v.SnapOffset(&align, &grid, 300);
  EXPECT_EQ(v.rect.x, 10);
  EXPECT_EQ(v.rect.y, 20);
}

TEST_F(VectorObject, CopyOf3DSceneIsIndependent) {
  v.Set3D(L"a");
  SceneAddBox(*v.objects3D, Bpp32(0xff00ff00u));
  CMangaVector copy;
  copy.Set3D(L"old");
  SceneAddBox(*copy.objects3D, Bpp32(0xffff0000u));
  SceneAddBox(*copy.objects3D, Bpp32(0xffff0000u));
  copy.Copy(&v, &doc);
  ASSERT_NE(copy.objects3D.get(), v.objects3D.get());
  EXPECT_EQ(copy.scene.objects, copy.objects3D.get());
  ASSERT_EQ(copy.objects3D->count(), 1);
  copy.objects3D->at(0)->position.x += 50;
  SceneAddBox(*copy.objects3D, Bpp32(0xff0000ffu));
  EXPECT_EQ(v.objects3D->count(), 1);
  EXPECT_EQ(v.objects3D->at(0)->position.x, 0);
  // Set3D again starts an empty scene.
  copy.Set3D(L"new");
  EXPECT_EQ(copy.objects3D->count(), 0);
  EXPECT_EQ(copy.scene.objects, copy.objects3D.get());
}

TEST_F(VectorObject, CopyOfImageKeepsOwnDataWhenSourceHasNone) {
  CImageTile32 image;
  Pattern(image, 20, 10);
  v.SetImg32(image, vectorTypeImage);
  CMangaVector copy;
  const uint8_t bytes[] = {1, 2, 3};
  copy.SetImg32Data(bytes, 3, L"mine");
  ASSERT_TRUE(copy.Copy(&v, &doc));
  EXPECT_EQ(copy.imageData.size(), 3u);
  EXPECT_EQ(copy.imageDataName, L"mine");
  EXPECT_EQ(copy.image32.PixelGet(19, 9).Value(), image.PixelGet(19, 9).Value());
  ASSERT_NE(copy.mip32.Level(1), nullptr);
  EXPECT_EQ(copy.mip32.Level(1)->Width(), 10);
  EXPECT_EQ(copy.mip32.Source(), &copy.image32);  // its own image, not the source's
  v.SetImg32Data(bytes, 2, L"src");
  copy.Copy(&v, &doc);
  EXPECT_EQ(copy.imageData.size(), 2u);
  EXPECT_EQ(copy.imageDataName, L"src");
}

TEST_F(VectorObject, OnImageUpdateSizesLevels) {
  CImageTile32 image;
  Pattern(image, 3, 1);
  v.SetImg32(image, vectorTypeImage);
  const int widths[] = {3, 2, 1, 1, 1, 1, 1, 1};
  for (int k = 1; k <= CMangaVector::kMipLevels; ++k) {
    ASSERT_NE(v.mip32.Level(k), nullptr);
    EXPECT_EQ(v.mip32.Level(k)->Width(), widths[k]) << k;
    EXPECT_EQ(v.mip32.Level(k)->Height(), 1) << k;
  }
}

// Hostile stored values: resolution 0, zoom not a number, 2^31 − 1 copies.
TEST_F(VectorObject, ImageRegionWithHostileValues) {
  CImageTile32 image;
  Pattern(image, 200, 100);
  v.SetImg32(image, vectorTypeImage);
  v.prop.dpi = 0;  // counts as 600: half size on the 300 dpi document
  v.prop.zoomx = std::nan("");
  v.prop.zoomy = -2;
  ExpectRect(v.RegionRect(), 0, 0, 100, 50);
  v.prop.repeatx = std::numeric_limits<int32_t>::max();
  v.prop.repeaty = -5;
  ExpectRect(v.RegionRect(), 0, 0, std::numeric_limits<int>::max(), 50);
  v.prop.zoomx = std::numeric_limits<double>::infinity();
  v.prop.repeatx = 1;
  EXPECT_EQ(v.RegionRect().w, 100);
}

TEST_F(VectorObject, RegionRectByKind) {
  v.SetFrame({}, 3);
  ExpectRect(v.RegionRect(), 0, 0, 1, 1);
  v.SetPolygon({}, true, 1);
  ExpectRect(v.RegionRect(), 0, 0, 1, 1);
  v.SetPolygon({{10, 10}, {89.5, 49.9}}, false, 1);
  ExpectRect(v.RegionRect(), 10, 10, 80, 40);
  v.prop.round = true;  // grown by an eighth on each side
  ExpectRect(v.RegionRect(), 0, 5, 100, 50);
  v.SetLine({{10, 10}, {20, 10}}, false, 1, 4);
  ExpectRect(v.RegionRect(), 6, 6, 19, 9);
  v.SetComic(L"c");
  ExpectRect(v.RegionRect(), 0, 0, 1000, 800);
  v.SetRect(3, 4, 0, 7);
  ExpectRect(v.RegionRect(), 3, 4, 1, 7);
}

TEST_F(VectorObject, HandlesAndAnchors) {
  v.SetRect(10, 20, 30, 40);
  EXPECT_EQ(v.RectVertex(3), CVector2<double>(40, 40));
  EXPECT_EQ(v.RectVertex(5), CVector2<double>(25, 60));
  EXPECT_EQ(v.RectVertex(8), CVector2<double>(0, 0));
  EXPECT_EQ(v.RectVertex(-1), CVector2<double>(0, 0));
  for (int i = 0; i < 9; ++i) v.anchors.push_back(v.RectVertex(i % 8));
  const auto a2 = v.Anchor2();
  ASSERT_EQ(a2.size(), 18u);
  EXPECT_EQ(a2[9], CVector2<double>(17.5, 20));  // between handles 0 and 1
  EXPECT_EQ(a2[17], v.anchors[0]);             // the ninth anchor repeats the first
}

TEST_F(VectorObject, ResampleAboutOriginOrOwnCorner) {
  v.SetPolygon({{10, 10}, {20, 30}}, false, 1);
  v.Resample(2, 2, true);
  EXPECT_EQ(v.points[0], CVector2<double>(10, 10));
  EXPECT_EQ(v.points[1], CVector2<double>(30, 50));
  v.SetPolygon({{10, 10}, {20, 30}}, false, 1);
  v.Resample(2, 2, false);
  EXPECT_EQ(v.points[0], CVector2<double>(20, 20));
  EXPECT_EQ(v.points[1], CVector2<double>(40, 60));
  v.SetLine({{0, 0}, {1, 1}}, false, 1, 4);
  v.Resample(1, 2, true);
  EXPECT_EQ(v.prop.lineWidth, 6);
  CImageTile32 image;
  Pattern(image, 8, 8);
  v.SetImg32(image, vectorTypeImage);
  v.SetOffset(10, 10);
  v.Resample(2, 3, false);
  ExpectRect(v.rect, 20, 30, 8, 8);
  EXPECT_EQ(v.prop.zoomx, 2);
  EXPECT_EQ(v.prop.zoomy, 3);
}

// Made smaller with the canvas or by Stretch, a thin line, frame or stroke
// keeps a pixel of width and is still drawn; enlarged again it comes back.
// A width of 0 stays 0. So does a rectangle one pixel wide.
TEST_F(VectorObject, ThinLinesSurviveShrinking) {
  const struct Case {
    TVectorType type;
    int width;
    double factor;
    int shrunk;
  } cases[] = {{vectorTypeLine, 1, 0.5, 1},  {vectorTypeLine, 3, 0.1, 1},   {vectorTypeStroke, 1, 0.25, 1},
               {vectorTypeFrame, 2, 0.4, 1}, {vectorTypeLine, 10, 0.5, 5},  {vectorTypeStroke, 0, 0.5, 0},
               {vectorTypeRect, 1, 0.5, 1},  {vectorTypeEllipse, 2, 0.2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " of width " + std::to_string(c.width) + " by " + std::to_string(c.factor));
    if (c.type == vectorTypeLine) v.SetLine({{100, 100}, {300, 100}}, false, 1, c.width);
    if (c.type == vectorTypeFrame) v.SetFrame({{100, 100}, {300, 100}, {300, 300}}, c.width);
    if (c.type == vectorTypeStroke) v.SetStroke({{100, 100, 1}, {300, 100, 1}}, c.width, 0, true);
    if (c.type == vectorTypeRect) v.SetRect(100, 100, c.width, 200);
    if (c.type == vectorTypeEllipse) v.SetEllipse(100, 100, 200, c.width);
    v.Resample(c.factor, c.factor, false);
    EXPECT_EQ(c.type == vectorTypeRect      ? v.rect.w
              : c.type == vectorTypeEllipse ? v.rect.h
                                            : v.prop.lineWidth,
              c.shrunk);
    CImage32 target(400, 400);
    target.Fill(TBpp32{});
    CRenderVectorInfo info;
    info.scaleX = info.scaleY = 1;
    v.RenderObject(&target, &info);
    int painted = 0;
    for (int y = 0; y < target.Height(); ++y)
      for (int x = 0; x < target.Width(); ++x) painted += target.PixelGetNC(x, y).a != 0;
    EXPECT_EQ(painted > 0, c.shrunk > 0);
  }
}

TEST_F(VectorObject, RotRightMapsPointsAndRects) {
  v.SetPolygon({{100, 50}}, false, 1);
  v.RotRight();
  EXPECT_EQ(v.points[0], CVector2<double>(750, 100));
  v.SetRect(100, 50, 30, 20);
  v.RotRight();
  ExpectRect(v.rect, 730, 100, 20, 30);
}

// Four quarter turns of the canvas (its sides exchanged after each) and two
// of each flip give back the object.
TEST_F(VectorObject, TurnsComposeToIdentity) {
  CMangaVector poly, box, stroke;
  poly.SetParent(&doc);
  box.SetParent(&doc);
  stroke.SetParent(&doc);
  poly.SetPolygon({{100, 50}, {321, 7}, {0, 799}}, false, 1);
  box.SetRect(100, 50, 30, 20);
  stroke.SetStroke({{5, 6, 0.5}}, 2, 0, true);
  for (auto turn : {&CMangaVector::RotRight, &CMangaVector::RotLeft}) {
    for (int i = 0; i < 4; ++i) {
      for (CMangaVector* o : {&poly, &box, &stroke}) (o->*turn)();
      doc.SetCanvasSize(doc.Height(), doc.Width());
    }
    EXPECT_EQ(poly.points[1], CVector2<double>(321, 7));
    ExpectRect(box.rect, 100, 50, 30, 20);
    EXPECT_EQ(stroke.strokePoints[0].x, 5);
    EXPECT_EQ(stroke.strokePoints[0].pressure, 0.5);
  }
  for (auto flip : {&CMangaVector::Rot180, &CMangaVector::Mirror, &CMangaVector::UpsideDown}) {
    (box.*flip)();
    (box.*flip)();
    ExpectRect(box.rect, 100, 50, 30, 20);
  }
}

// A text object stays upright: a quarter turn of the canvas moves its
// centre where the turn takes it, and the turn back (what undo does) puts
// it on the very pixel it had, whatever the parity of its sides and on
// either side of the canvas's edge.
TEST_F(VectorObject, TextObjectComesBackFromAQuarterTurnAndItsReverse) {
  struct Case {
    int x, y, w, h;
  };
  using Turn = void (CMangaVector::*)();
  const std::pair<Turn, Turn> turns[] = {{&CMangaVector::RotRight, &CMangaVector::RotLeft},
                                         {&CMangaVector::RotLeft, &CMangaVector::RotRight}};
  for (const Case& c : {Case{10, 20, 5, 2}, Case{-3, -7, 4, 7}, Case{995, 790, 9, 4}, Case{100, 50, 30, 20}})
    for (const auto& [there, back] : turns) {
      CMangaVector text;
      text.SetParent(&doc);
      text.prop.type = vectorTypeText;
      text.rect = NRECT(c.x, c.y, c.w, c.h);
      const CVector2<double> centre(c.x + c.w / 2.0, c.y + c.h / 2.0);
      const bool right = there == &CMangaVector::RotRight;
      const CVector2<double> turned = right ? CVector2<double>(doc.Height() - centre.y, centre.x)
                                            : CVector2<double>(centre.y, doc.Width() - centre.x);
      (text.*there)();
      doc.SetCanvasSize(doc.Height(), doc.Width());
      EXPECT_EQ(text.rect.w, c.w) << "upright";
      EXPECT_NEAR(text.rect.x + c.w / 2.0, turned.x, 1.0) << c.x << "," << c.y << " right " << right;
      EXPECT_NEAR(text.rect.y + c.h / 2.0, turned.y, 1.0) << c.x << "," << c.y << " right " << right;
      (text.*back)();
      doc.SetCanvasSize(doc.Height(), doc.Width());
      ExpectRect(text.rect, c.x, c.y, c.w, c.h);
    }
}

// A placed picture shown at a fractional size (600 dpi on this 300 dpi
// page) comes back to its pixel from a turn or flip and its reverse (what
// undo does), also where it hangs over an edge of the page.
TEST_F(VectorObject, PictureComesBackFromATurnAndItsReverse) {
  CImageTile32 image;
  Pattern(image, 201, 101);  // shown 100.5 × 50.5
  using Turn = void (CMangaVector::*)();
  const std::pair<Turn, Turn> turns[] = {{&CMangaVector::RotRight, &CMangaVector::RotLeft},
                                         {&CMangaVector::RotLeft, &CMangaVector::RotRight},
                                         {&CMangaVector::Rot180, &CMangaVector::Rot180},
                                         {&CMangaVector::Mirror, &CMangaVector::Mirror},
                                         {&CMangaVector::UpsideDown, &CMangaVector::UpsideDown}};
  for (const auto& [x, y] : {std::pair{10, 20}, std::pair{950, 780}, std::pair{-40, -30}})
    for (const auto& [there, back] : turns) {
      CMangaVector picture;
      picture.SetParent(&doc);
      picture.SetImg32(image, vectorTypeImage);
      picture.SetOffset(x, y);
      const bool quarter = there == &CMangaVector::RotRight || there == &CMangaVector::RotLeft;
      (picture.*there)();
      if (quarter) doc.SetCanvasSize(doc.Height(), doc.Width());
      (picture.*back)();
      if (quarter) doc.SetCanvasSize(doc.Height(), doc.Width());
      ExpectRect(picture.rect, x, y, 201, 101);
    }
}

TEST_F(VectorObject, MirrorOfImageUsesShownSize) {
  CImageTile32 image;
  Pattern(image, 200, 100);
  v.SetImg32(image, vectorTypeImage);  // 600 dpi on 300 dpi: shown 100 × 50
  const TBpp32 leftTop = image.PixelGet(0, 0);
  v.Mirror();
  ExpectRect(v.rect, 900, 0, 200, 100);
  EXPECT_EQ(v.image32.PixelGet(199, 0).Value(), leftTop.Value());
  // The thumbnail is rebuilt from the flipped pixels, not flipped again.
  CImage32 expected(v.thumb32.Width(), v.thumb32.Height());
  v.UpdateThumb(&expected, &v.thumb8);
  EXPECT_EQ(v.thumb32.PixelGet(0, 0).Value(), expected.PixelGet(0, 0).Value());

  // A quarter turn exchanges the pixel axes and the zooms with them.
  v.prop.zoomx = 2;
  v.prop.zoomy = 1;
  v.SetOffset(0, 0);
  v.RotRight();
  ExpectRect(v.rect, 800 - 50, 0, 100, 200);
  EXPECT_EQ(v.prop.zoomx, 1);
  EXPECT_EQ(v.prop.zoomy, 2);
  EXPECT_EQ(v.image32.Width(), 100);
  EXPECT_EQ(v.RectVertexRect().w, 50);
  EXPECT_EQ(v.RectVertexRect().h, 200);
}

// The thumbnail of an image object declared far larger than its drawing
// reads only its tiles: a 100000² object holding one band of 128 set rows
// across its width gets 40 × 40, the top row 128 / 2500 of full coverage and
// the rest clear. (Averaging the whole declared area took half a minute.)
TEST_F(VectorObject, ThumbnailOfAHugeSparseImageReadsOnlyItsTiles) {
  constexpr int kSide = 100000;
  CImageTile1 bits;
  ASSERT_TRUE(bits.Resize(kSide, kSide));
  for (int c = 0; c < bits.TilesAcross(); ++c) {
    auto* tile = bits.TileAlloc(c, 0);
    ASSERT_NE(tile, nullptr);
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) tile->PixelSetNC(x, y, TBpp1(1));
  }
  ASSERT_TRUE(v.SetImg1(bits, vectorTypeImage));
  ASSERT_EQ(v.thumb8.Width(), CMangaVector::kThumbSide);
  ASSERT_EQ(v.thumb8.Height(), CMangaVector::kThumbSide);
  for (int y = 0; y < v.thumb8.Height(); ++y)
    for (int x = 0; x < v.thumb8.Width(); ++x)
      ASSERT_EQ(int(v.thumb8.PixelGet(x, y).v), y == 0 ? 128 * 255 / 2500 : 0) << x << "," << y;
}

TEST_F(VectorObject, StrokeRotateAndMoveCenter) {
  std::vector<CStrokePoint> pts = {{1, 0, 0.7}};
  Rotate(pts, 0, 0, kPi / 2);
  EXPECT_NEAR(pts[0].x, 0, 1e-12);
  EXPECT_NEAR(pts[0].y, 1, 1e-12);
  EXPECT_EQ(pts[0].pressure, 0.7);

  v.SetStroke({{0, 0, 1}, {10, 20, 1}}, 1, 0, true);
  v.AddRoting(kPi, 5, 10);
  EXPECT_NEAR(v.strokePoints[0].x, 10, 1e-9);
  EXPECT_NEAR(v.strokePoints[0].y, 20, 1e-9);
  v.MoveCenter();
  EXPECT_NEAR(v.strokePoints[0].x, 505, 1e-9);
  EXPECT_NEAR(v.strokePoints[1].y, 390, 1e-9);

  CImageTile32 image;
  Pattern(image, 200, 100);
  v.SetImg32(image, vectorTypeImage);
  v.MoveCenter();  // centred as shown: 100 × 50
  EXPECT_EQ(v.rect.x, 450);
  EXPECT_EQ(v.rect.y, 375);
  v.SetComic(L"c");
  EXPECT_FALSE(v.CanMoveCenter());
}

}  // namespace
}  // namespace neet
