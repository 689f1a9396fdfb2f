/*
 * Tests the selection mask of a document with the data derived from it: mipmap levels, thumbnail
 * and outline. Writing to the mask leaves that data stale until an update call, and the tests
 * compare partial updates with a whole one. They also cover copying between documents, edit
 * stamps, clearing, and resizing or trimming with the canvas.
 */
#include "engine/document/manga_select.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/document/manga_document_base.h"
#include "platform/os/random.h"
#include "tests/image/tiled_test_support.h"
#include "tests/support/fake_clock.h"

namespace neet {
namespace {

using testing_tiles::CountTiles;
using testing_tiles::RandomInt;
using testing_tiles::SamePixels;

// A selection of a canvas of the size, thumbnail fitted.
void Start(CMangaSelect& s, int w, int h) {
  // The mask comes first, because the levels and the thumbnail are sized without arguments and
  // follow it.
  s.Mask().Resize(w, h);
  s.Mip().Resize();
  s.ResizeThumb();
}

void FillRect(CMangaSelect& s, int x0, int y0, int w, int h, uint8_t v) {
  // Changes only the mask, so callers have to refresh the derived data themselves. Coordinates may
  // fall outside the mask and rely on PixelSet ignoring them.
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) s.Mask().PixelSet(x, y, TBpp8(v));
}

TEST(MangaSelect, ThumbnailFitsFiftyPixels) {
  CMangaSelect s;
  Start(s, 1000, 500);
  EXPECT_EQ(s.Thumb().Width(), 50);
  EXPECT_EQ(s.Thumb().Height(), 25);
  FillRect(s, 0, 0, 500, 500, 255);
  s.OnUpdate();
  // One thumbnail pixel stands for 20 × 20 mask pixels: x = 10 reads from column 200 in the filled
  // left half, x = 40 from column 800 in the empty one.
  EXPECT_EQ(s.Thumb().PixelGet(10, 10).v, 255);
  EXPECT_EQ(s.Thumb().PixelGet(40, 10).v, 0);
}

TEST(MangaSelect, CopyTakesTheCopyingDocumentAsOwner) {
  testing_support::FakeClock clock;
  auto temporary = std::make_unique<CMangaDocumentBase>();
  CMangaSelect source;
  source.SetOwner(temporary.get());
  Start(source, 300, 200);
  FillRect(source, 10, 10, 100, 50, 200);
  source.SetShapeState(CMangaSelect::kShapeRect);
  source.OnUpdate();
  source.Edit();

  CMangaDocumentBase document;
  CMangaSelect copy;
  copy.SetOwner(&document);
  // The owner comes from the argument and not from the source, whose document is destroyed next.
  // Pixels, levels, thumbnail and shape are taken over, but the edit flag and time start afresh.
  ASSERT_TRUE(copy.Copy(source, &document));
  temporary.reset();  // the source's document goes away (an undo snapshot, a temporary document)
  EXPECT_EQ(copy.Owner(), &document);
  EXPECT_EQ(copy.ShapeState(), CMangaSelect::kShapeRect);
  EXPECT_TRUE(SamePixels(copy.Mask(), source.Mask()));
  EXPECT_TRUE(SamePixels(*copy.Mip().Level(2), *source.Mip().Level(2)));
  EXPECT_TRUE(SamePixels(copy.Thumb(), source.Thumb()));
  EXPECT_FALSE(copy.IsEdited());
  EXPECT_EQ(copy.EditTime(), 0u);
}

TEST(MangaSelect, OutlineFollowsTheMask) {
  CMangaSelect s;
  Start(s, 300, 200);
  FillRect(s, 10, 10, 10, 10, 255);
  // Resampling, here to the unchanged size, leaves the outline traced from the mask.
  s.Resample(300, 200, nullptr);
  // A 10 × 10 square: 40 sides each way round.
  EXPECT_EQ(s.Ants().edges.size(), 40u);
  CMangaSelect copy;
  copy.Copy(s, nullptr);
  EXPECT_EQ(copy.Ants().edges.size(), 40u);
  EXPECT_EQ(copy.Ants().maskW, 300);
  s.Trim(NRECT(5, 5, 100, 100));  // the square now at 5 .. 14
  EXPECT_EQ(s.Ants().maskW, 100);
  ASSERT_EQ(s.Ants().edges.size(), 40u);
  // The edges lie on the borders between pixels, so a square over pixels 5 to 14 has its far sides
  // at 15.
  for (const TAntsData& e : s.Ants().edges) EXPECT_TRUE(e.x >= 5 && e.x <= 15 && e.y >= 5 && e.y <= 15);
  s.Clear();
  EXPECT_TRUE(s.Ants().edges.empty());
  // The copy holds its own outline, which clearing the source must not touch.
  EXPECT_EQ(copy.Ants().edges.size(), 40u);
}

TEST(MangaSelect, EditStamps) {
  testing_support::FakeClock clock(5000);
  CMangaSelect s;
  s.Edit();
  EXPECT_TRUE(s.IsEdited());
  EXPECT_EQ(s.EditTime(), 5000u);
  s.SetEdited(false);
  EXPECT_FALSE(s.IsEdited());
}

TEST(MangaSelect, PartialRefreshesEqualTheWholeRefresh) {
  Srand(41);
  CMangaSelect s;
  Start(s, 700, 450);
  // Brings the levels into a valid state first, since each partial refresh below mends only its
  // own rectangle.
  s.OnUpdate();
  for (int i = 0; i < 10; ++i) {
    const int x = RandomInt(-10, 650), y = RandomInt(-10, 400);
    const int w = RandomInt(1, 200), h = RandomInt(1, 200);
    FillRect(s, x, y, w, h, uint8_t(RandomInt(0, 256)));
    s.OnUpdate(x, y, w, h);
  }
  CMangaSelect whole;
  whole.Copy(s, nullptr);
  // Copy also brings along the partially refreshed levels, so only this whole update makes the
  // second selection a reference.
  whole.OnUpdate();
  for (int k = 1; k <= 7; ++k) EXPECT_TRUE(SamePixels(*s.Mip().Level(k), *whole.Mip().Level(k))) << k;
  EXPECT_TRUE(SamePixels(s.Thumb(), whole.Thumb()));

  // A new selection replacing the old one within a rectangle.
  s.Mask().Clear();
  FillRect(s, 200, 100, 60, 70, 255);
  // The old selection reached beyond this rectangle, and its traces in the levels and the
  // thumbnail have to go as well. That sets this call apart from OnUpdate with a rectangle.
  s.OnUpdateNew(200, 100, 60, 70);
  whole.Copy(s, nullptr);
  whole.OnUpdate();
  for (int k = 1; k <= 7; ++k) EXPECT_TRUE(SamePixels(*s.Mip().Level(k), *whole.Mip().Level(k))) << k;
  EXPECT_TRUE(SamePixels(s.Thumb(), whole.Thumb()));
}

TEST(MangaSelect, ClearAndFill) {
  CMangaSelect s;
  Start(s, 400, 300);
  FillRect(s, 0, 0, 100, 100, 255);
  s.SetShapeState(CMangaSelect::kShapeOther);
  s.OnUpdate();
  s.Clear();
  EXPECT_EQ(s.ShapeState(), CMangaSelect::kShapeNone);
  EXPECT_EQ(CountTiles(s.Mask()), 0);
  EXPECT_EQ(CountTiles(*s.Mip().Level(1)), 0);
  EXPECT_EQ(s.Thumb().PixelGet(1, 1).v, 255);  // until OnUpdateClear
  s.OnUpdateClear();
  EXPECT_EQ(s.Thumb().PixelGet(1, 1).v, 0);

  // Sets the levels and the thumbnail to 255 without reading the mask, which is still empty from
  // the Clear above.
  s.OnUpdateFill();
  EXPECT_EQ(CountTiles(s.Mask()), 0);
  EXPECT_EQ(s.Mip().Level(3)->PixelGet(10, 10).v, 255);
  EXPECT_EQ(s.Thumb().PixelGet(20, 20).v, 255);
}

TEST(MangaSelect, ResampleAndTrimFollowTheCanvas) {
  {
    CMangaSelect empty;
    Start(empty, 300, 200);
    // An empty mask must change size without gaining tiles.
    empty.Resample(150, 100, nullptr);
    EXPECT_EQ(empty.Mask().Width(), 150);
    EXPECT_EQ(CountTiles(empty.Mask()), 0);
    EXPECT_TRUE(empty.Ants().edges.empty());
    empty.Trim(NRECT(10, 10, 50, 40));
    EXPECT_EQ(empty.Mask().Height(), 40);
    EXPECT_EQ(CountTiles(empty.Mask()), 0);
  }
  CMangaSelect s;
  Start(s, 300, 200);
  FillRect(s, 100, 50, 101, 51, 255);
  // Doubling takes columns 100 to 200 to 200 to 401 and rows 50 to 100 to 100 to 201.
  s.Resample(600, 400, nullptr);
  EXPECT_EQ(s.Mask().Width(), 600);
  EXPECT_EQ(s.Mip().Level(1)->Width(), 300);
  EXPECT_EQ(s.Thumb().Width(), 50);
  EXPECT_EQ(s.Mask().PixelGet(200, 100).v, 255);
  EXPECT_EQ(s.Mask().PixelGet(401, 201).v, 255);  // the last column and row are kept
  EXPECT_EQ(s.Mask().PixelGet(199, 100).v, 0);
  EXPECT_EQ(s.Mip().Level(1)->PixelGet(150, 75).v, 255);
  // The corner at (200, 100) moves to (200 - 150, 100 - 80) = (50, 20), so column 49 is just
  // outside the selection.
  s.Trim(NRECT(150, 80, 100, 50));
  EXPECT_EQ(s.Mask().Width(), 100);
  EXPECT_EQ(s.Mask().PixelGet(50, 20).v, 255);
  EXPECT_EQ(s.Mask().PixelGet(49, 20).v, 0);
  // An 8-bit tile takes 128 × 128 = 16384 bytes. Size counts the tiles of the mask and of levels 1
  // to 7, but not the thumbnail or the outline.
  EXPECT_EQ(s.Size(), 16384u * (CountTiles(s.Mask()) + [&] {
                        int n = 0;
                        for (int k = 1; k <= 7; ++k) n += CountTiles(*s.Mip().Level(k));
                        return n;
                      }()));
}

}  // namespace
}  // namespace neet
