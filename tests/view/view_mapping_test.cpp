/*
 * Checks the mapping between client and image points by sending points through it and back, or by
 * comparing results with numbers worked out by hand. Each test builds a FakeViewOwner, which
 * supplies the client and document sizes, and on it a CMangaViewInfo, whose zoom, rotation, mirror
 * and scroll offset the free functions work with. Where the owner's own sizes are kept, the
 * expected values rest on a client centre of (400, 300) and a document centre of (1000, 750).
 */
#include "engine/view/view_mapping.h"

#include <cmath>
#include <numbers>
#include <random>

#include <gtest/gtest.h>

#include "tests/view/fake_view_owner.h"
#include "engine/base/geometry.h"

namespace neet {
namespace {

// 1e-9 puts a barely turned view beside the unturned one, and at the quarter and half turns a sine
// or cosine comes out near zero.
const double kRotations[] = {0, 1e-9, 0.3, kPi / 2, 2.5, kPi, 5.9};
const double kMirrors[] = {1, -1};
const double kZooms[] = {1.0 / 64, 0.3325, 1, 3, 64};

TEST(ViewMappingTest, RoundTripOverRotationsAndMirror) {
  FakeViewOwner owner;
  owner.clientW = 801;  // odd: halves are not whole
  CMangaViewInfo info(owner);
  info.SetView(37.5, -12.25);
  for (double rot : kRotations) {
    for (double mirror : kMirrors) {
      for (double zoom : kZooms) {
        info.SetRot(rot);
        info.mirrorX = mirror;
        info.zoom = zoom;
        for (const auto& p : {std::pair{0.0, 0.0}, {801.0, 600.0}, {123.4, 567.8}, {-50.0, 900.0}}) {
          double ix, iy, cx, cy;
          FullClientToImage(info, p.first, p.second, ix, iy);
          FullImageToClient(info, ix, iy, cx, cy);
          EXPECT_NEAR(cx, p.first, 1e-6) << rot << " " << mirror << " " << zoom;
          EXPECT_NEAR(cy, p.second, 1e-6) << rot << " " << mirror << " " << zoom;
        }
        // The client centre is the same image point whatever the rotation
        // and mirror.
        double ix, iy;
        GetViewCenter(info, ix, iy);
        // The offset counts client pixels, so it is divided by the zoom: at zoom 3 the centre is
        // 1000 - 12.5 = 987.5, at 1/64 it is 1000 - 2400 = -1400, outside the document and not
        // clamped.
        EXPECT_NEAR(ix, 1000 - 37.5 / zoom, 1e-9);
        EXPECT_NEAR(iy, 750 + 12.25 / zoom, 1e-9);
      }
    }
  }
}

TEST(ViewMappingTest, RotatedMappingContinuesTheUnrotatedOne) {
  // A tiny rotation selects the rotated formulas; they must agree with the
  // unrotated ones, and a quarter turn must turn the image's x axis upward.
  FakeViewOwner owner;
  CMangaViewInfo info(owner);
  info.zoom = 2;
  info.SetView(10, 20);
  double ux, uy, rx, ry;
  // Client centre + (image - document centre) * zoom + offset gives 400 - 1400 + 10 = -990 and 300
  // - 700 + 20 = -380.
  FullImageToClient(info, 300, 400, ux, uy);
  info.SetRot(1e-12);
  ASSERT_TRUE(info.UseRM());
  FullImageToClient(info, 300, 400, rx, ry);
  EXPECT_NEAR(rx, ux, 1e-6);
  EXPECT_NEAR(ry, uy, 1e-6);

  info.SetView(0, 0);
  info.SetRot(kPi / 2);
  // At zoom 2 these 50 image pixels are 100 client pixels, hence (400, 200) after the quarter turn
  // and (300, 300) for the mirror alone.
  FullImageToClient(info, 1000 + 50, 750, rx, ry);  // 50 px right of the centre
  EXPECT_NEAR(rx, 400, 1e-9);
  EXPECT_NEAR(ry, 300 - 100, 1e-9);
  info.SetRot(0);
  info.mirrorX = -1;
  FullImageToClient(info, 1000 + 50, 750, rx, ry);
  EXPECT_NEAR(rx, 400 - 100, 1e-9);
  EXPECT_NEAR(ry, 300, 1e-9);
}

TEST(ViewMappingTest, SetViewAtPutsThePointUnderTheClientPoint) {
  FakeViewOwner owner;
  owner.clientW = 1023;
  CMangaViewInfo info(owner);
  // The fixed seed lets a failing pass come back under the same index on the next run.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> image(-500, 2500), client(-100, 1100), angle(0, 2 * kPi);
  for (int i = 0; i < 200; ++i) {
    // The divisors 3, 2 and 5 share no factor, so any 30 passes in a row join each zoom with both
    // mirrors, turned and unturned.
    info.SetRot(i % 3 == 0 ? 0 : angle(rng));
    info.mirrorX = kMirrors[i % 2];
    info.zoom = kZooms[i % 5];
    info.SetView(image(rng), image(rng));  // SetViewAt must not depend on it
    const double ix = image(rng), iy = image(rng), cx = client(rng), cy = client(rng);
    SetViewAt(info, ix, iy, cx, cy);
    double px, py;
    FullImageToClient(info, ix, iy, px, py);
    ASSERT_NEAR(px, cx, 1e-6) << i;
    ASSERT_NEAR(py, cy, 1e-6) << i;
  }
}

TEST(ViewMappingTest, SetViewCenterPutsThePointAtTheCentre) {
  FakeViewOwner owner;
  CMangaViewInfo info(owner);
  info.zoom = 3;
  info.SetRot(1.1);
  info.mirrorX = -1;
  SetViewCenter(info, 123, 456);
  double ix, iy;
  GetViewCenter(info, ix, iy);
  EXPECT_NEAR(ix, 123, 1e-9);
  EXPECT_NEAR(iy, 456, 1e-9);
  // Without a point the document centre is taken, while the zoom, turn and mirror set above stay
  // in force.
  SetViewCenter(info);
  GetViewCenter(info, ix, iy);
  EXPECT_NEAR(ix, 1000, 1e-9);
  EXPECT_NEAR(iy, 750, 1e-9);
}

TEST(ViewMappingTest, AddViewOnWindowMovesThePictureInWindowDirections) {
  FakeViewOwner owner;
  CMangaViewInfo info(owner);
  for (double rot : kRotations) {
    for (double mirror : kMirrors) {
      info.SetRot(rot);
      info.mirrorX = mirror;
      info.zoom = 1.5;
      info.SetView(5, -8);
      double x0, y0, x1, y1;
      FullImageToClient(info, 321, 654, x0, y0);
      // The stored offset runs along the image's axes, so a step given in window pixels has to be
      // turned and mirrored back before it is added.
      info.AddViewOnWindow(17, -9);
      FullImageToClient(info, 321, 654, x1, y1);
      EXPECT_NEAR(x1 - x0, 17, 1e-9) << rot << " " << mirror;
      EXPECT_NEAR(y1 - y0, -9, 1e-9) << rot << " " << mirror;
    }
  }
}

TEST(ViewMappingTest, ShownClient) {
  FakeViewOwner owner;
  owner.docW = 1000;
  owner.docH = 800;
  CMangaViewInfo info(owner);
  // Zoom 1, the document's left edge 100 px inside the client area: the
  // image rectangle starts at 0, narrower by the overhang.
  SetViewAt(info, 0, 0, 100, -50);
  // The client spans image x from -100 to 700 and y from 50 to 650; only the part left of the
  // document is cut off.
  NRECT r = ShownClient(info);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 50);
  EXPECT_EQ(r.w, 700);
  EXPECT_EQ(r.h, 600);

  // Zoomed out the client shows more than the document: width and height
  // are limited to the document's.
  info.zoom = 0.25;
  // At this zoom the client covers 3200 by 2400 image pixels.
  SetViewCenter(info);
  r = ShownClient(info);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 0);
  EXPECT_EQ(r.w, 1000);
  EXPECT_EQ(r.h, 800);

  // A quarter turn swaps the shown extent about the centre.
  info.zoom = 1;
  // The view is still centred from the call above, so no new SetViewCenter is needed before the
  // turned 600 by 800 extent is read around (500, 400).
  info.SetRot(kPi / 2);
  r = ShownClient(info);
  EXPECT_EQ(r.x, 500 - 300);
  EXPECT_EQ(r.y, 400 - 400);
  EXPECT_EQ(r.w, 600);
  EXPECT_EQ(r.h, 800);
}

TEST(ViewMappingTest, ImageToViewRangeCoversTheScaledRectangle) {
  FakeViewOwner owner;
  CMangaViewInfo info(owner);
  const int x = 900, y = 700, w = 64, h = 40;
  for (double rot : kRotations) {
    for (double mirror : kMirrors) {
      for (double zoom : {0.3325, 1.0, 3.0}) {
        info.SetRot(rot);
        info.mirrorX = mirror;
        info.zoom = zoom;
        info.SetView(-13.3, 7.7);
        const double cz = zoom > 1 ? 4 : 1;
        const NRECT r = ImageToViewRange(info, x, y, w, h, info.UseRM(), cz);
        // After a turn any corner can be the outermost one, so all four are mapped. The checks ask
        // only that the range is large enough; a wider one passes too.
        for (const auto& p : {std::pair{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}}) {
          double cx, cy;
          FullImageToClient(info, p.first, p.second, cx, cy);
          EXPECT_GE(cx, r.x) << rot << " " << mirror << " " << zoom;
          EXPECT_LE(cx, r.x + r.w) << rot << " " << mirror << " " << zoom;
          EXPECT_GE(cy, r.y) << rot << " " << mirror << " " << zoom;
          EXPECT_LE(cy, r.y + r.h) << rot << " " << mirror << " " << zoom;
        }
      }
    }
  }
}

}  // namespace
}  // namespace neet
