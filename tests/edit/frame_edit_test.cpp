// Animation frames through layer edits and their undo: the shown frame and
// both onion skins always follow the active layer.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_layer.h"
#include "engine/edit/fill_shape.h"
#include "engine/edit/layer_list_edit.h"
#include "engine/edit/layer_move.h"
#include "engine/edit/undo_redo_act.h"
#include "tests/edit/edit_hub_fake.h"

namespace neet {
namespace {

// The marks end at x 27, and the mark moved by 30 below lands at x 38 to 41, so this width keeps
// both in view.
constexpr int kFrameW = 96;
constexpr int kFrameH = 8;

// Four top-level layers, each with a black mark of its own.
void FourFrames(FakeEditHub& h) {
  ASSERT_TRUE(h.doc.Initialize(kFrameW, kFrameH, layerType32));
  // Starts at 1 because Initialize already made layer 0.
  for (int k = 1; k < 4; ++k) {
    int index = -1;
    ASSERT_NE(h.doc.AddLayer32(&index, false), nullptr);
  }
  // Mark k covers x 8k to 8k+3 in row 2+k, so layer 2 has x 16 to 19 in row 4. No two marks
  // overlap, so a skin taken from the wrong layer compares as different.
  for (int k = 0; k < 4; ++k)
    for (int x = 0; x < 4; ++x) h.doc.LayerAt(k)->Image32().PixelSet(8 * k + x, 2 + k, Bpp32(0xff000000u));
}

bool SameImage(CImageTile8& a, CImageTile8& b) {
  // Widths may differ only when neither image has anything allocated: an empty skin need not have
  // been given a size.
  if (a.Width() != b.Width() && !(a.AllocatedRect().IsNull() && b.AllocatedRect().IsNull())) return false;
  for (int y = 0; y < kFrameH; ++y)
    for (int x = 0; x < kFrameW; ++x)
      if (a.PixelGet(x, y) != b.PixelGet(x, y)) return false;
  return true;
}

// The shown frame and the onion skins are those a fresh render of the
// active layer's frame gives.
void ExpectFollowsActive(CMangaEngine& doc, const std::string& when) {
  SCOPED_TRACE(when);
  CMangaEngineAnimation& animation = doc.Animation();
  // Frames are looked up by top-level layer, so an active layer inside a folder is first mapped to
  // its root.
  const int root = doc.LayerRoot(doc.ActiveIndex());
  EXPECT_EQ(animation.CurrentFrame(), animation.FrameIndex(root));
  // Only this second animation is told to update. Updating the document's own one here would hide
  // an edit that left its skins stale.
  CMangaEngineAnimation fresh(&doc);
  fresh.UpdateOnion(root);
  EXPECT_TRUE(SameImage(animation.PrevImage(), fresh.PrevImage())) << "previous frame";
  EXPECT_TRUE(SameImage(animation.NextImage(), fresh.NextImage())) << "next frame";
}

TEST(FrameEdits, ShownFrameAndOnionSkinsFollowEveryEditAndItsUndo) {
  struct Case {
    const char* name;
    int active;
    std::function<void(FakeEditHub&)> edit;
  };
  const Case cases[] = {
      {"delete", 2, [](FakeEditHub& h) { EventLayerRemove(&h); }},
      {"delete the first", 0, [](FakeEditHub& h) { EventLayerRemove(&h); }},
      {"add", 1, [](FakeEditHub& h) { EventLayerAdd(&h, layerAdd32); }},
      {"add folder", 1, [](FakeEditHub& h) { EventLayerAdd(&h, layerAddFolder); }},
      {"duplicate", 1, [](FakeEditHub& h) { EventLayerDuplicate(&h); }},
      {"merge down", 2, [](FakeEditHub& h) { EventLayerMergeDown(&h); }},
      {"move up", 1, [](FakeEditHub& h) { EventLayerInsertUpper(&h.view, &h.undo); }},
      {"move down", 2, [](FakeEditHub& h) { EventLayerInsertLower(&h.view, &h.undo); }},
      {"drag to the top", 0, [](FakeEditHub& h) { EventLayerInsert(&h.view, &h.undo, 4, 0, -1); }},
      {"to 8bpp", 1, [](FakeEditHub& h) { EventLayerConvert8(&h, true); }},
      // Painted on one frame, then the next one made active: undoing the
      // paint changes the frame the previous onion skin shows.
      {"paint, then the next frame", 1,
       [](FakeEditHub& h) {
         EventFillRect(&h, 40, 0, 20, 8, 20, 8, Bpp32(0xff000000u), 255);
         h.doc.SetActive(2);
       }},
      {"move, then the next frame", 1,
       [](FakeEditHub& h) {
         h.doc.ActiveLayer()->SetMoving(30, 0);
         EventLayerMove(&h, false);
         h.doc.SetActive(2);
       }},
      {"drag into a folder", 0,
       [](FakeEditHub& h) {
         // Added on the document directly, which records no step, so the undo below takes back the
         // drag alone.
         int index = -1;
         CMangaLayer* folder = h.doc.AddLayerFolder(&index, false);
         // Adding the folder made it the active layer, so the layer to drag is chosen again.
         h.doc.SetActive(0);
         // The target index counts the dragged layer as still in place: a drop at the folder's own
         // index lands directly below it, where members stand.
         EventLayerInsert(&h.view, &h.undo, index, 0, folder->ID());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new hub for each case keeps one edit's layers and history out of the next.
    FakeEditHub h;
    FourFrames(h);
    h.doc.Animation().SetOn(true);
    h.doc.SetActive(c.active);
    // Checked before the edit too, so that a later failure points at the edit and not at the
    // setup.
    ExpectFollowsActive(h.doc, "before");
    c.edit(h);
    ExpectFollowsActive(h.doc, "after the edit");
    int kind = -1;
    UndoRedoAct(undoModeUndo, nullptr, &h.doc, &h.view, &h.undo, &kind);
    ExpectFollowsActive(h.doc, "after undo");
    UndoRedoAct(undoModeRedo, nullptr, &h.doc, &h.view, &h.undo, &kind);
    ExpectFollowsActive(h.doc, "after redo");
  }
}

}  // namespace
}  // namespace neet
