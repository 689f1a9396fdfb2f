// Undo records of vector objects and layer properties: what a push keeps,
// what undoing captures for the redo, and snapshots of vector layers.
#include <string>

#include <gtest/gtest.h>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/edit/manga_engine_packed.h"
#include "engine/edit/manga_layer_packed.h"
#include "engine/edit/manga_undo.h"

namespace neet {
namespace {

class UndoVectors : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doc.Initialize(300, 200, layerType32));
    layer = doc.AddLayerVector(&layerIndex, false);
    ASSERT_NE(layer, nullptr);
    doc.AddVector(layer, 0)->SetRect(10, 20, 30, 40);
    doc.AddVector(layer, 1)->SetPolygon({{0, 0}, {50, 0}, {0, 50}}, false, 1);
    doc.AddVector(layer, 2)->SetLine({{5, 5}, {90, 60}}, false, 1, 3);
  }
  CMangaVector* Object(int i) { return layer->Vectors()[i]; }

  CMangaEngine doc{nullptr, nullptr};
  CMangaLayer* layer = nullptr;
  int layerIndex = 0;
  CMangaUndo undo;
};

// Object edit: the undo record holds the object before, the redo record the
// object after; copying each back round-trips the edit.
TEST_F(UndoVectors, ObjectEditRoundTrips) {
  undo.PushUndoVector(Object(1), layerIndex, 1, "Move");
  Object(1)->MoveOffset(12, -3);
  Object(1)->prop.color = Bpp32(0xff00ff00u);
  const double movedX = Object(1)->points[1].x;

  const TUndoData* back = undo.PopUndo(doc);
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->vector, nullptr);
  EXPECT_NE(back->vector.get(), Object(1));
  ASSERT_TRUE(Object(1)->Copy(back->vector.get(), &doc));
  EXPECT_EQ(Object(1)->points[1].x, 50);
  EXPECT_EQ(Object(1)->prop.color.Value(), 0xff000000u);

  const TUndoData* forward = undo.PopRedo(doc);
  ASSERT_NE(forward, nullptr);
  ASSERT_NE(forward->vector, nullptr);
  EXPECT_EQ(forward->param1, layerIndex);
  EXPECT_EQ(forward->param2, 1);
  ASSERT_TRUE(Object(1)->Copy(forward->vector.get(), &doc));
  EXPECT_EQ(Object(1)->points[1].x, movedX);
  EXPECT_EQ(Object(1)->prop.color.Value(), 0xff00ff00u);
}

TEST_F(UndoVectors, LayerPropertiesRoundTrip) {
  const TMangaLayerProp before = layer->Prop();
  undo.PushUndoLayerProp(layerIndex, before, "Properties");
  layer->SetAlpha(40);
  layer->SetName(L"renamed");
  layer->SetMode(layerModeScreen);
  layer->SetVisible(false);

  const TUndoData* back = undo.PopUndo(doc);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->param1, layerIndex);
  layer->SetProp(back->layerProp);
  EXPECT_EQ(layer->Alpha(), before.alpha);
  EXPECT_EQ(layer->Name(), before.name);
  EXPECT_EQ(layer->Mode(), before.mode);
  EXPECT_TRUE(layer->Visible());

  const TUndoData* forward = undo.PopRedo(doc);
  ASSERT_NE(forward, nullptr);
  layer->SetProp(forward->layerProp);
  EXPECT_EQ(layer->Alpha(), 40);
  EXPECT_EQ(layer->Name(), L"renamed");
  EXPECT_EQ(layer->Mode(), layerModeScreen);
  EXPECT_FALSE(layer->Visible());
}

TEST(LayerProp, TakenAndPutBackWhole) {
  CMangaLayer a;
  a.SetMode(layerModeBurn);
  a.SetColor(Bpp32(0xff123456u));
  a.SetOffset(-128, -256);
  a.SetMoving(1.5, -2.5);
  a.SetMasking(true);
  a.SetMaskingType(1);
  a.SetEffectType(2);
  a.SetEffectWcPixel(7);
  a.SetEffectWcAlpha(99);
  a.SetAA(layerAAOff);
  a.SetName(L"ink");
  CMangaLayer b;
  b.SetOffset(-384, 0);
  b.SetProp(a.Prop());
  const TMangaLayerProp p = b.Prop();
  EXPECT_EQ(p.mode, layerModeBurn);
  EXPECT_EQ(p.color.Value(), 0xff123456u);
  // Geometry is not a property: putting a record back moves nothing.
  EXPECT_EQ(b.OffsetX(), -384);
  EXPECT_EQ(b.OffsetY(), 0);
  EXPECT_EQ(b.MovingY(), 0.0);
  EXPECT_TRUE(p.masking);
  EXPECT_EQ(p.maskingType, 1);
  EXPECT_EQ(p.effectType, 2);
  EXPECT_EQ(p.wcEdgePixel, 7);
  EXPECT_EQ(p.wcEdgeAlpha, 99);
  EXPECT_EQ(p.aa, layerAAOff);
  EXPECT_EQ(p.name, L"ink");
  // Values from outside are clamped as the setters do.
  TMangaLayerProp wild = p;
  wild.wcEdgePixel = 50;
  wild.wcEdgeAlpha = -4;
  b.SetProp(wild);
  EXPECT_EQ(b.EffectWcPixel(), 10);
  EXPECT_EQ(b.EffectWcAlpha(), 0);
}

// The other object kinds: what each push keeps and what the redo captures.
TEST_F(UndoVectors, ObjectStepsKeepTheirParameters) {
  // 33: the properties before, and the current ones for the redo.
  const TMangaVectorProp before = Object(0)->prop;
  undo.PushUndoVectorProp(before, layerIndex, 0, "Colour");
  Object(0)->prop.alpha = 12;
  const TUndoData* back = undo.PopUndo(doc);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->vectorProp.alpha, 255);
  EXPECT_EQ(undo.NextRedo()->vectorProp.alpha, 12);
  EXPECT_EQ(undo.NextRedo()->param2, 0);

  // 31: the redo keeps a copy of the added object, still present.
  doc.AddVector(layer, 3)->SetRect(1, 2, 3, 4);
  undo.PushUndoVectorAdd(layerIndex, 3, "Add");
  ASSERT_NE(undo.PopUndo(doc), nullptr);
  ASSERT_NE(undo.NextRedo()->vector, nullptr);
  EXPECT_EQ(undo.NextRedo()->vector->rect.w, 3);

  // 32: the deleted object's copy; 34: to and from.
  undo.PushUndoVectorDelete(Object(2), layerIndex, 2, "Delete");
  EXPECT_EQ(undo.NextUndo()->vector->prop.type, vectorTypeLine);
  undo.PushUndoVectorInsert(layerIndex, 0, 2, "Order");
  EXPECT_EQ(undo.NextUndo()->param2, 0);
  EXPECT_EQ(undo.NextUndo()->param3, 2);

  // 35 and 36: the visible selected objects, the offsets and the turn.
  layer->VectorSelect({0, 1, 2});
  Object(1)->prop.visible = false;
  undo.PushUndoVectorMoves(layer, layerIndex, 4.5, -2, "Move");
  EXPECT_EQ(undo.NextUndo()->list, (std::vector<int>{0, 2}));
  EXPECT_EQ(undo.NextUndo()->values[0], 4.5);
  undo.PushUndoVectorRotates(layer, layerIndex, 0.25, 30, 40, "Turn");
  ASSERT_NE(undo.PopUndo(doc), nullptr);
  const TUndoData* redo = undo.NextRedo();
  EXPECT_EQ(redo->list, (std::vector<int>{0, 2}));
  EXPECT_EQ(redo->values[0], 0.25);
  EXPECT_EQ(redo->values[2], 40);
  EXPECT_EQ(redo->param1, layerIndex);
}

// A large placed image kept by an object step counts against the cap.
TEST_F(UndoVectors, ObjectCopiesAreCounted) {
  CImage32 picture;
  ASSERT_TRUE(picture.Resize(512, 512));
  picture.Fill(Bpp32(0xff808080u));
  CMangaVector* image = doc.AddVector(layer, 3);
  ASSERT_TRUE(image->SetImg32(&picture, vectorTypeImage));
  undo.PushUndoVector(image, layerIndex, 3, "Image");
  EXPECT_GE(undo.Size(), 16u * 65536u);
  undo.SetCutSize(65536);
  undo.PushUndoVector(image, layerIndex, 3, "Image again");
  EXPECT_EQ(undo.Count(), 1);
}

// A vector layer's snapshot keeps its objects and selection, not pointers to
// them: the layer's own objects may change or go.
TEST_F(UndoVectors, LayerSnapshotKeepsObjectsAndSelection) {
  layer->VectorSelect({0, 2});
  CMangaLayerPacked packed;
  ASSERT_TRUE(packed.Inflate(*layer, &doc));
  Object(0)->MoveOffset(100, 100);
  layer->VectorDelete();
  ASSERT_EQ(layer->Vectors().count(), 1);

  ASSERT_TRUE(packed.Deflate(*layer, &doc));
  ASSERT_EQ(layer->Vectors().count(), 3);
  EXPECT_EQ(Object(0)->rect.x, 10);
  EXPECT_EQ(Object(2)->prop.type, vectorTypeLine);
  EXPECT_TRUE(layer->Vectors().selected(0));
  EXPECT_FALSE(layer->Vectors().selected(1));
  EXPECT_TRUE(layer->Vectors().selected(2));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Object(i)->parent, &doc);

  // Through the whole-document snapshot as well.
  CMangaEnginePacked whole;
  ASSERT_TRUE(whole.Inflate(doc));
  layer->VectorDelete();
  ASSERT_TRUE(whole.Deflate(doc));
  CMangaLayer* restored = doc.LayerAt(layerIndex);
  ASSERT_EQ(restored->Vectors().count(), 3);
  EXPECT_EQ(restored->Vectors()[1]->parent, &doc);
}

}  // namespace
}  // namespace neet
