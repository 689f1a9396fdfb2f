/*
 * Exercises a document's settings, edit lock and layer table through its public calls. Many of the
 * layer tests build a table from rows of kind, ID and parent, bottom layer first, make one index
 * active, run an operation and compare IDs, parents, active index and reported position with
 * values worked out by hand. An index is a place in the table and shifts as layers come and go,
 * while an ID stays with its layer and is what ParentID refers to, with −1 for the top level. The
 * edit lock is shared outside the documents, so a test that sets it must clear it again before the
 * next one runs.
 */
#include "engine/document/manga_engine.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <stdexcept>

#include "engine/base/messages/messages_engine.h"
#include "tests/document/document_test_support.h"
#include "tests/image/tiled_test_support.h"
#include "tests/support/language_scope.h"

namespace neet {
namespace {

using testing_document::BuildTable;
using testing_document::FillTo;
using testing_document::IDs;
using testing_document::k32;
using testing_document::kCanvas;
using testing_document::kFolder;
using testing_document::Parents;
using testing_tiles::CountTiles;

TEST(MangaCore, DefaultsAndCopy) {
  CMangaCore core(nullptr, nullptr);
  EXPECT_EQ(core.Title(), L"Untitled");
  EXPECT_EQ(core.Width(), 10);
  EXPECT_EQ(core.Height(), 10);
  EXPECT_EQ(core.Dpi(), 600);
  EXPECT_TRUE(core.CheckerBG());
  EXPECT_EQ(core.BGColor(), Bpp32(0xffffffff));
  EXPECT_FALSE(core.ComicGuide().present);

  // The title, size, dpi, checker flag and background colour set here differ from the defaults
  // checked above, so a setting that Copy skipped would show up as its old value.
  CMangaCore source(nullptr, nullptr);
  source.SetTitle(L"page 3");
  source.SetCanvasSize(300, 200);
  source.SetDpi(350);
  source.SetCheckerBG(false);
  source.SetBGColor(Bpp32(0xff204060));
  source.SetRevision(7);
  source.SetCreateTime(1700000000);
  source.SetEdited(true);
  source.ComicGuide().present = true;
  source.ComicGuide().spread = true;
  source.ComicGuide().innerWidth = 18.0;

  // The buffer gets a width of 40, unlike the source canvas of 300, so the last check can tell
  // that Copy carried the settings over and left this buffer alone.
  ASSERT_TRUE(core.BrushDensityA().Resize(40, 30));
  core.Copy(source);
  EXPECT_EQ(core.Title(), L"page 3");
  EXPECT_EQ(core.Width(), 300);
  EXPECT_EQ(core.Height(), 200);
  EXPECT_EQ(core.Dpi(), 350);
  EXPECT_FALSE(core.CheckerBG());
  EXPECT_EQ(core.BGColor(), Bpp32(0xff204060));
  EXPECT_EQ(core.Revision(), 7u);
  EXPECT_EQ(core.CreateTime(), 1700000000);
  EXPECT_TRUE(core.Edited());
  EXPECT_TRUE(core.ComicGuide().present && core.ComicGuide().spread);
  EXPECT_EQ(core.ComicGuide().innerWidth, 18.0);
  // Images are the target's own.
  EXPECT_EQ(core.BrushDensityA().Width(), 40);
}

// A long operation as the flattening and the edits write it.
bool LockedOperation(bool leaveEarly, bool* sawLock) {
  CEventLockScope lock;
  // Held tells whether this scope took the lock itself. If the lock was already set, the function
  // leaves before writing *sawLock, and the caller relies on its own false staying there.
  if (!lock.Held()) return false;
  *sawLock = EventLocked();
  if (leaveEarly) return false;
  {
    CEventLockScope inner;  // a nested step must not release the outer lock
    EXPECT_FALSE(inner.Held());
  }
  // The inner scope is destroyed by now. It did not take the lock, so its destructor must leave it
  // set, or the rest of the outer operation would run unlocked.
  EXPECT_TRUE(EventLocked());
  return true;
}

// Leaves a locked scope by a normal return, an early return and an exception, and expects the lock
// to be free after each, since a lock left set would make the next operation refuse.
TEST(EditLock, ScopeReleasesOnEveryWayOut) {
  ASSERT_FALSE(EventLocked());
  for (bool early : {false, true}) {
    bool saw = false;
    EXPECT_EQ(LockedOperation(early, &saw), !early);
    EXPECT_TRUE(saw);
    EXPECT_FALSE(EventLocked()) << "early return " << early;
  }
  // The throw unwinds the block before EXPECT_THROW catches it, so the scope's destructor has run
  // by the time the lock is read.
  EXPECT_THROW(
      {
        CEventLockScope lock;
        throw std::runtime_error("stop");
      },
      std::runtime_error);
  EXPECT_FALSE(EventLocked());

  // A lock set elsewhere refuses the operation and stays set.
  SetEventLocked(true);
  bool saw = false;
  EXPECT_FALSE(LockedOperation(false, &saw));
  EXPECT_FALSE(saw);
  EXPECT_TRUE(EventLocked());
  // No scope owns this lock, so it is cleared by hand; left set, it would refuse the locked
  // operations of tests that run later in the same process.
  SetEventLocked(false);
}

TEST(Document, FirstLayerIdsAndNames) {
  CMangaEngine doc(nullptr, nullptr);
  EXPECT_EQ(doc.LayerNum(), 0);
  // An empty table already answers 1 here, yet the layer that Initialize makes takes ID 0. The
  // next ID is then still 1, the largest ID 0 plus one.
  EXPECT_EQ(doc.NextLayerID(), 1);
  EXPECT_EQ(doc.MaxLayerID(), 0);
  ASSERT_TRUE(doc.Initialize(40, 30, layerType32));
  ASSERT_EQ(doc.LayerNum(), 1);
  ASSERT_EQ(doc.SelectNum(), 1);
  EXPECT_EQ(doc.SelectAt(0)->Mask().Width(), 40);
  const CMangaLayer* first = doc.ActiveLayer();
  EXPECT_EQ(first->ID(), 0);
  // The number in a default name is the ID plus one, after a prefix from the string table: ID 0
  // gives 1, ID 1 gives 2 and the folder with ID 2 gives 3.
  EXPECT_EQ(first->Name(), S(28) + L"1");
  EXPECT_EQ(first->Width(), 40);
  EXPECT_EQ(first->Owner(), &doc);

  int index = -1;
  const CMangaLayer* second = doc.AddLayer32(&index, true);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(second->ID(), 1);
  EXPECT_EQ(second->Name(), S(28) + L"2");
  EXPECT_EQ(doc.ActiveIndex(), 1);
  const CMangaLayer* folder = doc.AddLayerFolder(&index, true);
  EXPECT_EQ(folder->Name(), S(29) + L"3");
  EXPECT_EQ(folder->Mode(), layerModeThrough);
  EXPECT_EQ(doc.FindLayerByID(2), folder);
  // −1 stands for "no parent" in ParentID, so looking it up must find no layer.
  EXPECT_EQ(doc.FindLayerByID(-1), nullptr);
  doc.SetActiveByID(0);
  EXPECT_EQ(doc.ActiveIndex(), 0);
}

TEST(Document, DuplicateNamesAndPlace) {
  // The "Copy of" prefix depends on the interface language, so the language is fixed while the
  // names are compared.
  LanguageScope english(ML_ENGLISH);
  CMangaEngine doc(nullptr, nullptr);
  BuildTable(doc, {{k32, 0, -1}, {k32, 4, 9}, {kFolder, 9, -1}});
  doc.LayerAt(1)->SetName(L"Ink");
  doc.SetActive(1);
  int index = -1;
  // The copy lands directly above its original, at index 2, which pushes folder 9 up to index 3.
  // Its ID is the largest in the table plus one, 9 + 1 = 10.
  CMangaLayer* copy = doc.AddLayerCopy(&index);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), L"Copy of Ink");
  EXPECT_EQ(index, 2);
  EXPECT_EQ(doc.ActiveIndex(), 2);
  EXPECT_EQ(copy->ID(), 10);
  EXPECT_EQ(copy->ParentID(), 9);  // stays in the folder
  // A name that already says it is a copy is kept.
  EXPECT_EQ(doc.AddLayerCopy(&index)->Name(), L"Copy of Ink");
}

// Checks where a new layer lands, which depends on the active row, on whether that row is an open
// folder, on the kind being added and on useFolder.
TEST(Document, PlacementOfNewLayers) {
  // Table: 0 base, 1 member of folder 20, 2 folder 20 (inside folder 30),
  // 3 folder 30, 4 empty folder 40.
  enum Add { layer, folder };
  struct Case {
    const char* name;
    int active;  // −1: an empty table
    bool open20, open30, open40;
    Add add;
    bool useFolder;
    int index;   // where the new layer lands
    int parent;  // its ParentID
  };
  // With folder 20 active at index 2, a closed folder gets the new layer above it at 3, inside
  // folder 30, while an open one takes it in at 2 and moves up to 3 itself. The second case starts
  // with folder 30 closed around folder 20, so its LayerOpened check needs the addition to open
  // folder 30.
  const Case cases[] = {
      {"closed folder active: beside it", 2, false, true, true, layer, true, 3, 30},
      {"open folder active: its top member", 2, true, false, true, layer, true, 2, 20},
      {"member active: above it, same folder", 1, true, true, true, layer, true, 2, 20},
      {"open empty folder, new folder: above it", 4, true, true, true, folder, true, 5, -1},
      {"open empty folder, new layer: inside", 4, true, true, true, layer, true, 4, 40},
      {"without folders: top level", 1, true, true, true, layer, false, 2, -1},
      {"no active layer", -1, true, true, true, layer, true, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMangaEngine doc(nullptr, nullptr);
    if (c.active >= 0) {
      BuildTable(doc, {{k32, 0, -1}, {k32, 10, 20}, {kFolder, 20, 30}, {kFolder, 30, -1}, {kFolder, 40, -1}});
      doc.LayerAt(2)->SetOpenFolder(c.open20);
      doc.LayerAt(3)->SetOpenFolder(c.open30);
      doc.LayerAt(4)->SetOpenFolder(c.open40);
      doc.SetActive(c.active);
    } else {
      // Initialize without a layer kind sets the canvas size and leaves the table empty, which
      // gives the case with no active layer.
      ASSERT_TRUE(doc.Initialize(kCanvas, kCanvas));
    }
    // −9 matches none of the expected positions, so an index left unwritten would fail the
    // comparison.
    int index = -9;
    CMangaLayer* added = c.add == layer ? doc.AddLayer8(&index, c.useFolder) : doc.AddLayerFolder(&index, c.useFolder);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(doc.LayerAt(c.index), added);
    EXPECT_EQ(doc.ActiveIndex(), c.index);
    EXPECT_EQ(added->ParentID(), c.parent);
    EXPECT_EQ(added->Width(), kCanvas);
    // Every folder above the new layer is open.
    EXPECT_TRUE(doc.LayerOpened(c.index));
  }

  // "below" puts a layer under the active one.
  CMangaEngine doc(nullptr, nullptr);
  BuildTable(doc, {{k32, 0, -1}, {k32, 1, -1}});
  doc.SetActive(1);
  int index = -1;
  // The new layer takes the active layer's place at index 1, and the old active layer, ID 1, moves
  // up to index 2.
  CMangaLayer* below = doc.AddLayer32(&index, true, true);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(doc.LayerAt(1), below);
  EXPECT_EQ(doc.LayerAt(2)->ID(), 1);
}

TEST(Document, FolderCopyRemapsIdsAndParents) {
  CMangaEngine doc(nullptr, nullptr);
  // Members 3 and 4 of folder 5, which lies in folder 6; largest ID 7.
  BuildTable(doc, {{k32, 7, -1}, {k32, 3, 5}, {k32, 4, 5}, {kFolder, 5, 6}, {kFolder, 6, -1}});
  doc.SetActive(3);
  // A folder is copied as a block with its members, so the single-layer shortcut does not apply to
  // it.
  EXPECT_FALSE(doc.SimpleDuplicate());
  int index = -5;
  // A folder copy returns null and leaves index alone even when it succeeds, because it adds a
  // block of rows. The result has to be read from the table, so null alone does not mean failure.
  EXPECT_EQ(doc.AddLayerCopy(&index), nullptr);
  EXPECT_EQ(index, -5);
  // The copies' IDs are the old ones plus the largest ID plus one, here 7 + 1 = 8, so 3, 4 and 5
  // become 11, 12 and 13. The block goes in right above the original folder.
  EXPECT_EQ(IDs(doc), (std::vector<int>{7, 3, 4, 5, 11, 12, 13, 6}));
  // The copied members point to the copied folder, 13 in place of 5. The folder's own parent 6 was
  // not copied, so it stays as it is.
  EXPECT_EQ(Parents(doc), (std::vector<int>{-1, 5, 5, 6, 13, 13, 6, -1}));
  EXPECT_EQ(doc.Layers().current(), 6);
  EXPECT_EQ(doc.LayerAt(4)->Name(), L"L3");
  EXPECT_EQ(doc.BelongLayers(6), (std::vector<int>{4, 5}));
}

TEST(Document, IdsNearTheTopOfTheRangeStayUnique) {
  CMangaEngine doc(nullptr, nullptr);
  BuildTable(doc, {{k32, 0, -1}, {k32, INT32_MAX, INT32_MAX - 1}, {kFolder, INT32_MAX - 1, -1}});
  // The next ID would overflow: the smallest free one is taken instead.
  EXPECT_EQ(doc.NextLayerID(), 1);
  int index = 0;
  doc.SetActive(0);
  ASSERT_NE(doc.AddLayer32(&index, false), nullptr);
  EXPECT_EQ(doc.LayerAt(index)->ID(), 1);
  // The table held three layers before this addition, so the 2 in the name comes from ID 1 plus
  // one and not from the number of layers.
  EXPECT_EQ(doc.LayerAt(index)->Name(), S(28) + L"2");

  doc.SetActive(3);  // the folder
  EXPECT_EQ(doc.AddLayerCopy(&index), nullptr);
  ASSERT_EQ(doc.LayerNum(), 6);
  const std::vector<int> ids = IDs(doc);
  // A set drops duplicates, so equal sizes mean that no two layers share an ID. The exact values
  // are left open, as adding an offset to IDs this large would overflow.
  EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size());
  // The member's copy lies in the folder's copy; the folder copy at the top level.
  EXPECT_EQ(doc.LayerAt(4)->ParentID(), doc.LayerAt(5)->ID());
  EXPECT_EQ(doc.LayerAt(5)->ParentID(), -1);
  EXPECT_EQ(doc.BelongLayers(5), (std::vector<int>{4}));
}

TEST(Document, RemovingAFolderOfThree) {
  CMangaEngine doc(nullptr, nullptr);
  BuildTable(doc, {{k32, 0, -1},
                   {k32, 1, 4},
                   {k32, 2, 4},
                   {k32, 3, 4},
                   {kFolder, 4, -1},
                   {k32, 5, -1},
                   {k32, 6, -1},
                   {k32, 7, -1},
                   {k32, 8, -1}});
  doc.SetActive(4);
  doc.RemoveLayer(4);
  // The three members go with their folder, so nine rows become five. Index 4 is still in range
  // and now names the layer with ID 8.
  EXPECT_EQ(IDs(doc), (std::vector<int>{0, 5, 6, 7, 8}));
  // The active index keeps its number: the layer four places above the folder.
  EXPECT_EQ(doc.ActiveIndex(), 4);
  EXPECT_EQ(doc.ActiveLayer()->ID(), 8);

  doc.RemoveLayer(4);  // the top layer: the index is clamped
  EXPECT_EQ(doc.ActiveIndex(), 3);
  // An index outside the table removes nothing.
  doc.RemoveLayer(99);
  EXPECT_EQ(doc.LayerNum(), 4);
}

TEST(Document, ScatteredFolderIsRemovedAndCopiedExactly) {
  // Folder 9's members are not directly below it; layer 5 between them is
  // not a member.
  const auto build = [](CMangaEngine& doc) {
    BuildTable(doc, {{k32, 1, 9}, {k32, 5, -1}, {k32, 2, 9}, {kFolder, 9, -1}, {k32, 6, -1}});
    doc.SetActive(3);
  };
  CMangaEngine removed(nullptr, nullptr);
  build(removed);
  // Membership follows ParentID and not position, so the rows 0 and 2 are found and row 1 between
  // them is skipped.
  EXPECT_EQ(removed.BelongLayers(3), (std::vector<int>{0, 2}));
  removed.RemoveLayer(3);
  EXPECT_EQ(IDs(removed), (std::vector<int>{5, 6}));

  CMangaEngine copied(nullptr, nullptr);
  build(copied);
  EXPECT_TRUE(copied.CanDuplicateLayer());
  // The caller may pass null when it does not need the position.
  EXPECT_EQ(copied.AddLayerCopy(nullptr), nullptr);
  // Exactly the two members and the folder, as one block with the folder on top.
  EXPECT_EQ(IDs(copied), (std::vector<int>{1, 5, 2, 9, 11, 12, 19, 6}));
  EXPECT_EQ(Parents(copied), (std::vector<int>{9, -1, 9, -1, 19, 19, -1, -1}));
}

TEST(Document, FullTableRefusesEveryAddition) {
  CMangaEngine doc(nullptr, nullptr);
  BuildTable(doc, {{k32, 1, 3}, {k32, 2, 3}, {kFolder, 3, -1}});
  // Two free places are left: room for one more layer, but not for the folder with its two
  // members.
  FillTo(doc, CMangaEngine::kMaxLayers - 2);
  // The folder's block of three no longer fits: nothing changes.
  doc.SetActive(2);
  EXPECT_TRUE(doc.CanAddLayer());
  EXPECT_FALSE(doc.CanDuplicateLayer());
  EXPECT_EQ(doc.AddLayerCopy(nullptr), nullptr);
  EXPECT_EQ(doc.LayerNum(), CMangaEngine::kMaxLayers - 2);

  FillTo(doc, CMangaEngine::kMaxLayers);
  doc.SetActive(5);
  EXPECT_FALSE(doc.CanAddLayer());
  int index = -1;
  EXPECT_EQ(doc.AddLayer32(&index, true), nullptr);
  // The place is worked out from the active index, 5 + 1 = 6, before the full table refuses the
  // layer, so a written index does not prove that a layer was added.
  EXPECT_EQ(index, 6);  // the position is reported
  EXPECT_EQ(doc.AddLayerFolder(&index, true), nullptr);
  EXPECT_EQ(doc.AddLayerCopy(&index), nullptr);
  EXPECT_EQ(doc.AddLayer(0, doc.LayerAt(0)), nullptr);
  EXPECT_EQ(doc.AddLayerForPSD(Bpp32(0xffffffff)), nullptr);
  EXPECT_EQ(doc.LayerNum(), CMangaEngine::kMaxLayers);
  EXPECT_EQ(doc.ActiveIndex(), 5);

  // Counting starts at 1 because Initialize has already made the first selection.
  for (int i = 1; i < CMangaEngine::kMaxSelects; ++i) ASSERT_NE(doc.AddSelect8(nullptr), nullptr);
  EXPECT_EQ(doc.AddSelect8(nullptr), nullptr);
}

TEST(Document, SetImageMakesOneLayerOfTheKind) {
  CMangaEngine doc(nullptr, nullptr);
  CImage8 grey;
  ASSERT_TRUE(grey.Resize(200, 150));
  grey.Fill(TBpp8(0));
  // With tiles of 128 pixels, (130, 140) lies in the second column and second row. The other tiles
  // hold only zeros and must not be allocated, hence the count of 1 below.
  grey.PixelSet(130, 140, TBpp8(77));
  ASSERT_TRUE(doc.SetImage(grey));
  EXPECT_EQ(doc.Width(), 200);
  EXPECT_EQ(doc.Height(), 150);
  ASSERT_EQ(doc.LayerNum(), 1);
  EXPECT_EQ(doc.ActiveLayer()->Type(), layerType8);
  EXPECT_EQ(doc.ActiveLayer()->Image8().PixelGet(130, 140).v, 77);
  EXPECT_EQ(CountTiles(doc.ActiveLayer()->Image8()), 1);
  EXPECT_EQ(doc.LayerCopy8().PixelGet(130, 140).v, 77);  // the backup follows

  // An image that was given no size is refused before the document is touched, so the size and the
  // layer set above remain.
  CImageTile32 empty;
  EXPECT_FALSE(doc.SetImage(empty));
  EXPECT_EQ(doc.Width(), 200);
  EXPECT_EQ(doc.LayerNum(), 1);
}

TEST(Document, CopyRebuildsTheWholeDocument) {
  CMangaEngine source(nullptr, nullptr);
  BuildTable(source, {{k32, 0, -1}, {k32, 1, 2}, {kFolder, 2, -1}});
  source.SetTitle(L"source");
  // The layer is sized to the canvas first, so that the pixel written next lies inside its image.
  source.LayerAt(1)->Initialize(kCanvas, kCanvas);
  source.LayerAt(1)->Image32().PixelSet(3, 4, Bpp32(0xff0000ff));
  source.SelectAt(0)->Mask().PixelSet(5, 6, TBpp8(255));
  source.SetActive(1);

  CMangaEngine doc(nullptr, nullptr);
  // The target starts with another size and another layer kind, so Copy has to replace the old
  // contents and not merely add to them.
  ASSERT_TRUE(doc.Initialize(50, 50, layerType8));
  ASSERT_TRUE(doc.Copy(source));
  EXPECT_EQ(doc.Title(), L"source");
  EXPECT_EQ(doc.Width(), kCanvas);
  EXPECT_EQ(IDs(doc), IDs(source));
  EXPECT_EQ(Parents(doc), Parents(source));
  EXPECT_EQ(doc.ActiveIndex(), 1);
  // The copied layers and selections must point back to the document that now holds them, not to
  // the source.
  EXPECT_EQ(doc.LayerAt(1)->Owner(), &doc);
  EXPECT_EQ(doc.LayerAt(1)->Image32().PixelGet(3, 4), Bpp32(0xff0000ff));
  EXPECT_EQ(doc.SelectAt(0)->Mask().PixelGet(5, 6).v, 255);
  EXPECT_EQ(doc.SelectAt(0)->Owner(), &doc);
  EXPECT_EQ(doc.LayerCopy32().PixelGet(3, 4), Bpp32(0xff0000ff));

  EXPECT_TRUE(doc.Copy(doc));  // copying onto itself changes nothing
  EXPECT_EQ(doc.LayerNum(), 3);
}

TEST(Document, SetLayerSwapsOwnership) {
  CMangaEngine doc(nullptr, nullptr);
  BuildTable(doc, {{k32, 0, -1}, {k32, 1, -1}});
  CMangaLayer* original = doc.LayerAt(1);
  auto outside = std::make_unique<CMangaLayer>();
  CMangaLayer* entering = outside.get();
  // SetLayer takes the unique_ptr by reference and swaps it with the table's entry: the document
  // owns the new layer afterwards and the caller owns the old one.
  ASSERT_TRUE(doc.SetLayer(1, outside));
  EXPECT_EQ(doc.LayerAt(1), entering);
  EXPECT_EQ(entering->Owner(), &doc);
  EXPECT_EQ(outside.get(), original);  // handed back, not destroyed
  // Index 2 is one past the last layer. An index out of range and an empty pointer are both
  // refused.
  EXPECT_FALSE(doc.SetLayer(2, outside));
  std::unique_ptr<CMangaLayer> none;
  EXPECT_FALSE(doc.SetLayer(0, none));
}

TEST(Document, SetActiveRefreshesBackupsAndTheLeftLayer) {
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(kCanvas, kCanvas, layerType32));
  int index = 0;
  CMangaLayer* grey = doc.AddLayer8(&index, false);
  grey->Image8().PixelSet(1, 1, TBpp8(200));
  grey->OnUpdate();
  // Edit marks the layer as changed. Moving the active index away from it is what recounts the
  // histogram and clears the mark.
  grey->Edit();
  doc.SetActive(-7);  // clamped to 0
  EXPECT_EQ(doc.ActiveIndex(), 0);
  EXPECT_FALSE(grey->IsEdited());  // its histogram was brought up to date
  EXPECT_EQ(grey->Histogram()[200], 1u);
  EXPECT_EQ(CountTiles(doc.LayerCopy8()), 0);  // only the active kind's copy is filled
  // 99 is clamped to the last index, 1, so the 8-bit layer is active again and its pixel appears
  // in the 8-bit backup.
  doc.SetActive(99);
  EXPECT_EQ(doc.ActiveIndex(), 1);
  EXPECT_EQ(doc.LayerCopy8().PixelGet(1, 1).v, 200);
  EXPECT_EQ(doc.BrushDensityC().Width(), kCanvas);
  EXPECT_EQ(doc.BrushDensityA().Width(), kCanvas);

  // Editing the document marks the active layer as well, here the grey one at index 1.
  doc.Edit();
  EXPECT_TRUE(doc.Edited());
  EXPECT_TRUE(grey->IsEdited());
}

TEST(Document, PsdBackgroundLayer) {
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(200, 130, layerType32));
  CMangaLayer* bg = doc.AddLayerForPSD(Bpp32(0xff336699));
  ASSERT_EQ(doc.LayerAt(0), bg);
  EXPECT_EQ(bg->Name(), L"BG");
  EXPECT_EQ(bg->Type(), layerType1);
  EXPECT_EQ(bg->Color(), Bpp32(0xff336699));
  EXPECT_EQ(bg->ID(), 1);
  // The 200 × 130 canvas needs two columns and two rows of 128-pixel tiles. The background fills
  // them all, down to the last pixel at (199, 129).
  EXPECT_EQ(CountTiles(bg->Image1()), 4);
  EXPECT_EQ(bg->Image1().PixelGet(199, 129).v, 1);
}

}  // namespace
}  // namespace neet
