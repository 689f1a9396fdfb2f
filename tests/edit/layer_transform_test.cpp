#include <gtest/gtest.h>

#include <cmath>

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

// Turning a transform free and applying it with no corner moved gives the
// part back exactly: the same size and place, even for a part of odd size
// at odd coordinates and after the rectangle was dragged by a fraction of a
// pixel (applied, as the rectangle is, at the offset rounded to whole pixels).
TEST(LayerTransformFree, TurnedFreeWithoutADragLeavesThePartExactly) {
  const auto colour = [](int x, int y) { return TBpp32{uint8_t(x * 7), uint8_t(y * 5), 9, 255}; };
  for (double offset : {0.0, 0.4, 2.3}) {
    SCOPED_TRACE(offset);
    FakeEditHub hub;
    ASSERT_TRUE(hub.doc.Initialize(300, 200, layerType32));
    CImageTile32& image = hub.doc.ActiveLayer()->Image32();
    for (int y = 41; y < 48; ++y)
      for (int x = 43; x < 52; ++x) image.PixelSet(x, y, colour(x, y));
    CMangaViewFloating& floating = *hub.view.floating;
    floating.BeginTransform();
    floating.ofsX = floating.ofsY = offset;
    // As a handle pressed with Ctrl turns it free.
    floating.StoreTransformV();
    floating.freeTransform = true;
    EventLayerTransform(&hub, 0);
    const int shift = int(std::floor(offset + 0.5));
    int wrong = 0;
    for (int y = 30; y < 60; ++y)
      for (int x = 30; x < 70; ++x) {
        const int sx = x - shift, sy = y - shift;
        const bool inside = sx >= 43 && sx < 52 && sy >= 41 && sy < 48;
        const TBpp32 want = inside ? colour(sx, sy) : TBpp32{0, 0, 0, 0};
        const TBpp32 got = image.PixelGet(x, y);
        if (got.a != want.a || (want.a != 0 && (got.r != want.r || got.g != want.g || got.b != want.b))) ++wrong;
      }
    EXPECT_EQ(wrong, 0);
  }
}

// A strong reduction draws from a reduced copy whose size is rounded up to
// even pixels; the result must still fill the place the transform gives,
// centred where the part was, the same for the rectangle and for the free
// corners put on the rectangle's place.
TEST_F(LayerTransform, AStrongReductionFillsItsPlace) {
  struct Drawn {
    double mass = 0, x = 0, y = 0;
  };
  const auto shrink = [](bool free, double zoom) {
    FakeEditHub fresh;
    EXPECT_TRUE(fresh.doc.Initialize(300, 200, layerType32));
    CImageTile32& image = fresh.doc.ActiveLayer()->Image32();
    for (int y = 100; y < 140; ++y)
      for (int x = 100; x < 140; ++x) image.PixelSet(x, y, TBpp32{5, 6, 7, 255});
    CMangaViewFloating& floating = *fresh.view.floating;
    if (free) {
      floating.BeginTransformFree();
      for (int i = 0; i < 4; ++i) {
        CVector2<double>& v = *floating.TransformV(i);
        v.Set(120 + (v.x - 120) * zoom, 120 + (v.y - 120) * zoom);
      }
    } else {
      floating.BeginTransform();
      floating.zoomX = floating.zoomY = zoom;
    }
    EXPECT_EQ(EventLayerTransform(&fresh, 1), kUpdateLayerMove);
    Drawn d;
    for (int y = 80; y < 160; ++y)
      for (int x = 80; x < 160; ++x) {
        const double a = image.PixelGet(x, y).a / 255.0;
        d.mass += a;
        d.x += a * (x + 0.5);
        d.y += a * (y + 0.5);
      }
    d.x /= d.mass;
    d.y /= d.mass;
    return d;
  };
  for (double zoom : {0.2, 0.1}) {
    SCOPED_TRACE(zoom);
    const Drawn rectangle = shrink(false, zoom), free = shrink(true, zoom);
    const double side = 40 * zoom;
    EXPECT_NEAR(rectangle.mass, side * side, side * side * 0.15) << "the covered area";
    EXPECT_NEAR(free.mass, rectangle.mass, rectangle.mass * 0.03);
    for (const Drawn& d : {rectangle, free}) {
      EXPECT_NEAR(d.x, 120, 0.15) << "centred where the part was";
      EXPECT_NEAR(d.y, 120, 0.15);
    }
  }
}

TEST(TransformLevels, ShrinkingSamplesAReducedLevel) {
  EXPECT_EQ(TransformSourceLevel(0.8), 0);
  EXPECT_EQ(TransformSourceLevel(0.3), 1);
  EXPECT_EQ(TransformSourceLevel(0.1), 3);
  EXPECT_EQ(TransformSourceLevel(0.005), -1);
}

}  // namespace
}  // namespace neet
