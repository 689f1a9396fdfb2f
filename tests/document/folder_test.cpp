/*
 * Tests how a layered document answers questions about folders, clipping, visibility, permissions
 * and link groups. Each test builds a flat bottom-to-top list with BuildTable, in which a layer
 * names its parent folder by ID, then sets flags on single layers and queries the engine by list
 * index. The queries about removing, moving, transforming and linking work on the active layer, so
 * SetActive has to come before them. Several engine calls also write through pointers, and later
 * checks read those variables, which makes the order of calls part of the tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer_overlay.h"
#include "tests/document/document_test_support.h"

namespace neet {
namespace {

using testing_document::BuildTable;
using testing_document::IDs;
using testing_document::k1;
using testing_document::k32;
using testing_document::k8;
using testing_document::kCanvas;
using testing_document::kFolder;

// The call is stored rather than its result, so it runs only when Check reaches the row. A row can
// therefore read a variable that an earlier row's call has just written.
struct Query {
  const char* name;
  std::function<int()> ask;
  int expected;
};

// Runs the rows strictly in table order. EXPECT_EQ does not stop at a failure, so one wrong row
// still lets the rest report, each under its own name. Bool answers are compared as 0 or 1 because
// ask returns int.
void Check(const std::vector<Query>& queries) {
  for (const Query& q : queries) EXPECT_EQ(q.ask(), q.expected) << q.name;
}

// 0 base, 1 clipped, 2 mask (8-bit), 3 and 4 (locked 1-bit) in
// pass-through folder 5 (opacity 128), which lies in closed folder 6;
// 7 a draft at the top.
void BuildStack(CMangaEngine& doc) {
  // Each row gives kind, ID and parent ID, with -1 for top level. IDs here equal list positions,
  // so the numbers in the queries can be read either way; inserting a row would break that.
  BuildTable(doc, {{k32, 0, -1},
                   {k32, 1, -1},
                   {k8, 2, -1},
                   {k32, 3, 5},
                   {k1, 4, 5},
                   {kFolder, 5, 6},
                   {kFolder, 6, -1},
                   {k32, 7, -1}});
  doc.LayerAt(1)->SetClipping(true);
  doc.LayerAt(2)->SetMasking(true);
  doc.LayerAt(4)->SetLocked(true);
  doc.LayerAt(5)->SetMode(layerModeThrough);
  doc.LayerAt(5)->SetAlpha(128);
  // Closing folder 6 hides 3, 4 and 5 from the UI list, while the folder itself stays listed.
  doc.LayerAt(6)->SetOpenFolder(false);
  doc.LayerAt(7)->SetDraft(true);
  doc.LayerAt(7)->SetGroup(3);
  // The groups on folder 6 and layer 7 differ so that LayerLinked(3, 2) can succeed only through
  // the enclosing folder, and LayerLinked(3, 3) fails although group 3 exists.
  doc.LayerAt(6)->SetGroup(2);
}

TEST(DocumentFolders, StructureAndInheritedStates) {
  CMangaEngine doc(nullptr, nullptr);
  BuildStack(doc);
  // These variables are captured by reference in the table below. FolderIndexThrough scales the
  // opacity it is handed, so the starting value matters: 255 * 128 / 255 gives 128.
  bool visible = true;
  int opacity = 255;
  bool clipOrMask = false;
  int first = 0, last = 0;
  const auto vec = [](std::vector<int> v) {
    std::string s;
    for (int x : v) s += std::to_string(x) + ",";
    return s;
  };
  std::vector<CMangaLayer*> uiLayers;
  std::vector<int> uiIndices;
  doc.UILayerList(uiLayers, uiIndices);
  // The two output vectors run in parallel: position 3 holds index 6, so uiLayers[3] must be the
  // layer at 6.
  EXPECT_EQ(vec(uiIndices), "0,1,2,6,7,");
  EXPECT_EQ(uiLayers[3], doc.LayerAt(6));

  // Do not reorder these rows: the names that start with spaces check what the call above them
  // wrote. FolderIndexThrough(3) passes over pass-through folder 5 and stops at 6. BelongLayers(6)
  // counts 3, 4 and 5, nested members included but not the folder, whereas FolderRange ends at the
  // folder itself, giving 3 to 6. Layers 0, 1 and 2 form one clipping run, so MergeClipping yields
  // base 0 only from its top, layer 2. BaseLayer reuses visible as its found flag, which stays
  // true even for a base that returns -1.
  Check({
      {"FolderIndex member", [&] { return doc.FolderIndex(3); }, 5},
      {"FolderIndex nested folder", [&] { return doc.FolderIndex(5); }, 6},
      {"FolderIndex top level", [&] { return doc.FolderIndex(7); }, -1},
      {"FolderIndexThrough", [&] { return doc.FolderIndexThrough(3, &visible, &opacity); }, 6},
      {"  scaled opacity", [&] { return opacity; }, 128},
      {"  visible", [&] { return visible; }, true},
      {"GetLevel", [&] { return doc.GetLevel(3); }, 2},
      {"GetLevel top", [&] { return doc.GetLevel(7); }, 0},
      {"LayerIndent", [&] { return doc.LayerIndent(1, &clipOrMask); }, 0},
      {"  clip or mask", [&] { return clipOrMask; }, true},
      {"LayerIndent invalid", [&] { return doc.LayerIndent(8, &clipOrMask); }, 0},
      {"LayerRoot member", [&] { return doc.LayerRoot(3); }, 6},
      {"LayerRoot top", [&] { return doc.LayerRoot(7); }, 7},
      {"BelongLayers outer", [&] { return int(doc.BelongLayers(6).size()); }, 3},
      {"BelongLayers of a layer", [&] { return int(doc.BelongLayers(3).size()); }, 0},
      {"FolderRange", [&] { return doc.FolderRange(6, &first, &last); }, true},
      {"  first", [&] { return first; }, 3},
      {"  last", [&] { return last; }, 6},
      {"FolderRange of a layer", [&] { return doc.FolderRange(7, &first, &last); }, false},
      {"  first reset", [&] { return first; }, -1},
      {"BelongFolder", [&] { return doc.BelongFolder(3, 6); }, true},
      {"BelongFolder outside", [&] { return doc.BelongFolder(7, 6); }, false},
      {"BelongFolder invalid", [&] { return doc.BelongFolder(-1, 6); }, false},
      {"LayerVisible", [&] { return doc.LayerVisible(3); }, true},
      {"LayerLocked own", [&] { return doc.LayerLocked(4); }, true},
      {"LayerLocked free", [&] { return doc.LayerLocked(3); }, false},
      {"LayerDraft", [&] { return doc.LayerDraft(7); }, true},
      {"LayerOpened inside closed", [&] { return doc.LayerOpened(3); }, false},
      {"LayerOpened closed folder itself", [&] { return doc.LayerOpened(6); }, true},
      {"LayerLinked through folder", [&] { return doc.LayerLinked(3, 2); }, true},
      {"LayerLinked other group", [&] { return doc.LayerLinked(3, 3); }, false},
      {"LayerNumWithoutFolder", [&] { return doc.LayerNumWithoutFolder(); }, 6},
      {"ClipBase of the base", [&] { return doc.ClipBase(0); }, true},
      {"ClipBase of a clipped layer", [&] { return doc.ClipBase(1); }, false},
      {"ClipBase of a folder's top member", [&] { return doc.ClipBase(4); }, false},
      {"Clippable(0)", [&] { return doc.Clippable(0); }, false},
      {"Clippable(1)", [&] { return doc.Clippable(1); }, true},
      {"Maskable(0)", [&] { return doc.Maskable(0); }, false},
      {"Maskable(2)", [&] { return doc.Maskable(2); }, true},
      {"MergeClipping mid-run", [&] { return doc.MergeClipping(doc.LayerAt(1), 1); }, -1},
      {"MergeClipping top of run", [&] { return doc.MergeClipping(doc.LayerAt(2), 2); }, 0},
      {"MergeClipping of a base", [&] { return doc.MergeClipping(doc.LayerAt(0), 0); }, -1},
      {"BaseLayer", [&] { return doc.BaseLayer(1, &visible); }, 0},
      {"BaseLayer of a base", [&] { return doc.BaseLayer(0, &visible); }, -1},
      {"  found", [&] { return visible; }, true},
      {"IncludeClip", [&] { return doc.IncludeClip(); }, true},
      {"IncludeMask", [&] { return doc.IncludeMask(); }, true},
      {"IncludeVectorLayer", [&] { return doc.IncludeVectorLayer(); }, false},
      {"IncludeHalftone", [&] { return doc.IncludeHalftone(); }, false},
      {"IncludeColoredLayer", [&] { return doc.IncludeColoredLayer(); }, false},
  });

  // Hiding the outer folder hides its members; their own flags stay.
  doc.LayerAt(6)->SetVisible(false);
  // Both variables are set again because the table has overwritten them. Starting from 200 shows
  // that the incoming opacity is scaled, not replaced: 200 * 128 / 255 is about 100.4, stored as
  // 100.
  visible = true;
  opacity = 200;
  doc.LayerAt(5)->SetVisible(false);
  EXPECT_FALSE(doc.LayerVisible(3));
  EXPECT_TRUE(doc.LayerAt(3)->Visible());
  // Hidden folders do not shorten the walk: it still ends at 6 and reports the hidden state only
  // through the visible flag.
  EXPECT_EQ(doc.FolderIndexThrough(3, &visible, &opacity), 6);
  EXPECT_FALSE(visible);
  EXPECT_EQ(opacity, 100);

  // The closed folder is two levels above layer 3, so opening only the direct parent would not be
  // enough.
  doc.OpenBelongFolder(3);
  EXPECT_TRUE(doc.LayerOpened(3));
  // The table found no coloured layer although 32-bit layers were present, so pixel depth alone
  // does not count; setting a colour on the 8-bit layer does.
  doc.LayerAt(2)->SetColor(Bpp32(0xff0000ff));
  EXPECT_TRUE(doc.IncludeColoredLayer());
  doc.LayerAt(2)->SetHalftone(halftoneCircle, 60, false);
  EXPECT_TRUE(doc.IncludeHalftone());
}

TEST(DocumentFolders, BrokenChainsEndEveryWalk) {
  // Layer 1's folder 10 and folder 11 name each other; folder 12 names
  // itself; layer 2 names a folder that does not exist.
  CMangaEngine doc(nullptr, nullptr);
  // IDs and indices differ here. Folder 10 sits at index 2, folder 11 at 3, folder 12 at 4 and
  // layer 2 at 5; the engine calls below take indices.
  BuildTable(doc, {{k32, 0, -1},
                   {k32, 1, 10},
                   {kFolder, 10, 11},
                   {kFolder, 11, 10},
                   {kFolder, 12, 12},
                   {k32, 2, 99}});
  for (int i = 0; i < doc.LayerNum(); ++i) {
    SCOPED_TRACE(i);
    bool visible = true;
    int opacity = 255;
    std::vector<CMangaLayer*> layers;
    std::vector<int> indices;
    // The results of these calls are ignored on purpose. What matters is that they return, since a
    // walk that followed the 10 and 11 cycle without a bound would hang the test.
    doc.LayerLocked(i);
    doc.LayerDraft(i);
    doc.LayerOpened(i);
    doc.LayerLinked(i, 0);
    doc.FolderIndexThrough(i, &visible, &opacity);
    doc.BelongFolder(i, 77);
    doc.OpenBelongFolder(i);
    doc.UILayerList(layers, indices);
    // Only layer 0 has an intact chain. A cycle, a folder naming itself and a missing parent all
    // make a layer count as not visible.
    EXPECT_EQ(doc.LayerVisible(i), i == 0);
    // Layer 0 is its own root, and every broken chain falls back to index 0 as well.
    EXPECT_EQ(doc.LayerRoot(i), 0);
    EXPECT_LE(doc.GetLevel(i), 2);
  }
  EXPECT_EQ(doc.GetLevel(1), 2);  // 10, 11, then the cycle closes
  EXPECT_EQ(doc.FolderIndex(1), 2);
  EXPECT_EQ(doc.FolderIndex(4), -1);  // a folder inside itself is inside nothing
  EXPECT_TRUE(doc.BelongLayers(4).empty());
  // Layer 1 and folder 11 (index 3) both name folder 10 as parent. Folder 10 is left out of its
  // own list although the cycle leads back to it.
  EXPECT_EQ(doc.BelongLayers(2), (std::vector<int>{1, 3}));
  // A parent ID that matches no folder gives the same -1 as a top-level layer.
  EXPECT_EQ(doc.FolderIndex(5), -1);

  // Removing and duplicating inside the broken structure stay bounded.
  doc.SetActive(4);
  EXPECT_TRUE(doc.SimpleDuplicate());
  int index = 0;
  EXPECT_NE(doc.AddLayerCopy(&index), nullptr);
  doc.SetActive(2);
  EXPECT_EQ(doc.AddLayerCopy(&index), nullptr);
  // Ten is the six original layers plus four copies. RemoveLayer(2) then takes six of them: 1, 10,
  // 11 and three copies, leaving 13 as the only copy.
  EXPECT_EQ(doc.LayerNum(), 10);
  doc.RemoveLayer(2);
  // Folder 10's copy keeps the parent 11 of its source, so the copies joined
  // the cycle and go with it.
  EXPECT_EQ(IDs(doc), (std::vector<int>{0, 12, 13, 2}));
}

TEST(DocumentFolders, PermissionsFollowTheActiveLayer) {
  // The change prepares a fresh document before the active layer is chosen. The question takes a
  // const engine, so asking for a permission cannot alter the document.
  struct Case {
    const char* name;
    int active;
    std::function<void(CMangaEngine&)> change;
    std::function<bool(const CMangaEngine&)> ask;
    bool expected;
  };
  const auto none = [](CMangaEngine&) {};
  const auto lockFolder = [](CMangaEngine& d) { d.LayerAt(3)->SetLocked(true); };
  const auto hideFolder = [](CMangaEngine& d) { d.LayerAt(3)->SetVisible(false); };
  // Layer 1 lies in folder 3, so this one pixel serves two cases: it gives the layer content and,
  // through it, the folder.
  const auto paint = [](CMangaEngine& d) {
    d.LayerAt(1)->Initialize(kCanvas, kCanvas);
    d.LayerAt(1)->Image32().PixelSet(2, 2, Bpp32(0xff000000));
  };
  // Builds a change function for n materials. The inner lambda captures by value because it runs
  // long after this call has returned and its parameters are gone.
  const auto materials = [](int n, int current) {
    return [=](CMangaEngine& d) {
      CMangaLayerOverlayProp prop;
      CImage32 picture;
      // A failed ASSERT returns only from this lambda, so the case itself would still go on to its
      // check.
      ASSERT_TRUE(picture.Resize(2, 2));
      picture.Fill(Bpp32(0xff000000));
      for (int k = 0; k < n; ++k) d.LayerAt(1)->Materials().AddImg(picture, prop, false);
      // Set after the loop, so the case does not depend on which item adding leaves as current.
      d.LayerAt(1)->Materials().Materials().objects.set_current(current);
    };
  };
  const auto remove = [](const CMangaEngine& d) { return d.CanRemoveLayer(); };
  const auto transform = [](const CMangaEngine& d) { return d.CanTransformLayer(); };
  const auto lower = [](const CMangaEngine& d) { return d.CanLayerLower(); };
  const auto upper = [](const CMangaEngine& d) { return d.CanLayerUpper(); };
  // Up means towards the higher index: of two materials, current 0 can go up but not down, and
  // current 1 the reverse.
  const auto materialUp = [](const CMangaEngine& d) { return d.CanMaterialUpper(); };
  const auto materialDown = [](const CMangaEngine& d) { return d.CanMaterialLower(); };
  const auto duplicate = [](const CMangaEngine& d) { return d.CanDuplicateLayer(); };
  // 0 top-level layer, 1 and 2 in folder 3, 4 empty folder.
  const Case cases[] = {
      {"remove a member", 1, none, remove, true},
      {"remove inside a locked folder", 1, lockFolder, remove, false},
      {"remove a folder, others remain", 3, none, remove, true},
      {"transform an empty layer", 1, none, transform, false},
      {"transform a painted layer", 1, paint, transform, true},
      {"transform inside a hidden folder", 1, [&](CMangaEngine& d) {
         // Painting first removes the other ground for refusal, an empty layer, so that the hidden
         // folder alone decides the answer.
         paint(d);
         hideFolder(d);
       }, transform, false},
      {"transform a folder with content", 3, paint, transform, true},
      {"transform a folder without content", 3, none, transform, false},
      {"transform an empty folder", 4, none, transform, false},
      {"lower the bottom layer", 0, none, lower, false},
      {"lower a member", 1, none, lower, true},
      {"raise the top layer", 4, none, upper, false},
      {"raise a member", 1, none, upper, true},
      {"duplicate a folder with members", 3, none, duplicate, true},
      {"material up without materials", 1, none, materialUp, false},
      {"material down without materials", 1, none, materialDown, false},
      {"material up from the first of two", 1, materials(2, 0), materialUp, true},
      {"material down from the first of two", 1, materials(2, 0), materialDown, false},
      {"material up from the last of two", 1, materials(2, 1), materialUp, false},
      {"material down from the last of two", 1, materials(2, 1), materialDown, true},
  };
  for (const Case& c : cases) {
    CMangaEngine doc(nullptr, nullptr);
    BuildTable(doc, {{k32, 0, -1}, {k32, 1, 3}, {k32, 2, 3}, {kFolder, 3, -1}, {kFolder, 4, -1}});
    c.change(doc);
    doc.SetActive(c.active);
    EXPECT_EQ(c.ask(doc), c.expected) << c.name;
  }

  // The only layer, and a folder holding every layer, cannot be removed.
  CMangaEngine single(nullptr, nullptr);
  ASSERT_TRUE(single.Initialize(kCanvas, kCanvas, layerType32));
  EXPECT_FALSE(single.CanRemoveLayer());
  CMangaEngine wrapped(nullptr, nullptr);
  // Removing a folder takes its members along, so removing this one would leave no layers.
  BuildTable(wrapped, {{k32, 0, 1}, {kFolder, 1, -1}});
  wrapped.SetActive(1);
  EXPECT_FALSE(wrapped.CanRemoveLayer());
  // The bottom layer may go down out of its folder.
  wrapped.SetActive(0);
  // In the table above, index 0 could not be lowered at top level. Here the same index can,
  // because the move changes the parent and not the position.
  EXPECT_TRUE(wrapped.CanLayerLower());
}

TEST(DocumentFolders, FolderRectUnitesVisibleUnlockedMembers) {
  CMangaEngine doc(nullptr, nullptr);
  BuildTable(doc, {{k32, 0, 5}, {k8, 1, 5}, {k1, 2, 5}, {k32, 3, -1}, {kFolder, 5, -1}});
  // Index 4 is the folder, whose ID is 5, so it gets no image.
  for (int i : {0, 1, 2, 3}) doc.LayerAt(i)->Initialize(300, 300);
  doc.LayerAt(0)->Image32().PixelSet(10, 10, Bpp32(0xff000000));
  // The offset moves the painted pixel from x 10 to x -118, which takes the united rectangle into
  // negative coordinates.
  doc.LayerAt(0)->SetOffset(-128, 0);
  doc.LayerAt(1)->Image8().PixelSet(260, 140, TBpp8(9));
  doc.LayerAt(2)->Image1().PixelSet(290, 290, TBpp1(1));
  // If the locked member counted, its pixel at y 290 would push the rectangle past its expected
  // bottom edge at 256.
  doc.LayerAt(2)->SetLocked(true);
  doc.LayerAt(3)->Image32().PixelSet(0, 290, Bpp32(0xff000000));  // not a member
  doc.SetActive(4);
  const NRECT r = doc.FolderRect();
  // The expected rectangle fits whole 128-pixel blocks. Pixel (-118, 10) lies in the block
  // starting at (-128, 0) and pixel (260, 140) in the one starting at (256, 128). Together they
  // span x from -128 to 384 and y from 0 to 256, hence 512 by 256.
  EXPECT_TRUE(r.Same(NRECT(-128, 0, 512, 256))) << r.x << "," << r.y << " " << r.w << "x" << r.h;
  doc.LayerAt(4)->SetVisible(false);
  EXPECT_TRUE(doc.FolderRect().IsNull());
  // An active layer that is not a folder gives a null rectangle, even though this one has a
  // painted pixel.
  doc.SetActive(3);
  EXPECT_TRUE(doc.FolderRect().IsNull());
}

TEST(DocumentFolders, ClipBuffersAndFirstUseFlags) {
  CMangaEngine doc(nullptr, nullptr);
  BuildTable(doc, {{k32, 0, -1}, {k32, 1, 9}, {k32, 2, 9}, {kFolder, 9, -1}, {k32, 3, -1}});
  doc.LayerAt(2)->SetClipping(true);
  doc.LayerAt(4)->SetClipping(true);
  // Receives the address of the base layer's own rectangle, so the checks compare pointers and not
  // contents.
  NRECT* dirty = nullptr;
  // The clipped member's base is the member below it, not the layer outside.
  EXPECT_EQ(doc.ClipBuffer(2, &dirty, 3), doc.LayerAt(1)->ClipBuffer(3));
  EXPECT_EQ(dirty, doc.LayerAt(1)->DirtyRect(3));
  // The clipped top layer's base is the folder beside it.
  EXPECT_EQ(doc.ClipBuffer(4, &dirty, 0), doc.LayerAt(3)->ClipBuffer(0));
  bool found = false;
  EXPECT_EQ(doc.BaseLayer(4, &found), 3);
  // A clipped bottom member has no base inside its folder.
  doc.LayerAt(1)->SetClipping(true);
  // Both members are now clipped, so the search down from index 2 passes index 1 and ends at the
  // folder's edge instead of taking layer 0.
  EXPECT_EQ(doc.BaseLayer(2, &found), -1);
  EXPECT_FALSE(found);
  EXPECT_EQ(doc.ClipBuffer(2, &dirty, 0), nullptr);
  // The folder's ID is 9, but the argument is an index and the list has five entries, so the
  // answer is null.
  EXPECT_EQ(doc.ClipBuffer(9, &dirty, 0), nullptr);

  // One call sets both the folder and the clip flag on every layer, but only for number 5; number
  // 4 stays unset.
  doc.InitFirstFolder(5);
  for (int i = 0; i < doc.LayerNum(); ++i) {
    EXPECT_TRUE(doc.LayerAt(i)->FirstFolder(5));
    EXPECT_TRUE(doc.LayerAt(i)->FirstClip(5));
    EXPECT_FALSE(doc.LayerAt(i)->FirstClip(4));
  }
}

TEST(DocumentFolders, LinkGroups) {
  CMangaEngine doc(nullptr, nullptr);
  BuildTable(doc, {{k32, 0, -1}, {k32, 1, -1}, {k32, 2, -1}, {k32, 3, -1}, {kFolder, 4, -1}});
  // Group 4 is in use before the first link, so a new group has to take 5, one above the largest.
  doc.LayerAt(3)->SetGroup(4);
  doc.LayerAt(2)->SetGroup(4);
  const auto groups = [&] {
    std::vector<int> g;
    for (int i = 0; i < doc.LayerNum(); ++i) g.push_back(doc.LayerAt(i)->Group());
    return g;
  };
  doc.SetActive(0);
  // SetGroup toggles the link between the active layer and the layer at the given index.
  doc.SetGroup(1);  // both unlinked, largest group 4: both join group 5
  EXPECT_EQ(groups(), (std::vector<int>{5, 5, 4, 4, -1}));
  doc.SetGroup(1);  // again: the second leaves and the group of one dissolves
  EXPECT_EQ(groups(), (std::vector<int>{-1, -1, 4, 4, -1}));

  doc.SetActive(2);
  doc.SetGroup(0);  // joins the active layer's group
  EXPECT_EQ(groups(), (std::vector<int>{4, -1, 4, 4, -1}));
  // Layers 0 and 2 are still linked after this, so group 4 survives, unlike the pair above that
  // shrank to one.
  doc.SetGroup(3);  // leaves; two remain
  EXPECT_EQ(groups(), (std::vector<int>{4, -1, 4, -1, -1}));

  // Folders without a group take no part; neither does the active layer itself.
  EXPECT_FALSE(doc.CanSetGroup(4));
  // Neither call may change anything: index 4 is a folder without a group, and index 2 is the
  // active layer.
  doc.SetGroup(4);
  doc.SetGroup(2);
  EXPECT_EQ(groups(), (std::vector<int>{4, -1, 4, -1, -1}));
  // Once the folder has a group of its own, it can be linked like a layer.
  doc.LayerAt(4)->SetGroup(9);
  EXPECT_TRUE(doc.CanSetGroup(4));
}

}  // namespace
}  // namespace neet
