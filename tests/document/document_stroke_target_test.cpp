#include "engine/document/document_stroke_target.h"

#include <gtest/gtest.h>

#include "engine/brush/manga_brush.h"
#include "engine/document/manga_engine.h"
#include "tests/image/tiled_test_support.h"

namespace neet {
namespace {

using testing_tiles::CountTiles;

bool Inked(const CMangaLayer& layer, int x, int y) {
  switch (layer.Type()) {
    case layerType32: return layer.Image32().PixelGet(x, y).a > 0;
    case layerType8: return layer.Image8().PixelGet(x, y).v > 0;
    case layerType1: return layer.Image1().PixelGet(x, y).v != 0;
    default: return false;
  }
}

// A 10-pixel pen stroke from (8, y) to (56, y) through the target; true
// when it drew.
bool PenStroke(CDocumentStrokeTarget& target, double y) {
  CBrushInfo brush;
  CBrushStroke stroke;
  stroke.SetInfo(&brush);
  stroke.bezier = false;
  for (double x : {8.0, 56.0}) {
    TStrokePoint p;
    InitStrokePoint(p);
    p.x = x;
    p.y = y;
    p.pressure = 1.0;
    stroke.points.push_back(p);
  }
  CMangaBrushUpdateInfo info;
  info.antiAlias = false;
  info.size = 10.0;
  CMangaBrush engine;
  engine.SetType(brushPen);
  BindStrokeTarget(engine, &stroke, target);
  NRECT rect;
  return engine.Update(&stroke, &rect, &info, 0, stroke.Count());
}

// A pen stroke across the canvas of a document whose selection covers the
// left half, on the active layer of each kind, through the document target.
TEST(DocumentStrokeTarget, PenStrokeLandsOnTheActiveLayerInsideTheSelection) {
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(64, 64, layerType32));
  CImageTile8& selection = doc.ActiveSelect()->Mask();
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 32; ++x) selection.PixelSet(x, y, TBpp8(255));
  int index = 0;
  ASSERT_NE(doc.AddLayer8(&index, false), nullptr);
  ASSERT_NE(doc.AddLayer1(&index, false), nullptr);
  ASSERT_NE(doc.AddLayerFolder(&index, false), nullptr);

  for (int i = 0; i < doc.LayerNum(); ++i) {
    doc.SetActive(i);
    const CMangaLayer& layer = *doc.ActiveLayer();
    SCOPED_TRACE(int(layer.Type()));
    CDocumentStrokeTarget target(doc);
    const bool drawn = PenStroke(target, 20.5);

    if (layer.Type() == layerTypeFolder) {
      EXPECT_FALSE(drawn);
      EXPECT_EQ(target.StrokeImages().depth, 0);
      continue;
    }
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(Inked(layer, 10, 20));
    EXPECT_FALSE(Inked(layer, 50, 20));  // outside the selection
    EXPECT_FALSE(Inked(layer, 10, 40));
    // The backup still holds the layer as it was before the stroke.
    EXPECT_EQ(CountTiles(doc.LayerCopy32()) + CountTiles(doc.LayerCopy8()) + CountTiles(doc.LayerCopy1()), 0);
    doc.ClearBrushTmp();
  }
}

// A selection erased away leaves its mask holding only empty tiles: the
// pen then paints as with no selection at all, not nothing.
TEST(DocumentStrokeTarget, SelectionErasedAwayLimitsNothing) {
  for (const TLayerType type : {layerType32, layerType8, layerType1}) {
    SCOPED_TRACE(int(type));
    CMangaEngine doc(nullptr, nullptr);
    ASSERT_TRUE(doc.Initialize(64, 64, type));
    CImageTile8& selection = doc.ActiveSelect()->Mask();
    selection.PixelSet(5, 5, TBpp8(255));
    selection.PixelSet(5, 5, TBpp8(0));
    ASSERT_EQ(CountTiles(selection), 1);
    CDocumentStrokeTarget target(doc);
    EXPECT_TRUE(PenStroke(target, 20.5));
    EXPECT_TRUE(Inked(*doc.ActiveLayer(), 10, 20));
    EXPECT_TRUE(Inked(*doc.ActiveLayer(), 50, 20));
    doc.ClearBrushTmp();
  }
}

}  // namespace
}  // namespace neet
