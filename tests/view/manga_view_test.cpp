/*
 * Drives the view from its zoom, rotation, mirror and scroll state to screen pixels, then reads
 * back its images and the areas passed to a recording display. A fixture supplies document and
 * client area; a test sets the state, and UpdateView renders viewImage, copies it to viewCache and
 * shows the result. The pixel tests take the expected place from ClientToImage, which holds
 * drawing and pointer mapping to the same geometry. The brush cursor is drawn into viewCache
 * alone, so viewImage remains the clean source for erasing it. Further tests cover margin
 * scrolling, memory, rulers and 3D guides.
 */
#include "engine/view/manga_view.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/3d/objects3d_list.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_vector.h"
#include "engine/document/manga_vector_render.h"
#include "engine/view/manga_view_event.h"
#include "tests/view/view_fixture.h"
#include "engine/base/geometry.h"

namespace neet {
namespace {


// Signed distance in client pixels from the client pixel's centre to the
// document's border (positive inside).
double BorderDistance(const CMangaView& view, int x, int y) {
  double ix = 0, iy = 0;
  view.ClientToImage(x + 0.5, y + 0.5, ix, iy);
  // The nearest of the four edges decides, and outside at least one term is negative. In a 100 by
  // 80 document the point (30, 90) gives min(30, 70, 90, -10) = -10, which is -5 client pixels at
  // zoom 0.5.
  const double d = std::min(std::min(ix, view.DocWidth() - ix), std::min(iy, view.DocHeight() - iy));
  return d * view.info->zoom;
}

// The whole redraw must paint exactly the document where the mapping puts
// it: every zoom path (mip level, 1:1, enlarged), rotation and mirror.
TEST(MangaViewPipeline, WholeRedrawPaintsTheDocumentWhereTheMappingPutsIt) {
  struct Case {
    double zoom, degrees, mirror, scrollX, scrollY;
  };
  const Case cases[] = {
      {1.0, 0, 1, 0, 0},     {0.5, 0, 1, 0, 0},      {0.3325, 0, 1, 5, -3}, {0.665, 0, -1, 0, 0},
      {0.25, 30, 1, 0, 0},   {3.0, 0, 1, 140, 100},  {3.0, 45, -1, 120, -90}, {1.5, 90, 1, 0, 0},
      {1.0, 200, -1, -7, 9}, {1.0 / 64, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " rot " << c.degrees << " mirror " << c.mirror);
    // A new fixture for each case keeps the list of shown areas at a single entry.
    ViewFixture<> f(100, 80, 160, 120);
    f.view.info->SetZoom(c.zoom);
    f.view.info->SetRot(c.degrees * kPi / 180);
    f.view.info->mirrorX = c.mirror;
    f.view.info->SetView(c.scrollX, c.scrollY);
    f.view.UpdateView(&f.display);
    int paper = 0, wrong = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 160; ++x) {
        const double d = BorderDistance(f.view, x, y);
        if (std::fabs(d) <= 2) continue;  // smoothed border
        const uint32_t want = d > 0 ? kPaper : kSurroundGrey;
        paper += d > 0;
        if (f.At(x, y) != want) ++wrong;
      }
    EXPECT_EQ(wrong, 0);
    // At 1/64 the document is under two client pixels wide, so every pixel of it falls into the
    // skipped border band and no paper can be counted.
    if (c.zoom >= 0.25) {
      EXPECT_GT(paper, 0);
    }
    // With no brush cursor drawn, a whole redraw leaves cache and image identical.
    EXPECT_TRUE(f.view.viewCache->IsSame(*f.view.viewImage));
    ASSERT_EQ(f.display.areas.size(), 1u);
    EXPECT_EQ(f.display.areas[0].w, 160);
  }
}

// Each screen pixel shows the document pixel that the pointer over it acts
// on, however the view is turned or mirrored: a pixel shown one place over
// would be painted beside the one the artist clicks.
TEST(MangaViewPipeline, TurnedAndMirroredPixelsShowWhereThePointerActs) {
  struct Case {
    double zoom, degrees, mirror;
  };
  // Whole zooms at right angles need no smoothing, so the mark keeps its exact colour and can be
  // compared for equality.
  const Case cases[] = {{1, 0, -1}, {1, 90, 1}, {1, 180, 1}, {1, 270, -1}, {2, 180, -1}, {2, 90, -1}};
  constexpr uint32_t kMark = 0xffff0000;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " rot " << c.degrees << " mirror " << c.mirror);
    ViewFixture<> f(100, 80, 160, 120);
    // The mark lies off the centre, so a mirror or half turn about the wrong axis puts it
    // elsewhere: mirrored, column 37 of 100 becomes column 62.
    f.document->ActiveLayer()->Image32().PixelSet(37, 21, Bpp32(kMark));
    f.view.info->SetZoom(c.zoom);
    f.view.info->SetRot(c.degrees * kPi / 180);
    f.view.info->mirrorX = c.mirror;
    f.view.info->SetView(-30, 20);
    f.view.UpdateView(&f.display);
    int marked = 0, misplaced = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 160; ++x) {
        double ix = 0, iy = 0;
        f.view.ClientToImage(x + 0.5, y + 0.5, ix, iy);
        const bool under = std::floor(ix) == 37 && std::floor(iy) == 21;
        marked += under;
        // Counts both kinds of error, a mark shown where the pointer would not act on it and a
        // pointer position over the mark that shows something else.
        if ((f.At(x, y) == kMark) != under) ++misplaced;
      }
    // One document pixel covers zoom * zoom client pixels, 1 at zoom 1 and 4 at zoom 2. This also
    // proves that the mark lies inside the client area.
    EXPECT_EQ(marked, int(c.zoom * c.zoom));
    EXPECT_EQ(misplaced, 0);
  }
}

TEST(MangaViewPipeline, RenderScaleOfTheLastRedrawIsKept) {
  struct Case {
    double zoom, cz, mz;
    int shownW;  // width of the composited image of a 100-pixel document
  };
  // Reduction happens while compositing, so zoom 0.3325 composites at half size, 50 pixels wide.
  // Enlargement comes afterwards: at zoom 3 the composited image keeps the document's 100 pixels
  // although cz is 4.
  const Case cases[] = {{3.0, 4.0, 0.75, 100}, {0.3325, 0.5, 0.665, 50}, {1.0, 1.0, 1.0, 100}};
  for (const Case& c : cases) {
    ViewFixture<> f(100, 80, 400, 300);
    f.view.info->SetZoom(c.zoom);
    f.view.UpdateView(&f.display);
    EXPECT_DOUBLE_EQ(f.view.cz, c.cz);
    EXPECT_DOUBLE_EQ(f.view.mz, c.mz);
    EXPECT_EQ(f.view.shownImage.Width(), c.shownW) << c.zoom;
  }
}

TEST(MangaViewPipeline, WithoutDisplayOnlyTheViewImagesChange) {
  ViewFixture<> f(100, 80, 160, 120);
  CUpdateViewState state = CUpdateViewState::BeforeCurveOp();
  f.view.UpdateView(&f.display, state);
  // A display was passed in, so it is the state that holds back the showing.
  EXPECT_TRUE(f.display.areas.empty());
  EXPECT_EQ(f.At(80, 60), kPaper);
  EXPECT_EQ(f.view.viewCache->PixelGet(80, 60).Value(), kPaper);
}

TEST(MangaViewPipeline, BusyDocumentShowsTheLastPictureAgain) {
  ViewFixture<> f(100, 80, 160, 120);
  f.view.UpdateView(&f.display);
  // A real redraw would paint over this green pixel, so its survival proves that the old picture
  // was shown.
  f.view.viewImage->PixelSet(80, 60, Bpp32(0xff00ff00));
  f.document->SetBusy(true);
  f.view.info->SetZoom(4);
  f.view.UpdateView(&f.display);
  f.view.UpdateViewDirty(&f.display);
  f.view.UpdateViewRot(&f.display);
  EXPECT_EQ(f.At(80, 60), 0xff00ff00u);
  EXPECT_EQ(f.At(0, 0), kSurroundGrey);  // not redrawn at zoom 4
  // One area comes from the first redraw and one from each of the three calls made while busy.
  ASSERT_EQ(f.display.areas.size(), 4u);
  EXPECT_EQ(f.display.areas[3].w, 160);
}

TEST(MangaViewPipeline, UnboundViewDrawsNothing) {
  // Initialize is never called, so there is no document behind the view and each update has to
  // return before using one.
  CMangaView view;
  RecordingDisplay display;
  CUpdateViewState state;
  view.UpdateViewPart(&display, 0, 0, 10, 10, state);
  view.UpdateViewPart(&display, 0, 0, 0, 0, state);
  view.UpdateView(&display);
  view.UpdateViewDirty(&display);
  EXPECT_TRUE(display.areas.empty());
}

TEST(MangaViewPipeline, PartialUpdateShowsOnlyItsClientRange) {
  ViewFixture<> f(100, 80, 160, 120);
  f.view.info->SetZoom(0.5);
  // The whole redraw comes first because it sets cz, which the expected range below is computed
  // with.
  f.view.UpdateView(&f.display);
  f.display.areas.clear();

  CUpdateViewState state;
  f.view.UpdateViewPart(&f.display, 10, 10, 8, 8, state);
  const NRECT R = f.view.ImageToViewRange(10, 10, 8, 8, false, f.view.cz);
  ASSERT_EQ(f.display.areas.size(), 1u);
  EXPECT_EQ(f.display.areas[0].x, R.x);
  EXPECT_EQ(f.display.areas[0].w, R.w);
  EXPECT_TRUE(state.updated.Same(R));

  // Entirely off the document: nothing drawn, nothing shown.
  f.display.areas.clear();
  f.view.viewImage->PixelSet(2, 2, Bpp32(0xff00ff00));
  // In turn: right of the document, above and left of it, starting at row 80 where the last row is
  // 79, a negative width, and an x so large that x + w would overflow a 32-bit integer.
  for (const NRECT& r : {NRECT(200, 10, 8, 8), NRECT(-50, -50, 10, 10), NRECT(10, 80, 5, 5), NRECT(10, 10, -4, 5),
                         NRECT(INT32_MAX - 2, 10, 100, 5)}) {
    CUpdateViewState outside;
    f.view.UpdateViewPart(&f.display, r.x, r.y, r.w, r.h, outside);
  }
  EXPECT_TRUE(f.display.areas.empty());
  EXPECT_EQ(f.At(2, 2), 0xff00ff00u);
}

TEST(MangaViewPipeline, ClientsOfZeroOrLessWorkOnOnePixelImages) {
  ViewFixture<> f(100, 80, 0, -5);
  // The requested client size is kept as given, even when negative; only the images are held to at
  // least one pixel.
  EXPECT_EQ(f.view.clientW, 0);
  EXPECT_EQ(f.view.clientH, -5);
  EXPECT_EQ(f.view.viewImage->Width(), 1);
  EXPECT_EQ(f.view.viewCache->Height(), 1);
  // A turned view takes the rotating path, which must cope with one-pixel images too.
  f.view.info->SetRot(0.5);
  f.view.UpdateView(&f.display);
  EXPECT_EQ(f.view.viewImage->Width(), 1);
  EXPECT_EQ(f.display.areas.size(), 1u);
}

TEST(MangaViewPipeline, SmoothingFollowsTheAngleAndTheRequest) {
  ViewFixture<> f(10, 10, 10, 10);
  const double deg = kPi / 180;
  CUpdateViewState fine;
  CUpdateViewState quick = CUpdateViewState::HandScroll();
  CUpdateViewState rotating = CUpdateViewState::Rotation();
  CUpdateViewState drag = CUpdateViewState::DragZoom();
  struct Case {
    double angle, residual;
    const CUpdateViewState* state;
    bool aa;
  };
  // An angle within about a tenth of a degree of a quarter turn counts as straight: 90.05 is not
  // smoothed, 90.2 is, and 359.95 is close enough to a full turn. The quick states ignore the
  // angle, but a residual scale other than 1 is still smoothed under HandScroll.
  const Case cases[] = {
      {0, 1, &fine, false},           {0, 0.75, &fine, true},          {90.05 * deg, 1, &fine, false},
      {90.2 * deg, 1, &fine, true},   {270 * deg, 1, &fine, false},    {359.95 * deg, 1, &fine, false},
      {30 * deg, 1, &quick, false},   {0, 0.75, &quick, true},         {30 * deg, 1, &rotating, false},
      {30 * deg, 1, &drag, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(f.view.IsAA(c.residual, c.angle, *c.state), c.aa) << c.angle / deg << " " << c.residual;
  EXPECT_FALSE(CMangaView::RotAA(180.09 * deg));
  EXPECT_TRUE(CMangaView::RotAA(180.2 * deg));
}

TEST(MangaViewPipeline, QuickUnrotatedRedrawIsAPlainBlit) {
  // A quick 1:1 redraw gives the same picture as the rotating blit.
  ViewFixture<> f(100, 80, 160, 120);
  f.view.info->SetView(3, -4);
  f.view.UpdateView(&f.display);
  // The next redraw writes into the same viewImage, so the first picture has to be copied out.
  CImage32 full;
  full.Copy(*f.view.viewImage);
  CUpdateViewState quick = CUpdateViewState::HandScroll();
  f.view.UpdateView(&f.display, quick);
  EXPECT_TRUE(full.IsSame(*f.view.viewImage));
}

TEST(MangaViewPipeline, MarginImageServesSmallScrollsAndIsRenderedAgainBeyond) {
  ViewFixture<> f(100, 80, 160, 120);
  f.system.scrollMargin = true;
  // The fixture sized the view before the flag was set, so the view is resized to the same size
  // again to get a margin image, 512 pixels wider than the client.
  f.view.ResizeView(160, 120);
  EXPECT_EQ(f.view.marginImage->Width(), 160 + 512);

  CUpdateViewState start = CUpdateViewState::HandScrollStart();
  f.view.UpdateView(&f.display, start);
  EXPECT_EQ(f.view.marginX, 0);
  // A blit of the margin image gives the picture a full redraw gives.
  auto samePictureAsFullRedraw = [&] {
    CImage32 quickPicture;
    quickPicture.Copy(*f.view.viewImage);
    // This overwrites viewImage, so the quick picture is saved first. The full redraw leaves the
    // margin image and its origin alone, and later scrolls are still measured from that origin.
    f.view.UpdateView(&f.display);
    return quickPicture.IsSame(*f.view.viewImage);
  };
  CUpdateViewState move = CUpdateViewState::HandScroll();
  f.view.info->SetView(-100, 40);
  f.view.UpdateView(&f.display, move);
  EXPECT_EQ(f.view.marginX, 0);  // served from the margin image
  EXPECT_TRUE(samePictureAsFullRedraw());

  // With the origin at 0, an offset of 255 is the last one the margin can serve; the 256 tried
  // next forces a new rendering.
  f.view.info->SetView(-255, 0);
  f.view.UpdateView(&f.display, move);
  EXPECT_EQ(f.view.marginX, 0);
  EXPECT_TRUE(samePictureAsFullRedraw());

  f.view.info->SetView(-256, 0);
  f.view.UpdateView(&f.display, move);
  EXPECT_EQ(f.view.marginX, -256);  // rendered again at the new origin
  EXPECT_TRUE(samePictureAsFullRedraw());

  // A scroll to -257 is one pixel from the origin at -256 and would normally be served from the
  // margin image. After the reset it has to be rendered again, which moves the origin.
  f.view.ResetMargin();
  f.view.info->SetView(-257, 0);
  f.view.UpdateView(&f.display, move);
  EXPECT_EQ(f.view.marginX, -257);
}

TEST(MangaViewMemory, ShrinksAroundASaveAndCountsItsImages) {
  ViewFixture<> f(100, 80, 160, 120);
  f.view.UpdateView(&f.display);
  f.view.UpdateBrushCursor(10);
  const uint64_t tmp = 4ull * f.view.tmpImage->Width() * f.view.tmpImage->Height();
  // Four bytes per pixel: the temporary image, viewImage and viewCache at client size, and the
  // cursor image, which is two pixels wider than the brush diameter of 10.
  EXPECT_EQ(f.view.Size(), tmp + 4ull * 160 * 120 * 2 + 4ull * 12 * 12);

  int w = 0, h = 0;
  // Hands out the client size and shrinks the images to one pixel. The same two values must go to
  // ArrangeHeapAfterSave, which uses them to restore the images.
  f.view.ArrangeHeapBeforeSave(w, h);
  EXPECT_EQ(w, 160);
  EXPECT_EQ(h, 120);
  EXPECT_EQ(f.view.viewImage->Width(), 1);
  EXPECT_EQ(f.view.shownImage.Width(), 1);
  f.view.ArrangeHeapAfterSave(w, h);
  EXPECT_EQ(f.view.viewImage->Width(), 160);
  EXPECT_EQ(f.view.viewCache->Height(), 120);
}

TEST(MangaViewRulers, CornerBoxIsWhiteWithAHalfOpaqueOutline) {
  ViewFixture<> f(100, 80, 160, 120);
  f.system.rulerShow = true;
  f.view.ResizeView(160, 120);
  f.view.UpdateView(&f.display);
  EXPECT_EQ(f.At(8, 8), 0xffffffffu);
  const TBpp32 outline = f.view.viewImage->PixelGet(0, 5);
  // Half-opaque black over white gives a middle grey, and the range leaves room for rounding. The
  // outline takes in pixels 0 to 17, so (18, 18) is already past it.
  EXPECT_GT(outline.r, 100);
  EXPECT_LT(outline.r, 160);
  EXPECT_EQ(f.view.viewImage->PixelGet(17, 17).Value(), outline.Value());
  EXPECT_EQ(f.At(18, 18), 0xffffffffu);
}

// ---- Brush cursor ----

TEST(MangaViewCursor, DiameterRangeAndNoRebuildOnARepeat) {
  ViewFixture<> f(100, 80, 160, 120);
  CMangaView& v = f.view;
  // Diameters of 1 and 512 switch the cursor off, and at 1 the image shrinks to a single pixel. At
  // 511 it is on, with an image of 511 + 2 = 513 pixels a side.
  v.UpdateBrushCursor(1);
  EXPECT_FALSE(v.cursorOn);
  EXPECT_EQ(v.cursorImage.Width(), 1);
  v.UpdateBrushCursor(512);
  EXPECT_FALSE(v.cursorOn);
  v.UpdateBrushCursor(511);
  EXPECT_TRUE(v.cursorOn);
  EXPECT_EQ(v.cursorImage.Width(), 513);
  EXPECT_EQ(v.cursorImage.Height(), 513);
  EXPECT_FALSE(v.cursorImage.IsNULL());

  // A planted pixel shows whether the image is built again: it survives because the diameter has
  // not changed.
  v.cursorImage.PixelSet(256, 256, Bpp32(0xff123456));
  v.UpdateBrushCursor(511);
  EXPECT_EQ(v.cursorImage.PixelGet(256, 256).Value(), 0xff123456u);

  v.UpdateBrushCursor(3);  // a small brush: filled discs
  EXPECT_EQ(v.cursorImage.Width(), 5);
  EXPECT_FALSE(v.cursorImage.IsNULL());
}

TEST(MangaViewCursor, LineCircleIsAThinRingAndTinyRadiiDrawNothing) {
  // Radii up to 0.1, negative ones and NaN still count as success, and at most a single pixel may
  // be set.
  for (double r : {0.0, 0.05, 0.1, -3.0, std::nan("")}) {
    CImage32 image(8, 8);
    image.Fill(TBpp32{});
    EXPECT_TRUE(DrawLineCircle(&image, 4, 4, r, Bpp32(0xff000000), 255));
    int set = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) set += image.PixelGet(x, y).a != 0;
    EXPECT_LE(set, 1) << r;
  }
  for (double r : {5.0, 20.0, 100.0}) {
    // Leaves about four pixels around the ring, so nothing is clipped and the pixel count below is
    // complete.
    const int side = int(2 * r) + 8;
    CImage32 image(side, side);
    image.Fill(TBpp32{});
    const int c = side / 2;
    DrawLineCircle(&image, c, c, r, Bpp32(0xff000000), 255);
    int set = 0;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        if (image.PixelGet(x, y).a == 0) continue;
        ++set;
        // Distances run between pixel centres, so the half pixels cancel out.
        const double d = std::hypot(x + 0.5 - (c + 0.5), y + 0.5 - (c + 0.5));
        EXPECT_NEAR(d, r, 1.5) << x << "," << y;
      }
    // Close to the circumference: no gaps, no doubled runs.
    EXPECT_GT(set, 2 * kPi * r * 0.6) << r;
    // A circle whose pixels touch at sides or corners has about 4 * sqrt(2) * r of them, 0.9 of
    // the circumference. For r = 20 the bounds are about 75 and 151, with 113 expected.
    EXPECT_LT(set, 2 * kPi * r * 1.2) << r;
  }
}

TEST(MangaViewCursor, IncrementalMovesShowOnlyTheOldAndNewPlace) {
  ViewFixture<> f(100, 80, 160, 120);
  // The cursor is drawn over the cached picture, so a whole redraw has to fill it first.
  f.view.UpdateView(&f.display);
  f.view.UpdateBrushCursor(10);
  f.display.areas.clear();
  f.view.event->OnMouseMove(50, 50);
  f.view.DisplayBrushSize(&f.display, true, false, 0, 0);
  ASSERT_EQ(f.display.areas.size(), 1u);
  // The cursor image is 12 pixels wide for a brush of 10, so it starts 6 left of the pointer. Two
  // more pixels on each side make the area 42 to 58.
  EXPECT_EQ(f.display.areas[0].x, 50 - 6 - 2);
  EXPECT_EQ(f.display.areas[0].w, 12 + 4);
  // The ring is in the cache alone; viewImage keeps the picture without it, ready to restore the
  // old place.
  EXPECT_FALSE(f.view.viewCache->IsSame(*f.view.viewImage));

  f.view.event->OnMouseMove(60, 50);
  f.view.DisplayBrushSize(&f.display, true, false, 0, 0);
  ASSERT_EQ(f.display.areas.size(), 2u);
  // Old and new place are shown as one area: it starts at the old left edge, 42, and grows by the
  // 10 pixels moved to a width of 26.
  EXPECT_EQ(f.display.areas[1].x, 50 - 6 - 2);
  EXPECT_EQ(f.display.areas[1].w, 12 + 10 + 4);
  // The old ring is gone from the cache.
  EXPECT_EQ(f.view.viewCache->PixelGet(50 - 6, 50).Value(), f.At(50 - 6, 50));

  // Once the pointer is outside, the call shows no further area.
  f.view.SetCursorInside(false);
  f.view.DisplayBrushSize(&f.display, true, false, 0, 0);
  EXPECT_EQ(f.display.areas.size(), 2u);
}

// The half-transparent ring of a stamp brush marks where the stamp takes its
// pixels, (dx, dy) image pixels from the pointer: in a turned or mirrored
// view it lies where an unturned view would put the step as it shows on
// screen.
TEST(MangaViewCursor, StampSourceRingFollowsTheViewsTurnAndMirror) {
  struct Case {
    double degrees, mirror, dx, dy;
    double screenDx, screenDy;  // the same step in an unturned, unmirrored view
  };
  // A mirror negates the horizontal step and a turn of 90 degrees sends a step right to a step up.
  // In the last case the half turn gives (-10, -12) and the mirror then makes it (10, -12).
  const Case cases[] = {
      {0, -1, 20, 6, -20, 6},
      {90, 1, 20, 0, 0, -20},
      {180, -1, 10, 12, 10, -12},
  };
  auto ringPicture = [](double degrees, double mirror, double dx, double dy) {
    ViewFixture<> f(100, 80, 200, 160);
    f.view.info->SetZoom(1.5);
    f.view.info->SetRot(degrees * kPi / 180);
    f.view.info->mirrorX = mirror;
    // The view image is filled with one colour instead of being rendered, so the turned and the
    // plain picture can differ in nothing but the rings.
    f.view.viewImage->Fill(Bpp32(kPaper));
    f.view.UpdateBrushCursor(10);
    f.view.event->OnMouseMove(100, 80);
    f.view.DisplayBrushSize(&f.display, false, true, dx, dy);
    // The fixture and its cache end with this lambda, so the picture is copied out.
    CImage32 out;
    out.Copy(*f.view.viewCache);
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    const CImage32 turned = ringPicture(c.degrees, c.mirror, c.dx, c.dy);
    const CImage32 plain = ringPicture(0, 1, c.screenDx, c.screenDy);
    EXPECT_TRUE(turned.IsSame(plain));
  }
}

// The perspective guides of a 3D scene on a vector layer, which the brush
// snaps to, come out of the view's vector cache in image coordinates at any
// zoom: where a rendering at document scale puts them.
TEST(MangaViewVectorCache, SceneGuidesAreMappedToImageCoordinates) {
  ViewFixture<> f(800, 600, 800, 600);
  f.align.SetBrush(alignBrush3D);
  int index = -1;
  CMangaLayer* layer = f.document->AddLayerVector(&index, false);
  ASSERT_NE(layer, nullptr);
  CMangaVector* scene = f.document->AddVector(layer, 0);
  ASSERT_NE(scene, nullptr);
  scene->Set3D(L"scene");
  scene->rect = NRECT(100, 50, 640, 480);
  ASSERT_NE(SceneAddBox(*scene->objects3D, Bpp32(0xffff0000u)), nullptr);

  // At document scale the picture's pixel (0, 0) is the rectangle's corner.
  CImage32 plain(800, 600);
  CRenderVectorInfo request;
  request.scaleX = request.scaleY = 1;
  ASSERT_TRUE(scene->RenderObject(&plain, &request));
  // A copy, because UpdateVectorCache below writes new points into the same scene.
  std::vector<CVector2<double>> expected = scene->scene.vanishingPoints;
  ASSERT_FALSE(expected.empty());
  // The points are relative to the corner of the scene's rectangle, so adding (100, 50) brings
  // them into image coordinates.
  for (auto& p : expected) {
    p.x += 100;
    p.y += 50;
  }

  for (double zoom : {1.0, 0.5}) {
    SCOPED_TRACE(zoom);
    f.view.info->zoom = zoom;
    f.view.UpdateVectorCache(index);
    const auto& got = scene->scene.vanishingPoints;
    ASSERT_EQ(got.size(), expected.size());
    for (size_t k = 0; k < got.size(); ++k) {
      // At zoom 1 the cache is rendered at the same scale as the reference and must agree almost
      // exactly. At 0.5 the points are found in a smaller picture and scaled back, so up to two
      // image pixels of difference are accepted.
      EXPECT_NEAR(got[k].x, expected[k].x, zoom == 1.0 ? 1e-9 : 2.0) << k;
      EXPECT_NEAR(got[k].y, expected[k].y, zoom == 1.0 ? 1e-9 : 2.0) << k;
    }
  }
}

}  // namespace
}  // namespace neet
