// Document previews and thumbnails.
#include <gtest/gtest.h>

#include "engine/document/document_preview.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "tests/document/flatten_support.h"

namespace neet {
namespace {

using testing_flatten::Append;
using testing_flatten::Canvas;

TEST(Preview, ThumbnailOfAWideDocumentFillsTheFittedTarget) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, 1000, 200);
  CMangaLayer* layer = Append(doc, layerType32, 1);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 500; ++x) layer->Image32().PixelSet(x, y, Bpp32(0xffff0000u));
  layer->OnUpdate();
  NRECT fit;
  FitRect(256, 256, 1000, 200, fit);
  ASSERT_EQ(fit.w, 256);
  ASSERT_EQ(fit.h, 51);
  CImage32 thumb(fit.w, fit.h);
  const int naviWidth = doc.NaviPreview().Width();
  DrawThumbnail(doc, &thumb);
  EXPECT_EQ(thumb.Width(), 256);
  EXPECT_EQ(thumb.Height(), 51);
  // Red on the left; the transparent right flattened onto white.
  EXPECT_EQ(thumb.PixelGet(10, 25).Value(), 0xffff0000u);
  EXPECT_EQ(thumb.PixelGet(250, 25).Value(), 0xffffffffu);
  EXPECT_EQ(doc.NaviPreview().Width(), naviWidth);
  EXPECT_DOUBLE_EQ(doc.PreviewScale(), 0.5);
}

// The navigator renders the document into its canvas preview, whose
// power-of-two size is seldom the navigator's own: a vector layer drawn
// from an image of the navigator's size put its objects too far up and
// left, at the ratio of the two sizes.
TEST(Preview, NavigatorShowsVectorObjectsWhereTheyAre) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, 400, 400);
  CMangaLayer* layer = Append(doc, layerTypeVector, 1);
  layer->SetStoredSize(400, 400);
  doc.AddVector(layer, -1)->SetRect(200, 200, 200, 200);  // the lower right quarter
  for (int navigator : {60, 93, 100, 400}) {
    SCOPED_TRACE(navigator);
    doc.ResizePreview(navigator, navigator);
    CImage32& preview = doc.CanvasPreview();
    DrawPreview(doc, &preview, doc.PreviewScale(), Bpp32(0xffffffffu));
    const int side = preview.Width();
    EXPECT_EQ(preview.PixelGet(side * 3 / 8, side * 3 / 8).Value(), 0xffffffffu);
    EXPECT_EQ(preview.PixelGet(side / 2 + 1, side / 2 + 1).Value(), 0xff000000u);
    EXPECT_EQ(preview.PixelGet(side - 2, side - 2).Value(), 0xff000000u);
  }
  // A vector layer added later is drawn the same way before the next resize.
  doc.ResizePreview(60, 60);
  layer->SetVisible(false);
  CMangaLayer* added = doc.AddLayerVector(nullptr, false);
  ASSERT_NE(added, nullptr);
  doc.AddVector(added, -1)->SetRect(0, 200, 200, 200);  // the lower left quarter
  added->UpdateNavi();
  CImage32& preview = doc.CanvasPreview();
  DrawPreview(doc, &preview, doc.PreviewScale(), Bpp32(0xffffffffu));
  const int side = preview.Width();
  EXPECT_EQ(preview.PixelGet(side / 8, side * 3 / 8).Value(), 0xffffffffu);
  EXPECT_EQ(preview.PixelGet(side / 2 - 2, side - 2).Value(), 0xff000000u);
}

TEST(Preview, FullScalePreviewMatchesTheFlattening) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, 64, 48);
  CMangaLayer* base = Append(doc, layerType32, 1, 3);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 40; ++x) base->Image32().PixelSet(x, y, Bpp32(0xff000000u | uint32_t(x * 4 << 8 | y * 5)));
  CMangaLayer* clipped = Append(doc, layerType8, 2, 3);
  clipped->SetClipping(true);
  clipped->SetMode(layerModeMul);
  clipped->SetColor(Bpp32(0xff20c040u));
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) clipped->Image8().PixelSet(x, y, TBpp8(uint8_t(x * 3 + y)));
  Append(doc, layerTypeFolder, 3)->SetAlpha(200);
  CMangaLayer* bits = Append(doc, layerType1, 4);
  bits->Image1().PixelSet(50, 10, TBpp1(1));
  bits->SetOffset(3, -2);
  for (int i = 0; i < doc.LayerNum(); ++i) doc.LayerAt(i)->OnUpdate();

  doc.SetCheckerBG(false);
  doc.SetBGColor(Bpp32(0xffe0e0e0u));
  CImage32 preview(64, 48);
  DrawPreview(doc, &preview, 1.0, doc.BGColor());
  CRasterizeOption option;
  option.background = doc.BGColor();
  CImage32 flat(64, 48);
  ASSERT_TRUE(doc.Raster().Rasterize(&flat, &option, nullptr));
  EXPECT_TRUE(preview.IsSame(flat));
  EXPECT_EQ(preview.PixelGet(53, 8).Value(), 0xff000000u);

  // Half scale reads the first level.
  CImage32 half(32, 24);
  DrawPreview(doc, &half, 0.5, doc.BGColor());
  EXPECT_EQ(half.PixelGet(31, 0).Value(), 0xffe0e0e0u);
  EXPECT_NE(half.PixelGet(2, 2).Value(), 0xffe0e0e0u);
}

}  // namespace
}  // namespace neet
