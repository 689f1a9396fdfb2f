/*
 * Runs the commands that paint, clear, outline and flip the active layer, and checks what each
 * leaves in the pixels, the selection mask, the undo history and the edited flag. Each case starts
 * a document, writes pixels and mask values directly into their tiles, runs a command on the hub
 * and reads the same tiles back. Direct writes record no undo step, so counts after the setup
 * measure the command alone. The returned update flag tells a refused command from an accepted
 * one, not whether anything changed.
 */
#include <gtest/gtest.h>

#include "engine/document/manga_core.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/layer_mirror.h"
#include "engine/edit/select_fill.h"
#include "engine/edit/update_flags.h"
#include "engine/base/messages/messages_window.h"
#include "tests/edit/edit_hub_fake.h"
#include "tests/shell/recording_services.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/colours.h"

namespace neet {
namespace select_fill_test {

constexpr int kW = 300;
constexpr int kH = 200;
using testing_support::kRed;

// There is no SetUp: a test using this hub calls Start first, because the layer type differs
// between tests. Layer() and Mask() look up the active layer and selection anew on each call, so
// they follow a later SetActive.
class SelectPaint : public ::testing::Test {
 protected:
  void Start(TLayerType type) { ASSERT_TRUE(hub.doc.Initialize(kW, kH, type)); }
  CMangaLayer& Layer() { return *hub.doc.ActiveLayer(); }
  CImageTile8& Mask() { return hub.doc.ActiveSelect()->Mask(); }
  // Writes the mask alone and leaves the shape state as it was; a test whose command depends on
  // the shape sets that state itself.
  void Select(const NRECT& r, uint8_t v) {
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) Mask().PixelSet(x, y, TBpp8(v));
  }
  FakeEditHub hub;
};

TEST_F(SelectPaint, FillFollowsTheSelectionValueAndProtectAlpha) {
  Start(layerType32);
  // A partial value tells coverage from colour: opaque red through mask value 100 gives alpha 100,
  // while the red channel stays at the full 255.
  Select(NRECT(10, 10, 5, 5), 100);
  EXPECT_EQ(EventFillSelect(&hub, kRed), kUpdateFillSelect);
  EXPECT_EQ(Layer().Image32().PixelGet(12, 12).a, 100);
  EXPECT_EQ(Layer().Image32().PixelGet(12, 12).r, 255);
  EXPECT_EQ(Layer().Image32().PixelGet(20, 20).a, 0);
  EXPECT_EQ(hub.undo.Count(), 1);

  FakeEditHub kept;
  ASSERT_TRUE(kept.doc.Initialize(kW, kH, layerType32));
  // With alpha protected, even a fully selected pixel that was transparent stays transparent.
  kept.doc.ActiveLayer()->SetProtectAlpha(true);
  kept.doc.ActiveSelect()->Mask().PixelSet(1, 1, TBpp8(255));
  EventFillSelect(&kept, kRed);
  EXPECT_EQ(kept.doc.ActiveLayer()->Image32().PixelGet(1, 1).a, 0);
}

TEST_F(SelectPaint, GreyAndBitLayers) {
  Start(layerType8);
  EventFillSelect(&hub, TBpp32{128, 128, 128, 255});
  // Nothing is selected, so the fill takes the whole canvas, down to its far corner. The grey
  // layer stores the inverse of the brightness: 255 - 128 = 127.
  EXPECT_EQ(Layer().Image8().PixelGet(kW - 1, kH - 1), 127);

  FakeEditHub bits;
  ASSERT_TRUE(bits.doc.Initialize(kW, kH, layerType1));
  CImageTile8& mask = bits.doc.ActiveSelect()->Mask();
  // A bit layer cannot hold partial coverage, so the mask value decides: 200 sets the bit and 127
  // does not.
  mask.PixelSet(3, 3, TBpp8(200));
  mask.PixelSet(4, 3, TBpp8(127));
  EventFillSelect(&bits, TBpp32{255, 255, 255, 255});
  EXPECT_EQ(bits.doc.ActiveLayer()->Image1().PixelGet(3, 3) & 1, 1) << "white still sets bits";
  EXPECT_EQ(bits.doc.ActiveLayer()->Image1().PixelGet(4, 3) & 1, 0);
}

TEST_F(SelectPaint, BorderOnTheLineSplitsTheWidth) {
  Start(layerType32);
  // Unlike a plain fill, which takes the whole layer when nothing is selected, a border needs a
  // selection edge to follow.
  EXPECT_EQ(EventFillSelectBorder(&hub, kRed, borderLine, 5, nullptr), kUpdateNone) << "no selection";
  EXPECT_EQ(hub.undo.Count(), 0);
  Select(NRECT(100, 0, 100, kH), 255);
  EXPECT_EQ(EventFillSelectBorder(&hub, kRed, borderLine, 5, nullptr), kUpdateFillSelect);
  EXPECT_FALSE(EventLocked()) << "the lock is released";
  int outside = 0, inside = 0;
  // The scan along row 50 crosses the left edge at x = 100 and stops well before the right one at
  // x = 200. An odd width gives its extra pixel to the outside: 5 becomes 3 + 2.
  for (int x = 90; x < 110; ++x) {
    if (Layer().Image32().PixelGet(x, 50).a == 0) continue;
    (x < 100 ? outside : inside)++;
  }
  EXPECT_EQ(outside, 3);
  EXPECT_EQ(inside, 2);
}

TEST_F(SelectPaint, ClearThroughTheSelectionOrWhole) {
  Start(layerType32);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 150; ++x) Layer().Image32().PixelSet(x, y, kRed);
  Select(NRECT(0, 0, 10, 10), 100);
  EventClearSelect(&hub);
  // Clearing takes away the mask value: 255 - 100 = 155. The pixel at x = 140 lies outside the
  // selection and keeps its alpha.
  EXPECT_EQ(Layer().Image32().PixelGet(5, 5).a, 155);
  EXPECT_EQ(Layer().Image32().PixelGet(140, 5).a, 255);

  hub.doc.ActiveSelect()->Clear();
  EXPECT_EQ(EventClearSelect(&hub), kUpdateFillSelect);
  EXPECT_TRUE(Layer().Image32().AllocatedRect().IsNull());
  // The paint covered x 0..149 and y 0..9, which touches two 128-pixel tiles side by side, hence
  // 256 × 128.
  EXPECT_TRUE(hub.undo.NextUndo()->rect.Same(NRECT(0, 0, 256, 128))) << "the former tile area";
}

// Pressing Delete again, or filling with the colour already there, must
// not add a step (the redo steps would be lost) nor mark the document.
TEST_F(SelectPaint, PaintThatChangesNothingRecordsNothing) {
  struct Case {
    const char* name;
    bool select;
    int32_t (*edit)(EditHub*);
  };
  const Case cases[] = {
      {"clear through the selection", true, &EventClearSelect},
      {"clear of the whole layer", false, &EventClearSelect},
      {"fill through the selection", true, [](EditHub* h) { return EventFillSelect(h, kRed); }},
      {"fill of the whole layer", false, [](EditHub* h) { return EventFillSelect(h, kRed); }},
      {"border", true, [](EditHub* h) { return EventFillSelectBorder(h, kRed, borderInside, 2, nullptr); }},
  };
  for (const Case& c : cases) {
    FakeEditHub h;
    ASSERT_TRUE(h.doc.Initialize(kW, kH, layerType32));
    if (c.select)
      for (int y = 20; y < 40; ++y)
        for (int x = 20; x < 40; ++x) h.doc.ActiveSelect()->Mask().PixelSet(x, y, TBpp8(255));
    c.edit(&h);  // the first run may change something
    // The baseline is taken after the first run, since a fill adds its step there while a clear of
    // the empty layer has nothing to do. The edited flag is reset for the same reason, so the
    // second run alone is judged.
    const int steps = h.undo.Count();
    h.doc.SetEdited(false);
    EXPECT_EQ(c.edit(&h), kUpdateFillSelect) << c.name;
    EXPECT_EQ(h.undo.Count(), steps) << c.name;
    EXPECT_FALSE(h.doc.Edited()) << c.name;
  }
}

TEST_F(SelectPaint, RefusedWhileLockedHiddenOrPressed) {
  Start(layerType32);
  {
    CEventLockScope other;
    EXPECT_EQ(EventFillSelect(&hub, kRed), kUpdateNone);
    EXPECT_EQ(EventClearSelect(&hub), kUpdateNone);
    // The border also returns kUpdateNone without a selection; selecting first makes the lock the
    // reason for this refusal.
    Select(NRECT(0, 0, 10, 10), 255);
    EXPECT_EQ(EventFillSelectBorder(&hub, kRed, borderInside, 2, nullptr), kUpdateNone);
    EXPECT_EQ(EventLayerMirror(&hub), kUpdateNone);
    EXPECT_TRUE(EventLocked()) << "a refusal leaves the other edit's lock alone";
  }
  hub.pressed = true;
  EXPECT_EQ(EventFillSelect(&hub, kRed), kUpdateNone);
  // Released again so that the next refusal can come from the hidden layer alone.
  hub.pressed = false;
  Layer().SetVisible(false);
  EXPECT_EQ(EventClearSelect(&hub), kUpdateNone);
  EXPECT_EQ(hub.undo.Count(), 0);
}

// A folder's lock or hiding refuses what the layer's own would; an open
// folder lets the fill through.
TEST_F(SelectPaint, RefusedInsideALockedOrHiddenFolder) {
  Start(layerType32);
  int at = -1;
  CMangaLayer* folder = hub.doc.AddLayerFolder(&at, false);
  ASSERT_NE(folder, nullptr);
  hub.doc.LayerAt(0)->SetParentID(folder->ID());
  // Layer() must mean the layer inside the folder before the pixels below are set.
  hub.doc.SetActive(0);
  Select(NRECT(0, 0, 10, 10), 255);
  // Lies outside the selection, so it would vanish only if the whole-layer clear in the loop went
  // through.
  Layer().Image32().PixelSet(50, 50, kRed);
  const struct {
    const char* what;
    bool locked, hidden;
  } cases[] = {{"locked", true, false}, {"hidden", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    folder->SetLocked(c.locked);
    folder->SetVisible(!c.hidden);
    EXPECT_EQ(EventFillSelect(&hub, kRed), kUpdateNone);
    EXPECT_EQ(EventFillSelectBorder(&hub, kRed, borderInside, 2, nullptr), kUpdateNone);
    // With the mask empty the clear would take the whole layer. The selection is put back
    // afterwards for the next case and for the final fill.
    Mask().Clear();
    EXPECT_EQ(EventClearSelect(&hub), kUpdateNone);
    Select(NRECT(0, 0, 10, 10), 255);
    EXPECT_EQ(Layer().Image32().PixelGet(5, 5).a, 0);
    EXPECT_EQ(Layer().Image32().PixelGet(50, 50).a, 255);
    EXPECT_EQ(hub.undo.Count(), 0);
  }
  folder->SetLocked(false);
  folder->SetVisible(true);
  EXPECT_EQ(EventFillSelect(&hub, kRed), kUpdateFillSelect);
  EXPECT_EQ(Layer().Image32().PixelGet(5, 5).a, 255);
  EXPECT_EQ(hub.undo.Count(), 1);
}

TEST_F(SelectPaint, MirrorWholeRectAndLasso) {
  Start(layerType32);
  CImageTile32& image = Layer().Image32();
  image.PixelSet(0, 0, kRed);
  image.PixelSet(1, 0, TBpp32{0, 255, 0, 255});
  // Without a selection: twice is the identity.
  EventLayerMirror(&hub);
  // Column x goes to kW - 1 - x, so 0 lands on 299.
  EXPECT_EQ(image.PixelGet(kW - 1, 0).r, 255);
  EventLayerMirror(&hub);
  EXPECT_EQ(image.PixelGet(0, 0).r, 255);
  EXPECT_EQ(image.PixelGet(1, 0).g, 255);

  // A rectangle selection flips inside its box and stays put.
  Select(NRECT(0, 0, 4, 1), 255);
  // Select() wrote only mask values, so the rectangle state is set by hand. Inside the box of
  // columns 0..3, x goes to 3 - x: red moves from 0 to 3, green from 1 to 2.
  hub.doc.ActiveSelect()->SetShapeState(CMangaSelect::kShapeRect);
  EventLayerMirror(&hub);
  EXPECT_EQ(image.PixelGet(3, 0).r, 255);
  EXPECT_EQ(image.PixelGet(2, 0).g, 255);
  EXPECT_EQ(Mask().PixelGet(0, 0), 255);

  // A lasso over columns 2..3 of rows 0..1: the pixels and the mask move
  // within the box; what was under the new place is covered.
  FakeEditHub lasso;
  ASSERT_TRUE(lasso.doc.Initialize(kW, kH, layerType32));
  CImageTile32& picture = lasso.doc.ActiveLayer()->Image32();
  picture.PixelSet(2, 0, kRed);
  picture.PixelSet(0, 5, kRed);
  CImageTile8& mask = lasso.doc.ActiveSelect()->Mask();
  // These two pixels span a box of columns 0..2 and rows 0..5. Turned upside down, y goes to 5 -
  // y: (2, 0) lands on (2, 5) and (0, 5) on (0, 0).
  mask.PixelSet(2, 0, TBpp8(255));
  mask.PixelSet(0, 5, TBpp8(255));
  lasso.doc.ActiveSelect()->SetShapeState(CMangaSelect::kShapeOther);
  EventLayerUpsideDown(&lasso);
  EXPECT_EQ(picture.PixelGet(2, 5).r, 255);
  EXPECT_EQ(picture.PixelGet(0, 0).r, 255);
  EXPECT_EQ(picture.PixelGet(2, 0).a, 0);
  EXPECT_EQ(mask.PixelGet(2, 5), 255);
  EXPECT_EQ(mask.PixelGet(2, 0), 0);
}

// A lasso flip of a wide layer with no memory for a row of it: the part
// cannot be flipped and put back, so pixels and selection stay as they
// were, nothing is recorded, and the out-of-memory message says why.
TEST_F(SelectPaint, LassoFlipWithoutMemoryLeavesTheLayerAsItWas) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the heap cannot refuse here";
  // The probe's limit of 72 KiB, 73 728 bytes, lies between a tile of 65 536 and a row of 20 000 ×
  // 4 = 80 000.
  constexpr int kWide = 20000;  // a row of colour pixels is larger than a tile
  FakeEditHub wide;
  ASSERT_TRUE(wide.doc.Initialize(kWide, 16, layerType32));
  CImageTile32& picture = wide.doc.ActiveLayer()->Image32();
  picture.PixelSet(2, 0, kRed);
  CImageTile8& mask = wide.doc.ActiveSelect()->Mask();
  mask.PixelSet(2, 0, TBpp8(255));
  // Stretches the selection's box to columns 2..19000 and rows 0..3, so a flip sends x to 19002 -
  // x: column 2 trades places with column 19000.
  mask.PixelSet(kWide - 1000, 3, TBpp8(255));
  wide.doc.ActiveSelect()->SetShapeState(CMangaSelect::kShapeOther);
  RecordingServices messages;
  {
    // Tiles (64 KiB) can be had, a row buffer (80 000 bytes) cannot.
    testing_support::AllocationProbe probe(size_t(72) << 10);
    // The flag is the same as for a flip that succeeds; the failure shows in the message and the
    // missing step.
    EXPECT_EQ(EventLayerMirror(&wide), kUpdateLayerMirror);
  }
  EXPECT_EQ(picture.PixelGet(2, 0).r, 255);
  EXPECT_EQ(picture.PixelGet(kWide - 1000, 0).a, 0);
  EXPECT_EQ(mask.PixelGet(2, 0), 255);
  EXPECT_EQ(mask.PixelGet(kWide - 1000, 3), 255);
  EXPECT_EQ(mask.PixelGet(2, 3), 0);
  EXPECT_EQ(wide.undo.Count(), 0);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].rfind(ChildStr(0), 0), 0u) << "the out-of-memory text";

  // With the memory back the same flip takes, as one step.
  EventLayerMirror(&wide);
  EXPECT_EQ(picture.PixelGet(kWide - 1000, 0).r, 255);
  EXPECT_EQ(picture.PixelGet(2, 0).a, 0);
  EXPECT_EQ(mask.PixelGet(2, 3), 255);
  EXPECT_EQ(mask.PixelGet(kWide - 1000, 3), 0);
  EXPECT_EQ(wide.undo.Count(), 1);
}

TEST_F(SelectPaint, MirroringAVectorLayerIsOneUndoStep) {
  Start(layerTypeVector);
  CMangaVector* object = hub.doc.AddVector(&Layer(), 0);
  ASSERT_NE(object, nullptr);
  object->SetRect(10, 10, 30, 20);
  // The flip works on selected objects, and a newly added one is already selected.
  ASSERT_TRUE(Layer().Vectors().selected(0));
  EXPECT_EQ(EventLayerMirror(&hub), kUpdateLayerMirror);
  EXPECT_EQ(hub.undo.Count(), 1);
}

// Flipping what holds nothing to flip must not record a step nor mark the
// document: a vector layer with no selected object, an empty raster layer.
TEST_F(SelectPaint, FlippingNothingRecordsNothing) {
  Start(layerTypeVector);
  ASSERT_NE(hub.doc.AddVector(&Layer(), 0), nullptr);
  // Undoes the selection that adding the object made, leaving the flip nothing to work on.
  Layer().Vectors().clear_selection();
  hub.doc.SetEdited(false);
  EXPECT_EQ(EventLayerMirror(&hub), kUpdateLayerMirror);
  EXPECT_EQ(EventLayerUpsideDown(&hub), kUpdateLayerMirror);
  EXPECT_EQ(hub.undo.Count(), 0);
  EXPECT_FALSE(hub.doc.Edited());

  FakeEditHub raster;
  ASSERT_TRUE(raster.doc.Initialize(kW, kH, layerType8));
  raster.doc.SetEdited(false);
  // No pixel was ever set here, so the layer has no content to flip.
  EXPECT_EQ(EventLayerMirror(&raster), kUpdateLayerMirror);
  EXPECT_EQ(raster.undo.Count(), 0);
  EXPECT_FALSE(raster.doc.Edited());
}

}  // namespace
}  // namespace neet
