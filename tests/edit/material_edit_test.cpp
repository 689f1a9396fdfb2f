#include <gtest/gtest.h>

#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/edit/material_edit.h"
#include "tests/edit/edit_hub_fake.h"

namespace neet {
namespace {

class MaterialEdits : public ::testing::Test {
 protected:
  void Start(TLayerType type) { ASSERT_TRUE(hub.doc.Initialize(256, 256, type)); }
  CMangaLayerOverlay& Materials() { return hub.doc.ActiveLayer()->Materials(); }
  CMangaLayerOverlayData* At(int i) { return Materials().Materials().at(i); }
  FakeEditHub hub;
};

TEST_F(MaterialEdits, ImagesTurnGreyOnGreyLayersAndFramesTakeTheirCorners) {
  Start(layerType8);
  CImage32 red(4, 4);
  red.Fill(TBpp32{0, 0, 255, 255});
  ASSERT_TRUE(EventAddMaterial(&hub, red, 5, 6, ""));
  ASSERT_NE(At(0), nullptr);
  EXPECT_DOUBLE_EQ(At(0)->x, 5);
  const NRECT shown = Materials().Image().AllocatedRectDetail();
  ASSERT_FALSE(shown.IsNull());
  const TBpp32 p = Materials().Image().PixelGet(shown.x + 1, shown.y + 1);
  EXPECT_EQ(p.r, p.g);
  EXPECT_EQ(p.g, p.b);
  ASSERT_TRUE(EventAddMaterialKoma(&hub, 10, 20, 100, 50, 3, false, ""));
  EXPECT_DOUBLE_EQ(At(1)->x0, 10);
  EXPECT_DOUBLE_EQ(At(1)->y1, 70);
  EXPECT_DOUBLE_EQ(At(1)->x1, 110);
  EXPECT_EQ(hub.undo.Count(), 2);
  EXPECT_EQ(hub.undo.NextUndo()->name, "Add Material (Koma)");

  FakeEditHub vector;
  ASSERT_TRUE(vector.doc.Initialize(64, 64, layerTypeVector));
  EXPECT_FALSE(EventAddMaterial(&vector, red, 0, 0, ""));
  EXPECT_EQ(vector.undo.Count(), 0);
}

TEST_F(MaterialEdits, OneBitFramesAreWhiteUnlessTheColourIsDark) {
  Start(layerType1);
  hub.control.SetColor(TBpp32{255, 255, 255, 255});
  ASSERT_TRUE(EventAddMaterialKoma(&hub, 0, 0, 10, 10, 1, true, ""));
  EXPECT_EQ(At(0)->color.r, 255);
  hub.control.SetColor(TBpp32{0, 0, 0, 255});
  ASSERT_TRUE(EventAddMaterialKoma(&hub, 0, 0, 10, 10, 1, true, ""));
  EXPECT_EQ(At(1)->color.r, 0);
}

TEST_F(MaterialEdits, MovesStopAtTheEndsAndAFullListTakesNothing) {
  Start(layerType32);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(EventAddMaterialKoma(&hub, i, 0, 10, 10, 1, false, ""));
  const int steps = hub.undo.Count();
  EventUpperMaterial(&hub, "Up");  // the last one is current
  EXPECT_EQ(hub.undo.Count(), steps);
  EventLowerMaterial(&hub, "Down");
  EXPECT_EQ(hub.undo.Count(), steps + 1);
  EXPECT_DOUBLE_EQ(At(0)->x0, 1) << "the moved material went below";
  EXPECT_EQ(Materials().Materials().current(), 0);
  EventLowerMaterial(&hub, "Down");
  EXPECT_EQ(hub.undo.Count(), steps + 1);

  EventDeleteMaterial(&hub, "");
  EXPECT_EQ(Materials().Materials().count(), 1);
  EXPECT_DOUBLE_EQ(At(0)->x0, 0);

  while (Materials().CanAddMaterial()) ASSERT_TRUE(Materials().AddFrame(CMangaLayerOverlayProp{}, true, false));
  const int before = hub.undo.Count();
  EXPECT_FALSE(EventAddMaterialKoma(&hub, 0, 0, 5, 5, 1, false, ""));
  EXPECT_EQ(hub.undo.Count(), before);
}

TEST_F(MaterialEdits, ResettingAnUntouchedMaterialRecordsNothing) {
  Start(layerType32);
  CImage32 dot(4, 4);
  dot.Fill(TBpp32{0, 0, 255, 255});
  ASSERT_TRUE(EventAddMaterial(&hub, dot, 0, 0, ""));
  At(0)->mulx = 2.0;
  const int steps = hub.undo.Count();
  EventResetMaterial(&hub, false, true, "Reset");
  EXPECT_EQ(hub.undo.Count(), steps) << "upright already";
  EventResetMaterial(&hub, true, true, "Reset");
  EXPECT_EQ(hub.undo.Count(), steps + 1);
  EXPECT_DOUBLE_EQ(At(0)->mulx, 1.0);
  hub.doc.SetEdited(false);
  EventResetMaterial(&hub, true, true, "Reset");
  EXPECT_EQ(hub.undo.Count(), steps + 1) << "reset twice";
  EXPECT_FALSE(hub.doc.Edited());
}

TEST_F(MaterialEdits, MergeKeepsCanvasPositionsOnAnOffsetLayer) {
  Start(layerType32);
  CMangaLayer& layer = *hub.doc.ActiveLayer();
  ASSERT_TRUE(layer.InitializeOnMove(256 + 128, 256 + 128));
  layer.SetOffset(-128, -128);
  CImage32 dot(2, 2);
  dot.Fill(TBpp32{0, 255, 0, 255});
  ASSERT_TRUE(EventAddMaterial(&hub, dot, 50, 60, ""));
  const NRECT shown = Materials().Image().AllocatedRectDetail();
  ASSERT_FALSE(shown.IsNull());
  const int steps = hub.undo.Count();
  EventMergeMaterial(&hub, "Merge");
  EXPECT_EQ(hub.undo.Count(), steps + 1);
  EXPECT_FALSE(Materials().Exists());
  const NRECT painted = layer.Image32().AllocatedRectDetail();
  EXPECT_TRUE(painted.Same(NRECT(shown.x + 128, shown.y + 128, shown.w, shown.h)))
      << painted.x << "," << painted.y << " " << painted.w << "x" << painted.h;
}

}  // namespace
}  // namespace neet
