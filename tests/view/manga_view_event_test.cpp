/*
 * Drives the view's event handlers through a fixture that holds a document, a view and a recording
 * display. Most tests set the zoom, turn or mirror on the view's info, call one handler, then read
 * the result back through ImageToClient, the drawn picture or the scroll bars. The ants tests rely
 * on two images: viewImage holds the picture, viewCache the picture with the ants over it, so
 * comparing the two finds the dashes. The display collects the redrawn areas, and these add up
 * over calls until a test clears them.
 */
#include "engine/view/manga_view_event.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/document/manga_select.h"
#include "engine/view/manga_view_vcl.h"
#include "tests/support/fake_scroll_bar.h"
#include "tests/view/view_fixture.h"
#include "engine/base/geometry.h"

namespace neet {
namespace {


// Pixels that are neither the document nor the surround: smoothed edges.
int MixedPixels(const CImage32& image) {
  int mixed = 0;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const uint32_t v = image.PixelGet(x, y).Value();
      // A pixel adds one only when it differs from both plain colours, so a picture drawn without
      // smoothing gives exactly 0.
      mixed += v != kPaper && v != kSurroundGrey;
    }
  return mixed;
}

// The fitted zoom is the smaller ratio of client side to the side of the turned document's
// bounding box, times 0.99. Unturned, 500 / 2000 * 0.99 = 0.2475. At 45 degrees the box is about
// 2828 wide, giving about 0.175. Rulers take 20 pixels first, hence 480.
TEST(MangaViewEvent, ZoomAdjustFitsTheRotatedDocument) {
  struct Case {
    int clientW, clientH;
    bool rulers;
    double degrees;
    double zoom;  // expected; 0: unchanged
    // With rulers the view shifts by 10, half their 20 pixels. The 3 is the starting value, for a
    // client too narrow to fit anything: 25 - 20 leaves 5 pixels.
    double viewX;
  };
  const Case cases[] = {
      {1000, 500, false, 0, 0.2475, 0},
      {1000, 500, false, 45, 0.17496, 0},
      {1000, 500, true, 0, 480.0 / 2000 * 0.99, 10},
      {25, 400, true, 0, 0, 3},
      {40, 400, false, 0, 40.0 / 2000 * 0.99, 0},
  };
  for (const Case& c : cases) {
    ViewFixture<> f(2000, 2000, c.clientW, c.clientH);
    f.system.rulerShow = c.rulers;
    f.view.info->SetRot(c.degrees * kPi / 180);
    // Zoom 3 and view (3, 4) differ from every fitted result, so an untouched view can be told
    // from a fitted one.
    f.view.info->SetZoom(3);
    f.view.info->SetView(3, 4);
    f.view.event->OnZoomAdjust();
    EXPECT_NEAR(f.view.info->zoom, c.zoom == 0 ? 3.0 : c.zoom, 1e-4) << c.clientW << " " << c.degrees;
    EXPECT_DOUBLE_EQ(f.view.info->viewX, c.viewX);
  }
}

// With rulers the fitted document is centred in the area right of and
// below them however the view is turned or mirrored: no strip of it lies
// under a ruler.
TEST(MangaViewEvent, ZoomAdjustCentresBesideTheRulersInATurnedOrMirroredView) {
  for (const double degrees : {0.0, 90.0, 180.0, 270.0, 30.0})
    for (const double mirror : {1.0, -1.0}) {
      SCOPED_TRACE(testing::Message() << degrees << " mirror " << mirror);
      ViewFixture<> f(600, 400, 820, 520);
      f.system.rulerShow = true;
      f.view.info->SetRot(degrees * kPi / 180);
      f.view.info->mirrorX = mirror;
      f.view.event->OnZoomAdjust();
      double cx = 0, cy = 0;
      // (300, 200) is the middle of the 600 by 400 document. It must land at (420, 270), the
      // middle of the client area from 20 to 820 and from 20 to 520.
      f.view.ImageToClient(300, 200, cx, cy);
      EXPECT_NEAR(cx, (820 + 20) / 2.0, 1e-9);
      EXPECT_NEAR(cy, (520 + 20) / 2.0, 1e-9);
    }
}

TEST(MangaViewEvent, ZoomAtThePointerKeepsTheClampedImagePointUnderIt) {
  ViewFixture<> f(200, 100, 400, 300);  // the document spans client x 100 .. 300
  struct Case {
    double cx, cy, ix, iy;  // pointer and the image point that must stay under it
  };
  // At zoom 1 the document starts at client (100, 100). Pointer (20, 150) is image (-80, 50),
  // clamped to (0, 50), and (390, 290) is (290, 190), clamped to (200, 100). The middle case lies
  // inside and needs no clamping.
  const Case cases[] = {{20, 150, 0, 50}, {150, 170, 50, 70}, {390, 290, 200, 100}};
  for (const Case& c : cases) {
    // Zooming about a pointer moves the view, so each case has to start again from zoom 1 and a
    // centred document.
    f.view.info->SetZoom(1);
    f.view.SetViewCenter();
    f.view.event->OnZoomIn(&f.display, c.cx, c.cy);
    EXPECT_DOUBLE_EQ(f.view.info->zoom, 1.5);
    double x = 0, y = 0;
    f.view.ImageToClient(c.ix, c.iy, x, y);
    EXPECT_NEAR(x, c.cx, 1e-9);
    EXPECT_NEAR(y, c.cy, 1e-9);
    f.view.event->OnZoomOut(&f.display, c.cx, c.cy);
    EXPECT_DOUBLE_EQ(f.view.info->zoom, 1);
  }

  // With the zoom-centre setting the pointer does not matter.
  f.system.zoomCenter = true;
  f.view.SetViewAt(30, 40, 200, 150);
  double before[2], after[2];
  f.view.GetViewCenter(before[0], before[1]);
  // The pointer is near the corner, so a zoom about it would shift the view centre. An equal
  // centre before and after shows that the setting wins.
  f.view.event->OnZoomIn(&f.display, 5, 5);
  f.view.GetViewCenter(after[0], after[1]);
  EXPECT_NEAR(after[0], before[0], 1e-9);
  EXPECT_NEAR(after[1], before[1], 1e-9);
  EXPECT_FALSE(f.display.areas.empty());
}

TEST(MangaViewEvent, CentreAndMovePlaceTheImagePointAndRedraw) {
  ViewFixture<> f(200, 100, 400, 300);
  // A turned and mirrored view makes the placement depend on the full mapping, not on a plain
  // offset.
  f.view.info->SetRot(0.7);
  f.view.info->mirrorX = -1;
  double x = 0, y = 0;
  f.view.event->OnCenter(&f.display, 30, 60);
  f.view.ImageToClient(30, 60, x, y);
  EXPECT_NEAR(x, 200, 1e-9);
  EXPECT_NEAR(y, 150, 1e-9);
  f.view.event->OnMove(&f.display, 10, 20, 50, 70);
  f.view.ImageToClient(10, 20, x, y);
  EXPECT_NEAR(x, 50, 1e-9);
  EXPECT_NEAR(y, 70, 1e-9);
  f.view.event->OnMoveNA(&f.display, 15, 25, 60, 80);
  f.view.ImageToClient(15, 25, x, y);
  EXPECT_NEAR(x, 60, 1e-9);
  EXPECT_NEAR(y, 80, 1e-9);
  // One redraw for each of the three calls, OnMoveNA included.
  EXPECT_EQ(f.display.areas.size(), 3u);
  // A zoom beyond the range is clamped to 64, not refused.
  f.view.event->OnZoom(&f.display, 1000);
  EXPECT_DOUBLE_EQ(f.view.info->zoom, 64);
}

// Smoothed edges give mixed pixels, so their count tells which drawing path ran. The quick path
// needs both the old and the new angle to be non-zero; setting the last argument of OnSetRot asks
// for full quality even then.
TEST(MangaViewEvent, RotationBetweenTwoAnglesIsDrawnQuickly) {
  ViewFixture<> f(100, 80, 160, 120);
  f.view.event->OnSetRot(&f.display, 0.3, false, false);  // from 0: full quality
  EXPECT_GT(MixedPixels(*f.view.viewImage), 0);
  f.view.event->OnSetRot(&f.display, 0.4, false, false);  // between two angles: not smoothed
  EXPECT_EQ(MixedPixels(*f.view.viewImage), 0);
  f.view.event->OnSetRot(&f.display, 0.4, false, true);
  EXPECT_GT(MixedPixels(*f.view.viewImage), 0);
  f.view.event->OnAddRot(&f.display, 0.1, false);
  EXPECT_EQ(MixedPixels(*f.view.viewImage), 0);
  EXPECT_DOUBLE_EQ(f.view.info->rot, 0.5);
  // One turn added to -2π - 0.5 gives -0.5, still negative; the second gives 2π - 0.5.
  f.view.event->OnSetRot(&f.display, -2 * kPi - 0.5, false, false);  // two wraps bring it in
  EXPECT_NEAR(f.view.info->rot, 2 * kPi - 0.5, 1e-12);
}

TEST(MangaViewEvent, ReverseTwiceGivesTheSamePictureAndClearResetsEverything) {
  ViewFixture<> f(100, 80, 160, 120);
  // The off-centre view makes the comparison sensitive to position: a mirror that misplaced the
  // offset would not come back to the same picture.
  f.view.info->SetView(30, 0);
  f.view.UpdateView(&f.display);
  CImage32 original;
  original.Copy(*f.view.viewImage);
  f.view.marginX = 5;
  f.view.event->OnReverse(&f.display);
  EXPECT_EQ(f.view.marginX, CMangaView::kMarginUnset);
  EXPECT_FALSE(original.IsSame(*f.view.viewImage));
  f.view.event->OnReverse(&f.display);
  EXPECT_TRUE(original.IsSame(*f.view.viewImage));

  // Mirror and turn are both set before the clear. Comparing pictures, and not just the two
  // fields, also catches a view offset left displaced.
  f.view.event->OnReverse(&f.display);
  f.view.event->OnSetRot(&f.display, 1.0, false, false);
  f.view.event->OnClearRotMirror(&f.display);
  EXPECT_EQ(f.view.info->rot, 0);
  EXPECT_EQ(f.view.info->mirrorX, 1);
  EXPECT_TRUE(original.IsSame(*f.view.viewImage));
}

TEST(MangaViewEvent, ResizeSizesTheViewAndItsBars) {
  ViewFixture<CMangaViewVcl> f(2000, 1500, 100, 100);
  FakeScrollBar h, v;
  f.view.SetScrollBars(&h, &v);
  f.view.info->SetZoom(0.5);
  f.view.event->OnResize(1000, 800);
  EXPECT_EQ(f.view.viewImage->Width(), 1000);
  EXPECT_EQ(f.view.clientH, 800);
  // The page is the client width, so the bar travels from 0 to 3000 - 1000 = 2000, and position
  // 1000 is its middle, where the unmoved view sits.
  EXPECT_EQ(h.Max(), 3000);
  EXPECT_EQ(h.Page(), 1000);
  EXPECT_EQ(h.Position(), 1000);
  EXPECT_TRUE(h.Visible());
  EXPECT_EQ(v.Page(), 800);
}

// ---- Scroll bars of the window-bound view ----

TEST(MangaViewVcl, BarsFollowTheViewAndBackWithoutDrift) {
  ViewFixture<CMangaViewVcl> f(2000, 1500, 1000, 800);
  f.view.info->SetZoom(0.5);
  // Without bars every operation does nothing.
  f.view.ResizeScrollBar();
  f.view.CorrectScrollBar();
  f.view.EffectScrollBar();
  EXPECT_EQ(f.view.info->viewX, 0);

  FakeScrollBar h, v;
  f.view.SetScrollBars(&h, &v);
  f.view.ResizeScrollBar();
  EXPECT_EQ(h.Min(), 0);
  EXPECT_EQ(h.Max(), 3000);
  EXPECT_EQ(h.Position(), 1000);
  // CorrectScrollBar writes the view into the bars and EffectScrollBar reads it back. The
  // horizontal position is 1000 - viewX, so 37 becomes 963 and must return as exactly 37; a
  // rounding loss would creep in at each round trip.
  for (double x : {0.0, 37.0, -412.0}) {
    f.view.info->SetView(x, -x);
    f.view.CorrectScrollBar();
    f.view.EffectScrollBar();
    EXPECT_EQ(f.view.info->viewX, x);
    EXPECT_EQ(f.view.info->viewY, -x);
  }
  h.SetPosition(1200);  // the user drags
  f.view.EffectScrollBar();
  EXPECT_EQ(f.view.info->viewX, -200);
}

// ---- Marching ants ----

struct AntsFixture : ViewFixture<> {
  // ASSERT macros cannot be used in a constructor, hence EXPECT. UpdateView runs before any ants
  // are drawn, and the areas are cleared last so that tests count only their own redraws.
  AntsFixture(int docW, int docH) : ViewFixture<>(docW, docH, 160, 120) {
    CMangaSelect* select = document->ActiveSelect();
    EXPECT_NE(select, nullptr);
    EXPECT_TRUE(select->Ants().GetRegionRect(select->Mask(), 10, 10, 60, 40));
    view.UpdateView(&display);
    display.areas.clear();
  }
  // Client pixels where the cache differs from the picture.
  std::vector<std::pair<int, int>> Drawn() const {
    // The list is in row order, so two results can be compared directly. A dash pixel that happens
    // to match the picture's colour is not listed.
    std::vector<std::pair<int, int>> at;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 160; ++x)
        if (view.viewCache->PixelGet(x, y).Value() != view.viewImage->PixelGet(x, y).Value()) at.push_back({x, y});
    return at;
  }
};

TEST(MangaViewAnts, DashesMoveWithThePhase) {
  AntsFixture f(100, 80);
  ASSERT_TRUE(f.view.event->OnAnts(&f.display, 0, 0, 0, false, false));
  ASSERT_EQ(f.display.areas.size(), 1u);
  EXPECT_EQ(f.view.event->antsLarge, 0);
  CImage32 phase0;
  phase0.Copy(*f.view.viewCache);
  const auto drawn = f.Drawn();
  ASSERT_GT(drawn.size(), 150u);

  // The dash pattern repeats after 8 phases, so phase 8 must equal phase 0 pixel for pixel.
  f.view.event->OnAnts(&f.display, 8, 0, 0, false, false);
  EXPECT_TRUE(phase0.IsSame(*f.view.viewCache));

  // Half a period swaps the colours: each white pixel of phase 0 turns black and the others turn
  // white, with no gap between dashes.
  f.view.event->OnAnts(&f.display, 4, 0, 0, false, false);
  for (auto [x, y] : drawn) {
    const uint32_t was = phase0.PixelGet(x, y).Value();
    const uint32_t now = f.view.viewCache->PixelGet(x, y).Value();
    EXPECT_EQ(now, was == 0xffffffffu ? 0xff000000u : 0xffffffffu) << x << "," << y;
  }
}

TEST(MangaViewAnts, RulerBandsAreNeverWritten) {
  AntsFixture f(100, 80);
  f.system.rulerShow = true;
  f.view.info->SetZoom(2);
  f.view.SetViewAt(0, 0, 5, 5);  // the outline crosses both ruler bands
  f.view.UpdateView(&f.display);
  for (int phase = 0; phase < 8; ++phase) f.view.event->OnAnts(&f.display, phase, 0, 0, false, false);
  const auto drawn = f.Drawn();
  // Without this the loop below would pass on an empty list.
  ASSERT_FALSE(drawn.empty());
  for (auto [x, y] : drawn) EXPECT_TRUE(x >= 20 && y >= 20) << x << "," << y;
}

// The return value says whether there are ants to run, not whether something was drawn: the colour
// display returns true yet redraws nothing unless forced.
TEST(MangaViewAnts, WhenNothingIsDrawn) {
  AntsFixture f(100, 80);
  f.system.selectDisplay = CMangaSystem::kSelectColor;
  EXPECT_TRUE(f.view.event->OnAnts(&f.display, 0, 0, 0, false, false));
  EXPECT_TRUE(f.display.areas.empty());
  EXPECT_TRUE(f.view.event->OnAnts(&f.display, 0, 0, 0, true, false));  // forced
  EXPECT_EQ(f.display.areas.size(), 1u);

  // Forcing does not override these three states: quick mask, ants switched off, and an outline
  // without edges.
  f.system.quickMask = true;
  EXPECT_FALSE(f.view.event->OnAnts(&f.display, 0, 0, 0, true, false));
  f.system.quickMask = false;
  f.system.antsEnabled = false;
  EXPECT_FALSE(f.view.event->OnAnts(&f.display, 0, 0, 0, true, false));
  f.system.antsEnabled = true;
  f.document->ActiveSelect()->Ants().edges.clear();
  EXPECT_FALSE(f.view.event->OnAnts(&f.display, 0, 0, 0, true, false));
}

TEST(MangaViewAnts, OverALayerPreviewTheCacheIsLeftAlone) {
  AntsFixture f(100, 80);
  // The green fill stands for a preview already in the cache. It differs from the picture, so ants
  // drawn there, or a cache rebuilt from the picture, would show up in the comparison.
  f.view.viewCache->Fill(Bpp32(0xff00ff00));
  CImage32 preview;
  preview.Copy(*f.view.viewCache);
  EXPECT_TRUE(f.view.event->OnAnts(&f.display, 0, 0, 0, false, true));
  EXPECT_TRUE(preview.IsSame(*f.view.viewCache));
  ASSERT_EQ(f.display.areas.size(), 1u);
  EXPECT_GT(f.display.areas[0].w, 60);
}

TEST(MangaViewAnts, LargeOutlinesAreFlagged) {
  AntsFixture f(12000, 100);
  CMangaSelect* select = f.document->ActiveSelect();
  // Replaces the fixture's small outline; the document is 12000 wide so that this one fits inside
  // it.
  ASSERT_TRUE(select->Ants().GetRegionRect(select->Mask(), 0, 0, 11000, 50));
  EXPECT_GT(select->Ants().edges.size(), CMangaViewEvent::kSmallAnts);
  EXPECT_TRUE(f.view.event->OnAnts(&f.display, 0, 0, 0, false, false));
  EXPECT_EQ(f.view.event->antsLarge, 1);
  // The pending move of the selection moves the outline.
  const auto still = f.Drawn();
  // Wipes the first ants from the cache, so that each list holds one outline only and the
  // difference comes from the offset of 7.
  f.view.UpdateViewCache();
  f.view.event->OnAnts(&f.display, 0, 0, 7, false, false);
  EXPECT_NE(still, f.Drawn());
}

// A snap curve dragged while the ants march: each step of the drag redraws
// the curve over the picture the press kept without it, so the ants of a
// tick in between must not bring the curve's old place into that picture.
TEST(MangaViewAnts, ACurveDraggedUnderTheAntsLeavesNoTrace) {
  AntsFixture f(100, 80);
  f.align.SetBrush(alignBrushCurve);
  // Inside the selection (10, 10, 60, 40), and moved down within it.
  f.align.curve = {{20, 25}, {60, 25}};
  f.view.UpdateViewBeforeCurveOp(&f.display);
  f.view.UpdateViewSnapCurve(&f.display);
  for (int step = 1; step <= 3; ++step) {
    // The tick falls between two curve redraws, while the curve still shows at its old place. Over
    // the steps its y goes from 25 to 31, 37 and 43.
    f.view.event->OnAnts(&f.display, step, 0, 0, false, false);
    for (auto& p : f.align.curve) p.y += 6;
    f.view.UpdateViewSnapCurve(&f.display);
  }
  CImage32 dragged;
  dragged.Copy(*f.view.viewImage);
  // The same curve drawn once over a fresh picture.
  f.view.UpdateViewBeforeCurveOp(&f.display);
  f.view.UpdateViewSnapCurve(&f.display);
  EXPECT_TRUE(dragged.IsSame(*f.view.viewImage));
  // The ants still show, over the picture with the curve where it is now.
  f.display.areas.clear();
  f.view.event->OnAnts(&f.display, 0, 0, 0, false, false);
  EXPECT_EQ(f.display.areas.size(), 1u);
}

}  // namespace
}  // namespace neet
