#include <gtest/gtest.h>

#include "engine/base/progress.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_vector.h"
#include "engine/draw/gradient.h"
#include "engine/edit/fill_gradient.h"
#include "engine/edit/path_select.h"
#include "tests/edit/edit_hub_fake.h"
#include "tests/support/refusing_progress.h"

namespace neet {
namespace {

using testing_support::Refuse;

TEST(FillGradient, GreyInkIsWeightedAndACancelChangesNothing) {
  FakeEditHub hub;
  ASSERT_TRUE(hub.doc.Initialize(300, 200, layerType8));
  hub.control.SetColor(TBpp32{0, 0, 255, 255});
  hub.control.gradFill = 1;
  EventFillGrad(&hub, 10, 10, 10, 10, nullptr);
  EXPECT_EQ(hub.undo.Count(), 0) << "a click without movement";
  EventFillGrad(&hub, 0, 0, 300, 0, nullptr);
  CMangaLayer& layer = *hub.doc.ActiveLayer();
  EXPECT_EQ(layer.Image8().PixelGet(0, 50), 179) << "255 minus the weighted luminance of red";
  EXPECT_EQ(hub.undo.NextUndo()->name, "Gradation");
  EXPECT_FALSE(EventLocked());

  FakeEditHub cancel;
  ASSERT_TRUE(cancel.doc.Initialize(2000, 2000, layerType32));
  g_lastCallbacked = 0;
  EventFillGrad(&cancel, 0, 0, 2000, 2000, &Refuse);
  EXPECT_EQ(cancel.undo.Count(), 0);
  EXPECT_TRUE(cancel.doc.ActiveLayer()->Image32().AllocatedRect().IsNull());
  EXPECT_TRUE(cancel.doc.LayerCopy32().AllocatedRect().IsNull()) << "the copy matches the layer again";
  EXPECT_FALSE(EventLocked());
}

TEST(FillGradient, TheSameGradientAgainRecordsNothing) {
  FakeEditHub hub;
  // From one opaque colour to another: the second run writes what is there.
  ASSERT_TRUE(hub.doc.Initialize(300, 200, layerType32));
  hub.control.SetColor(TBpp32{0, 0, 255, 255});
  hub.control.gradFill = gradationForeBack;
  EventFillGrad(&hub, 0, 0, 300, 0, nullptr);
  ASSERT_EQ(hub.undo.Count(), 1);
  hub.doc.SetEdited(false);
  EventFillGrad(&hub, 0, 0, 300, 0, nullptr);
  EXPECT_EQ(hub.undo.Count(), 1) << "every pixel holds its value already";
  EXPECT_FALSE(hub.doc.Edited());
  EXPECT_FALSE(EventLocked());
}

TEST(FillGradient, TextureFollowsTheDocumentOnAnOffsetLayer) {
  FakeEditHub hub;
  ASSERT_TRUE(hub.doc.Initialize(256, 256, layerType32));
  CImageTile32 texture;
  ASSERT_TRUE(texture.Resize(3, 3));  // 128 is no multiple of 3
  texture.PixelSet(0, 0, TBpp32{0, 0, 255, 255});
  CFilterTextureInfo info;
  EventFillTexture(&hub, &texture, nullptr, nullptr, info);
  CImageTile32& plain = hub.doc.ActiveLayer()->Image32();
  const TBpp32 at = plain.PixelGet(8, 8);

  FakeEditHub moved;
  ASSERT_TRUE(moved.doc.Initialize(256, 256, layerType32));
  CMangaLayer& layer = *moved.doc.ActiveLayer();
  ASSERT_TRUE(layer.InitializeOnMove(256 + 128, 256));
  layer.SetOffset(-128, 0);
  CFilterTextureInfo info2;
  EventFillTexture(&moved, &texture, nullptr, nullptr, info2);
  EXPECT_EQ(info2.offsetX, -128);
  for (int x = 6; x < 9; ++x) {
    const TBpp32 here = plain.PixelGet(x, 8);
    const TBpp32 there = layer.Image32().PixelGet(128 + x, 8);
    EXPECT_EQ(there.r, here.r) << x;
    EXPECT_EQ(there.a, here.a) << x;
  }
  (void)at;
  EXPECT_EQ(moved.undo.NextUndo()->name, "Fill (Texture)");
}

// The paste dialog's own offset travels in its own fields: the fill sets
// offsetX/Y to the layer's and must not lose it, on a plain or offset layer.
TEST(FillGradient, TextureKeepsThePatternOffsetBesideTheLayerOffset) {
  CImageTile32 texture;
  ASSERT_TRUE(texture.Resize(3, 3));
  const TBpp32 red{0, 0, 255, 255};
  for (int y = 0; y < 3; ++y) texture.PixelSet(0, y, red);
  for (int layerOffset : {0, -128}) {
    FakeEditHub hub;
    ASSERT_TRUE(hub.doc.Initialize(256, 256, layerType32));
    CMangaLayer& layer = *hub.doc.ActiveLayer();
    if (layerOffset) {
      ASSERT_TRUE(layer.InitializeOnMove(256 - layerOffset, 256));
      layer.SetOffset(layerOffset, 0);
    }
    CFilterTextureInfo info;
    info.patternX = 1;  // the texel one to the right lands on each pixel
    EventFillTexture(&hub, &texture, nullptr, nullptr, info);
    EXPECT_EQ(info.patternX, 1);
    EXPECT_EQ(info.offsetX, layerOffset);
    const int docZero = -layerOffset;  // layer x of document x 0
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(layer.Image32().PixelGet(docZero + x, 4).r == 255, x % 3 == 2) << layerOffset << " " << x;
  }
}

// A pattern fill that would leave every pixel as it was records no step and
// leaves the document unmarked: no density, a clear pattern, an alpha-locked
// empty layer; on every layer kind. A fill that draws is one step.
TEST(FillGradient, ATextureFillThatChangesNothingRecordsNothing) {
  struct Case {
    const char* what;
    int opacity;
    bool clear, protectAlpha, changes;
  };
  const Case cases[] = {{"draws", 255, false, false, true},
                        {"no density", 0, false, false, false},
                        {"clear pattern", 255, true, false, false},
                        {"alpha-locked empty layer", 255, false, true, false}};
  for (const TLayerType kind : {layerType32, layerType8, layerType1})
    for (const Case& c : cases) {
      if (c.protectAlpha && kind != layerType32) continue;  // the lock acts on colour layers
      SCOPED_TRACE(std::string(c.what) + " on kind " + std::to_string(int(kind)));
      FakeEditHub hub;
      ASSERT_TRUE(hub.doc.Initialize(200, 150, kind));
      hub.doc.SetEdited(false);
      CImageTile32 texture;
      ASSERT_TRUE(texture.Resize(4, 4));
      if (!c.clear) texture.PixelSet(1, 1, TBpp32{0, 0, 0, 255});
      CFilterTextureInfo info;
      info.opacity = c.opacity;
      info.protectAlpha = c.protectAlpha;
      EventFillTexture(&hub, &texture, nullptr, nullptr, info);
      EXPECT_EQ(hub.undo.Count(), c.changes ? 1 : 0);
      EXPECT_EQ(hub.doc.Edited(), c.changes);
    }
}

TEST(PathRect, DragsClicksAndTheNearestAnchor) {
  FakeEditHub hub;
  hub.view.clientW = 300;
  hub.view.clientH = 200;
  ASSERT_TRUE(hub.doc.Initialize(300, 200, layerTypeVector));
  CMangaLayer& layer = *hub.doc.ActiveLayer();
  hub.doc.AddVector(&layer, 0)->SetRect(10, 10, 40, 40);
  hub.doc.AddVector(&layer, 1)->SetRect(200, 100, 50, 50);
  auto& objects = layer.Vectors();
  auto toClient = [&](double ix, double iy) {
    double cx = 0, cy = 0;
    hub.view.info->ImageToClient(ix, iy, cx, cy);
    return std::pair<int, int>(int(cx), int(cy));
  };
  // A drag around the first object's corner.
  const auto [ax, ay] = toClient(5, 5);
  EventPathRect(&hub, ax, ay, 20, 20, pathRectNew);
  EXPECT_TRUE(objects.selected(0));
  EXPECT_FALSE(objects.selected(1));
  // A click inside the second object.
  const auto [bx, by] = toClient(220, 120);
  EventPathRect(&hub, bx, by, 0, 0, pathRectNew);
  EXPECT_FALSE(objects.selected(0));
  EXPECT_TRUE(objects.selected(1));
  // A click on empty space takes the nearest anchor.
  const auto [cx, cy] = toClient(60, 60);
  EventPathRect(&hub, cx, cy, 0, 0, pathRectNew);
  EXPECT_TRUE(objects.selected(0));
  // Toggle over a selected object clears it; nothing left, so the later
  // passes select again.
  EventPathRect(&hub, ax, ay, 20, 20, pathRectToggle);
  int selected = 0;
  for (int i = 0; i < objects.count(); ++i) selected += objects.selected(i);
  EXPECT_EQ(selected, 1);
}

}  // namespace
}  // namespace neet
