/*
 * Checks the undoable edits of materials, the pictures and frames a layer carries over its own
 * pixels: adding, reordering, resetting, merging and deleting. The tests call an event function on
 * the fake hub, which works on the active layer's material table and mostly on its current entry,
 * then compare the table with the number of undo steps. An edit that changes something adds one
 * step, while a refused or pointless one adds none. The last test also runs a delete through undo
 * and redo.
 */
#include <gtest/gtest.h>

#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/edit/material_edit.h"
#include "engine/edit/undo_redo_act.h"
#include "tests/edit/edit_hub_fake.h"

namespace neet {
namespace {

// Start has to come first, because Materials dereferences the active layer. At looks the entry up
// anew on each call, so it follows reorders and deletes.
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
  // The sample is taken one pixel inside the drawn area; equal r, g and b there mean the red
  // picture was turned grey.
  const TBpp32 p = Materials().Image().PixelGet(shown.x + 1, shown.y + 1);
  EXPECT_EQ(p.r, p.g);
  EXPECT_EQ(p.g, p.b);
  ASSERT_TRUE(EventAddMaterialKoma(&hub, 10, 20, 100, 50, 3, false, ""));
  EXPECT_DOUBLE_EQ(At(1)->x0, 10);
  // Corners come from position plus size: y1 = 20 + 50 = 70 and x1 = 10 + 100 = 110.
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
  // The frame takes its colour from the hub's control, so the colour must be set before the frame
  // is added.
  hub.control.SetColor(TBpp32{255, 255, 255, 255});
  ASSERT_TRUE(EventAddMaterialKoma(&hub, 0, 0, 10, 10, 1, true, ""));
  EXPECT_EQ(At(0)->color.r, 255);
  hub.control.SetColor(TBpp32{0, 0, 0, 255});
  ASSERT_TRUE(EventAddMaterialKoma(&hub, 0, 0, 10, 10, 1, true, ""));
  EXPECT_EQ(At(1)->color.r, 0);
}

TEST_F(MaterialEdits, MovesStopAtTheEndsAndAFullListTakesNothing) {
  Start(layerType32);
  // Each frame's x0 equals its index at creation, which tells the two apart after they are
  // reordered.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(EventAddMaterialKoma(&hub, i, 0, 10, 10, 1, false, ""));
  const int steps = hub.undo.Count();
  EventUpperMaterial(&hub, "Up");  // the last one is current
  EXPECT_EQ(hub.undo.Count(), steps);
  EventLowerMaterial(&hub, "Down");
  EXPECT_EQ(hub.undo.Count(), steps + 1);
  EXPECT_DOUBLE_EQ(At(0)->x0, 1) << "the moved material went below";
  // The current index follows the moved material, so the next move down acts on the same one and
  // stops at the bottom.
  EXPECT_EQ(Materials().Materials().current(), 0);
  EventLowerMaterial(&hub, "Down");
  EXPECT_EQ(hub.undo.Count(), steps + 1);

  // Deletes the current material, the one with x0 = 1, and leaves the one with x0 = 0.
  EventDeleteMaterial(&hub, "");
  EXPECT_EQ(Materials().Materials().count(), 1);
  EXPECT_DOUBLE_EQ(At(0)->x0, 0);

  while (Materials().CanAddMaterial()) ASSERT_TRUE(Materials().AddFrame(CMangaLayerOverlayProp{}, true, false));
  // Counted once the list is full, so the comparison shows only what the refused add does.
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
  // The first flag governs the scale. With false the mulx of 2.0 is left alone, and the rotation
  // has nothing to undo, so no step is recorded.
  EventResetMaterial(&hub, false, true, "Reset");
  EXPECT_EQ(hub.undo.Count(), steps) << "upright already";
  EventResetMaterial(&hub, true, true, "Reset");
  EXPECT_EQ(hub.undo.Count(), steps + 1);
  EXPECT_DOUBLE_EQ(At(0)->mulx, 1.0);
  // Cleared so that the next reset, which changes nothing, can be seen not to mark the document as
  // edited.
  hub.doc.SetEdited(false);
  EventResetMaterial(&hub, true, true, "Reset");
  EXPECT_EQ(hub.undo.Count(), steps + 1) << "reset twice";
  EXPECT_FALSE(hub.doc.Edited());
}

TEST_F(MaterialEdits, MergeKeepsCanvasPositionsOnAnOffsetLayer) {
  Start(layerType32);
  CMangaLayer& layer = *hub.doc.ActiveLayer();
  ASSERT_TRUE(layer.InitializeOnMove(256 + 128, 256 + 128));
  // Canvas position (50, 60) is now layer position (178, 188). Materials are placed in canvas
  // coordinates but merged into layer pixels, so the merge must add 128 both ways.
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

// Deleting a material and undoing gives back that material, where it was
// and as it was, whatever its kind; redo deletes it again. A picture
// without pixels is what a document that lost its pixel entry brings.
TEST_F(MaterialEdits, UndoingADeleteBringsBackTheMaterialOfEveryKind) {
  CImage32 dot(4, 3);
  dot.Fill(TBpp32{0, 0, 255, 255});
  // The lambdas capture nothing, so they convert to this plain function pointer; the picture is
  // passed in as an argument for that reason.
  const struct Case {
    const char* name;
    void (*add)(CMangaLayerOverlay&, const CImage32&);
  } cases[] = {
      {"picture", [](CMangaLayerOverlay& m, const CImage32& p) { m.AddImg(p, CMangaLayerOverlayProp{}, true); }},
      {"picture without pixels",
       [](CMangaLayerOverlay& m, const CImage32&) { m.AddImg(CImageTile32(), CMangaLayerOverlayProp{}, true); }},
      {"frame", [](CMangaLayerOverlay& m, const CImage32&) { m.AddFrame(CMangaLayerOverlayProp{}, true, true); }},
      {"polygon",
       [](CMangaLayerOverlay& m, const CImage32&) {
         CMangaLayerOverlayProp prop;
         prop.points = {{1, 2}, {30, 4}, {20, 40}};
         m.AddFrame(prop, false, true);
       }},
  };
  Start(layerType32);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the materials are reset between cases. The undo list keeps growing, and each undo below
    // takes back just the newest step, the delete of its own case.
    Materials().Clear();
    ASSERT_TRUE(EventAddMaterialKoma(&hub, 50, 60, 10, 10, 1, false, ""));  // a neighbour above
    c.add(Materials(), dot);
    ASSERT_EQ(Materials().Materials().count(), 2);
    // The material under test to the bottom, current and alone selected.
    auto& table = Materials().Materials();
    // Flags and objects are parallel lists, so both get the same move; otherwise the flags would
    // belong to the wrong material.
    table.flags.insert(0, 1);
    table.objects.insert(0, 1);
    table.clear_selection();
    table.set_selected(0, true);
    // Brings the current index in line with the selection, which matters because the delete acts
    // on the current material.
    table.select_adjust();
    ASSERT_EQ(table.current(), 0);
    CMangaLayerOverlayData& m = *At(0);
    // These values differ from those of a newly added material, so an undo that merely made a new
    // one would be noticed.
    m.x = 7.5;
    m.mulx = 0.25;
    m.rot = 1.5;
    m.x0 = 3;
    m.fw = 6;
    m.color = TBpp32{1, 2, 3, 255};
    // Copied before the delete, because m refers to the table entry that is about to go.
    const int kind = m.kind, width = m.image.Width(), height = m.image.Height();
    const size_t points = m.points.size();
    EventDeleteMaterial(&hub, "");
    ASSERT_EQ(Materials().Materials().count(), 1);
    int update = 0;
    UndoRedoAct(undoModeUndo, nullptr, &hub.doc, &hub.view, &hub.undo, &update);
    ASSERT_EQ(Materials().Materials().count(), 2);
    const CMangaLayerOverlayData& back = *At(0);
    EXPECT_EQ(back.kind, kind);
    if (width > 0) {
      EXPECT_EQ(back.image.Width(), width);
      EXPECT_EQ(back.image.Height(), height);
    } else {
      EXPECT_EQ(back.image.PixelGet(0, 0).a, 0) << "still shows nothing";
    }
    EXPECT_EQ(back.points.size(), points);
    // Each kind is compared by the fields it uses: a picture by placement, scale and rotation, a
    // frame by line width and colour. The corner x0 counts only for rectangles, as a polygon has
    // its points.
    if (kind == CMangaLayerOverlayData::kindImage) {
      EXPECT_EQ(back.x, 7.5);
      EXPECT_EQ(back.mulx, 0.25);
      EXPECT_EQ(back.rot, 1.5);
    } else {
      EXPECT_EQ(back.fw, 6);
      EXPECT_EQ(back.color, (TBpp32{1, 2, 3, 255}));
      if (kind == CMangaLayerOverlayData::kindFrameRect) {
        EXPECT_EQ(back.x0, 3);
      }
    }
    // Finding the neighbour at index 1 shows that undo put the material back at the bottom instead
    // of appending it.
    EXPECT_DOUBLE_EQ(At(1)->x0, 50) << "the neighbour stays above";
    UndoRedoAct(undoModeRedo, nullptr, &hub.doc, &hub.view, &hub.undo, &update);
    ASSERT_EQ(Materials().Materials().count(), 1);
    EXPECT_DOUBLE_EQ(At(0)->x0, 50) << "redo deletes the same material";
  }
}

}  // namespace
}  // namespace neet
