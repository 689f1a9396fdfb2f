/*
 * Runs the shape, bucket, gradient and move events against a fake edit hub, then reads back what
 * they left behind: pixels or vector objects, undo steps, the edited mark and the event lock. A
 * refused or pointless edit is checked as closely as a successful one, because it must leave the
 * history alone and the lock released. Tests share the fixture's hub where one document is enough,
 * and build a fresh hub for a second layer type, a turned view or each row of a table. Where the
 * edited mark is checked, it is cleared after the setup and just before the edit.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/progress.h"

#include "engine/document/manga_core.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/fill_bucket.h"
#include "engine/edit/fill_gradient.h"
#include "engine/edit/fill_shape.h"
#include "engine/edit/layer_move.h"
#include "engine/edit/material_edit.h"
#include "engine/edit/undo_redo_act.h"
#include "tests/edit/edit_hub_fake.h"
#include "tests/support/refusing_progress.h"

namespace neet {
namespace {

// The channels run blue, green, red, alpha, so this is opaque red; that is why the pixel checks
// below look for r == 255.
const TBpp32 kInk{0, 0, 255, 255};

class FillTools : public ::testing::Test {
 protected:
  // The layer type differs from test to test, so the document is set up here and not in SetUp. A
  // failed ASSERT leaves only this helper, and the calling test runs on.
  void Start(TLayerType type) { ASSERT_TRUE(hub.doc.Initialize(300, 200, type)); }
  CMangaLayer& Layer() { return *hub.doc.ActiveLayer(); }
  FakeEditHub hub;
};

TEST_F(FillTools, RectanglesDraggedEitherWayMatch) {
  Start(layerType32);
  // The drag starts at (60, 50) and its signed size is -40 by -30, so the box begins at 60 - 40 =
  // 20 and 50 - 30 = 20. The second pair of sizes carries the same extents without sign.
  EventFillRect(&hub, 60, 50, -40, -30, 40, 30, kInk, 255);
  const NRECT a = Layer().Image32().AllocatedRectDetail();
  EXPECT_TRUE(a.Same(NRECT(20, 20, 40, 30))) << a.x << "," << a.y << " " << a.w << "x" << a.h;
  EXPECT_EQ(hub.undo.NextUndo()->name, "Fill (Rect)");

  // A turned view turns the raster shape.
  FakeEditHub turned;
  ASSERT_TRUE(turned.doc.Initialize(300, 200, layerType32));
  // At 0.6 radians an 80 by 20 band is about 80 * sin 0.6 + 20 * cos 0.6 = 62 pixels high, so the
  // bound of 30 separates it clearly from an unturned one without depending on edge pixels.
  turned.view.info->rot = 0.6;
  EventFillRect(&turned, 100, 100, 80, 20, 80, 20, kInk, 255);
  const NRECT b = turned.doc.ActiveLayer()->Image32().AllocatedRectDetail();
  EXPECT_GT(b.h, 30) << "turned, the band is taller than 20";
}

TEST_F(FillTools, VectorObjectsStayUnturnedAndZeroBoxesAddNothing) {
  Start(layerTypeVector);
  hub.view.info->rot = 0.6;
  EventFillRect(&hub, 10, 20, 30, 40, 30, 40, kInk, 200);
  ASSERT_EQ(Layer().Vectors().count(), 1);
  const CMangaVector& rect = *Layer().Vectors()[0];
  // The stored rectangle equals the arguments exactly although the view is turned: a vector object
  // keeps canvas coordinates, unlike the raster shape.
  EXPECT_TRUE(rect.rect.Same(NRECT(10, 20, 30, 40)));
  EXPECT_EQ(rect.prop.alpha, 200);
  EXPECT_EQ(rect.prop.name.substr(0, 2), L"1 ");
  EXPECT_EQ(hub.undo.NextUndo()->name, "Add (Rect)");
  // A box with either side zero is dropped for filled shapes, here a rectangle without width and
  // an ellipse without height, so the count stays at 1.
  EventFillRect(&hub, 10, 20, 0, 40, 0, 40, kInk, 255);
  EventFillEllipse(&hub, 10, 20, 30, 0, 30, 0, kInk, 255);
  EXPECT_EQ(Layer().Vectors().count(), 1);
  EventFillFrameRect(&hub, 10, 20, 0, 40, 0, 40, kInk, 255);
  EXPECT_EQ(Layer().Vectors().count(), 2) << "a frame rectangle of no width still counts";
}

TEST_F(FillTools, PointListsAreCheckedAndEmptied) {
  Start(layerTypeVector);
  // Two points enclose no area, so no object is added. The caller's list is emptied all the same,
  // which means a refused list cannot be passed in again.
  std::vector<CVector2<double>> two{{1, 1}, {5, 5}};
  EventFillPolygon(&hub, two, kInk, 255);
  EXPECT_TRUE(two.empty());
  EXPECT_EQ(Layer().Vectors().count(), 0);
  std::vector<CVector2<double>> closed{{10, 10}, {50, 10}, {50, 40}, {10, 10}};
  EventFillPolygon(&hub, closed, kInk, 255);
  ASSERT_EQ(Layer().Vectors().count(), 1);
  EXPECT_EQ(Layer().Vectors()[0]->points.size(), 3u) << "the repeated first point is dropped";
  std::vector<CVector2<double>> line{{10, 10}, {90, 60}};
  EventFillLine(&hub, line, kInk, 255);
  EXPECT_EQ(Layer().Vectors().count(), 2);

  FakeEditHub raster;
  ASSERT_TRUE(raster.doc.Initialize(300, 200, layerType8));
  std::vector<CVector2<double>> band{{10, 100}, {290, 100}};
  EventFillLine(&raster, band, kInk, 255);
  // An 8-bit layer stores darkness: red averages (0 + 0 + 255) / 3 = 85, and 255 - 85 = 170. By
  // the same rule black gives 255 and white gives 0.
  EXPECT_EQ(raster.doc.ActiveLayer()->Image8().PixelGet(150, 100), 170);
  EXPECT_EQ(raster.doc.ActiveLayer()->Image8().PixelGet(150, 120), 0);
}

using testing_support::Refuse;

// Reports are spaced 100 ms apart: make the next one due, so that the
// refusing callback is asked at once.
void NextReportDue() { g_lastCallbacked = 0; }

TEST_F(FillTools, BucketOnLayersSelectionsAndLines) {
  Start(layerType32);
  CMangaLayer& layer = Layer();
  // A closed black box from (20, 20) to (60, 60).
  for (int i = 20; i <= 60; ++i) {
    // Each pass sets one pixel on each of the four sides, and the corners are set twice. The walls
    // are one pixel thick without a gap, so the search cannot leak out.
    layer.Image32().PixelSet(i, 20, TBpp32{0, 0, 0, 255});
    layer.Image32().PixelSet(i, 60, TBpp32{0, 0, 0, 255});
    layer.Image32().PixelSet(20, i, TBpp32{0, 0, 0, 255});
    layer.Image32().PixelSet(60, i, TBpp32{0, 0, 0, 255});
  }
  EventFillBucket(&hub, 20, 40, kInk, 255, 0, nullptr);
  EXPECT_EQ(hub.undo.Count(), 0) << "a click on a protected line";
  EventFillBucket(&hub, -5, 40, kInk, 255, 0, nullptr);
  EXPECT_EQ(hub.undo.Count(), 0) << "a click off the canvas";
  NextReportDue();
  // The click point is good and only the callback stops this fill, during the extension by 3
  // pixels. It has to leave neither a step nor a held lock, since the next fill uses the same
  // spot.
  EventFillBucket(&hub, 40, 40, kInk, 255, 3, &Refuse);
  EXPECT_EQ(hub.undo.Count(), 0) << "a cancelled extension";
  EXPECT_FALSE(EventLocked());
  EventFillBucket(&hub, 40, 40, kInk, 255, 0, nullptr);
  EXPECT_EQ(layer.Image32().PixelGet(40, 40).r, 255);
  EXPECT_EQ(layer.Image32().PixelGet(70, 70).a, 0) << "outside the box";
  EXPECT_EQ(hub.undo.NextUndo()->name, "Fill (Bucket)");
  EXPECT_FALSE(EventLocked());
}

// A fill that changes no pixel must not record a step: the push would drop
// the redo steps, and the edited mark would ask to save for nothing.
// A layer inside a locked or hidden folder is as closed to the fills and
// the move as one locked or hidden itself, whichever way the edit is reached.
TEST_F(FillTools, ALayerInsideALockedOrHiddenFolderIsLeftAlone) {
  // Each edit is a function of the hub so that the identical call can run twice, first with the
  // folder closed and then with it open. The second run proves that the folder, and not a bad
  // argument, stopped the first.
  const struct {
    const char* name;
    std::function<void(FakeEditHub&)> edit;
  } edits[] = {
      {"rectangle", [](FakeEditHub& h) { EventFillRect(&h, 10, 10, 50, 50, 50, 50, kInk, 255); }},
      {"ellipse", [](FakeEditHub& h) { EventFillEllipse(&h, 10, 10, 50, 50, 50, 50, kInk, 255); }},
      {"polygon", [](FakeEditHub& h) {
         std::vector<CVector2<double>> triangle{{10, 10}, {80, 10}, {40, 70}};  // the fill empties it
         EventFillPolygon(&h, triangle, kInk, 255);
       }},
      {"bucket", [](FakeEditHub& h) { EventFillBucket(&h, 40, 40, kInk, 255, 0, nullptr); }},
      {"gradient", [](FakeEditHub& h) { EventFillGrad(&h, 0, 0, 200, 0, nullptr); }},
      {"move", [](FakeEditHub& h) {
         // The shift is only pending until the move event takes it over, so it is set anew on both
         // runs.
         h.doc.ActiveLayer()->SetMoving(16, 8);
         EventLayerMoveMove(&h, false);
       }},
  };
  for (const bool locked : {true, false}) {
    for (const auto& e : edits) {
      SCOPED_TRACE(testing::Message() << e.name << (locked ? ", locked folder" : ", hidden folder"));
      FakeEditHub h;
      ASSERT_TRUE(h.doc.Initialize(300, 200, layerType32));
      int at = -1;
      CMangaLayer* folder = h.doc.AddLayerFolder(&at, false);
      ASSERT_NE(folder, nullptr);
      h.doc.LayerAt(0)->SetParentID(folder->ID());
      // The edits work on the active layer, so the picture layer inside the folder is made active
      // again after the folder has been added.
      h.doc.SetActive(0);
      CMangaLayer& layer = *h.doc.ActiveLayer();
      // One marker pixel gives the allocated area a width of 1. Any shape, bucket or gradient that
      // got through would widen it, so a single check serves all the fills, while the offset check
      // serves the move.
      layer.Image32().PixelSet(150, 150, TBpp32{9, 9, 9, 255});
      h.doc.UpdateCopy();
      folder->SetLocked(locked);
      // Passing the same flag to both calls closes the folder in one way at a time: locked but
      // visible, or hidden but unlocked.
      folder->SetVisible(locked);
      h.doc.SetEdited(false);
      e.edit(h);
      EXPECT_EQ(layer.Image32().AllocatedRectDetail().w, 1);
      EXPECT_EQ(layer.OffsetX(), 0);
      EXPECT_EQ(h.undo.Count(), 0);
      EXPECT_FALSE(h.doc.Edited());
      EXPECT_FALSE(EventLocked());

      // Opened, the same edit goes through.
      folder->SetLocked(false);
      folder->SetVisible(true);
      e.edit(h);
      EXPECT_EQ(h.undo.Count(), 1);
    }
  }
}

// Each case first makes a step and undoes it, leaving a redo step as a tripwire: a push would drop
// it, so CanRedo shows that nothing was recorded. The cases reach "no change" by different ways:
// same colour, clear on clear, white on an empty 1-bit layer, and alpha 100, too faint to set a
// 1-bit pixel.
TEST_F(FillTools, FillsThatChangeNoPixelRecordNothing) {
  const TBpp32 kClear{0, 0, 0, 0}, kWhite{255, 255, 255, 255};
  struct Case {
    const char* name;
    TLayerType type;
    std::function<void(FakeEditHub&)> prepare;
    std::function<void(FakeEditHub&)> fill;
  };
  const auto paintRed = [](FakeEditHub& h) {
    // The whole canvas gets the same value as kInk, so a fill with that colour finds no pixel to
    // change wherever it lands.
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x) h.doc.ActiveLayer()->Image32().PixelSet(x, y, TBpp32{0, 0, 255, 255});
    h.doc.UpdateCopy();
  };
  const auto nothing = [](FakeEditHub&) {};
  const std::vector<Case> cases = {
      {"bucket of the colour already there", layerType32, paintRed,
       [&](FakeEditHub& h) { EventFillBucket(&h, 40, 40, kInk, 255, 0, nullptr); }},
      {"bucket erasing an empty layer", layerType32, nothing,
       [&](FakeEditHub& h) { EventFillBucket(&h, 40, 40, kClear, 255, 0, nullptr); }},
      {"bucket of white on an empty 1-bit layer", layerType1, nothing,
       [&](FakeEditHub& h) { EventFillBucket(&h, 40, 40, kWhite, 255, 2, nullptr); }},
      {"rectangle of the colour already there", layerType32, paintRed,
       [&](FakeEditHub& h) { EventFillRect(&h, 10, 10, 50, 50, 50, 50, kInk, 255); }},
      {"faint rectangle on a 1-bit layer", layerType1, nothing,
       [&](FakeEditHub& h) { EventFillRect(&h, 10, 10, 50, 50, 50, 50, kInk, 100); }},
  };
  for (const Case& c : cases) {
    FakeEditHub h;
    ASSERT_TRUE(h.doc.Initialize(300, 200, c.type));
    c.prepare(h);
    // One real step, undone: redo is available.
    EventFillRect(&h, 200, 150, 20, 20, 20, 20, TBpp32{0, 0, 0, 255}, 255);
    ASSERT_EQ(h.undo.Count(), 1) << c.name;
    int kind = 0;
    UndoRedoAct(undoModeUndo, nullptr, &h.doc, &h.view, &h.undo, &kind);
    ASSERT_TRUE(h.undo.CanRedo()) << c.name;
    h.doc.SetEdited(false);
    c.fill(h);
    EXPECT_TRUE(h.undo.CanRedo()) << c.name;
    EXPECT_FALSE(h.undo.CanUndo()) << c.name;
    EXPECT_FALSE(h.doc.Edited()) << c.name;
    EXPECT_FALSE(EventLocked()) << c.name;
  }

  // A fill that changes something still gives exactly one step.
  FakeEditHub h;
  ASSERT_TRUE(h.doc.Initialize(300, 200, layerType32));
  h.doc.SetEdited(false);
  EventFillBucket(&h, 40, 40, kInk, 255, 0, nullptr);
  EXPECT_EQ(h.undo.Count(), 1);
  EXPECT_TRUE(h.doc.Edited());
  // (299, 199) is the last pixel of the 300 by 200 canvas, so the fill from (40, 40) reached the
  // far corner.
  EXPECT_EQ(h.doc.ActiveLayer()->Image32().PixelGet(299, 199).r, 255);
}

TEST_F(FillTools, BucketOnAnOffsetLayerFillsWhereItIsShown) {
  Start(layerType8);
  hub.control.bucketType = 1;
  CMangaLayer& layer = Layer();
  ASSERT_TRUE(layer.InitializeOnMove(300 + 128, 200));
  // With the offset of -128, canvas x equals layer x - 128. The click at canvas 10 therefore has
  // to search from layer column 138, and canvas 40 beyond the wall is layer column 168.
  layer.SetOffset(-128, 0);
  // A wall at canvas column 30 (layer column 158).
  for (int y = 0; y < 200; ++y) layer.Image8().PixelSet(158, y, TBpp8(255));
  EventFillBucket(&hub, 10, 10, TBpp32{0, 0, 0, 255}, 255, 0, nullptr);
  EXPECT_EQ(layer.Image8().PixelGet(128 + 10, 10), 255);
  EXPECT_EQ(layer.Image8().PixelGet(128 + 40, 10), 0) << "beyond the wall";
}

// With the "Active Layer" reference, a layer carrying materials is searched
// as it shows: its own lines and the materials over them both bound the
// region.
TEST_F(FillTools, BucketOnALayerWithMaterialsKeepsToItsLines) {
  Start(layerType32);
  hub.control.bucketType = 1;
  hub.control.bucketProtect = false;
  CMangaLayer& layer = Layer();
  for (int i = 20; i <= 60; ++i)
    for (const auto& [x, y] : {std::pair{i, 20}, {i, 60}, {20, i}, {60, i}})
      layer.Image32().PixelSet(x, y, TBpp32{0, 0, 0, 255});
  // The patch has the same red as the fill and is centred on (40, 30), hence 38 to 41 across. The
  // layer's own pixels beneath it are still clear, so a search of the bare layer would run through
  // and paint them.
  CImage32 patch(4, 4);
  patch.Fill(TBpp32{0, 0, 255, 255});
  ASSERT_TRUE(EventAddMaterial(&hub, patch, 40, 30, ""));  // covers 38..41 × 28..31, inside the box
  EventFillBucket(&hub, 40, 50, kInk, 255, 0, nullptr);
  EXPECT_EQ(layer.Image32().PixelGet(40, 50).r, 255) << "the clicked region";
  // This reads the layer's own pixel, not the picture with the material over it, so alpha 0 means
  // the search stopped at the material's edge.
  EXPECT_EQ(layer.Image32().PixelGet(39, 29).a, 0) << "under the material";
  EXPECT_EQ(layer.Image32().PixelGet(10, 10).a, 0) << "outside the drawn box";
  EXPECT_EQ(layer.Image32().PixelGet(80, 40).a, 0) << "outside the drawn box";
}

}  // namespace
}  // namespace neet
