#include <functional>
#include <gtest/gtest.h>

#include "engine/base/messages/messages_window.h"

#include "engine/document/manga_core.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/edit/canvas_edit.h"
#include "engine/edit/layer_list_edit.h"
#include "tests/edit/document_fingerprint.h"
#include "tests/edit/edit_hub_fake.h"
#include "tests/shell/recording_services.h"
#include "tests/support/allocation_probe.h"

namespace neet {
namespace {

TEST(CanvasEdit, TrimToTheSelectionButNotToNothing) {
  FakeEditHub hub;
  ASSERT_TRUE(hub.doc.Initialize(300, 200, layerType32));
  CImageTile8& mask = hub.doc.ActiveSelect()->Mask();
  mask.PixelSet(10, 10, TBpp8(9));
  mask.PixelSet(10, 10, TBpp8(0));  // a tile of zeros
  EXPECT_EQ(EventTrim(&hub, nullptr), 0);
  EXPECT_EQ(hub.doc.Width(), 300);
  mask.PixelSet(20, 30, TBpp8(255));
  mask.PixelSet(59, 79, TBpp8(255));
  hub.doc.ActiveSelect()->SetShapeState(selectTypeRect);
  EXPECT_EQ(EventTrim(&hub, nullptr), kUpdateTrim);
  EXPECT_EQ(hub.doc.Width(), 40);
  EXPECT_EQ(hub.doc.Height(), 50);
  EXPECT_FALSE(EventLocked());
}

TEST(CanvasEdit, RotateRecordsTheTurnAndHoldsTheLock) {
  FakeEditHub hub;
  ASSERT_TRUE(hub.doc.Initialize(300, 200, layerType32));
  EXPECT_EQ(EventRotate(&hub, rotateLeft), kUpdateCanvas);
  EXPECT_EQ(hub.doc.Width(), 200);
  EXPECT_EQ(hub.undo.NextUndo()->name, "Rotate (Left)");
  EXPECT_EQ(hub.undo.NextUndo()->rotType, int(undoRotLeft));
  EXPECT_FALSE(EventLocked());
  const int steps = hub.undo.Count();
  EventRotate(&hub, 7);
  EXPECT_EQ(hub.undo.Count(), steps);
  {
    CEventLockScope other;
    EXPECT_EQ(EventRotate(&hub, rotateRight), 0);
  }
  EXPECT_EQ(hub.doc.Width(), 200);
}

TEST(CanvasEdit, FlattenKeepsTextOnTopWithFreshIds) {
  FakeEditHub hub;
  ASSERT_TRUE(hub.doc.Initialize(64, 64, layerType32));
  int index = -1;
  CMangaLayer* folder = hub.doc.AddLayerFolder(&index, false);
  CMangaLayer* text = hub.doc.AddLayerText(&index, true);
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(text->ParentID(), folder->ID());
  ASSERT_NE(hub.doc.AddLayer8(&index, false), nullptr);
  EXPECT_EQ(EventMergeWithoutTextLayer(&hub), kUpdateCanvas);
  ASSERT_EQ(hub.doc.LayerNum(), 2);
  EXPECT_EQ(hub.doc.LayerAt(0)->Type(), layerType32);
  const CMangaLayer& kept = *hub.doc.LayerAt(1);
  EXPECT_EQ(kept.Type(), layerTypeText);
  EXPECT_EQ(kept.ParentID(), -1);
  EXPECT_NE(kept.ID(), hub.doc.LayerAt(0)->ID());
}

// A flatten whose composite cannot be made leaves every layer and the
// history as they were: not one layer of a blank or partial picture. Out of
// memory is said; the edit lock held elsewhere is a silent refusal.
TEST(CanvasEdit, AFlattenThatCannotCompositeLeavesTheLayers) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  FakeEditHub hub;
  ASSERT_TRUE(hub.doc.Initialize(300, 200, layerType32));
  int index = -1;
  ASSERT_NE(hub.doc.AddLayer32(&index, false), nullptr);
  hub.doc.LayerAt(0)->Image32().PixelSet(150, 100, TBpp32{1, 2, 3, 255});
  const uint64_t before = testing_fingerprint::DocumentFingerprint(hub.doc);
  RecordingServices messages;
  const struct {
    const char* name;
    size_t messages;
    std::function<void()> flatten;
  } cases[] = {
      {"out of memory", 1,
       [&] {
         // A colour tile takes 64 KiB: no part of the picture can be made.
         testing_support::AllocationProbe probe(size_t(32) << 10);
         EventMergeWithoutTextLayer(&hub);
       }},
      {"edit lock held", 0,
       [&] {
         CEventLockScope other;
         EventMergeWithoutTextLayer(&hub);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messages.messages.clear();
    c.flatten();
    EXPECT_EQ(hub.doc.LayerNum(), 2);
    EXPECT_EQ(testing_fingerprint::DocumentFingerprint(hub.doc), before);
    EXPECT_EQ(hub.undo.Count(), 0);
    ASSERT_EQ(messages.messages.size(), c.messages);
    if (c.messages) {
      EXPECT_EQ(messages.messages[0].rfind(ChildStr(0), 0), 0u) << "the out-of-memory text";
    }
  }
  EXPECT_FALSE(EventLocked());
}

TEST(CanvasEdit, DraftsInsideADraftFolderDoNotSurvive) {
  FakeEditHub hub;
  ASSERT_TRUE(hub.doc.Initialize(64, 64, layerType32));
  int index = -1;
  hub.doc.LayerAt(0)->SetDraft(true);
  CMangaLayer* folder = hub.doc.AddLayerFolder(&index, false);
  folder->SetDraft(true);
  ASSERT_NE(hub.doc.AddLayer32(&index, true), nullptr);  // not a draft, inside one
  EXPECT_FALSE(CanDraftDelete(&hub)) << "nothing would survive";
  ASSERT_NE(hub.doc.AddLayer8(&index, false), nullptr);
  ASSERT_TRUE(CanDraftDelete(&hub));
  EXPECT_EQ(EventDraftDelete(&hub), kUpdateCanvas);
  ASSERT_EQ(hub.doc.LayerNum(), 1);
  EXPECT_EQ(hub.doc.LayerAt(0)->Type(), layerType8);
  EXPECT_EQ(hub.undo.NextUndo()->name, "Delete Draft");
  EXPECT_TRUE(hub.system.antsEnabled);
  // No draft left: deleting again records nothing and marks nothing.
  hub.doc.SetEdited(false);
  EXPECT_EQ(EventDraftDelete(&hub), kUpdateCanvas);
  EXPECT_EQ(hub.undo.Count(), 1);
  EXPECT_FALSE(hub.doc.Edited());
}

// Deleting the drafts with no memory left for the copy undo brings them back
// from: refused, with the drafts kept and the out-of-memory text, not
// deleted behind a step that undoes nothing.
TEST(CanvasEdit, DraftsStayWhenNoCopyCanBeKeptForUndo) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  FakeEditHub hub;
  ASSERT_TRUE(hub.doc.Initialize(300, 200, layerType32));
  int index = -1;
  CMangaLayer* draft = hub.doc.AddLayer32(&index, false);
  ASSERT_NE(draft, nullptr);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) draft->Image32().PixelSet(x, y, TBpp32{uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255});
  draft->SetDraft(true);
  hub.doc.SetEdited(false);
  const uint64_t before = testing_fingerprint::DocumentFingerprint(hub.doc);
  RecordingServices messages;
  {
    // A colour tile takes 64 KiB: no copy of its pixels can be kept.
    testing_support::AllocationProbe probe(size_t(32) << 10);
    EventDraftDelete(&hub);
  }
  EXPECT_EQ(hub.doc.LayerNum(), 2);
  EXPECT_EQ(testing_fingerprint::DocumentFingerprint(hub.doc), before);
  EXPECT_EQ(hub.undo.Count(), 0);
  EXPECT_FALSE(hub.doc.Edited());
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].rfind(ChildStr(0), 0), 0u) << "the out-of-memory text";
}

TEST(CanvasEdit, AFolderIsNeverDroppedIntoItself) {
  FakeEditHub hub;
  ASSERT_TRUE(hub.doc.Initialize(64, 64, layerType32));
  int index = -1;
  // Bottom up: 0 plain, 1 member of inner, 2 inner (in outer), 3 outer.
  CMangaLayer* member = hub.doc.AddLayer32(&index, false);
  CMangaLayer* inner = hub.doc.AddLayerFolder(&index, false);
  CMangaLayer* outer = hub.doc.AddLayerFolder(&index, false);
  ASSERT_EQ(hub.doc.LayerAt(3), outer);
  member->SetParentID(inner->ID());
  inner->SetParentID(outer->ID());
  ASSERT_EQ(hub.doc.BelongLayers(3).size(), 2u);
  hub.doc.SetActive(3);
  const int steps = hub.undo.Count();
  EventLayerInsert(&hub.view, &hub.undo, 2, 3, -1);          // inside its own block
  EventLayerInsert(&hub.view, &hub.undo, 0, 3, inner->ID());  // into its own sub-folder
  EXPECT_EQ(hub.undo.Count(), steps);
  EXPECT_EQ(outer->ParentID(), -1);
  EXPECT_EQ(hub.doc.LayerAt(3), outer);
}

}  // namespace
}  // namespace neet
