#include <climits>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/messages/messages_window.h"
#include "engine/base/progress.h"

#include "engine/document/manga_core.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/canvas_edit.h"
#include "engine/edit/layer_list_edit.h"
#include "engine/edit/undo_redo_act.h"
#include "tests/edit/document_fingerprint.h"
#include "tests/edit/edit_hub_fake.h"
#include "tests/shell/recording_services.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/refusing_progress.h"

namespace neet {
namespace {

class LayerList : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(hub.doc.Initialize(256, 256, layerType32)); }
  CMangaLayer* At(int i) { return hub.doc.LayerAt(i); }
  // n more 32-bit layers at the top level; returns their IDs bottom up.
  void AddLayers(int n) {
    for (int i = 0; i < n; ++i) {
      int index = -1;
      ASSERT_NE(hub.doc.AddLayer32(&index, false), nullptr);
    }
  }
  FakeEditHub hub;
};

TEST_F(LayerList, GrowAndEvenOutOnlyTouchGreyAndBitLayers) {
  EventLayerExtend(&hub, 3, nullptr);
  EXPECT_EQ(hub.undo.Count(), 0);
  EXPECT_FALSE(EventLocked());

  int index = -1;
  CMangaLayer* grey = hub.doc.AddLayer8(&index, false);
  ASSERT_NE(grey, nullptr);
  grey->Image8().PixelSet(10, 10, TBpp8(40));
  grey->Image8().PixelSet(200, 200, TBpp8(90));
  CImageTile8& sel = hub.doc.ActiveSelect()->Mask();
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) sel.PixelSet(x, y, TBpp8(255));
  EventLayerHomogen(&hub, 200, nullptr);
  EXPECT_EQ(grey->Image8().PixelGet(10, 10), 200);
  EXPECT_EQ(grey->Image8().PixelGet(200, 200), 90) << "outside the selection";
  EXPECT_EQ(grey->Image8().PixelGet(11, 11), 0) << "empty pixels stay empty";
  EXPECT_TRUE(hub.undo.NextUndo()->rect.Same(NRECT(0, 0, 128, 128)));
}

TEST_F(LayerList, DraggingLayersAndFolders) {
  AddLayers(5);  // 0..5
  const int moved = At(2)->ID();
  hub.doc.SetActive(2);
  EXPECT_EQ(EventLayerInsert(&hub.view, &hub.undo, 5, 2, -1), kUpdateLayerInsert);
  EXPECT_EQ(At(4)->ID(), moved);
  // Dropped back where it lies: nothing moves, no step, no edit mark.
  hub.doc.SetActive(4);
  hub.doc.SetEdited(false);
  const int steps = hub.undo.Count();
  EXPECT_EQ(EventLayerInsert(&hub.view, &hub.undo, 5, 4, -1), kUpdateLayerInsert);
  EXPECT_EQ(At(4)->ID(), moved);
  EXPECT_EQ(hub.undo.Count(), steps);
  EXPECT_FALSE(hub.doc.Edited());

  // A folder with three members moves as one block of four.
  FakeEditHub f;
  ASSERT_TRUE(f.doc.Initialize(64, 64, layerType32));
  int index = -1;
  CMangaLayer* folder = f.doc.AddLayerFolder(&index, false);
  ASSERT_NE(folder, nullptr);
  const int folderId = folder->ID();
  for (int i = 0; i < 3; ++i) ASSERT_NE(f.doc.AddLayer32(&index, true), nullptr);
  ASSERT_EQ(f.doc.LayerNum(), 5);
  // Members stand below the folder: find it again.
  int fi = -1;
  for (int i = 0; i < f.doc.LayerNum(); ++i)
    if (f.doc.LayerAt(i)->ID() == folderId) fi = i;
  ASSERT_EQ(fi, 4);
  f.doc.SetActive(fi);
  EventLayerInsert(&f.view, &f.undo, 0, fi, -1);
  EXPECT_EQ(f.doc.LayerAt(3)->ID(), folderId);
  EXPECT_EQ(f.doc.LayerAt(4)->ParentID(), -1) << "the old bottom layer is above the block now";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f.doc.LayerAt(i)->ParentID(), folderId);
}

// A folder dropped right above or right below where it lies, in its own
// folder, moves nothing: no step, and closing has nothing to ask about.
TEST_F(LayerList, AFolderDroppedWhereItLiesRecordsNothing) {
  int index = -1;
  CMangaLayer* folder = hub.doc.AddLayerFolder(&index, false);  // 1, empty
  ASSERT_NE(folder, nullptr);
  hub.doc.SetActive(1);
  hub.doc.SetEdited(false);
  for (int to : {1, 2}) {
    EXPECT_EQ(EventLayerInsert(&hub.view, &hub.undo, to, 1, -1), kUpdateLayerInsert);
    EXPECT_EQ(At(1), folder) << to;
    EXPECT_EQ(hub.undo.Count(), 0) << to;
    EXPECT_FALSE(hub.doc.Edited()) << to;
  }
  EventLayerInsert(&hub.view, &hub.undo, 0, 1, -1);
  EXPECT_EQ(At(0), folder);
  EXPECT_EQ(hub.undo.Count(), 1);
  EXPECT_TRUE(hub.doc.Edited());
}

// Closing asks to save only an edited document: every step of the layer
// order marks it, as drawing does.
TEST_F(LayerList, MovesAndRemovalsMarkTheDocumentEdited) {
  struct Case {
    const char* name;
    void (*run)(FakeEditHub&);
  } cases[] = {
      {"drag", [](FakeEditHub& h) { EventLayerInsert(&h.view, &h.undo, 3, 1, -1); }},
      {"up", [](FakeEditHub& h) { EventLayerInsertUpper(&h.view, &h.undo); }},
      {"down", [](FakeEditHub& h) { EventLayerInsertLower(&h.view, &h.undo); }},
      {"remove", [](FakeEditHub& h) { EventLayerRemove(&h); }},
  };
  for (const Case& c : cases) {
    FakeEditHub h;
    ASSERT_TRUE(h.doc.Initialize(64, 64, layerType32));
    for (int i = 0; i < 2; ++i) {
      int index = -1;
      ASSERT_NE(h.doc.AddLayer32(&index, false), nullptr);
    }
    h.doc.SetActive(1);
    h.doc.SetEdited(false);
    c.run(h);
    EXPECT_TRUE(h.doc.Edited()) << c.name;
  }
}

TEST_F(LayerList, StepsInAndOutOfFolders) {
  int index = -1;
  CMangaLayer* folder = hub.doc.AddLayerFolder(&index, false);  // 1, empty
  ASSERT_NE(folder, nullptr);
  hub.doc.SetActive(0);
  EventLayerInsertUpper(&hub.view, &hub.undo);
  EXPECT_EQ(At(0)->ParentID(), folder->ID()) << "a layer below an empty folder enters it";
  EXPECT_EQ(hub.doc.ActiveIndex(), 0);
  EventLayerInsertLower(&hub.view, &hub.undo);
  EXPECT_EQ(At(0)->ParentID(), -1) << "the bottom member leaves without moving";
  const int steps = hub.undo.Count();
  EventLayerInsertLower(&hub.view, &hub.undo);
  EXPECT_EQ(hub.undo.Count(), steps) << "bottom of the top level: nothing";
  EventLayerInsertUpper(&hub.view, &hub.undo);  // enters again
  EventLayerInsertUpper(&hub.view, &hub.undo);  // top member: leaves above
  EXPECT_EQ(At(1)->ParentID(), -1);
  EXPECT_EQ(At(0)->ID(), folder->ID());
}

TEST_F(LayerList, DuplicateDeleteAndAdd) {
  int index = -1;
  ASSERT_NE(hub.doc.AddLayerFolder(&index, false), nullptr);
  EventLayerDuplicate(&hub);
  EXPECT_EQ(hub.undo.NextUndo()->name, "Layer (Copy)") << "an empty folder copies as one layer";
  ASSERT_NE(hub.doc.AddLayer32(&index, true), nullptr);  // into the copy
  for (int i = 0; i < hub.doc.LayerNum(); ++i)
    if (At(i)->Type() == layerTypeFolder && !hub.doc.BelongLayers(i).empty()) hub.doc.SetActive(i);
  EventLayerDuplicate(&hub);
  EXPECT_EQ(hub.undo.NextUndo()->name, "Folder (Copy)");
  EventLayerRemove(&hub);
  EXPECT_EQ(hub.undo.NextUndo()->name, "Layer (Deletes)");

  // A new layer under a clipped one joins the clipping group.
  hub.doc.SetActive(0);
  At(1)->SetClipping(true);
  EventLayerAdd(&hub, layerAdd8);
  EXPECT_TRUE(hub.doc.ActiveLayer()->Clipping());
  EXPECT_EQ(hub.doc.ActiveLayer()->Type(), layerType8);
  EXPECT_EQ(hub.undo.NextUndo()->name, "Layer Add (8bpp)");

  FakeEditHub single;
  ASSERT_TRUE(single.doc.Initialize(64, 64, layerType32));
  EventLayerRemove(&single);
  EXPECT_EQ(single.doc.LayerNum(), 1) << "the last layer stays";
}

// A layer that undo or redo brings back (a copy redone, a delete undone,
// a whole-document step) shows its histogram at once, as it did before: the panel and the Levels
// dialog read it, and nothing marks the layer for a later recount.
TEST_F(LayerList, ALayerBroughtBackByUndoOrRedoKeepsItsHistogram) {
  const auto total = [](const CMangaLayer* layer) {
    uint64_t sum = 0;
    for (uint32_t n : layer->Histogram()) sum += n;
    return sum;
  };
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 200; ++x) At(0)->Image32().PixelSet(x, y, TBpp32{30, 90, 200, 255});
  At(0)->OnUpdate();
  At(0)->UpdateHistogram();
  const uint64_t counted = total(At(0));
  ASSERT_GT(counted, 0u);
  const auto act = [&](int mode) {
    int32_t kind = 0;
    UndoRedoAct(mode, nullptr, &hub.doc, &hub.view, &hub.undo, &kind);
  };

  EventLayerDuplicate(&hub);
  act(undoModeUndo);
  act(undoModeRedo);
  ASSERT_EQ(hub.doc.LayerNum(), 2);
  EXPECT_EQ(total(At(1)), counted) << "the copy brought back by redo";

  hub.doc.SetActive(0);
  EventLayerRemove(&hub);
  act(undoModeUndo);
  ASSERT_EQ(hub.doc.LayerNum(), 2);
  EXPECT_EQ(total(At(0)), counted) << "the deleted layer brought back by undo";

  // A whole-document step (a flatten, a canvas size) brings every layer back.
  hub.undo.PushUndoCore(hub.doc, "Flatten");
  hub.doc.RemoveLayer(1);
  act(undoModeUndo);
  ASSERT_EQ(hub.doc.LayerNum(), 2);
  EXPECT_EQ(total(At(0)), counted) << "after a whole-document step, below";
  EXPECT_EQ(total(At(1)), counted) << "after a whole-document step, above";
}

// A duplicate whose pixels cannot get their memory is no copy at all: not
// an empty layer passed off as the copy. The document stays as it was and
// the user is told why.
TEST_F(LayerList, ADuplicateThatRunsOutOfMemoryLeavesTheDocumentAsItWas) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  int index = -1;
  ASSERT_NE(hub.doc.AddLayerFolder(&index, false), nullptr);
  ASSERT_NE(hub.doc.AddLayer32(&index, true), nullptr);  // into the folder
  for (int i = 0; i < hub.doc.LayerNum(); ++i)
    if (At(i)->Type() == layerType32) At(i)->Image32().PixelSet(200, 100, TBpp32{1, 2, 3, 255});
  const int folder = hub.doc.LayerNum() - 1;
  ASSERT_EQ(At(folder)->Type(), layerTypeFolder);
  hub.doc.SetEdited(false);
  RecordingServices messages;
  for (const int active : {0, folder}) {
    SCOPED_TRACE(active == 0 ? "a layer" : "a folder with a layer");
    hub.doc.SetActive(active);
    const uint64_t before = testing_fingerprint::DocumentFingerprint(hub.doc);
    const int steps = hub.undo.Count();
    {
      // A colour tile takes 64 KiB: no pixels can be copied.
      testing_support::AllocationProbe probe(size_t(32) << 10);
      EventLayerDuplicate(&hub);
    }
    EXPECT_EQ(testing_fingerprint::DocumentFingerprint(hub.doc), before);
    EXPECT_EQ(hub.doc.ActiveIndex(), active);
    EXPECT_FALSE(hub.doc.Edited());
    EXPECT_EQ(hub.undo.Count(), steps);
  }
  ASSERT_EQ(messages.messages.size(), 2u);
  for (const std::wstring& text : messages.messages)
    EXPECT_EQ(text.rfind(ChildStr(0), 0), 0u) << "the out-of-memory text";
  // With memory, the copy is made and holds the pixels.
  hub.doc.SetActive(0);
  EventLayerDuplicate(&hub);
  ASSERT_EQ(hub.doc.ActiveIndex(), 1);
  EXPECT_EQ(At(1)->Image32().PixelGet(200, 100), (TBpp32{1, 2, 3, 255}));
  // The folder's copy is one step that undo takes back whole.
  hub.doc.SetActive(hub.doc.LayerNum() - 1);
  const uint64_t beforeCopy = testing_fingerprint::DocumentFingerprint(hub.doc);
  EventLayerDuplicate(&hub);
  EXPECT_EQ(hub.undo.NextUndo()->name, "Folder (Copy)");
  EXPECT_EQ(hub.doc.LayerNum(), 6);
  int kind = -1;
  UndoRedoAct(undoModeUndo, nullptr, &hub.doc, &hub.view, &hub.undo, &kind);
  EXPECT_EQ(testing_fingerprint::DocumentFingerprint(hub.doc), beforeCopy);
}

// Clipping is inherited only from a clipped layer of the new layer's own
// folder directly above it: a layer clipped to the folder from outside, or
// a clipped folder, has no group the new layer was put under.
TEST_F(LayerList, ANewLayerJoinsOnlyTheClippingGroupItLandsIn) {
  enum Active { kFolder, kTopMember, kBottomMember };
  struct Case {
    const char* name;
    bool folderClipped;     // the folder itself clips to the base below it
    bool outerClipped;      // a layer above the folder clips to the folder
    bool topMemberClipped;  // the folder's upper member clips to the lower
    Active active;
    bool clipped;  // what the new layer should be
  } cases[] = {
      {"into an open folder under a layer clipped to it", false, true, false, kFolder, false},
      {"above the top member of a clipped folder", true, false, false, kTopMember, false},
      {"between the members, under a clipped one", true, true, true, kBottomMember, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeEditHub h;
    ASSERT_TRUE(h.doc.Initialize(64, 64, layerType32));  // 0 base
    int index = -1;
    CMangaLayer* folder = h.doc.AddLayerFolder(&index, false);
    ASSERT_NE(folder, nullptr);
    const int folderId = folder->ID();
    CMangaLayer* bottom = h.doc.AddLayer32(&index, true);
    ASSERT_NE(bottom, nullptr);
    CMangaLayer* top = h.doc.AddLayer32(&index, true);
    ASSERT_NE(top, nullptr);
    top->SetClipping(c.topMemberClipped);
    folder->SetClipping(c.folderClipped);
    h.doc.SetActive(h.doc.LayerNum() - 1);
    ASSERT_NE(h.doc.AddLayer32(&index, false), nullptr);  // above the folder
    h.doc.ActiveLayer()->SetClipping(c.outerClipped);
    const CMangaLayer* active = c.active == kFolder ? folder : c.active == kTopMember ? top : bottom;
    for (int i = 0; i < h.doc.LayerNum(); ++i)
      if (h.doc.LayerAt(i) == active) h.doc.SetActive(i);
    EventLayerAdd(&h, layerAdd8);
    const CMangaLayer* added = h.doc.ActiveLayer();
    ASSERT_EQ(added->Type(), layerType8);
    EXPECT_EQ(added->ParentID(), folderId) << "the new layer is in the folder";
    EXPECT_EQ(added->Clipping(), c.clipped);
  }
}

TEST_F(LayerList, SceneLayerHoldsAStageAndABox) {
  hub.view.clientW = 100;
  hub.view.clientH = 100;
  EventLayerAdd(&hub, layerAdd3D);
  CMangaLayer* layer = hub.doc.ActiveLayer();
  ASSERT_EQ(layer->Vectors().count(), 1);
  const CMangaVector* object = layer->Vectors()[0];
  EXPECT_EQ(object->prop.name, L"3D");
  ASSERT_NE(object->objects3D, nullptr);
  ASSERT_EQ(object->objects3D->count(), 2);
  EXPECT_EQ((*object->objects3D)[0]->name, L"Stage");
  EXPECT_EQ((*object->objects3D)[1]->name, L"Box1");
  EXPECT_EQ(object->rect.w, 640);
  EXPECT_EQ(object->rect.h, 480);
  EXPECT_EQ(hub.undo.NextUndo()->name, "Layer Add (3D)");
}

TEST_F(LayerList, ImagesBecomeLayersOrObjects) {
  CImage32 picture(300, 200);
  picture.Fill(TBpp32{1, 2, 3, 255});
  EventAddImage(&hub, picture, 50, 40, "Paste");
  CMangaLayer* layer = hub.doc.ActiveLayer();
  EXPECT_EQ(layer->Image32().Width(), 350);
  EXPECT_EQ(layer->Image32().Height(), 256);
  EXPECT_EQ(layer->Image32().PixelGet(50, 40).r, 3);
  EXPECT_EQ(layer->Image32().PixelGet(49, 40).a, 0);
  EXPECT_EQ(hub.undo.NextUndo()->name, "Paste");

  FakeEditHub vector;
  ASSERT_TRUE(vector.doc.Initialize(256, 256, layerTypeVector));
  EventAddImage(&vector, picture, 5, 6, "Paste");
  EXPECT_EQ(vector.doc.LayerNum(), 1);
  ASSERT_EQ(vector.doc.ActiveLayer()->Vectors().count(), 1);
  EXPECT_EQ(vector.doc.ActiveLayer()->Vectors()[0]->prop.type, vectorTypeImage);
}

// A picture put under a layer clipped to the one below joins that group,
// as a new layer does: else the clipped layer would clip to the picture.
TEST_F(LayerList, APictureUnderAClippedLayerJoinsItsGroup) {
  CImage32 colour(20, 20);
  CImage8 grey(20, 20);
  CImage1 mono(20, 20);
  const std::function<void(FakeEditHub&)> adds[] = {
      [&](FakeEditHub& h) { EventAddImage(&h, colour, 0, 0, "Paste"); },
      [&](FakeEditHub& h) { EventAddImage(&h, grey, 0, 0, "Paste"); },
      [&](FakeEditHub& h) { EventAddImage(&h, mono, 0, 0, "Paste"); },
  };
  for (bool aboveClipped : {true, false}) {
    for (const auto& add : adds) {
      FakeEditHub h;
      ASSERT_TRUE(h.doc.Initialize(64, 64, layerType32));
      int index = -1;
      ASSERT_NE(h.doc.AddLayer32(&index, false), nullptr);
      h.doc.ActiveLayer()->SetClipping(aboveClipped);
      h.doc.SetActive(0);
      add(h);
      ASSERT_EQ(h.doc.LayerNum(), 3);
      EXPECT_EQ(h.doc.ActiveIndex(), 1);
      EXPECT_EQ(h.doc.ActiveLayer()->Clipping(), aboveClipped);
      EXPECT_EQ(h.doc.LayerAt(2)->Clipping(), aboveClipped);
    }
  }
}

TEST_F(LayerList, AnImageTheLayerCannotHoldLeavesTheDocumentAsItWas) {
  int index = -1;
  ASSERT_NE(hub.doc.AddLayer8(&index, false), nullptr);
  hub.doc.SetActive(0);
  hub.doc.SetEdited(false);
  const uint64_t before = testing_fingerprint::DocumentFingerprint(hub.doc);
  RecordingServices messages;
  CImage32 colour(4, 4);
  colour.Fill(TBpp32{1, 2, 3, 255});
  CImage8 grey(4, 4);
  grey.Fill(TBpp8(9));
  // So far right that no layer image can reach it.
  EventAddImage(&hub, colour, INT_MAX - 2, 0, "Paste");
  EventAddImage(&hub, grey, 0, INT_MAX - 2, "Paste");
  EXPECT_EQ(testing_fingerprint::DocumentFingerprint(hub.doc), before);
  EXPECT_EQ(hub.doc.ActiveIndex(), 0);
  EXPECT_EQ(hub.undo.Count(), 0);
  EXPECT_FALSE(hub.doc.Edited());
  ASSERT_EQ(messages.messages.size(), 2u);
  for (const std::wstring& text : messages.messages)
    EXPECT_EQ(text.rfind(ChildStr(0), 0), 0u) << "the out-of-memory text";
}

// A picture whose object cannot get the memory for its pixels adds no
// broken object: the layer, its selection and the history stay as they were.
TEST_F(LayerList, AnImageObjectThatCannotBeStoredLeavesTheLayerAsItWas) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  FakeEditHub vector;
  ASSERT_TRUE(vector.doc.Initialize(256, 256, layerTypeVector));
  CMangaLayer& layer = *vector.doc.ActiveLayer();
  for (int i = 0; i < 2; ++i) vector.doc.AddVector(&layer, -1)->SetRect(5 + i, 5, 10, 10);
  layer.Vectors().set_selected(0, true);
  vector.doc.SetEdited(false);
  const uint64_t before = testing_fingerprint::DocumentFingerprint(vector.doc);
  RecordingServices messages;
  CImage32 picture(300, 200);
  picture.Fill(TBpp32{1, 2, 3, 255});
  {
    // A colour tile takes 64 KiB: the object cannot take one.
    testing_support::AllocationProbe probe(size_t(32) << 10);
    EventAddImage(&vector, picture, 5, 6, "Paste");
  }
  EXPECT_EQ(testing_fingerprint::DocumentFingerprint(vector.doc), before);
  EXPECT_EQ(layer.Vectors().count(), 2);
  EXPECT_TRUE(layer.Vectors().selected(0));
  EXPECT_TRUE(layer.Vectors().selected(1));
  EXPECT_EQ(vector.undo.Count(), 0);
  EXPECT_FALSE(vector.doc.Edited());
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].rfind(ChildStr(0), 0), 0u) << "the out-of-memory text";
}

using testing_support::Refuse;

// Growing a full layer, shrinking an empty one, evening out values that are
// even already, converting a layer to its own depth, or a cancelled grow:
// no step, no edit mark.
TEST_F(LayerList, LayerEditsThatChangeNothingRecordNothing) {
  struct Case {
    const char* name;
    bool full;  // every pixel 40, else empty
    void (*edit)(EditHub*);
  };
  const Case cases[] = {
      {"extend", true, [](EditHub* h) { EventLayerExtend(h, 3, nullptr); }},
      {"shrink", false, [](EditHub* h) { EventLayerShrink(h, 3, nullptr); }},
      {"even out", true, [](EditHub* h) { EventLayerHomogen(h, 40, nullptr); }},
      {"to 8bpp", true, [](EditHub* h) { EventLayerConvert8(h, false); }},
      {"cancelled extend", false,
       [](EditHub* h) {
         h->Document()->ActiveLayer()->Image8().PixelSet(9, 9, TBpp8(40));
         g_lastCallbacked = 0;  // the next report is due at once
         EventLayerExtend(h, 3, &Refuse);
       }},
  };
  for (const Case& c : cases) {
    FakeEditHub h;
    ASSERT_TRUE(h.doc.Initialize(256, 256, layerType8));
    if (c.full)
      for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) h.doc.ActiveLayer()->Image8().PixelSet(x, y, TBpp8(40));
    h.doc.SetEdited(false);
    c.edit(&h);
    EXPECT_EQ(h.undo.Count(), 0) << c.name;
    EXPECT_FALSE(h.doc.Edited()) << c.name;
    EXPECT_FALSE(EventLocked()) << c.name;
  }
}

// Deleting a layer or a folder with no memory left for the copy undo brings
// it back from: refused, with everything kept and the out-of-memory text,
// not deleted behind a step that undoes nothing.
TEST_F(LayerList, DeleteKeepsTheLayerWhenNoCopyCanBeKeptForUndo) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  for (const bool folder : {false, true}) {
    SCOPED_TRACE(folder ? "folder" : "layer");
    FakeEditHub h;
    ASSERT_TRUE(h.doc.Initialize(256, 256, layerType32));
    int index = -1;
    if (folder) {
      ASSERT_NE(h.doc.AddLayerFolder(&index, false), nullptr);
    }
    CMangaLayer* layer = h.doc.AddLayer32(&index, folder);
    ASSERT_NE(layer, nullptr);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) layer->Image32().PixelSet(x, y, TBpp32{uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255});
    for (int i = 0; i < h.doc.LayerNum(); ++i)
      if (h.doc.LayerAt(i)->Type() == (folder ? layerTypeFolder : layerType32) && i > 0) h.doc.SetActive(i);
    h.doc.SetEdited(false);
    const int layers = h.doc.LayerNum();
    const uint64_t before = testing_fingerprint::DocumentFingerprint(h.doc);
    RecordingServices messages;
    {
      // A colour tile takes 64 KiB: no copy of its pixels can be kept.
      testing_support::AllocationProbe probe(size_t(32) << 10);
      EventLayerRemove(&h);
    }
    EXPECT_EQ(h.doc.LayerNum(), layers);
    EXPECT_EQ(testing_fingerprint::DocumentFingerprint(h.doc), before);
    EXPECT_EQ(h.undo.Count(), 0);
    EXPECT_FALSE(h.doc.Edited());
    EXPECT_EQ(messages.messages.size(), 1u);
    if (!messages.messages.empty()) {
      EXPECT_EQ(messages.messages[0].rfind(ChildStr(0), 0), 0u) << "the out-of-memory text";
    }
  }
}

// While another edit holds the lock (a fill, a long operation) the folder
// is not flattened under it: no change, no step, no message; once the lock
// is free the merge takes, and gives the lock back.
TEST_F(LayerList, MergeFolderWaitsForTheEditLock) {
  int index = -1;
  ASSERT_NE(hub.doc.AddLayerFolder(&index, false), nullptr);
  CMangaLayer* member = hub.doc.AddLayer32(&index, true);
  ASSERT_NE(member, nullptr);
  member->Image32().PixelSet(5, 5, TBpp32{1, 2, 3, 255});
  for (int i = 0; i < hub.doc.LayerNum(); ++i)
    if (At(i)->Type() == layerTypeFolder) hub.doc.SetActive(i);
  ASSERT_TRUE(hub.doc.CanCombineFolder());
  const uint64_t before = testing_fingerprint::DocumentFingerprint(hub.doc);
  RecordingServices messages;
  {
    CEventLockScope other;
    EventLayerMergeFolder(&hub);
    EXPECT_EQ(testing_fingerprint::DocumentFingerprint(hub.doc), before);
    EXPECT_EQ(hub.undo.Count(), 0);
  }
  EXPECT_TRUE(messages.messages.empty());
  EventLayerMergeFolder(&hub);
  EXPECT_EQ(hub.doc.LayerNum(), 2);
  EXPECT_EQ(hub.undo.Count(), 1);
  EXPECT_FALSE(EventLocked());
}

// Every command that changes the layer stack waits while another edit (a
// fill, a long operation whose progress lets the window through) holds the
// edit lock: no change, no step, no message, and the other edit keeps its
// lock; once it is free the command takes.
TEST_F(LayerList, StackCommandsWaitForTheEditLock) {
  const struct {
    const char* name;
    std::function<void(FakeEditHub&)> run;
    int active = 1;
  } cases[] = {
      {"delete draft", [](FakeEditHub& h) { EventDraftDelete(&h); }},
      {"delete layer", [](FakeEditHub& h) { EventLayerRemove(&h); }},
      {"merge down", [](FakeEditHub& h) { EventLayerMergeDown(&h); }},
      {"duplicate", [](FakeEditHub& h) { EventLayerDuplicate(&h); }},
      {"new layer", [](FakeEditHub& h) { EventLayerAdd(&h, layerAdd32); }},
      {"new folder", [](FakeEditHub& h) { EventLayerAdd(&h, layerAddFolder); }},
      {"one up", [](FakeEditHub& h) { EventLayerInsertUpper(&h.view, &h.undo); }, 0},
      {"one down", [](FakeEditHub& h) { EventLayerInsertLower(&h.view, &h.undo); }},
      {"drag to the bottom", [](FakeEditHub& h) { EventLayerInsert(&h.view, &h.undo, 0, 1, -1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeEditHub h;
    ASSERT_TRUE(h.doc.Initialize(64, 64, layerType32));
    int index = -1;
    CMangaLayer* top = h.doc.AddLayer32(&index, false);
    ASSERT_NE(top, nullptr);
    top->SetDraft(true);
    top->Image32().PixelSet(5, 5, TBpp32{1, 2, 3, 255});
    h.doc.SetActive(c.active);
    const uint64_t before = testing_fingerprint::DocumentFingerprint(h.doc);
    RecordingServices messages;
    {
      CEventLockScope other;
      c.run(h);
      EXPECT_TRUE(EventLocked()) << "a refusal leaves the other edit's lock alone";
    }
    EXPECT_EQ(testing_fingerprint::DocumentFingerprint(h.doc), before);
    EXPECT_EQ(h.doc.LayerNum(), 2);
    EXPECT_EQ(h.doc.ActiveIndex(), c.active);
    EXPECT_EQ(h.undo.Count(), 0);
    EXPECT_FALSE(h.doc.Edited());
    EXPECT_TRUE(messages.messages.empty());
    c.run(h);
    EXPECT_EQ(h.undo.Count(), 1) << "once the lock is free the command takes";
    EXPECT_FALSE(EventLocked());
  }
}

// Merge Down, or its redo, short of memory for drawing the upper layer into
// the one below: both layers, their pixels and the history stay as they
// were, with the out-of-memory text, instead of the upper layer going with
// its ink lost behind a step. Given the memory, the step then takes.
TEST_F(LayerList, MergeDownShortOfMemoryKeepsBothLayersAndTheHistory) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  int index = -1;
  CMangaLayer* grey = hub.doc.AddLayer8(&index, false);
  ASSERT_NE(grey, nullptr);
  for (int y = 4; y < 20; ++y)
    for (int x = 4; x < 30; ++x) grey->Image8().PixelSet(x, y, TBpp8(255));
  grey->OnUpdate();
  hub.doc.SetActive(1);
  hub.doc.SetEdited(false);
  const uint64_t before = testing_fingerprint::DocumentFingerprint(hub.doc);
  const auto refused = [&](const RecordingServices& messages) {
    EXPECT_EQ(hub.doc.LayerNum(), 2);
    EXPECT_EQ(testing_fingerprint::DocumentFingerprint(hub.doc), before);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].rfind(ChildStr(0), 0), 0u) << "the out-of-memory text";
  };
  {
    SCOPED_TRACE("merge");
    RecordingServices messages;
    {
      // A colour tile takes 64 KiB: the grey layer cannot be painted in its
      // colour for the colour layer below.
      testing_support::AllocationProbe probe(size_t(32) << 10);
      EventLayerMergeDown(&hub);
    }
    refused(messages);
    EXPECT_EQ(hub.undo.Count(), 0);
    EXPECT_FALSE(hub.doc.Edited());
    EXPECT_FALSE(EventLocked());
  }
  EventLayerMergeDown(&hub);
  ASSERT_EQ(hub.doc.LayerNum(), 1);
  EXPECT_NE(At(0)->Image32().PixelGet(10, 10).a, 0);
  int kind = -1;
  UndoRedoAct(undoModeUndo, nullptr, &hub.doc, &hub.view, &hub.undo, &kind);
  ASSERT_EQ(hub.doc.LayerNum(), 2);
  {
    SCOPED_TRACE("redo");
    RecordingServices messages;
    {
      testing_support::AllocationProbe probe(size_t(32) << 10);
      UndoRedoAct(undoModeRedo, nullptr, &hub.doc, &hub.view, &hub.undo, &kind);
    }
    refused(messages);
    EXPECT_TRUE(hub.undo.CanRedo()) << "the step stays to be redone";
    EXPECT_FALSE(hub.undo.CanUndo());
  }
  UndoRedoAct(undoModeRedo, nullptr, &hub.doc, &hub.view, &hub.undo, &kind);
  ASSERT_EQ(hub.doc.LayerNum(), 1);
  EXPECT_NE(At(0)->Image32().PixelGet(10, 10).a, 0);
  UndoRedoAct(undoModeUndo, nullptr, &hub.doc, &hub.view, &hub.undo, &kind);
  EXPECT_EQ(hub.doc.LayerNum(), 2) << "one upper layer back, not two";
}

TEST_F(LayerList, MergeDownRefusesPairsItCannotDraw) {
  int index = -1;
  ASSERT_NE(hub.doc.AddLayerVector(&index, false), nullptr);
  const int steps = hub.undo.Count();
  EventLayerMergeDown(&hub);
  EXPECT_EQ(hub.doc.LayerNum(), 2);
  EXPECT_EQ(hub.undo.Count(), steps);
}

}  // namespace
}  // namespace neet
