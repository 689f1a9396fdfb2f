// Every selection command, and every edit that goes through the selection,
// on every layer kind, from several starting selections and on pages of
// one pixel and of a few tiles: the selection stays coherent (nothing
// selected means no tiles and no shape; the outline is the mask's edge),
// a command that records no step changes nothing, and undo and redo give
// back the document exactly.
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/document/manga_core.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/edit/canvas_edit.h"
#include "engine/edit/copy_paste.h"
#include "engine/edit/layer_move.h"
#include "engine/edit/layer_transform.h"
#include "engine/edit/select_edit.h"
#include "engine/edit/select_fill.h"
#include "engine/edit/undo_redo_act.h"
#include "engine/image/tile_blit.h"
#include "engine/view/manga_view_floating.h"
#include "tests/edit/document_fingerprint.h"
#include "tests/edit/edit_hub_fake.h"
#include "tests/shell/recording_services.h"

namespace neet {
namespace select_sweep_test {

using testing_fingerprint::DocumentFingerprint;

using Edge = std::tuple<int, int, bool>;

// Swaps a normalised copy of an image in while the fingerprint is taken:
// pixels that show and select nothing hash alike however they got there.
template <class Tile> class Normalised {
public:
  // keep(x, y, pixel) false: the pixel counts as 0.
  template <class Keep>
  Normalised(Tile &image, Keep keep) : image_(image), kept_(std::move(image)) {
    // The pixels were moved into kept_, so the caller's image has to get its size back before the
    // pixels that count are written into it again.
    EXPECT_TRUE(image_.Resize(kept_.Width(), kept_.Height()));
    constexpr int kTile = Tile::kTileSize;
    // The walk goes tile by tile so that missing tiles cost nothing, and the inner loops are
    // clipped to the image. With 128-pixel tiles, the third column of a 300-pixel page covers x
    // 256 to 299, not 256 to 383.
    for (int row = 0; row < kept_.TilesDown(); ++row)
      for (int column = 0; column < kept_.TilesAcross(); ++column) {
        if (!kept_.TileGet(column, row))
          continue;
        for (int y = row * kTile;
             y < std::min(kept_.Height(), (row + 1) * kTile); ++y)
          for (int x = column * kTile;
               x < std::min(kept_.Width(), (column + 1) * kTile); ++x) {
            const auto p = kept_.PixelGet(x, y);
            // A pixel that does not count is skipped rather than written as 0, so it leaves no
            // tile behind that the fingerprint could see.
            if (keep(x, y, p))
              image_.PixelSet(x, y, p);
          }
      }
    image_.Optimize();
  }
  // Hands the original pixels back, including those left out of the hash, so taking a fingerprint
  // does not alter the document. The image must outlive this object, which holds only a reference
  // to it.
  ~Normalised() { image_ = std::move(kept_); }

private:
  Tile &image_;
  // The untouched original, held here for as long as the normalised copy stands in its place.
  Tile kept_;
};

// The document's fingerprint as a user meets the document: a selection on
// the canvas only (what the edge tiles hold past it selects nothing: Select
// All fills them whole, a canvas turn leaves them empty), the colour under
// fully transparent pixels, and tiles that hold nothing, left out.
uint64_t Fingerprint(CMangaEngine &doc) {
  // Held by pointer because the vectors grow: relocating the objects themselves would run
  // destructors early and put original pixels back before the hash is taken.
  std::vector<std::unique_ptr<Normalised<CImageTile8>>> masks, greys;
  std::vector<std::unique_ptr<Normalised<CImageTile32>>> colours;
  std::vector<std::unique_ptr<Normalised<CImageTile1>>> monos;
  const int w = doc.Width(), h = doc.Height();
  // Every selection of the document is normalised, not just the active one. A mask pixel counts
  // only when it is on the canvas and not zero, so a soft value of 1 still counts.
  for (int i = 0; i < doc.SelectNum(); ++i)
    masks.push_back(std::make_unique<Normalised<CImageTile8>>(
        doc.SelectAt(i)->Mask(),
        [w, h](int x, int y, TBpp8 p) { return x < w && y < h && p.v != 0; }));
  for (int i = 0; i < doc.LayerNum(); ++i) {
    CMangaLayer &layer = *doc.LayerAt(i);
    // Only the three pixel layer types have an image to swap. The others reach the hash as they
    // stand.
    switch (layer.Type()) {
    case layerType32:
      colours.push_back(std::make_unique<Normalised<CImageTile32>>(
          layer.Image32(), [](int, int, TBpp32 p) { return p.a != 0; }));
      break;
    case layerType8:
      greys.push_back(std::make_unique<Normalised<CImageTile8>>(
          layer.Image8(), [](int, int, TBpp8 p) { return p.v != 0; }));
      break;
    case layerType1:
      monos.push_back(std::make_unique<Normalised<CImageTile1>>(
          layer.Image1(), [](int, int, TBpp1 p) { return (p.v & 1) != 0; }));
      break;
    default:
      break;
    }
  }
  // The hash is computed while the normalised images are in place. The vectors are destroyed after
  // the return value is made, and that restores the originals.
  return DocumentFingerprint(doc);
}

// The outline's edges as a set (the border pass may list one twice).
std::set<Edge> EdgeSet(const std::vector<TAntsData> &edges) {
  // A set also removes the order of the edges, so two outlines compare equal whatever order their
  // passes found them in.
  std::set<Edge> out;
  for (const TAntsData &e : edges)
    out.emplace(e.x, e.y, e.vertical);
  return out;
}

// The selection as a user meets it: "nothing selected" has no tile and no
// shape, a selection has a selected pixel, and the ants run along the
// mask's edge.
void ExpectCoherent(CMangaEngine &doc, const std::string &when) {
  CMangaSelect &select = *doc.ActiveSelect();
  CImageTile8 &mask = select.Mask();
  EXPECT_EQ(mask.Width(), doc.Width()) << when;
  EXPECT_EQ(mask.Height(), doc.Height()) << when;
  // This rectangle goes by allocated tiles, so a tile full of zeros still counts here. That is why
  // a mask that selects nothing must have no tiles at all, and why the detailed rectangle is
  // checked separately below.
  const bool tiles = !mask.AllocatedRect().IsNull();
  EXPECT_EQ(tiles, select.ShapeState() != CMangaSelect::kShapeNone)
      << when << ": shape " << select.ShapeState();
  if (tiles) {
    // The detailed rectangle goes by pixel values instead of tiles. An empty one here means that a
    // command emptied the selection but left its tiles behind.
    const NRECT detail = mask.AllocatedRectDetail();
    EXPECT_TRUE(detail.w > 0 && detail.h > 0)
        << when << ": tiles that select nothing";
  }
  // The outline is worked out again from the mask alone and compared with the stored one, which
  // catches a command that changed the mask without refreshing its ants.
  CAnts<CImageTile8> fresh;
  fresh.GetRegion(mask);
  EXPECT_EQ(EdgeSet(select.Ants().edges), EdgeSet(fresh.edges))
      << when << ": the ants are not the mask's edge";
  // A command must release the edit lock on every way out, also when it refuses to act. A lock
  // left set would make later edits fail for the wrong reason.
  EXPECT_FALSE(EventLocked()) << when;
}

// The values index kKindNames and are the test parameters. The suite runs from kColour to
// kAlphaKept, so a new kind belongs between those two, with its name at the same place in the
// list.
enum Kind {
  kColour,
  kGrey,
  kMono,
  kVector,
  kFolder,
  kText,
  kMoved,
  kAlphaKept
};
const char *const kKindNames[] = {
    "colour", "grey", "mono",         "vector",
    "folder", "text", "moved colour", "alpha-kept colour"};

// A page with one layer of the kind, active, holding a few pixels (a block
// at the top left and one at the bottom right corner).
void Build(FakeEditHub &h, int w, int ht, Kind kind) {
  // Folder, text, moved and alpha-kept pages all start from a 32-bit colour layer. The vector page
  // passes its own type below.
  const TLayerType first = kind == kGrey   ? layerType8
                           : kind == kMono ? layerType1
                                           : layerType32;
  // A failed ASSERT leaves only this function, so the caller has to check for a fatal failure
  // before it uses the page.
  ASSERT_TRUE(
      h.doc.Initialize(w, ht, kind == kVector ? layerTypeVector : first));
  int index = h.doc.ActiveIndex();
  // From the bottom up, the folder page ends with the painted layer at 0, the colour layer inside
  // the folder at 1 and the folder at 2. The indexes used further down rely on this order.
  if (kind == kFolder) {
    ASSERT_NE(h.doc.AddLayerFolder(&index, false), nullptr);
    ASSERT_NE(h.doc.AddLayer32(&index, true), nullptr);
  } else if (kind == kText) {
    ASSERT_NE(h.doc.AddLayerText(&index, false), nullptr);
  }
  // Layer 0 is painted even when another layer becomes active, so on folder and text pages the
  // merged picture has pixels that the active layer does not own.
  CMangaLayer &painted = *h.doc.LayerAt(0);
  const auto dot = [&](int x, int y) {
    // On the one-pixel page the loops below still ask for the full blocks, and this test lets only
    // (0, 0) through.
    if (x < 0 || y < 0 || x >= w || y >= ht)
      return;
    switch (painted.Type()) {
    case layerType32:
      painted.Image32().PixelSet(x, y, TBpp32{40, 80, 120, 255});
      break;
    case layerType8:
      painted.Image8().PixelSet(x, y, TBpp8(200));
      break;
    case layerType1:
      painted.Image1().PixelSet(x, y, TBpp1(1));
      break;
    default:
      break;
    }
  };
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 9; ++x) {
      dot(x, y);
      // The same block mirrored into the far corner: on a 300x150 page it covers x 291 to 299 and
      // y 144 to 149.
      dot(w - 1 - x, ht - 1 - y);
    }
  if (kind == kFolder) {
    CMangaLayer &inside = *h.doc.LayerAt(1);
    for (int y = 2; y < 12 && y < ht; ++y)
      for (int x = 2; x < 12 && x < w; ++x)
        inside.Image32().PixelSet(x, y, TBpp32{0, 0, 200, 255});
    h.doc.SetActive(2);
  } else if (kind == kText) {
    h.doc.SetActive(1);
  } else if (kind == kMoved) {
    // The shift is no multiple of a tile, so layer and mask tiles do not line up. The top left
    // block leaves the canvas too: its columns 0 to 8 land at -37 to -29.
    ASSERT_TRUE(painted.Move(-37, 45));
  } else if (kind == kAlphaKept) {
    painted.SetProtectAlpha(true);
  }
  h.doc.UpdateCopy();
}

// A named way to reach a selection before the command runs. The function gets the hub, then the
// page's width and height.
struct Start {
  const char *name;
  std::function<void(EditHub *, int, int)> select;
};

const Start kStarts[] = {
    {"nothing", [](EditHub *, int, int) {}},
    {"middle",
     [](EditHub *h, int w, int ht) {
       // On 300x150 this is 150x75 pixels from (75, 37). On the one-pixel page the integer
       // divisions give a size of 0, so the empty rectangle is covered as well.
       EventSelectRect(h, w / 4, ht / 4, w / 2, ht / 2, w / 2, ht / 2,
                       selectOpNew);
     }},
    {"past every edge",
     [](EditHub *h, int w, int ht) {
       EventSelectRect(h, -5, -5, w + 10, ht + 10, w + 10, ht + 10,
                       selectOpNew);
     }},
    {"corner",
     [](EditHub *h, int w, int ht) {
       // On 300x150 the 12x12 ellipse starts at (296, 146) and runs past the right and bottom
       // edges. On one pixel it starts at (-3, -3) and surrounds the page.
       EventSelectEllipse(h, w - 4, ht - 4, 12, 12, 12, 12, selectOpNew);
     }},
    {"all", [](EditHub *h, int, int) { EventSelectAll(h); }},
    {"soft",
     [](EditHub *h, int w, int ht) {
       EventSelectRect(h, 1, 1, w / 2, ht / 2, w / 2, ht / 2, selectOpNew);
       // Blurring gives the mask values between 0 and 255, so the commands also meet partly
       // selected pixels.
       EventSelectGauss(h, 2, nullptr);
     }},
};

// A named action on a built page, used by both the sweep and the canvas test.
struct Command {
  const char *name;
  std::function<void(EditHub *, int, int)> run;
};

const Command kCommands[] = {
    {"select all", [](EditHub *h, int, int) { EventSelectAll(h); }},
    {"deselect", [](EditHub *h, int, int) { EventSelectClear(h); }},
    {"inverse", [](EditHub *h, int, int) { EventSelectInverse(h); }},
    {"expand 1",
     [](EditHub *h, int, int) { EventSelectExtend(h, 1, nullptr); }},
    {"expand 100",
     [](EditHub *h, int, int) { EventSelectExtend(h, 100, nullptr); }},
    {"contract 1",
     [](EditHub *h, int, int) { EventSelectShrink(h, 1, nullptr); }},
    {"contract 100",
     [](EditHub *h, int, int) { EventSelectShrink(h, 100, nullptr); }},
    {"blur 3", [](EditHub *h, int, int) { EventSelectGauss(h, 3, nullptr); }},
    {"to rectangle",
     [](EditHub *h, int, int) { EventSelectRectize(h, nullptr); }},
    {"from layer",
     [](EditHub *h, int, int) {
       EventSelectImportLayer(h, h->Document()->ActiveIndex(), 0, false,
                              nullptr);
     }},
    {"add layer",
     [](EditHub *h, int, int) {
       EventSelectImportLayer(h, h->Document()->ActiveIndex(), 0, true,
                              nullptr);
     }},
    {"wand merged",
     [](EditHub *h, int, int) {
       EventSelectWand(h, 0, 0, selectOpNew, 0, nullptr);
     }},
    {"wand merged add, grown",
     [](EditHub *h, int w, int ht) {
       EventSelectWand(h, w - 1, ht - 1, selectOpAdd, 3, nullptr);
     }},
    {"wand layer take away",
     [](EditHub *h, int w, int ht) {
       // The sweep sets wandType to 0 before each command, so a layer wand has to choose its type
       // itself. The hub is thrown away afterwards, and nothing needs putting back.
       h->Control()->wandType = 1;
       EventSelectWand(h, w / 2, ht / 2, selectOpSubtract, 0, nullptr);
     }},
    {"wand layer grown",
     [](EditHub *h, int, int) {
       h->Control()->wandType = 1;
       EventSelectWand(h, 0, 0, selectOpNew, 2, nullptr);
     }},
    {"rectangle added past the edge",
     [](EditHub *h, int w, int ht) {
       EventSelectRect(h, w - 2, -3, 9, ht + 6, 9, ht + 6, selectOpAdd);
     }},
    {"ellipse taken away past the edge",
     [](EditHub *h, int w, int ht) {
       EventSelectEllipse(h, -6, -6, w / 2 + 6, ht / 2 + 6, w / 2 + 6,
                          ht / 2 + 6, selectOpSubtract);
     }},
    {"polygon over the edge",
     [](EditHub *h, int w, int ht) {
       // On 300x150 the corners are (-10, -10), (310, 75) and (150, 160): all lie off the page,
       // while the triangle still crosses it.
       std::vector<CVector2<double>> points{
           {-10.0, -10.0}, {w + 10.0, ht / 2.0}, {w / 2.0, ht + 10.0}};
       EventSelectPolygon(h, points, selectOpNew);
     }},
    {"rotated view rectangle",
     [](EditHub *h, int w, int ht) {
       h->View()->info->rot = 0.7;
       EventSelectRect(h, 0, 0, w, ht, w, ht, selectOpAdd);
       // The view is turned back so that only the selection command sees the rotation, not the
       // undo and redo that follow with the same view.
       h->View()->info->rot = 0;
     }},
    {"move", [](EditHub *h, int, int) { EventSelectMove(h, 3, -2); }},
    {"move off", [](EditHub *h, int w, int) { EventSelectMove(h, -w, 0); }},
    {"fill",
     [](EditHub *h, int, int) {
       EventFillSelect(h, TBpp32{10, 200, 30, 255});
     }},
    {"border inside",
     [](EditHub *h, int, int) {
       EventFillSelectBorder(h, TBpp32{0, 0, 255, 255}, borderInside, 3,
                             nullptr);
     }},
    {"border outside",
     [](EditHub *h, int, int) {
       EventFillSelectBorder(h, TBpp32{0, 0, 255, 255}, borderOutside, 3,
                             nullptr);
     }},
    {"border on the line",
     [](EditHub *h, int, int) {
       EventFillSelectBorder(h, TBpp32{0, 0, 255, 255}, borderLine, 5, nullptr);
     }},
    {"clear", [](EditHub *h, int, int) { EventClearSelect(h); }},
    {"cut", [](EditHub *h, int, int) { EventCut(h); }},
    {"turn the canvas",
     [](EditHub *h, int, int) { EventRotate(h, rotateRight); }},
    // The floating selection: a drag of the selected pixels (cut, or a copy
    // with Ctrl), one given up, and a transform applied or given up.
    {"move the selected pixels",
     [](EditHub *h, int, int) {
       CMangaViewFloating &floating = *h->View()->floating;
       floating.BeginMovePart(true);
       floating.AddMovePartOfs(4.4, -6.6);
       EventLayerMovePart(h);
     }},
    {"copy the selected pixels past the edge",
     [](EditHub *h, int w, int) {
       // With an offset of w - 2, only the selected columns 0 and 1 stay on a 300-pixel page, at
       // 298 and 299. On one pixel the offset is -1 and the copy lands off the page.
       CMangaViewFloating &floating = *h->View()->floating;
       floating.BeginMovePart(false);
       floating.AddMovePartOfs(w - 2, 1);
       EventLayerMovePart(h);
     }},
    {"move given up",
     [](EditHub *h, int, int) {
       CMangaViewFloating &floating = *h->View()->floating;
       floating.BeginMovePart(true);
       floating.AddMovePartOfs(9, 9);
       // Nothing is committed, so the cancel has to bring the lifted pixels back. If no step was
       // recorded, the sweep compares the page with its state before the command.
       floating.CancelMovePart();
     }},
    {"transform applied",
     [](EditHub *h, int, int) {
       CMangaViewFloating &floating = *h->View()->floating;
       floating.BeginTransform();
       floating.ofsX = 5;
       floating.ofsY = -3;
       floating.zoomX = 1.5;
       EventLayerTransform(h, 1);
       // If the transform is still open after the call, it is given up here, so that no floating
       // pixels are outstanding when the document is checked.
       if (floating.TransformMode()) {
         floating.RestoreFloating(h->Document()->ActiveLayer());
         floating.EndTransform();
       }
     }},
    {"transform given up",
     [](EditHub *h, int, int) {
       CMangaViewFloating &floating = *h->View()->floating;
       floating.BeginTransform();
       floating.SetTransformRot(0.5);
       // The pixels go back to the layer before the transform is ended, the same order as in the
       // case above.
       floating.RestoreFloating(h->Document()->ActiveLayer());
       floating.EndTransform();
     }},
    {"flip the canvas",
     [](EditHub *h, int, int) { EventRotate(h, rotateMirror); }},
};

struct PageSize {
  int w, h;
};

// One layer kind per test: the kinds run side by side in their shards.
class SelectSweep : public ::testing::TestWithParam<int> {};

// Each combination builds a page, makes the starting selection, runs one command, then undoes and
// redoes it. Coherence is checked at every stage, and the fingerprints taken before and after the
// command are what undo and redo must reproduce.
TEST_P(SelectSweep, EveryCommandKeepsTheSelectionTrueAndUndoesExactly) {
  RecordingServices messages; // no box may wait for an answer
  const PageSize pages[] = {{1, 1}, {300, 150}};
  const int kind = GetParam();
  for (const PageSize &page : pages)
    for (const Start &start : kStarts)
      for (const Command &command : kCommands) {
        const std::string when =
            std::to_string(page.w) + "x" + std::to_string(page.h) + " " +
            kKindNames[kind] + ", " + start.name + ", " + command.name;
        SCOPED_TRACE(when);
        // A new hub for each combination, so that undo steps, wand settings and view changes
        // cannot reach the next one.
        FakeEditHub h;
        Build(h, page.w, page.h, Kind(kind));
        if (::testing::Test::HasFatalFailure())
          return;
        start.select(&h, page.w, page.h);
        h.control.wandType = 0;
        ExpectCoherent(h.doc, "before");
        const uint64_t before = Fingerprint(h.doc);
        // Counted after the starting selection, which may have recorded steps of its own; only
        // what the command adds matters.
        const int steps = h.undo.Count();
        command.run(&h, page.w, page.h);
        ExpectCoherent(h.doc, "after");
        const uint64_t after = Fingerprint(h.doc);
        // With no new step, an undo would take back the starting selection instead of the command,
        // so the case ends once the document is shown to be unchanged.
        if (h.undo.Count() == steps) {
          EXPECT_EQ(after, before) << "changed with no step to undo";
          continue;
        }
        int record = 0;
        // A single undo must take back the whole command, and a single redo must bring it back. A
        // command that needed two would fail the comparison.
        UndoRedoAct(undoModeUndo, nullptr, &h.doc, &h.view, &h.undo, &record);
        EXPECT_EQ(Fingerprint(h.doc), before) << "undo";
        ExpectCoherent(h.doc, "undone");
        UndoRedoAct(undoModeRedo, nullptr, &h.doc, &h.view, &h.undo, &record);
        EXPECT_EQ(Fingerprint(h.doc), after) << "redo";
        ExpectCoherent(h.doc, "redone");
      }
}

// The canvas made larger or smaller, scaled, or cropped to the selection:
// the ants run along the selection's new edge (the pixels past the old
// canvas are not selected; what the canvas lost is no longer selected).
TEST(SelectSweepCanvas, TheAntsFollowTheSelectionThroughEveryCanvasChange) {
  const Command changes[] = {
      {"larger at the top left",
       [](EditHub *h, int w, int ht) {
         h->Document()->Resize(w + 70, ht + 9, 0, nullptr);
       }},
      {"smaller at the bottom right",
       [](EditHub *h, int w, int ht) {
         // The std::max keeps the one-pixel page at 1x1, where the subtraction would give a
         // negative size. The larger page becomes 240x143.
         h->Document()->Resize(std::max(1, w - 60), std::max(1, ht - 7), 8,
                               nullptr);
       }},
      {"scaled up",
       [](EditHub *h, int w, int ht) {
         // The two directions use different factors, so a mix-up of width and height shows:
         // 300x150 becomes 600x450.
         h->Document()->Resample(w * 2, ht * 3, nullptr);
       }},
      {"scaled down",
       [](EditHub *h, int w, int ht) {
         h->Document()->Resample(std::max(1, w / 3), std::max(1, ht / 2),
                                 nullptr);
       }},
      {"cropped to the selection",
       [](EditHub *h, int, int) { EventTrim(h, nullptr); }},
  };
  const PageSize pages[] = {{1, 1}, {300, 150}};
  for (const PageSize &page : pages)
    for (const Start &start : kStarts)
      for (const Command &change : changes) {
        SCOPED_TRACE(std::to_string(page.w) + "x" + std::to_string(page.h) +
                     ", " + start.name + ", " + change.name);
        FakeEditHub h;
        // One layer kind is enough here, since only the selection is checked after the change, not
        // the pixels or undo.
        Build(h, page.w, page.h, kColour);
        start.select(&h, page.w, page.h);
        change.run(&h, page.w, page.h);
        ExpectCoherent(h.doc, "changed");
      }
}

// Range leaves out its end value, hence the + 1 that brings in kAlphaKept.
INSTANTIATE_TEST_SUITE_P(LayerKinds, SelectSweep,
                         ::testing::Range(int(kColour), int(kAlphaKept) + 1),
                         [](const ::testing::TestParamInfo<int> &info) {
                           std::string name = kKindNames[info.param];
                           // GoogleTest does not accept spaces or hyphens in test names, so
                           // "alpha-kept colour" becomes "alphakeptcolour". The kind names must
                           // stay different from each other once these are removed.
                           std::erase_if(name, [](char c) {
                             return c == ' ' || c == '-';
                           });
                           return name;
                         });

} // namespace select_sweep_test
} // namespace neet
