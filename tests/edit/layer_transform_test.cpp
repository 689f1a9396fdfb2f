#include <gtest/gtest.h>

#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/edit/layer_move.h"
#include "engine/edit/layer_transform.h"
#include "engine/edit/undo_redo_act.h"
#include "engine/view/manga_view_floating.h"
#include "tests/edit/document_fingerprint.h"
#include "tests/edit/edit_hub_fake.h"

namespace neet {
namespace {

using testing_fingerprint::DocumentFingerprint;

class LayerTransform : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hub.doc.Initialize(300, 200, layerType32));
    CMangaLayer& layer = *hub.doc.ActiveLayer();
    for (int y = 40; y < 60; ++y)
      for (int x = 40; x < 80; ++x) layer.Image32().PixelSet(x, y, TBpp32{5, 6, 7, 255});
  }
  FakeEditHub hub;
};

TEST_F(LayerTransform, IdentityChangesNothing) {
  const uint64_t before = DocumentFingerprint(hub.doc);
  hub.view.floating->BeginTransform();
  EXPECT_EQ(EventLayerTransform(&hub, 2), 0);
  EXPECT_EQ(hub.undo.Count(), 0);
  EXPECT_EQ(DocumentFingerprint(hub.doc), before);
}

TEST_F(LayerTransform, OffsetAndScaleAreOneUndoStep) {
  const uint64_t before = DocumentFingerprint(hub.doc);
  CMangaViewFloating& floating = *hub.view.floating;
  floating.BeginTransform();
  floating.ofsX = 100;
  floating.zoomX = 0.5;
  EXPECT_EQ(EventLayerTransform(&hub, 0), kUpdateLayerMove);
  CImageTile32& image = hub.doc.ActiveLayer()->Image32();
  EXPECT_EQ(image.PixelGet(60, 50).a, 0) << "the source place is cleared";
  EXPECT_EQ(image.PixelGet(160, 50).a, 255);
  EXPECT_EQ(image.PixelGet(145, 50).a, 0) << "half as wide";
  EXPECT_EQ(hub.undo.NextUndo()->name, "Layer Transform");
  int kind = -1;
  UndoRedoAct(undoModeUndo, nullptr, &hub.doc, &hub.view, &hub.undo, &kind);
  EXPECT_EQ(DocumentFingerprint(hub.doc), before);
}

TEST_F(LayerTransform, FreeCornersDrawTheQuad) {
  CMangaViewFloating& floating = *hub.view.floating;
  floating.BeginTransformFree();
  *floating.TransformV(1) = CVector2<double>(120, 40);
  *floating.TransformV(2) = CVector2<double>(120, 60);
  EXPECT_EQ(EventLayerTransform(&hub, 1), kUpdateLayerMove);
  EXPECT_EQ(hub.doc.ActiveLayer()->Image32().PixelGet(110, 50).a, 255) << "stretched to x 120";
}

TEST(TransformLevels, ShrinkingSamplesAReducedLevel) {
  EXPECT_EQ(TransformSourceLevel(0.8), 0);
  EXPECT_EQ(TransformSourceLevel(0.3), 1);
  EXPECT_EQ(TransformSourceLevel(0.1), 3);
  EXPECT_EQ(TransformSourceLevel(0.005), -1);
}

}  // namespace
}  // namespace neet
