#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/messages/messages_window.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/edit/clipboard.h"
#include "engine/edit/copy_paste.h"
#include "engine/edit/canvas_edit.h"
#include "engine/edit/selected_part.h"
#include "engine/edit/undo_redo_act.h"
#include "platform/os/clipboard.h"
#include "tests/edit/edit_hub_fake.h"
#include "tests/shell/recording_services.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/refusing_clipboard.h"

namespace neet {
namespace {

class CopyPaste : public ::testing::Test {
 protected:
  void SetUp() override {
    SetClipboardEmpty();
    ASSERT_TRUE(hub.doc.Initialize(300, 200, layerType32));
    CMangaLayer& layer = *hub.doc.ActiveLayer();
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x) layer.Image32().PixelSet(x, y, TBpp32{uint8_t(x), uint8_t(y), 9, 150});
  }
  void Select(const NRECT& r) {
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) hub.doc.ActiveSelect()->Mask().PixelSet(x, y, TBpp8(255));
  }
  FakeEditHub hub;
};

TEST_F(CopyPaste, SelectedPartPastesBackInPlace) {
  Select(NRECT(100, 50, 100, 100));
  EventCopy(&hub);
  EXPECT_EQ(EventPaste(&hub, nullptr), kUpdatePaste);
  CMangaLayer& pasted = *hub.doc.ActiveLayer();
  ASSERT_NE(&pasted, hub.doc.LayerAt(0));
  EXPECT_TRUE(pasted.Image32().AllocatedRectDetail().Same(NRECT(100, 50, 100, 100)));
  EXPECT_EQ(pasted.Image32().PixelGet(150, 70).a, 150) << "our own picture keeps its alpha";
  EXPECT_EQ(pasted.Image32().PixelGet(150, 70).b, 150);
  EXPECT_EQ(hub.undo.NextUndo()->name, "Paste (32bpp)");

  // Into another document the picture lands at the origin.
  FakeEditHub other;
  ASSERT_TRUE(other.doc.Initialize(300, 200, layerType32));
  // The copy record lives in the settings all documents share.
  other.system.SetCopyPos(100, 50, &hub.doc);
  EventPaste(&other, nullptr);
  EXPECT_TRUE(other.doc.ActiveLayer()->Image32().AllocatedRectDetail().Same(NRECT(0, 0, 100, 100)));
}

// Copying a folder that cannot be flattened, or a selected part that
// cannot be made, for lack of memory leaves the clipboard and the copy
// position as they were and says why: a blank or partial picture would be
// pasted as if it were the copied pixels.
TEST_F(CopyPaste, APictureThatCannotBeMadeIsNotCopied) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  int index = -1;
  ASSERT_NE(hub.doc.AddLayerFolder(&index, false), nullptr);
  ASSERT_NE(hub.doc.AddLayer32(&index, true), nullptr);  // into the folder
  hub.doc.SetActive(hub.doc.LayerNum() - 1);
  ASSERT_EQ(hub.doc.ActiveLayer()->Type(), layerTypeFolder);
  CImageTile32 earlier;
  ASSERT_TRUE(earlier.Resize(3, 2));
  earlier.PixelSet(1, 1, TBpp32{1, 2, 3, 255});
  ASSERT_TRUE(SetClipboard(earlier));
  auto& board = static_cast<platform::MemoryClipboard&>(platform::ClipboardService());
  std::string before;
  ASSERT_TRUE(board.Read(kMimePng, 1 << 20, before));
  hub.system.SetCopyPos(7, 9, &hub.doc);
  RecordingServices messages;
  {
    // A colour tile takes 64 KiB: the folder cannot be flattened.
    testing_support::AllocationProbe probe(size_t(32) << 10);
    EventCopy(&hub);
  }
  std::string after;
  ASSERT_TRUE(board.Read(kMimePng, 1 << 20, after));
  EXPECT_EQ(after, before);
  int x = 0, y = 0;
  hub.system.GetCopyPos(x, y, &hub.doc);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 9);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].rfind(ChildStr(0), 0), 0u) << "the out-of-memory text";

  // The selected part of a painted layer whose tiles cannot be made: the
  // same.
  hub.doc.SetActive(0);
  ASSERT_EQ(hub.doc.ActiveLayer()->Type(), layerType32);
  Select(NRECT(100, 50, 100, 100));
  {
    testing_support::AllocationProbe probe(size_t(32) << 10);
    EventCopy(&hub);
  }
  ASSERT_TRUE(board.Read(kMimePng, 1 << 20, after));
  EXPECT_EQ(after, before);
  hub.system.GetCopyPos(x, y, &hub.doc);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 9);
  ASSERT_EQ(messages.messages.size(), 2u);
  EXPECT_EQ(messages.messages[1].rfind(ChildStr(0), 0), 0u) << "the out-of-memory text";

  // A layer reaching left of the canvas, copied from its first drawn pixel
  // on, whose copy cannot be made: the same.
  hub.doc.ActiveSelect()->Mask().Clear();
  ASSERT_TRUE(hub.doc.ActiveLayer()->Move(-80, 0));
  ASSERT_LT(hub.doc.ActiveLayer()->OffsetX(), 0);
  {
    testing_support::AllocationProbe probe(size_t(32) << 10);
    EventCopy(&hub);
  }
  ASSERT_TRUE(board.Read(kMimePng, 1 << 20, after));
  EXPECT_EQ(after, before);
  hub.system.GetCopyPos(x, y, &hub.doc);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 9);
  ASSERT_EQ(messages.messages.size(), 3u);
  EXPECT_EQ(messages.messages[2].rfind(ChildStr(0), 0), 0u) << "the out-of-memory text";
}

// A picture that cannot be put on the clipboard (memory ran out making its
// clipboard forms, here the bitmap of the whole canvas) is said, and the
// copy position stays, whatever the layer and for a merged copy too; a
// folder's selected part that cannot be made after the folder was
// flattened is said too.
TEST_F(CopyPaste, ACopyTheClipboardCannotTakeIsSaid) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  int index = -1;
  CMangaLayer* folder = hub.doc.AddLayerFolder(&index, false);
  ASSERT_NE(folder, nullptr);
  CMangaLayer* inside = hub.doc.AddLayer32(&index, true);  // into the folder
  ASSERT_NE(inside, nullptr);
  inside->Image32().PixelSet(5, 5, TBpp32{1, 2, 3, 255});
  const auto activate = [&](const CMangaLayer* layer) {
    for (int i = 0; i < hub.doc.LayerNum(); ++i)
      if (hub.doc.LayerAt(i) == layer) hub.doc.SetActive(i);
    ASSERT_EQ(hub.doc.ActiveLayer(), layer);
  };
  // Blocks above 32 KiB are refused (a tile, the clipboard's bitmap of the
  // canvas or of the part), but for the first `spared`.
  const size_t refuseAbove = size_t(32) << 10;
  const auto copyKeepsThePosition = [&](int spared, void (*copy)(EditHub*) = EventCopy) {
    RecordingServices messages;
    hub.system.SetCopyPos(7, 9, &hub.doc);
    {
      testing_support::AllocationProbe probe(refuseAbove, spared);
      copy(&hub);
    }
    int x = 0, y = 0;
    hub.system.GetCopyPos(x, y, &hub.doc);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 9);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].rfind(ChildStr(0), 0), 0u) << "the out-of-memory text";
  };
  {
    SCOPED_TRACE("a painted layer");
    activate(inside);
    copyKeepsThePosition(0);
  }
  {
    SCOPED_TRACE("a text layer");
    hub.doc.ActiveLayer()->SetType(layerTypeText);
    copyKeepsThePosition(0);
    hub.doc.ActiveLayer()->SetType(layerType32);
  }
  // The folder: as many tiles as its flattening takes are spared, so that
  // the next step is the first refused.
  int flattening = 0;
  for (;; ++flattening) {
    ASSERT_LT(flattening, 64);
    CImageTile32 work;
    testing_support::AllocationProbe probe(refuseAbove, flattening);
    if (hub.doc.Raster().RasterizeFolder(&work, folder)) break;
  }
  activate(folder);
  {
    SCOPED_TRACE("a folder");
    copyKeepsThePosition(flattening);
  }
  {
    SCOPED_TRACE("a folder's selected part");
    Select(NRECT(0, 0, 100, 100));
    copyKeepsThePosition(flattening);
  }
  {
    SCOPED_TRACE("a merged copy of the selection");
    int merging = 0;
    for (;; ++merging) {
      ASSERT_LT(merging, 64);
      CImageTile32 picture;
      testing_support::AllocationProbe probe(refuseAbove, merging);
      if (FlattenSelected(hub.doc, CRasterizeOption(), picture, nullptr)) break;
    }
    copyKeepsThePosition(merging, EventCopyCombined);
  }
}

// Cutting again where the first cut left nothing keeps the redo steps and
// the document unmarked; the clipboard still takes the (empty) part.
TEST_F(CopyPaste, CuttingEmptyPixelsRecordsNothing) {
  Select(NRECT(10, 10, 20, 20));
  ASSERT_EQ(EventCut(&hub), kUpdateCut);
  const int steps = hub.undo.Count();
  hub.doc.SetEdited(false);
  EXPECT_EQ(EventCut(&hub), kUpdateCut);
  EXPECT_EQ(hub.undo.Count(), steps);
  EXPECT_FALSE(hub.doc.Edited());
  CImage32 clip;
  int depth = 0;
  ASSERT_TRUE(GetClipImage(&clip, nullptr, nullptr, &depth));
  EXPECT_EQ(clip.PixelGet(0, 0).a, 0);
}

TEST_F(CopyPaste, CutClearsExactlyTheSelection) {
  EXPECT_EQ(EventCut(&hub), 0) << "nothing selected";
  Select(NRECT(10, 10, 20, 20));
  EXPECT_EQ(EventCut(&hub), kUpdateCut);
  CMangaLayer& layer = *hub.doc.LayerAt(0);
  EXPECT_EQ(layer.Image32().PixelGet(15, 15).a, 0);
  EXPECT_EQ(layer.Image32().PixelGet(35, 15).a, 150);
  EXPECT_EQ(hub.undo.NextUndo()->name, "Cut");
  EXPECT_TRUE(hub.undo.NextUndo()->rect.Same(NRECT(10, 10, 20, 20)));
  CImage32 clip;
  int depth = 0;
  ASSERT_TRUE(GetClipImage(&clip, nullptr, nullptr, &depth));
  EXPECT_EQ(clip.Width(), 20);
  EXPECT_EQ(clip.PixelGet(0, 0).b, 10);

  FakeEditHub text;
  ASSERT_TRUE(text.doc.Initialize(64, 64, layerTypeText));
  text.doc.ActiveSelect()->Mask().PixelSet(1, 1, TBpp8(255));
  EXPECT_EQ(EventCut(&text), kUpdateCut);
  EXPECT_EQ(text.undo.Count(), 0);
  FakeEditHub vector;
  ASSERT_TRUE(vector.doc.Initialize(64, 64, layerTypeVector));
  vector.doc.ActiveSelect()->Mask().PixelSet(1, 1, TBpp8(255));
  EXPECT_EQ(EventCut(&vector), 0);
}

// A cut records where its part lay and the page's resolution; one the
// clipboard refused leaves the layer and the record of the picture still
// there as they were, so that it pastes where it came from.
TEST_F(CopyPaste, ACutRecordsItsPlaceOnlyWhenTheClipboardTookIt) {
  hub.doc.SetDpi(350);
  Select(NRECT(10, 10, 20, 20));
  for (const bool refused : {true, false}) {
    SCOPED_TRACE(refused ? "refused" : "taken");
    hub.system.SetCopyPos(7, 9, &hub.doc);
    hub.system.SetCopyDpi(1200);
    {
      std::optional<testing_support::RefusingClipboard> board;
      if (refused) board.emplace(kMimeText, "before");
      EXPECT_EQ(EventCut(&hub), refused ? 0 : kUpdateCut);
    }
    int x = 0, y = 0;
    hub.system.GetCopyPos(x, y, &hub.doc);
    EXPECT_EQ(x, refused ? 7 : 10);
    EXPECT_EQ(y, refused ? 9 : 10);
    EXPECT_EQ(hub.system.CopyDpi(), refused ? 1200 : 350);
    EXPECT_EQ(hub.doc.LayerAt(0)->Image32().PixelGet(15, 15).a, refused ? 150 : 0);
  }
}

TEST_F(CopyPaste, DepthsAndForeignPictures) {
  FakeEditHub grey;
  ASSERT_TRUE(grey.doc.Initialize(40, 30, layerType8));
  grey.doc.ActiveLayer()->Image8().PixelSet(3, 4, TBpp8(200));
  EventCopy(&grey);
  EventPaste(&grey, nullptr);
  EXPECT_EQ(grey.doc.ActiveLayer()->Type(), layerType8);
  EXPECT_EQ(grey.doc.ActiveLayer()->Image8().PixelGet(3, 4), 200);
  EXPECT_EQ(grey.undo.NextUndo()->name, "Paste (8bpp)");

  // Another program's colour picture: without a yes, opaque.
  CImageTile32 theirs;
  ASSERT_TRUE(theirs.Resize(2, 2));
  theirs.PixelSet(0, 0, TBpp32{1, 2, 3, 40});
  ASSERT_TRUE(SetClipboard(theirs));
  auto& board = static_cast<platform::MemoryClipboard&>(platform::ClipboardService());
  std::string png;
  ASSERT_TRUE(board.Read(kMimePng, 1 << 20, png));
  board.Replace({{kMimePng, png}});
  EXPECT_EQ(EventPaste(&hub, nullptr), kUpdatePaste);
  EXPECT_EQ(hub.doc.ActiveLayer()->Image32().PixelGet(0, 0).a, 255);
  SetClipboardEmpty();
  EXPECT_EQ(EventPaste(&hub, nullptr), 0);
}

// A picture another program put on the clipboard after a copy here did not
// come from the copied place: it goes to the canvas corner, whatever its
// depth.
TEST_F(CopyPaste, AnotherProgramsPictureGoesToTheCornerNotToTheLastCopy) {
  CImageTile32 colour;
  ASSERT_TRUE(colour.Resize(3, 2));
  colour.PixelSet(0, 0, TBpp32{1, 2, 3, 255});
  CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(3, 2));
  grey.PixelSet(0, 0, TBpp8(200));
  auto& board = static_cast<platform::MemoryClipboard&>(platform::ClipboardService());
  const struct {
    const char* mime;
    std::function<bool()> put;
    TLayerType type;
  } cases[] = {{kMimePng, [&] { return SetClipboard(colour); }, layerType32},
               {kMimeBmp, [&] { return SetClipboard(grey); }, layerType8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mime);
    Select(NRECT(100, 50, 100, 100));
    EventCopy(&hub);
    ASSERT_TRUE(c.put());
    std::string theirs;
    ASSERT_TRUE(board.Read(c.mime, 1 << 20, theirs));
    board.Replace({{c.mime, theirs}});
    ASSERT_EQ(EventPaste(&hub, nullptr), kUpdatePaste);
    const CMangaLayer& pasted = *hub.doc.ActiveLayer();
    ASSERT_EQ(pasted.Type(), c.type);
    const NRECT drawn = c.type == layerType32 ? pasted.Image32().AllocatedRectDetail() : pasted.Image8().AllocatedRectDetail();
    EXPECT_EQ(drawn.x + pasted.OffsetX(), 0);
    EXPECT_EQ(drawn.y + pasted.OffsetY(), 0);
  }
}

// The copied place follows the picture when the canvas is cropped, resized
// about an anchor or turned before the paste, and goes back with an undone
// canvas change; the old canvas coordinates would put the part elsewhere or
// off the canvas.
TEST_F(CopyPaste, APasteAfterACanvasChangeLandsOnTheCopiedContent) {
  const auto undoLast = [this] { UndoRedoAct(undoModeUndo, nullptr, &hub.doc, &hub.view, &hub.undo, nullptr); };
  const NRECT trim(40, 20, 200, 150);
  const struct {
    const char* change;
    std::function<void()> run;
    int x, y;
  } cases[] = {
      {"crop", [&] { EXPECT_TRUE(hub.doc.Trim(&trim, nullptr)); }, 60, 30},
      // 300 × 200 grown to 500 × 300 with the picture in the bottom-right corner.
      {"resize", [&] { EXPECT_TRUE(hub.doc.Resize(500, 300, 8, nullptr)); }, 300, 150},
      // The 100 × 60 place turns into 60 × 100 at (90, 100); the upright part
      // is centred on it.
      {"turn", [&] { EventRotate(&hub, rotateRight); }, 70, 120},
      {"undone crop",
       [&] {
         hub.undo.PushUndoCore(hub.doc, "Trimming");
         hub.doc.Trim(&trim, nullptr);
         undoLast();
       },
       100, 50},
      {"undone turn",
       [&] {
         EventRotate(&hub, rotateLeft);
         undoLast();
       },
       100, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    SetUp();
    hub.undo.Clear();
    Select(NRECT(100, 50, 100, 60));
    EventCopy(&hub);
    hub.doc.ActiveSelect()->Clear();
    c.run();
    ASSERT_EQ(EventPaste(&hub, nullptr), kUpdatePaste);
    const CMangaLayer& pasted = *hub.doc.ActiveLayer();
    const NRECT drawn = pasted.Image32().AllocatedRectDetail();
    EXPECT_EQ(drawn.x + pasted.OffsetX(), c.x);
    EXPECT_EQ(drawn.y + pasted.OffsetY(), c.y);
  }
}

TEST_F(CopyPaste, OffsetLayerCopiesFromItsFirstPixelAndRecordsWhereItLies) {
  FakeEditHub moved;
  ASSERT_TRUE(moved.doc.Initialize(256, 256, layerType32));
  CMangaLayer& layer = *moved.doc.ActiveLayer();
  ASSERT_TRUE(layer.InitializeOnMove(384, 256));
  layer.SetOffset(-128, 0);
  layer.Image32().PixelSet(150, 20, TBpp32{1, 1, 1, 255});
  EventCopy(&moved);
  EventPaste(&moved, nullptr);
  EXPECT_EQ(moved.doc.ActiveLayer()->Image32().PixelGet(22, 20).a, 255) << "where the pixel was shown";
}

TEST_F(CopyPaste, ALayerPastOneEdgeComesBackWhole) {
  // A block moved partly off each edge in turn, copied and pasted: every
  // pixel of it, on and off the canvas, is where it was.
  struct Edge {
    int dx, dy;
  };
  for (const Edge e : {Edge{-80, 0}, Edge{0, -90}, Edge{180, 0}, Edge{0, 170}}) {
    SCOPED_TRACE(e.dx * 1000 + e.dy);
    FakeEditHub moved;
    ASSERT_TRUE(moved.doc.Initialize(256, 256, layerType32));
    CMangaLayer& layer = *moved.doc.ActiveLayer();
    for (int y = 30; y < 130; ++y)
      for (int x = 20; x < 120; ++x) layer.Image32().PixelSet(x, y, TBpp32{uint8_t(x), uint8_t(y), 7, 255});
    ASSERT_TRUE(layer.Move(e.dx, e.dy));
    EventCopy(&moved);
    ASSERT_EQ(EventPaste(&moved, nullptr), kUpdatePaste);
    const CMangaLayer& pasted = *moved.doc.ActiveLayer();
    ASSERT_NE(&pasted, &layer);
    EXPECT_EQ(pasted.OffsetX() % 128, 0);
    EXPECT_EQ(pasted.OffsetY() % 128, 0);
    for (int y = 30 + e.dy; y < 130 + e.dy; ++y)
      for (int x = 20 + e.dx; x < 120 + e.dx; ++x)
        ASSERT_EQ(pasted.Image32().PixelGet(x - pasted.OffsetX(), y - pasted.OffsetY()),
                  (TBpp32{uint8_t(x - e.dx), uint8_t(y - e.dy), 7, 255}))
            << x << "," << y;
  }
}

TEST_F(CopyPaste, MergedCopyCompositesTheSelection) {
  RecordingServices messages;
  Select(NRECT(5, 6, 7, 8));
  EventCopyCombined(&hub);
  CImage32 clip;
  ASSERT_TRUE(GetClipImage(&clip, nullptr, nullptr, nullptr));
  EXPECT_EQ(clip.Width(), 7);
  EXPECT_EQ(clip.Height(), 8);

  // With the edit lock held elsewhere the flatten is refused: the clipboard
  // keeps the picture it had, not an empty one.
  Select(NRECT(0, 0, 20, 30));
  SetEventLocked(true);
  EventCopyCombined(&hub);
  SetEventLocked(false);
  ASSERT_TRUE(GetClipImage(&clip, nullptr, nullptr, nullptr));
  EXPECT_EQ(clip.Width(), 7);
  EXPECT_EQ(clip.Height(), 8);
  EXPECT_TRUE(messages.messages.empty()) << "a held lock ends the copy quietly";

  // A selection whose tiles hold no selected pixel: quietly too.
  hub.doc.ActiveSelect()->Mask().Clear();
  hub.doc.ActiveSelect()->Mask().PixelSet(40, 40, TBpp8(255));
  hub.doc.ActiveSelect()->Mask().PixelSet(40, 40, TBpp8(0));
  EventCopyCombined(&hub);
  ASSERT_TRUE(GetClipImage(&clip, nullptr, nullptr, nullptr));
  EXPECT_EQ(clip.Width(), 7);
  EXPECT_TRUE(messages.messages.empty()) << "an empty selection ends the copy quietly";

  // Memory run out, with and without a selection: said, clipboard kept.
  if (!testing_support::AllocationProbe::CanRefuse()) return;
  for (bool withSelection : {true, false}) {
    hub.doc.ActiveSelect()->Mask().Clear();
    if (withSelection) Select(NRECT(0, 0, 20, 30));
    messages.messages.clear();
    {
      testing_support::AllocationProbe probe(size_t(32) << 10);
      EventCopyCombined(&hub);
    }
    ASSERT_TRUE(GetClipImage(&clip, nullptr, nullptr, nullptr));
    EXPECT_EQ(clip.Width(), 7) << withSelection;
    ASSERT_EQ(messages.messages.size(), 1u) << withSelection;
    EXPECT_EQ(messages.messages[0].rfind(ChildStr(0), 0), 0u) << "the out-of-memory text";
  }
}

}  // namespace
}  // namespace neet
