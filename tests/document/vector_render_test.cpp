#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/3d/objects3d_list.h"
#include "engine/document/manga_document_base.h"
#include "engine/document/manga_vector.h"
#include "engine/document/manga_vector_render.h"
#include "engine/image/image1.h"
#include "engine/image/tile_blit.h"

namespace neet {
namespace {

CRenderVectorInfo Request(double scale, double originX = 0, double originY = 0) {
  CRenderVectorInfo info;
  info.scaleX = info.scaleY = scale;
  info.originX = originX;
  info.originY = originY;
  return info;
}

CImage32 Clear(int w, int h) {
  CImage32 image(w, h);
  image.Fill(TBpp32{});
  return image;
}

bool SameImage(const CImage32& a, const CImage32& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.PixelAddressNC(0, y), b.PixelAddressNC(0, y), size_t(a.Width()) * 4) != 0) return false;
  return true;
}

// Pixels whose alpha is neither 0 nor 255: anti-aliased edges.
int PartialPixels(const CImage32& image) {
  int n = 0;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const int a = image.PixelGetNC(x, y).a;
      n += a != 0 && a != 255;
    }
  return n;
}

struct VectorRender : ::testing::Test {
  CMangaDocumentBase doc;  // 600 dpi: image objects at their own size
  CMangaVector v;
  void SetUp() override {
    doc.SetCanvasSize(1000, 1000);
    v.SetParent(&doc);
  }
};

TEST_F(VectorRender, AntiAliasingLayerThenObject) {
  struct Case {
    int aaMode;
    bool objectAA;
    bool expected;
  };
  const Case cases[] = {{0, false, false}, {0, true, true}, {1, false, true}, {2, true, false}};
  for (const Case& c : cases) {
    v.SetPolygon({{3, 2}, {37, 9}, {12, 35}}, false, 1);
    v.prop.aa = c.objectAA;
    CImage32 target = Clear(40, 40);
    CRenderVectorInfo info = Request(1);
    info.aaMode = c.aaMode;
    EXPECT_TRUE(v.RenderObject(&target, &info));
    EXPECT_EQ(PartialPixels(target) > 0, c.expected) << c.aaMode << " " << c.objectAA;
  }
}

// Axis-aligned borders stay hard on an anti-aliased layer even at fractional
// positions; a slanted frame keeps its anti-aliasing.
TEST_F(VectorRender, FramesDropAntiAliasingOnlyWhenAxisAligned) {
  struct Case {
    int kind;
    bool partial;
  };
  for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}}) {
    if (c.kind == 0) v.SetFrameRect(5, 5, 20, 20, 3);
    if (c.kind == 1) v.SetFrame({{5, 5}, {25, 5}, {25, 25}, {5, 25}}, 3);
    if (c.kind == 2) v.SetFrame({{5, 5}, {25, 8}, {25, 25}, {5, 25}}, 3);
    CImage32 target = Clear(60, 60);
    CRenderVectorInfo info = Request(1.37, 0.41, 0.29);
    info.aaMode = 1;
    v.RenderObject(&target, &info);
    EXPECT_GT(target.PixelGet(9, 20).a, 0) << c.kind;
    EXPECT_EQ(PartialPixels(target) > 0, c.partial) << c.kind;
  }
}

// A border at least half as wide as the frame is low fills the whole frame,
// with no hole where the borders from both sides overlap; a thin one leaves
// the inside empty.
TEST_F(VectorRender, ABorderWiderThanHalfTheFrameFillsIt) {
  const struct {
    int kind, width;
    bool full;
  } cases[] = {{0, 3, false}, {0, 49, false}, {0, 50, true}, {0, 60, true}, {0, 1000, true},
               {1, 60, true},  {1, 1000, true}, {2, 60, true}};
  for (const auto& c : cases) {
    if (c.kind == 0) v.SetFrameRect(10, 10, 200, 100, c.width);
    if (c.kind == 1) v.SetFrame({{10, 10}, {210, 10}, {210, 110}, {10, 110}}, c.width);
    if (c.kind == 2) v.SetFrame({{10, 10}, {10, 110}, {210, 110}, {210, 10}}, c.width);
    CImage32 target = Clear(240, 130);
    CRenderVectorInfo info = Request(1);
    v.RenderObject(&target, &info);
    int inside = 0, outside = 0;
    for (int y = 0; y < 130; ++y)
      for (int x = 0; x < 240; ++x) {
        const bool in = x >= 10 && x < 210 && y >= 10 && y < 110;
        (in ? inside : outside) += target.PixelGet(x, y).a != 0;
      }
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " width " << c.width);
    EXPECT_EQ(outside, 0);
    if (c.full)
      EXPECT_EQ(inside, 200 * 100);
    else
      EXPECT_EQ(target.PixelGet(110, 59).a, 0);
  }
}

// Slanted and concave frames too: a border wider than the frame's inside
// fills the frame and nothing beyond its outline (a triangle, a thin slanted
// piece as a division leaves, a turned square, an L); a narrow one leaves a
// hole. Pixels within one of the outline count as its anti-aliased edge.
TEST_F(VectorRender, ASlantedBorderStaysInsideItsFrame) {
  using Pts = std::vector<CVector2<double>>;
  const struct {
    const char* name;
    Pts outline;
    int width;
    int probeX, probeY;  // well inside the frame
    bool hole;           // the probe stays empty
  } cases[] = {
      {"triangle, narrow border", {{20, 20}, {220, 20}, {20, 120}}, 4, 60, 45, true},
      {"triangle, wide border", {{20, 20}, {220, 20}, {20, 120}}, 60, 60, 45, false},
      {"triangle, huge border", {{20, 20}, {220, 20}, {20, 120}}, 100000, 60, 45, false},
      {"thin slanted piece", {{20, 60}, {220, 50}, {220, 56}, {20, 66}}, 5, 120, 58, false},
      {"turned square", {{120, 10}, {190, 80}, {120, 150}, {50, 80}}, 200, 120, 80, false},
      {"concave, narrow border", {{20, 20}, {220, 20}, {220, 140}, {140, 140}, {140, 70}, {20, 70}}, 4, 180, 80, true},
      {"concave, huge border",
       {{20, 20}, {220, 20}, {220, 140}, {140, 140}, {140, 70}, {20, 70}}, 2147483647, 180, 80, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    v.SetFrame(c.outline, c.width);
    CImage32 target = Clear(240, 160);
    CRenderVectorInfo info = Request(1);
    info.aaMode = 1;
    v.RenderObject(&target, &info);
    // Inside the outline (even-odd) or within a pixel of one of its edges.
    auto inside = [&](double x, double y) {
      const size_t n = c.outline.size();
      bool in = false;
      for (size_t i = 0; i < n; ++i) {
        const auto& p = c.outline[i];
        const auto& q = c.outline[(i + 1) % n];
        if ((p.y > y) != (q.y > y) && x < p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y)) in = !in;
        const double l2 = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
        const double t = std::clamp(((x - p.x) * (q.x - p.x) + (y - p.y) * (q.y - p.y)) / l2, 0.0, 1.0);
        if (std::hypot(p.x + t * (q.x - p.x) - x, p.y + t * (q.y - p.y) - y) <= 1) return true;
      }
      return in;
    };
    int outside = 0;
    for (int y = 0; y < 160; ++y)
      for (int x = 0; x < 240; ++x) outside += target.PixelGet(x, y).a != 0 && !inside(x + 0.5, y + 0.5);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(target.PixelGet(c.probeX, c.probeY).a == 0, c.hole);
  }
}

TEST_F(VectorRender, PlainRectangleIsASpanFill) {
  v.SetRect(10, 10, 5, 5);
  v.prop.color = Bpp32(0xff00ff00u);
  CImage32 target = Clear(40, 40);
  CRenderVectorInfo info = Request(2, 0.5, 0.5);  // x from floor(20.5), width ceil(10)
  v.RenderObject(&target, &info);
  EXPECT_EQ(target.PixelGet(20, 20).Value(), 0xff00ff00u);
  EXPECT_EQ(target.PixelGet(29, 29).Value(), 0xff00ff00u);
  EXPECT_EQ(target.PixelGet(19, 25).a, 0);
  EXPECT_EQ(target.PixelGet(30, 25).a, 0);
  EXPECT_EQ(target.PixelGet(25, 30).a, 0);
}

TEST_F(VectorRender, StrokeWidthFollowsPressure) {
  // A horizontal stroke of width 20 at y = 30; probe 7 pixels off its axis.
  struct Case {
    double pressure;
    double minWidth;
    bool usePressure;
    bool reaches;
  };
  const Case cases[] = {{1, 0, true, true}, {0, 0.5, true, false}, {0, 0.5, false, true}, {0, 0, true, false}};
  for (const Case& c : cases) {
    std::vector<CStrokePoint> pts;
    for (int x = 5; x <= 95; x += 10) pts.push_back({double(x), 30, c.pressure});
    v.SetStroke(pts, 20, c.minWidth, c.usePressure);
    CImage32 target = Clear(100, 60);
    CRenderVectorInfo info = Request(1);
    v.RenderObject(&target, &info);
    EXPECT_EQ(target.PixelGet(50, 37).a > 0, c.reaches) << c.pressure << " " << c.minWidth << " " << c.usePressure;
  }
}

// A stroke drawn again keeps the outline it has only while everything the
// outline is built from is the same: after any one of them changed, the
// object that was drawn before draws exactly what a new object does.
TEST_F(VectorRender, StrokeDrawnAgainMatchesAFreshStroke) {
  std::vector<CStrokePoint> pts;
  for (int i = 0; i < 40; ++i) pts.push_back({10 + i * 4.5, 60 + 25 * std::sin(i / 5.0), 0.2 + 0.02 * i});
  struct Case {
    const char* what;
    void (*change)(CMangaVector& v, CRenderVectorInfo& info, int& targetW);
  };
  const Case cases[] = {
      {"nothing", [](CMangaVector&, CRenderVectorInfo&, int&) {}},
      {"origin x", [](CMangaVector&, CRenderVectorInfo& i, int&) { i.originX = 3.25; }},
      {"origin y", [](CMangaVector&, CRenderVectorInfo& i, int&) { i.originY = -7.5; }},
      {"scale", [](CMangaVector&, CRenderVectorInfo& i, int&) { i.scaleX = i.scaleY = 0.5; }},
      {"vertical scale", [](CMangaVector&, CRenderVectorInfo& i, int&) { i.scaleY = 1.5; }},
      {"move", [](CMangaVector&, CRenderVectorInfo& i, int&) { i.moveX = 11, i.moveY = -4; }},
      {"target size", [](CMangaVector&, CRenderVectorInfo&, int& w) { w = 90; }},
      {"width", [](CMangaVector& v, CRenderVectorInfo&, int&) { v.prop.lineWidth = 9; }},
      {"minimum width", [](CMangaVector& v, CRenderVectorInfo&, int&) { v.prop.minWidth = 0.9; }},
      {"pressure off", [](CMangaVector& v, CRenderVectorInfo&, int&) { v.prop.usePressure = false; }},
      {"a point moved", [](CMangaVector& v, CRenderVectorInfo&, int&) { v.strokePoints[17].y += 0.5; }},
      {"a pressure", [](CMangaVector& v, CRenderVectorInfo&, int&) { v.strokePoints[30].pressure = 1; }},
      {"a point more", [](CMangaVector& v, CRenderVectorInfo&, int&) { v.strokePoints.push_back({190, 20, 1}); }},
      {"moved by MoveOffset", [](CMangaVector& v, CRenderVectorInfo&, int&) { v.MoveOffset(3, 2); }},
      // Turned, a stroke wholly below the target is left out before any
      // outline is built.
      {"turned below the target",
       [](CMangaVector& v, CRenderVectorInfo& i, int&) {
         v.rotation = 0.5;
         i.originY = 200;
       }},
      {"a polygon now",
       [](CMangaVector& v, CRenderVectorInfo&, int&) { v.SetPolygon({{5, 5}, {150, 20}, {60, 110}}, true, 0.5); }},
  };
  for (const Case& c : cases) {
    CMangaVector drawn;
    drawn.SetParent(&doc);
    drawn.SetStroke(pts, 14, 0.1, true);
    drawn.prop.aa = true;
    CRenderVectorInfo info = Request(1);
    info.collectAnchors = true;
    CImage32 first = Clear(200, 120);
    drawn.RenderObject(&first, &info);
    int targetW = 200;
    c.change(drawn, info, targetW);

    CMangaVector fresh;
    fresh.SetParent(&doc);
    fresh.Copy(&drawn, &doc);
    CImage32 again = Clear(targetW, 120), expected = Clear(targetW, 120);
    drawn.RenderObject(&again, &info);
    fresh.RenderObject(&expected, &info);
    EXPECT_TRUE(SameImage(again, expected)) << c.what;
    EXPECT_TRUE(drawn.outline == fresh.outline) << c.what;
    EXPECT_TRUE(drawn.anchors == fresh.anchors) << c.what;
  }
}

// The image source is chosen by scale: the mipmap level whose residual lies
// in (0.5, 1], the level itself unscaled at exactly 0.5, the whole image
// below 1/128. A one-pixel checker makes every choice look different.
TEST_F(VectorRender, ImageSourceByScale) {
  CImageTile32 image;
  image.Resize(1024, 1024);
  for (int y = 0; y < 1024; ++y)
    for (int x = 0; x < 1024; ++x) image.PixelSet(x, y, Bpp32((x + y) & 1 ? 0xffff0000u : 0xff0000ffu));
  v.SetImg32(image, vectorTypeImage);
  CBltInfo<TBpp32> blt;
  blt.type = bltNormalDA;
  struct Case {
    double scale;
    int level;  // −1: the whole image stretched
    double residual;
  };
  for (const Case c : {Case{0.3, 1, 0.6}, Case{0.5, 1, 1.0}, Case{0.005, -1, 0.005}}) {
    CImage32 target = Clear(520, 520), expected = Clear(520, 520), other = Clear(520, 520);
    CRenderVectorInfo info = Request(c.scale);
    v.RenderObject(&target, &info);
    CImageTile32& source = c.level < 0 ? v.image32 : *v.mip32.Level(c.level);
    const double size = c.residual * source.Width();
    if (c.residual == 1.0)
      BltP(&blt, &expected, 0, 0, source, 0, 0, source.Width(), source.Height());
    else
      BltStrP(&blt, &expected, 0, 0, size, size, source, 0, 0, source.Width(), source.Height());
    EXPECT_TRUE(SameImage(target, expected)) << c.scale;
    // The full image stretched to the same size looks different.
    if (c.level > 0) {
      BltStrP(&blt, &other, 0, 0, 1024 * c.scale, 1024 * c.scale, v.image32, 0, 0, 1024, 1024);
      EXPECT_FALSE(SameImage(target, other)) << c.scale;
    }
  }
}

TEST_F(VectorRender, OneBitImageAtFullSizeAndOutline) {
  CImage1 bits(16, 8);
  bits.Fill(TBpp1(0));
  bits.PixelSet(3, 2, TBpp1(1));
  v.SetImg1(&bits, vectorTypeImage);
  v.prop.color = Bpp32(0xff123456u);
  v.SetOffset(4, 1);
  CImage32 target = Clear(40, 20);
  CRenderVectorInfo info = Request(1);
  v.RenderObject(&target, &info);
  EXPECT_EQ(target.PixelGet(7, 3).Value(), 0xff123456u);
  EXPECT_EQ(target.PixelGet(8, 3).a, 0);
  ASSERT_EQ(v.outline.size(), 9u);
  EXPECT_EQ(v.outline[4], CVector2<double>(20, 9));
  EXPECT_EQ(v.outline[8], v.outline[0]);
}

// Stored repeat counts, zooms and resolutions of any size draw in bounded
// time: only the copies that meet the target are drawn.
TEST_F(VectorRender, HostileRepeatsStayBounded) {
  CImageTile32 image;
  image.Resize(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) image.PixelSet(x, y, Bpp32(0xff808080u));
  v.SetImg32(image, vectorTypeImage);
  v.prop.repeatx = v.prop.repeaty = std::numeric_limits<int32_t>::max();
  struct Case {
    double zoom;
    int dpi;
    double origin;
  };
  for (const Case c : {Case{1, 600, 0}, Case{1e-6, 600, 0}, Case{1, 0, -1e9}, Case{1e300, 1, 0}}) {
    v.prop.zoomx = v.prop.zoomy = c.zoom;
    v.prop.dpi = c.dpi;
    CImage32 target = Clear(64, 64);
    CRenderVectorInfo info = Request(1, c.origin, c.origin);
    EXPECT_TRUE(v.RenderObject(&target, &info));
    if (c.zoom == 1) {
      EXPECT_EQ(target.PixelGet(63, 63).Value(), 0xff808080u) << c.origin;
    }
  }
}

// Zooms that differ across and down scale each axis by its own zoom.
TEST_F(VectorRender, ImageZoomPerAxis) {
  CImage32 image(64, 64);
  image.Fill(Bpp32(0xff00ff00u));
  v.SetImg32(&image, vectorTypeImage);
  v.prop.zoomy = 0.4;
  CImage32 target = Clear(100, 100);
  CRenderVectorInfo info = Request(1);
  v.RenderObject(&target, &info);
  EXPECT_EQ(target.PixelGet(63, 24).a, 255);
  EXPECT_EQ(target.PixelGet(63, 27).a, 0);
}

// A text object follows a canvas turn with its own rendering unturned: its
// rectangle keeps the image's size about the turned centre.
TEST_F(VectorRender, TextKeepsItsSizeOnQuarterTurns) {
  CImage32 text(40, 10);
  text.Fill(Bpp32(0xff000000u));
  v.SetImg32(&text, vectorTypeText);
  v.SetOffset(100, 200);  // centre (120, 205) on 1000 × 1000
  v.RotRight();
  EXPECT_EQ(v.rect.x, 1000 - 205 - 20);
  EXPECT_EQ(v.rect.y, 120 - 5);
  EXPECT_EQ(v.rect.w, 40);
  EXPECT_EQ(v.rect.h, 10);
}

TEST_F(VectorRender, HiddenTextDrawsNothing) {
  CImage32 text(10, 10);
  text.Fill(Bpp32(0xff000000u));
  v.SetImg32(&text, vectorTypeText);
  CImage32 target = Clear(20, 20);
  CRenderVectorInfo info = Request(1);
  info.hideText = true;
  v.RenderObject(&target, &info);
  EXPECT_EQ(target.PixelGet(5, 5).a, 0);
  EXPECT_TRUE(v.outline.empty());
  info.hideText = false;
  v.RenderObject(&target, &info);
  EXPECT_EQ(target.PixelGet(5, 5).a, 255);
}

// The template at 100 dpi on a 1000 × 1400 canvas drawn at half size.
TEST_F(VectorRender, ComicTemplateFinalOutputHasOnlyCropMarks) {
  doc.SetCanvasSize(1000, 1400);
  doc.SetDpi(100);
  for (bool open : {false, true}) {
    v.SetComic(L"page");
    v.prop.open = open;
    for (bool final : {false, true}) {
      CImage32 target = Clear(open ? 1000 : 500, 700);
      CRenderVectorInfo info = Request(0.5, open ? 250 : 0, 0);
      info.finalOutput = final;
      v.RenderObject(&target, &info);
      int blue = 0, black = 0;
      for (int y = 0; y < target.Height(); ++y)
        for (int x = 0; x < target.Width(); ++x) {
          const TBpp32 p = target.PixelGetNC(x, y);
          blue += p.a > 0 && p.b > p.r;
          black += p.Value() == 0xff000000u;
        }
      EXPECT_EQ(blue > 0, !final) << open;
      EXPECT_GT(black, 0) << open;
    }
  }
}

// A template read from a file may be far wider than any canvas: its boxes'
// top and bottom edges cross the whole target and no side turns up inside
// it (here at 254 dpi: trim height 4 cm, 400 pixels, centred at 500).
TEST_F(VectorRender, HugeComicTemplateKeepsItsGuidesWhereTheyLie) {
  doc.SetDpi(254);
  v.SetComic(L"page");
  v.prop.innerWidth = 2.0;
  v.prop.innerHeight = 2.0;
  v.prop.outerHeight = 4.0;
  v.prop.cutSize = 0;
  for (double width : {1.0e8, 1.0e12, 1.0e300}) {
    v.prop.outerWidth = width;
    CImage32 target = Clear(1000, 1000);
    CRenderVectorInfo info = Request(1);
    v.RenderObject(&target, &info);
    for (int x : {0, 1, 500, 998, 999}) {
      EXPECT_GT(target.PixelGet(x, 300).a, 0) << width << " top edge at " << x;
      EXPECT_GT(target.PixelGet(x, 700).a, 0) << width << " bottom edge at " << x;
    }
    for (int x : {0, 1, 2, 997, 998, 999})
      for (int y : {400, 500, 600}) EXPECT_EQ(target.PixelGet(x, y).a, 0) << width << " side at " << x << "," << y;
  }
}

TEST_F(VectorRender, SceneOutsideTheTargetIsRefused) {
  v.Set3D(L"scene");
  SceneAddBox(*v.objects3D, Bpp32(0xff00ff00u));
  CImage32 target = Clear(100, 100);
  v.renderTime = 12345;
  CRenderVectorInfo info = Request(1, -700, 0);
  EXPECT_FALSE(v.RenderObject(&target, &info));
  EXPECT_EQ(v.renderTime, 12345);
  info.originX = -600;  // 40 pixels of the scene show at the left edge
  EXPECT_TRUE(v.RenderObject(&target, &info));
  EXPECT_EQ(v.sceneOffsetX, -600);
  EXPECT_EQ(v.sceneDrawRect.x, 0);
  EXPECT_EQ(v.sceneDrawRect.w, 40);
  EXPECT_EQ(v.sceneDrawRect.h, 100);
  EXPECT_EQ(target.PixelGet(39, 50).a, 255);
  EXPECT_EQ(target.PixelGet(40, 50).a, 0);
  info.finalOutput = true;  // layer content leaves scenes out
  CImage32 empty = Clear(100, 100);
  EXPECT_TRUE(v.RenderObject(&empty, &info));
  EXPECT_EQ(empty.PixelGet(10, 50).a, 0);
}

TEST_F(VectorRender, FrameGuidesAcrossTheTarget) {
  v.SetFrameRect(10, 10, 20, 20, 2);
  CImage32 target = Clear(60, 60);
  CRenderVectorInfo info = Request(1);
  info.frameGuides = true;
  info.gapX = info.gapY = 4;
  v.RenderObject(&target, &info);
  EXPECT_GT(target.PixelGet(10, 58).r, 0);  // the vertical guide at the left edge
  EXPECT_EQ(target.PixelGet(20, 58).a, 0);
  EXPECT_GT(target.PixelGet(7, 20).a, 0);   // the gap area
  EXPECT_EQ(target.PixelGet(5, 20).a, 0);
}

// A slanted frame's guide: its edges moved outward by the gaps and filled.
TEST_F(VectorRender, SlantedFrameGuideGrowsByTheGaps) {
  v.SetFrame({{20, 20}, {60, 24}, {60, 60}, {20, 60}}, 1);
  CImage32 target = Clear(80, 80);
  CRenderVectorInfo info = Request(1);
  info.frameGuides = true;
  info.gapX = 6;
  info.gapY = 6;
  info.markedVertex = 2;
  v.RenderObject(&target, &info);
  EXPECT_GT(target.PixelGet(17, 40).a, 0);   // the left edge moved 6 to the left
  EXPECT_EQ(target.PixelGet(12, 40).a, 0);
  EXPECT_GT(target.PixelGet(40, 65).a, 0);   // the bottom edge moved 6 down
  EXPECT_EQ(target.PixelGet(40, 67).a, 0);
  EXPECT_GT(target.PixelGet(60, 2).r, 0);    // the marked point's cross reaches the edges
  EXPECT_GT(target.PixelGet(78, 61).r, 0);
}

TEST(VectorLines, ThickLinesCoverTheirRows) {
  struct Case {
    void (*draw)(CImage32*, int, int, int, int, TBpp32, uint8_t);
    bool vertical;
    std::vector<int> covered;  // offsets across the line that are drawn
  };
  const Case cases[] = {{DrawLineX2, false, {-1, 0}}, {DrawLineX3, false, {-1, 0, 1}},
                        {DrawLineY2, true, {-1, 0}},  {DrawLineY3, true, {-1, 0, 1}}};
  for (const Case& c : cases) {
    CImage32 image = Clear(20, 20);
    if (c.vertical)
      c.draw(&image, 10, 2, 10, 17, Bpp32(0xff000000u), 255);
    else
      c.draw(&image, 2, 10, 17, 10, Bpp32(0xff000000u), 255);
    for (int d = -2; d <= 2; ++d) {
      const bool on = std::find(c.covered.begin(), c.covered.end(), d) != c.covered.end();
      const TBpp32 p = c.vertical ? image.PixelGet(10 + d, 9) : image.PixelGet(9, 10 + d);
      EXPECT_EQ(p.a == 255, on) << c.vertical << " " << c.covered.size() << " " << d;
    }
  }
}

TEST_F(VectorRender, UpdateTextKeepsPlaceAndPicksDepth) {
  CTextBalloon balloon;
  balloon.SetFont(L"Noto Sans CJK JP", 128);
  balloon.unit = 1;
  balloon.size = 24;
  balloon.AddLine(L"AB");
  v.SetText(L"t");
  v.rect.Set(30, 40, 0, 0);
  v.prop.color = Bpp32(0xff3366ccu);
  ASSERT_TRUE(UpdateText(&v, balloon));
  EXPECT_EQ(v.bpp, 1);
  EXPECT_EQ(v.rect.x, 30);
  EXPECT_EQ(v.rect.y, 40);
  EXPECT_EQ(v.rect.w, v.image1.Width());
  EXPECT_GT(v.rect.w, 0);
  EXPECT_EQ(v.ThumbBpp(), 8);
  v.prop.aa = true;
  ASSERT_TRUE(UpdateText(&v, balloon));
  EXPECT_EQ(v.bpp, 32);
  EXPECT_EQ(balloon.color.Value(), 0xff3366ccu);
  EXPECT_EQ(v.rect.h, v.image32.Height());
  EXPECT_EQ(v.rect.x, 30);
  EXPECT_EQ(v.prop.type, vectorTypeText);
}

TEST_F(VectorRender, UpdateTextTooLargeKeepsTheLastPicture) {
  for (bool aa : {false, true}) {
    SCOPED_TRACE(aa ? "32-bit" : "1-bit");
    CTextBalloon balloon;
    balloon.SetFont(L"Noto Sans CJK JP", 128);
    balloon.unit = 1;
    balloon.size = 40;
    balloon.AddLine(L"AB");
    v.SetText(L"t");
    v.rect.Set(30, 40, 0, 0);
    v.prop.aa = aa;
    ASSERT_TRUE(UpdateText(&v, balloon));
    const NRECT before = v.rect;
    const int bpp = v.bpp;
    balloon.ClearLines();
    balloon.AddLine(std::wstring(3000, L'\u3042'));
    EXPECT_FALSE(UpdateText(&v, balloon));
    EXPECT_EQ(v.bpp, bpp);
    EXPECT_EQ(v.rect.w, before.w);
    EXPECT_EQ(v.rect.h, before.h);
    EXPECT_EQ(v.rect.x, 30);
    EXPECT_EQ(aa ? v.image32.Width() : v.image1.Width(), before.w);
  }
}

struct VectorThumb : VectorRender {};

TEST_F(VectorThumb, SizesFollowTheObject) {
  struct Case {
    int w, h, tw, th;
  };
  for (const Case c : {Case{200, 100, 40, 20}, Case{100, 200, 20, 40}, Case{1000, 1, 40, 1}}) {
    CImage32 image(c.w, c.h);
    image.Fill(Bpp32(0xff0000ffu));
    v.SetImg32(&image, vectorTypeImage);
    EXPECT_EQ(v.thumb32.Width(), c.tw);
    EXPECT_EQ(v.thumb32.Height(), c.th);
    EXPECT_EQ(v.thumb32.PixelGet(c.tw / 2, c.th / 2).Value(), 0xff0000ffu);
  }
  for (bool open : {false, true}) {
    v.SetComic(L"c");
    v.prop.open = open;
    v.ResizeThumb();
    EXPECT_TRUE(v.UpdateThumb());
    EXPECT_EQ(v.thumb32.Width(), open ? 40 : 28);
    EXPECT_EQ(v.thumb32.Height(), open ? 28 : 40);
    EXPECT_EQ(v.thumb32.PixelGet(20, 1).Value() != 0xffffffffu, open);  // the spine of a spread
  }
}

TEST_F(VectorThumb, ShapesGetAMarginOnTransparency) {
  v.SetRect(100, 100, 80, 80);
  v.prop.color = Bpp32(0xffff0000u);
  v.ResizeThumb();
  EXPECT_TRUE(v.UpdateThumb());
  ASSERT_EQ(v.thumb32.Width(), 40);
  EXPECT_EQ(v.thumb32.PixelGet(2, 2).a, 0);
  EXPECT_EQ(v.thumb32.PixelGet(20, 20).Value(), 0xffff0000u);
  EXPECT_EQ(v.thumb32.PixelGet(4, 20).Value(), 0xffff0000u);  // 10 of 100 region pixels from the edge
  EXPECT_EQ(v.thumb32.PixelGet(3, 20).a, 0);
}

TEST_F(VectorThumb, ThumbBppOfContent) {
  CImage1 bits(8, 8);
  v.SetImg1(&bits, vectorTypeText);
  EXPECT_EQ(v.ThumbBpp(), 8);
  CImage32 colour(8, 8);
  v.SetImg32(&colour, vectorTypeText);
  EXPECT_EQ(v.ThumbBpp(), 32);
  v.SetRect(0, 0, 4, 4);
  v.bpp = 8;
  EXPECT_EQ(v.ThumbBpp(), 32);
}

}  // namespace
}  // namespace neet
