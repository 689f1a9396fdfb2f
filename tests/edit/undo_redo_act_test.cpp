/*
 * Runs UndoRedoAct on a small three-layer document and checks the returned update flags, the
 * reported record kind, the document and the history. A test makes an edit together with its undo
 * record, then steps back and forth through Act. The order depends on the record: a pixel
 * rectangle is pushed before the drawing, because it has to hold the old pixels, while a canvas
 * turn is pushed after the turn has succeeded. States are compared by document fingerprint, or
 * pixel by pixel where the mip levels matter too.
 */
#include <gtest/gtest.h>

#include "engine/base/messages/messages_window.h"
#include "engine/document/manga_layer.h"
#include "engine/edit/undo_redo_act.h"
#include "engine/edit/update_flags.h"
#include "tests/edit/document_fingerprint.h"
#include "tests/edit/edit_hub_fake.h"
#include "tests/image/tiled_test_support.h"
#include "tests/shell/memory_runs_out.h"
#include "tests/shell/recording_services.h"
#include "tests/support/allocation_probe.h"

namespace neet {
namespace {

using testing_fingerprint::DocumentFingerprint;

class UndoAct : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hub.doc.Initialize(200, 100, layerType32));
    int index = -1;
    for (int i = 0; i < 2; ++i) ASSERT_NE(hub.doc.AddLayer32(&index, false), nullptr);
    // The third value is the one read back as r, so the first test expects 3 there after its undo.
    hub.doc.LayerAt(1)->Image32().PixelSet(3, 4, TBpp32{1, 2, 3, 255});
  }
  int32_t Act(int mode, int* kind) { return UndoRedoAct(mode, nullptr, &hub.doc, &hub.view, &hub.undo, kind); }
  FakeEditHub hub;
};

TEST_F(UndoAct, NothingToDoAndUnknownModes) {
  // Starts at a value no check expects, so the -1 below proves that the call wrote it.
  int kind = 5;
  EXPECT_EQ(Act(undoModeUndo, &kind), 0);
  EXPECT_EQ(kind, -1);
  const NRECT r(0, 0, 10, 10);
  // Pushed while pixel (3, 4) still has its colour; the rectangle covers it, so the clearing
  // further down can be undone.
  ASSERT_TRUE(hub.undo.PushUndoRect(hub.doc.LayerAt(1)->Image32(), &r, 1, "Brush"));
  EXPECT_EQ(Act(2, &kind), 0);
  EXPECT_EQ(kind, -1);
  EXPECT_TRUE(hub.undo.CanUndo()) << "the history is left as it was";
  hub.doc.LayerAt(1)->Image32().PixelSet(3, 4, TBpp32{});
  EXPECT_EQ(Act(undoModeUndo, &kind), kUpdateUndoPixels);
  EXPECT_EQ(kind, int(undoRect32));
  EXPECT_EQ(hub.doc.LayerAt(1)->Image32().PixelGet(3, 4).r, 3);
}

// Undo and redo of a stroke restore its rectangle's pixels exactly (tiles it
// created included), and the layer's mip levels, refreshed over the
// rectangle only, equal a complete rebuild.
TEST_F(UndoAct, StrokeUndoAndRedoRestoreExactPixelsAndLevels) {
  CMangaLayer* layer = hub.doc.LayerAt(1);
  CImageTile32& image = layer->Image32();
  // Starting columns shift from row to row (0 on row 0, 1 on row 3, 2 on row 6), so pixels
  // restored to the wrong place would show.
  for (int y = 0; y < 100; y += 3)
    for (int x = (y * 7) % 5; x < 200; x += 2) image.PixelSet(x, y, TBpp32{uint8_t(x), uint8_t(y), 9, uint8_t(x + y)});
  // Brings all levels up to date first, since the later refreshes cover the stroke's rectangle
  // alone.
  layer->OnUpdate();
  CImageTile32 before, after;
  ASSERT_TRUE(before.Copy(image));
  const NRECT stroke(37, 11, 150, 80);
  ASSERT_TRUE(hub.undo.PushUndoRect(image, &stroke, 1, "Pen"));
  // The slanted lines stay inside the recorded rectangle: the last row starts at 37 + 79 = 116 and
  // ends at 176, short of the right edge at 187. Pixels drawn outside it would not come back on
  // undo.
  for (int row = stroke.y; row < stroke.y + stroke.h; ++row)
    image.DrawXLine(stroke.x + row - stroke.y, stroke.x + row - stroke.y + 60, row, TBpp32{200, 40, 30, 180}, 255);
  layer->OnUpdate(stroke.x, stroke.y, stroke.w, stroke.h);
  ASSERT_TRUE(after.Copy(image));
  auto expectState = [&](const CImageTile32& want, const char* what) {
    EXPECT_TRUE(testing_tiles::SamePixels(image, want)) << what;
    // Built from the very image under test, so a difference can come only from the partial
    // refresh.
    CMangaLayer::Mipmap32 full;
    full.SetSource(&image);
    UpdateMipmapFast(full);
    for (int k = 1; k <= 7; ++k)
      EXPECT_TRUE(testing_tiles::SamePixels(*layer->Mip32().Level(k), *full.Level(k))) << what << ", level " << k;
  };
  // The second round runs on records that the first one's undo and redo captured.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(Act(undoModeUndo, nullptr), kUpdateUndoPixels);
    expectState(before, "undone");
    EXPECT_EQ(Act(undoModeRedo, nullptr), kUpdateUndoPixels);
    expectState(after, "redone");
  }
}

TEST_F(UndoAct, CanvasTurnsUndoTheOtherWay) {
  const uint64_t before = DocumentFingerprint(hub.doc);
  ASSERT_TRUE(hub.doc.Rotate(0, nullptr));
  // Recorded once the turn is done, so undo has to turn the canvas back from 100 wide to 200.
  hub.undo.PushUndoRotate(undoRotate, undoRotRight, "Rotate (Right)");
  ASSERT_EQ(hub.doc.Width(), 100);
  int kind = -1;
  EXPECT_EQ(Act(undoModeUndo, &kind), kUpdateUndoRotate);
  EXPECT_EQ(hub.doc.Width(), 200);
  EXPECT_EQ(DocumentFingerprint(hub.doc), before);
  EXPECT_FALSE(EventLocked());
  Act(undoModeRedo, &kind);
  EXPECT_EQ(hub.doc.Width(), 100);
}

// Undo or redo of a canvas turn that runs out of memory part way leaves the
// document as it was, not turned in part, keeps the step where it stood so
// that it can be tried again, and says why.
TEST_F(UndoAct, CanvasTurnOutOfMemoryLeavesDocumentAndHistory) {
  // With a heap that cannot refuse, the turn would simply succeed and the checks below would fail.
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the heap cannot refuse here";
  hub.doc.LayerAt(2)->Image32().PixelSet(150, 90, TBpp32{4, 5, 6, 255});
  const uint64_t unturned = DocumentFingerprint(hub.doc);
  ASSERT_TRUE(hub.doc.Rotate(0, nullptr));
  hub.undo.PushUndoRotate(undoRotate, undoRotRight, "Rotate (Right)");
  const uint64_t turned = DocumentFingerprint(hub.doc);
  RecordingServices messages;
  // The state column is the fingerprint expected after the failed try. The order matters: the
  // first case ends with a successful undo, which gives the second its unturned document and a
  // step to redo.
  const struct {
    const char* name;
    int mode;
    uint64_t state;
    bool canUndo;
  } cases[] = {{"undo", undoModeUndo, turned, true}, {"redo", undoModeRedo, unturned, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared so that an edited flag or a message found below must come from the failing call.
    hub.doc.SetEdited(false);
    messages.messages.clear();
    {
      MemoryRunsOutWhileInProgress progress;
      Act(c.mode, nullptr);
    }
    EXPECT_EQ(DocumentFingerprint(hub.doc), c.state);
    EXPECT_EQ(hub.undo.CanUndo(), c.canUndo) << "the step stays where it stood";
    EXPECT_EQ(hub.undo.CanRedo(), !c.canUndo);
    EXPECT_FALSE(hub.doc.Edited());
    ASSERT_EQ(messages.messages.size(), 1u);
    // Searching backwards from position 0 makes this a test that the message begins with the text.
    EXPECT_EQ(messages.messages[0].rfind(ChildStr(0), 0), 0u) << "the out-of-memory text";
    EXPECT_FALSE(EventLocked());
    // With the memory back the step applies.
    EXPECT_EQ(Act(c.mode, nullptr), kUpdateUndoRotate);
    EXPECT_EQ(DocumentFingerprint(hub.doc), c.state == turned ? unturned : turned);
  }
}

TEST_F(UndoAct, RecordsThatNoLongerFitApplyNothing) {
  // A reorder whose ids are not a permutation of the layers' would put one
  // layer in two places.
  TUndoData* record = hub.undo.BeforePushed();
  record->type = undoLayerInserts;
  record->name = "Layer (Inserts)";
  const int id = hub.doc.LayerAt(0)->ID();
  // The bottom layer's id stands twice and the middle layer's is missing.
  record->list2 = {id, id, hub.doc.LayerAt(2)->ID()};
  record->list = {-1, -1, -1};
  hub.undo.AfterPushed();
  const uint64_t before = DocumentFingerprint(hub.doc);
  int kind = -1;
  EXPECT_EQ(Act(undoModeUndo, &kind), 0);
  // The kind is reported even though nothing was applied, so the returned 0 is what tells a
  // refusal.
  EXPECT_EQ(kind, int(undoLayerInserts));
  EXPECT_EQ(DocumentFingerprint(hub.doc), before);

  // A whole-layer record for a layer that has since gone.
  hub.undo.PushUndoLayer(hub.doc.LayerAt(2), 7, "Layer Edit");
  // Index 7 lies past the end of the three layers.
  EXPECT_EQ(Act(undoModeUndo, &kind), 0);
  EXPECT_EQ(DocumentFingerprint(hub.doc), before);
}

}  // namespace
}  // namespace neet
