// Every edit, undone and redone: the document must come back exactly.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/canvas_edit.h"
#include "engine/edit/copy_paste.h"
#include "engine/edit/fill_brush.h"
#include "engine/edit/fill_bucket.h"
#include "engine/edit/fill_shape.h"
#include "engine/edit/fill_gradient.h"
#include "engine/edit/filter_bracket.h"
#include "engine/edit/frame_division.h"
#include "engine/edit/layer_list_edit.h"
#include "engine/edit/layer_mirror.h"
#include "engine/edit/manga_after.h"
#include "engine/edit/material_edit.h"
#include "engine/edit/select_edit.h"
#include "engine/edit/select_fill.h"
#include "engine/edit/undo_redo_act.h"
#include "tests/edit/document_fingerprint.h"
#include "tests/edit/edit_hub_fake.h"
#include "tests/support/colours.h"

namespace neet {
namespace {

using testing_fingerprint::DocumentFingerprint;

// The coordinates in the table rest on this size. Changing it can leave an edit with nothing to
// do, which the test treats as a failure.
constexpr int kW = 300;
constexpr int kH = 200;

// Layers bottom up: 0 colour, 1 grey, 2 mono, 3 vector with a rectangle,
// 4 folder holding 5 a colour layer; a soft selection; a material.
struct Fixture {
  // Uses EXPECT because gtest's fatal assertions return from the function and cannot be used in a
  // constructor.
  Fixture() {
    EXPECT_TRUE(hub.doc.Initialize(kW, kH, layerType32));
    int index = -1;
    CMangaLayer* colour = hub.doc.LayerAt(0);
    // Covers columns 20 to 89 and rows 10 to 59, so the selection set further down lies wholly on
    // painted pixels. Column and row go into the colour, which makes nearly any shifted or
    // mirrored result differ from the start.
    for (int y = 10; y < 60; ++y)
      for (int x = 20; x < 90; ++x) colour->Image32().PixelSet(x, y, TBpp32{uint8_t(x), uint8_t(y), 40, 255});
    CMangaLayer* grey = hub.doc.AddLayer8(&index, false);
    // Rows 30 to 79 give the values 60 to 158, which fit a byte without wrapping.
    for (int y = 30; y < 80; ++y)
      for (int x = 100; x < 140; ++x) grey->Image8().PixelSet(x, y, TBpp8(uint8_t(y * 2)));
    CMangaLayer* mono = hub.doc.AddLayer1(&index, false);
    // Every second column is set, which gives the shrink and conversion cases on this layer
    // single-pixel detail to lose and bring back.
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 300; x += 2) mono->Image1().PixelSet(x, y, TBpp1(1));
    CMangaLayer* vector = hub.doc.AddLayerVector(&index, false);
    if (CMangaVector* rect = hub.doc.AddVector(vector, 0)) rect->SetRect(30, 40, 50, 60);
    CMangaLayer* folder = hub.doc.AddLayerFolder(&index, false);
    CMangaLayer* member = hub.doc.AddLayer32(&index, true);
    (void)folder;
    member->Image32().PixelSet(5, 5, TBpp32{1, 2, 3, 200});
    CImage32 dot(3, 3);
    dot.Fill(TBpp32{0, 200, 0, 255});
    // The delete, reset and merge cases for materials need this one to act on; the reset case
    // reaches for it as the first in the list.
    colour->Materials().AddImg(dot, CMangaLayerOverlayProp{}, true);
    // Columns 25 to 49 are fully selected and 50 to 74 only at 120, so the selected edits run
    // through partial coverage as well as full.
    CImageTile8& sel = hub.doc.ActiveSelect()->Mask();
    for (int y = 15; y < 45; ++y)
      for (int x = 25; x < 75; ++x) sel.PixelSet(x, y, TBpp8(uint8_t(x < 50 ? 255 : 120)));
    // The mask was written pixel by pixel, so the shape state and the outline are set here by hand
    // to go with it.
    hub.doc.ActiveSelect()->SetShapeState(2);
    hub.doc.ActiveSelect()->Ants().GetRegion(sel);
  }
  void Activate(int i) { hub.doc.SetActive(i); }
  void NoSelection() { hub.doc.ActiveSelect()->Clear(); }
  FakeEditHub hub;
};

// One row of the table. The edit must change the document's fingerprint and add exactly one undo
// step; whatever prepare does comes earlier and is part of the state that undo has to return to.
struct Case {
  const char* name;
  int layer;                              // active before the edit
  // When false, the fixture's selection is cleared before prepare runs, so the edit works without
  // one.
  bool keepSelection;
  std::function<void(FakeEditHub&)> edit;
  std::function<void(FakeEditHub&)> prepare = nullptr;  // before the first fingerprint
};

using testing_support::kRed;

// Frames to divide: two frame rectangles on the vector layer, one frame
// rectangle material on the colour layer (the current material).
void AddFrames(FakeEditHub& h) {
  // Set before the division runs, because the frame cases start from this margin setting in the
  // hub.
  h.system.frameMarginUnit = 1;
  // Relies on the row having made the vector layer active, which is why the rows using this name
  // layer 3.
  CMangaLayer* vector = h.doc.ActiveLayer();
  // Passing the count as the index appends, so the fixture's own rectangle keeps index 0. The
  // point (150, 100) used by two of the divide cases falls inside this first frame.
  h.doc.AddVector(vector, vector->Vectors().count())->SetFrameRect(100, 10, 180, 180, 2);
  h.doc.AddVector(vector, vector->Vectors().count())->SetFrameRect(10, 120, 60, 70, 1);
}

void AddFrameMaterial(FakeEditHub& h) {
  CMangaLayerOverlayProp prop;
  // Placed so that the drag from (150, 0) to (170, 199) crosses it from top to bottom, passing
  // about x 152 at its upper edge and 168 at its lower one.
  prop.x0 = 100, prop.y0 = 20, prop.x1 = 260, prop.y1 = 180;
  prop.fw = 4;
  h.doc.ActiveLayer()->Materials().AddFrame(prop, true, true);
}

// Builds the table in the order of Case's fields: name, active layer, whether the selection stays,
// the edit and, where needed, a preparation. The lambdas capture nothing and work on the hub they
// are given, because the test makes a new fixture for each row. To cover another edit, add a row;
// the checks are shared.
std::vector<Case> Cases() {
  return {
      {"fill selected", 0, true, [](FakeEditHub& h) { EventFillSelect(&h, kRed); }},
      {"fill whole grey", 1, false, [](FakeEditHub& h) { EventFillSelect(&h, kRed); }},
      {"clear selected", 0, true, [](FakeEditHub& h) { EventClearSelect(&h); }},
      {"clear whole mono", 2, false, [](FakeEditHub& h) { EventClearSelect(&h); }},
      {"border", 0, true, [](FakeEditHub& h) { EventFillSelectBorder(&h, kRed, borderLine, 5, nullptr); }},
      {"mirror whole", 0, false, [](FakeEditHub& h) { EventLayerMirror(&h); }},
      {"mirror lasso", 0, true, [](FakeEditHub& h) { EventLayerMirror(&h); }},
      {"upside down grey", 1, false, [](FakeEditHub& h) { EventLayerUpsideDown(&h); }},
      {"mask fill", 0, false,
       [](FakeEditHub& h) {
         // Coverage is 200 and not 255, so the fill blends with what lies beneath it.
         CImageTile8 mask;
         mask.Resize(kW, kH);
         for (int y = 100; y < 120; ++y)
           for (int x = 100; x < 180; ++x) mask.PixelSet(x, y, TBpp8(200));
         // The fill is handed the history and returns a rectangle, which LayerEdit then needs for
         // the active layer, so the two calls must keep this order.
         const NRECT r = CMangaAfter::Fill32_(kRed, mask, &h.doc, &h.undo, "Fill (Rect)");
         CMangaAfter::LayerEdit(&h.view, h.doc.ActiveLayer(), r);
       }},
      {"filter", 1, true,
       [](FakeEditHub& h) {
         // The two filter calls have to enclose the pixel change, since the state to undo must be
         // taken before it. Row 40 of the grey block holds 40 * 2 = 80, so writing 7 is a real
         // change.
         EventFilterBefore(&h, "Filter (Level)");
         h.doc.ActiveLayer()->Image8().PixelSet(120, 40, TBpp8(7));
         EventFilterAfter(&h);
       }},
      {"select all", 0, true, [](FakeEditHub& h) { EventSelectAll(&h); }},
      {"select clear", 0, true, [](FakeEditHub& h) { EventSelectClear(&h); }},
      {"select inverse", 0, true, [](FakeEditHub& h) { EventSelectInverse(&h); }},
      {"select extend", 0, true, [](FakeEditHub& h) { EventSelectExtend(&h, 4, nullptr); }},
      {"select shrink", 0, true, [](FakeEditHub& h) { EventSelectShrink(&h, 4, nullptr); }},
      {"select gauss", 0, true, [](FakeEditHub& h) { EventSelectGauss(&h, 3, nullptr); }},
      {"select rectize", 0, true, [](FakeEditHub& h) { EventSelectRectize(&h, nullptr); }},
      {"select rect", 0, true, [](FakeEditHub& h) { EventSelectRect(&h, 100, 100, 50, 40, 50, 40, selectOpNew); }},
      {"select -rect", 0, true,
       [](FakeEditHub& h) { EventSelectRect(&h, 30, 20, 10, 10, 10, 10, selectOpSubtract); }},
      {"select +ellipse", 0, true,
       [](FakeEditHub& h) { EventSelectEllipse(&h, 150, 100, 60, 40, 60, 40, selectOpAdd); }},
      {"select polygon", 0, true,
       [](FakeEditHub& h) {
         // A triangle that replaces the old selection instead of joining it, so undo has to bring
         // back the soft mask with both its levels.
         std::vector<CVector2<double>> p{{10, 10}, {200, 30}, {90, 150}};
         EventSelectPolygon(&h, p, selectOpNew);
       }},
      {"select move", 0, true, [](FakeEditHub& h) { EventSelectMove(&h, -10, 7); }},
      {"select import", 1, true, [](FakeEditHub& h) { EventSelectImportLayer(&h, 1, 0, true, nullptr); }},
      {"select wand", 0, true, [](FakeEditHub& h) { EventSelectWand(&h, 250, 150, selectOpNew, 0, nullptr); }},
      {"select colour", 0, true,
       [](FakeEditHub& h) {
         // This is exactly the colour the fixture painted at column 50, row 30 of the bottom
         // layer, so the search by colour has a pixel to find.
         h.control.SetColor(TBpp32{50, 30, 40, 255});
         EventSelectForeColor(&h);
       }},
      {"material add", 0, false,
       [](FakeEditHub& h) {
         // The image is gone once the lambda returns, before undo and redo run, so redo cannot
         // depend on it still being there.
         CImage32 img(4, 4);
         img.Fill(kRed);
         EventAddMaterial(&h, img, 60, 70, "");
       }},
      {"material frame", 1, false, [](FakeEditHub& h) { EventAddMaterialKoma(&h, 10, 20, 100, 50, 3, false, ""); }},
      {"material delete", 0, false, [](FakeEditHub& h) { EventDeleteMaterial(&h, ""); }},
      {"material reset", 0, false, [](FakeEditHub& h) { EventResetMaterial(&h, true, true, "Reset"); },
       [](FakeEditHub& h) { h.doc.ActiveLayer()->Materials().Materials()[0]->mulx = 2; }},
      {"material merge", 0, false, [](FakeEditHub& h) { EventMergeMaterial(&h, "Merge"); }},
      {"layer extend", 1, false, [](FakeEditHub& h) { EventLayerExtend(&h, 3, nullptr); }},
      {"layer shrink", 2, false, [](FakeEditHub& h) { EventLayerShrink(&h, 1, nullptr); }},
      {"layer homogen", 1, false, [](FakeEditHub& h) { EventLayerHomogen(&h, 90, nullptr); }},
      {"layer drag", 1, false, [](FakeEditHub& h) { EventLayerInsert(&h.view, &h.undo, 4, 1, -1); }},
      {"folder drag", 4, false, [](FakeEditHub& h) { EventLayerInsert(&h.view, &h.undo, 0, 5, -1); }},
      {"layer up", 2, false, [](FakeEditHub& h) { EventLayerInsertUpper(&h.view, &h.undo); }},
      {"layer up into folder", 3, false, [](FakeEditHub& h) { EventLayerInsertUpper(&h.view, &h.undo); }},
      {"layer down", 3, false, [](FakeEditHub& h) { EventLayerInsertLower(&h.view, &h.undo); }},
      {"duplicate", 1, false, [](FakeEditHub& h) { EventLayerDuplicate(&h); }},
      {"duplicate folder", 5, false, [](FakeEditHub& h) { EventLayerDuplicate(&h); }},
      {"remove", 2, false, [](FakeEditHub& h) { EventLayerRemove(&h); }},
      {"remove folder", 5, false, [](FakeEditHub& h) { EventLayerRemove(&h); }},
      {"merge down", 1, false, [](FakeEditHub& h) { EventLayerMergeDown(&h); }},
      {"merge folder", 5, false, [](FakeEditHub& h) { EventLayerMergeFolder(&h); }},
      {"merge down a clipped linked grey", 1, false, [](FakeEditHub& h) { EventLayerMergeDown(&h); },
       [](FakeEditHub& h) {
         // The merged layer is clipped and shares a group number with layer 3. Undo has to return
         // these settings along with the pixels.
         h.doc.LayerAt(1)->SetClipping(true);
         h.doc.LayerAt(1)->SetGroup(3);
         h.doc.LayerAt(3)->SetGroup(3);
       }},
      {"merge down a mask", 1, false, [](FakeEditHub& h) { EventLayerMergeDown(&h); },
       [](FakeEditHub& h) {
         // Makes the merged layer a mask, so undo has to restore the masking flag and its type as
         // well as the two layers' contents.
         h.doc.LayerAt(1)->SetMasking(true);
         h.doc.LayerAt(1)->SetMaskingType(1);
       }},
      {"merge a clipped linked folder", 5, false, [](FakeEditHub& h) { EventLayerMergeFolder(&h); },
       [](FakeEditHub& h) {
         // The folder is fetched at index 5, because a member sits below its folder. Its mode,
         // clipping and group all have to survive the merge and its undo, and the group is shared
         // with the bottom layer, which lies outside the folder.
         CMangaLayer* folder = h.doc.LayerAt(5);
         folder->SetMode(layerModeMul);
         folder->SetClipping(true);
         folder->SetGroup(7);
         h.doc.LayerAt(0)->SetGroup(7);
       }},
      {"mask to 32bpp", 1, false, [](FakeEditHub& h) { EventLayerConvert32(&h); },
       [](FakeEditHub& h) { h.doc.LayerAt(1)->SetMasking(true); }},
      {"to 1bpp", 0, false, [](FakeEditHub& h) { EventLayerConvert1(&h); }},
      {"to 8bpp", 2, false, [](FakeEditHub& h) { EventLayerConvert8(&h, true); }},
      {"to 32bpp", 1, false, [](FakeEditHub& h) { EventLayerConvert32(&h); }},
      {"add 8", 1, false, [](FakeEditHub& h) { EventLayerAdd(&h, layerAdd8); }},
      {"add folder", 0, false, [](FakeEditHub& h) { EventLayerAdd(&h, layerAddFolder); }},
      {"add 3d", 0, false, [](FakeEditHub& h) { EventLayerAdd(&h, layerAdd3D); }},
      {"add image", 0, false,
       [](FakeEditHub& h) {
         // At 320 pixels the image is wider than the canvas, and it is placed 10 pixels in, so it
         // runs over the right edge.
         CImage32 img(320, 20);
         img.Fill(kRed);
         EventAddImage(&h, img, 10, 10, "Paste");
       }},
      {"rotate right", 0, false, [](FakeEditHub& h) { EventRotate(&h, rotateRight); }},
      {"flip canvas", 0, true, [](FakeEditHub& h) { EventRotate(&h, rotateUpsideDown); }},
      {"merge without text", 0, false, [](FakeEditHub& h) { EventMergeWithoutTextLayer(&h); }},
      {"delete drafts", 0, false, [](FakeEditHub& h) { EventDraftDelete(&h); },
       [](FakeEditHub& h) { h.doc.LayerAt(2)->SetDraft(true); }},
      {"cut", 0, true, [](FakeEditHub& h) { EventCut(&h); }},
      {"paste", 1, true,
       [](FakeEditHub& h) {
         // Copy and paste count as one edit here, so between them they may add only a single undo
         // step.
         EventCopy(&h);
         EventPaste(&h, nullptr);
       }},
      {"fill rect", 1, false, [](FakeEditHub& h) { EventFillRect(&h, 90, 20, 60, 60, 60, 60, kRed, 255); }},
      {"add ellipse", 3, false, [](FakeEditHub& h) { EventFillEllipse(&h, 5, 5, 40, 30, 40, 30, kRed, 255); }},
      {"fill frame", 2, false,
       [](FakeEditHub& h) {
         // Drawn with a red fill on the 1-bit layer, so the result also depends on how the colour
         // is brought to that depth.
         std::vector<CVector2<double>> p{{10, 30}, {200, 40}, {120, 180}};
         EventFillFrame(&h, p, kRed, 255);
       }},
      {"bucket", 0, false, [](FakeEditHub& h) { EventFillBucket(&h, 250, 150, kRed, 255, 2, nullptr); }},
      {"gradient", 0, true, [](FakeEditHub& h) { EventFillGrad(&h, 0, 0, 200, 100, nullptr); },
       [](FakeEditHub& h) { h.doc.UpdateCopy(); }},
      {"texture", 1, false,
       [](FakeEditHub& h) {
         // A single non-zero pixel in a 5 by 5 tile. A tile left empty could leave the layer
         // unchanged, and the row would then fail.
         CImageTile8 t;
         t.Resize(5, 5);
         t.PixelSet(1, 1, TBpp8(200));
         CFilterTextureInfo info;
         EventFillTexture(&h, nullptr, &t, nullptr, info);
       }},
      {"brush shape", 1, false, [](FakeEditHub& h) { EventFillBrush(&h, {{10, 150}, {200, 120}, {280, 190}}, true, true); },
       [](FakeEditHub& h) { h.doc.UpdateCopy(); }},
      {"divide frame", 3, false, [](FakeEditHub& h) { EventDivFrameRect(&h, 150, 100, true); }, AddFrames},
      {"divide frame grid", 3, false, [](FakeEditHub& h) { EventDivFrameRectN(&h, 150, 100, 2, 3, 4, 4, 1); },
       AddFrames},
      {"divide frames by drag", 3, false, [](FakeEditHub& h) { EventDivFrame(&h, 0, 90, 300, 140, false); },
       AddFrames},
      {"divide material grid", 0, false, [](FakeEditHub& h) { EventDivFrameRectN(&h, 0, 0, 2, 2, 0, 0, 1); },
       AddFrameMaterial},
      {"divide materials by drag", 0, false, [](FakeEditHub& h) { EventDivFrame(&h, 150, 0, 170, 199, false); },
       AddFrameMaterial},
      {"add image object", 3, false,
       [](FakeEditHub& h) {
         // An 8-bit image added while the vector layer is active, unlike the earlier row that adds
         // a 32-bit one from a colour layer.
         CImage8 img(20, 20);
         img.Fill(TBpp8(100));
         EventAddImage(&h, img, 10, 10, "Paste");
       }},
  };
}

// Takes a fingerprint before and after the edit, then goes back, forward and back again, comparing
// with those two values. The fatal checks leave the whole test, so a row that changes nothing or
// pushes the wrong number of steps also stops the rows after it from running.
TEST(UndoTable, EveryEditUndoesAndRedoesExactly) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // Made anew for each row, so neither pixels nor history carry over from the row before.
    Fixture f;
    // Member layers sit below their folder: find the folder block's top.
    f.Activate(c.layer);
    if (!c.keepSelection) f.NoSelection();
    // Must follow the activation, since the frame helpers work on the active layer, and must come
    // before the first fingerprint, or undo would be expected to take the preparation back too.
    if (c.prepare) c.prepare(f.hub);
    // Returns the kind of record acted on; it stays -1 when there was no step to take, and the
    // checks below look for that.
    auto act = [&](int mode) {
      int kind = -1;
      UndoRedoAct(mode, nullptr, &f.hub.doc, &f.hub.view, &f.hub.undo, &kind);
      return kind;
    };
    const uint64_t before = DocumentFingerprint(f.hub.doc);
    // Counted here and not assumed to be zero, so steps pushed during the setup do not upset the
    // check.
    const int steps = f.hub.undo.Count();
    c.edit(f.hub);
    const uint64_t after = DocumentFingerprint(f.hub.doc);
    // Without this, an edit that did nothing would pass each comparison below.
    ASSERT_NE(after, before) << "the edit changed nothing";
    // With two steps for one edit, a single undo would leave it half reversed.
    ASSERT_EQ(f.hub.undo.Count(), steps + 1) << "one undo step";
    EXPECT_NE(act(undoModeUndo), -1);
    EXPECT_EQ(DocumentFingerprint(f.hub.doc), before) << "undo";
    EXPECT_NE(act(undoModeRedo), -1);
    EXPECT_EQ(DocumentFingerprint(f.hub.doc), after) << "redo";
    // This undo works from the record that the redo left behind, not from the one the edit pushed,
    // so a redo that captured too little shows up here.
    act(undoModeUndo);
    EXPECT_EQ(DocumentFingerprint(f.hub.doc), before) << "undo again";
  }
}

}  // namespace
}  // namespace neet
