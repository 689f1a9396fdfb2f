// The colour picker: layouts, the rendered square, reading the colour back,
// placing markers for a colour, drags in client pixels and the swatches.
#include "engine/panels/colour_palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/image/colour_convert.h"

namespace neet {
namespace {

constexpr uint32_t kBlack = 0xff000000, kWhite = 0xffffffff;

// Independent HSV model: one channel of a hue (degrees) at saturation s and
// value v, before rounding.
double HsvChannel(double hue, double s, double v, int channel /*0 r, 1 g, 2 b*/) {
  // Angular distance of the hue from this channel's primary (0, 120, 240).
  const double d = std::fabs(std::fmod(hue - 120.0 * channel + 540.0, 360.0) - 180.0);
  const double full = d <= 60 ? 1.0 : d >= 120 ? 0.0 : (120 - d) / 60;
  return 255.0 * v * (1.0 - s * (1.0 - full));
}

void ExpectNear(TBpp32 got, double r, double g, double b, double tolerance, const char* what, int x, int y) {
  EXPECT_LE(std::fabs(got.r - r), tolerance) << what << " (" << x << ", " << y << ") red";
  EXPECT_LE(std::fabs(got.g - g), tolerance) << what << " (" << x << ", " << y << ") green";
  EXPECT_LE(std::fabs(got.b - b), tolerance) << what << " (" << x << ", " << y << ") blue";
}

void Lay(CColorPalette& p, int type, int w, int h) {
  p.SetType(type);
  p.Initialize();
  p.OnResize(w, h);
}

TEST(ColourPicker, TypeIsLimited) {
  CColorPalette p;
  for (auto [in, out] : {std::pair{5, 1}, {-1, 0}, {0, 0}, {1, 1}}) {
    p.SetType(in);
    EXPECT_EQ(p.Type(), out) << in;
  }
}

TEST(ColourPicker, BarLayoutAndHueRows) {
  CColorPalette p;
  Lay(p, 0, 200, 100);
  EXPECT_TRUE(p.GradientRect().Same(NRECT(0, 0, 176, 100)));
  EXPECT_TRUE(p.HueBarRect().Same(NRECT(180, 0, 20, 100)));
  EXPECT_EQ(p.Gradient().Width(), 176);
  EXPECT_EQ(p.Gradient().Height(), 100);
  EXPECT_EQ(p.HueBar().PixelGet(0, 0).Value(), 0xffff0000u);   // red
  EXPECT_EQ(p.HueBar().PixelGet(19, 50).Value(), 0xff00ffffu);  // cyan
  for (int y = 0; y < 100; ++y) {
    const double hue = 360.0 - y * 3.6;
    ExpectNear(p.HueBar().PixelGet(10, y), HsvChannel(hue, 1, 1, 0), HsvChannel(hue, 1, 1, 1),
               HsvChannel(hue, 1, 1, 2), 1.0, "hue bar", 10, y);
  }
}

TEST(ColourPicker, SquareFollowsTheHsvModel) {
  CColorPalette p;
  Lay(p, 0, 200, 100);
  p.OnMouseDown(190, 30, btnLeft);  // hue row 30: 252 degrees
  p.OnMouseUp(190, 30, btnLeft);
  const CImage32& g = p.Gradient();
  const int W = g.Width(), H = g.Height();
  const double hue = 360.0 - 30 * 3.6;
  EXPECT_EQ(g.PixelGet(0, 0).Value(), kWhite);
  EXPECT_EQ(g.PixelGet(W - 1, 0), p.HueBar().PixelGet(0, 30));
  for (int x = 0; x < W; ++x) EXPECT_EQ(g.PixelGet(x, H - 1).Value(), kBlack) << x;
  // Saturation trunc(255 x / W) / 255 across (W, not W − 1: the right column
  // itself is the pure hue), value 1 − trunc(255 y / (H − 1)) / 255 down;
  // within 2 levels, as the darkening and the row blend each round down.
  for (int y = 0; y < H - 1; y += 7) {
    for (int x = 1; x < W - 1; x += 5) {
      const double s = (255 * x / W) / 255.0, v = 1.0 - (y * 255 / (H - 1)) / 255.0;
      ExpectNear(g.PixelGet(x, y), HsvChannel(hue, s, v, 0), HsvChannel(hue, s, v, 1), HsvChannel(hue, s, v, 2),
                 2.0, "square", x, y);
    }
  }
}

// The square drawn step by step with plain pixel operations.
void StepByStepSquare(TBpp32 hue, CImage32& img) {
  const int W = img.Width(), H = img.Height();
  img.Fill(Bpp32(kWhite));
  for (int y = 1; y < H; ++y) img.PixelSet(0, y, Bpp32(kBlack), uint8_t(int(double(y) / (H - 1) * 255)));
  for (int y = 0; y < H; ++y) {
    img.PixelSet(W - 1, y, hue);
    if (y >= 1) img.PixelSet(W - 1, y, Bpp32(kBlack), uint8_t(int(double(y) / (H - 1) * 255)));
  }
  for (int x = 0; x < W; ++x) img.PixelSet(x, H - 1, Bpp32(kBlack));
  img.PixelSet(0, 0, Bpp32(kWhite));
  for (int y = 0; y < H; ++y) {
    const TBpp32 left = img.PixelGet(0, y), right = img.PixelGet(W - 1, y);
    for (int x = 1; x < W - 1; ++x) {
      img.PixelSet(x, y, left);
      img.PixelSet(x, y, right, uint8_t(int(255.0 * x / W)));
    }
  }
}

TEST(ColourPicker, SquareMatchesTheStepByStepDrawing) {
  const std::pair<int, int> sizes[] = {{1, 1}, {1, 5}, {5, 1}, {2, 2}, {7, 3}, {176, 100}, {376, 300}, {600, 41}};
  for (auto [w, h] : sizes) {
    for (uint32_t hue : {0xffff0000u, 0xff3366ccu, 0xff00ff80u}) {
      CImage32 fast(w, h), slow(w, h);
      CColorPalette::DrawGrad(Bpp32(hue), fast);
      StepByStepSquare(Bpp32(hue), slow);
      EXPECT_TRUE(fast.IsSame(slow)) << w << " x " << h << " hue " << std::hex << hue;
    }
  }
}

TEST(ColourPicker, InitColorGivesBlackAndWhite) {
  CColorPalette p;
  Lay(p, 0, 200, 100);
  EXPECT_EQ(p.GetColor().Value(), kBlack);
  p.SwapColor();
  EXPECT_EQ(p.CurrentSlot(), 1);
  EXPECT_EQ(p.GetColor().Value(), kWhite);
  p.SwapColor();
  EXPECT_EQ(p.GetColor().Value(), kBlack);
}

// Drags in client pixels, as the panel host forwards them: the colour is
// always the square's pixel under the marker.
TEST(ColourPicker, DragInSquareThenOnHueBar) {
  CColorPalette p;
  Lay(p, 0, 200, 100);
  auto pixelAtMarker = [&] {
    TBpp32 c = p.Gradient().PixelGet(p.MarkerX(0), p.MarkerY(0));
    c.a = 255;
    return c;
  };
  p.OnMouseDown(50, 30, btnLeft);
  EXPECT_TRUE(p.DraggingSquare());
  EXPECT_FALSE(p.DraggingHue());
  p.OnMouseMove(120, 20, btnLeft);
  EXPECT_EQ(p.MarkerX(0), 120);
  EXPECT_EQ(p.MarkerY(0), 20);
  const TBpp32 onRed = p.GetColor();
  EXPECT_EQ(onRed, pixelAtMarker());
  EXPECT_GT(onRed.r, onRed.g);  // a pale red
  p.OnMouseMove(500, -40, btnLeft);  // limited to the square
  EXPECT_EQ(p.MarkerX(0), 175);
  EXPECT_EQ(p.MarkerY(0), 0);
  p.OnMouseMove(120, 20, btnLeft);
  p.OnMouseUp(120, 20, btnLeft);
  EXPECT_FALSE(p.DraggingSquare());

  p.OnMouseDown(185, 60, btnLeft);
  EXPECT_TRUE(p.DraggingHue());
  EXPECT_FALSE(p.DraggingSquare());
  EXPECT_EQ(p.HueRow(0), 60);
  EXPECT_EQ(p.MarkerX(0), 120);  // the square's marker stays
  const TBpp32 onGreen = p.GetColor();
  EXPECT_NE(onGreen, onRed);
  EXPECT_EQ(onGreen, pixelAtMarker());
  EXPECT_GT(onGreen.g, onGreen.r);  // row 60: 144 degrees, green
  p.OnMouseUp(185, 60, btnLeft);

  // The view shows the square with the marker outline around the marker.
  p.UpdateView(Bpp32(0xff808080));
  EXPECT_EQ(p.View().PixelGet(120 - 4, 20).Value(), kBlack);
  EXPECT_EQ(p.View().PixelGet(120 - 3, 20).Value(), kWhite);
  EXPECT_EQ(p.View().PixelGet(120 + 10, 20), p.Gradient().PixelGet(130, 20));
  EXPECT_EQ(p.View().PixelGet(178, 50).Value(), 0xff808080u);  // the gap
  EXPECT_EQ(p.View().PixelGet(183, 60 + 3).Value(), kBlack);  // hue marker at (182, 60)
  EXPECT_EQ(p.View().PixelGet(183, 60 + 2).Value(), kWhite);
}

TEST(ColourPicker, SpoitPlacesTheMarkerOnTheNearestPixel) {
  CColorPalette p;
  Lay(p, 0, 200, 100);
  p.OnSpoit(Bpp32(0xffff0000));
  EXPECT_TRUE(p.ColourSet());
  EXPECT_EQ(p.HueRow(0), 0);
  EXPECT_EQ(p.MarkerX(0), 175);
  EXPECT_EQ(p.MarkerY(0), 0);
  EXPECT_EQ(p.GetColor().Value(), 0xffff0000u);

  // A grey lies in every candidate's left column (0xaa at row 33): the
  // first candidate row wins the tie, the rows tried being h − 2, h − 1, 0,
  // 1 and 2.
  p.OnSpoit(Bpp32(0xffaaaaaa));
  EXPECT_EQ(p.HueRow(0), 98);
  EXPECT_EQ(p.MarkerX(0), 0);
  EXPECT_EQ(p.MarkerY(0), 33);
  EXPECT_EQ(p.GetColor().Value(), 0xffaaaaaau);

  // Colours read back close to themselves on a finer picker, always as the
  // rendered pixel under the marker.
  CColorPalette fine;
  Lay(fine, 0, 400, 300);
  for (uint32_t c : {0xff3366ccu, 0xffc0ff10u, 0xff102030u, 0xfffefefeu, 0xff00ff00u, 0xff7f007fu}) {
    fine.OnSpoit(Bpp32(c));
    const TBpp32 got = fine.GetColor();
    TBpp32 atMarker = fine.Gradient().PixelGet(fine.MarkerX(0), fine.MarkerY(0));
    atMarker.a = 255;
    EXPECT_EQ(got, atMarker) << std::hex << c;
    EXPECT_LE(Distance(got, Bpp32(c)), 3 * 6 * 6) << std::hex << c << " read back as " << got.Value();
  }
}

// The search against rendering every candidate square whole and scanning
// it in row order, on both layouts and random colours.
TEST(ColourPicker, SpoitFindsWhatAFullScanFinds) {
  uint32_t seed = 12345;
  for (int type : {0, 1}) {
    CColorPalette p;
    Lay(p, type, 160, 120);
    const int W = p.Gradient().Width(), H = p.Gradient().Height();
    for (int n = 0; n < 40; ++n) {
      seed = seed * 1103515245u + 12345u;
      // Every fourth colour is a grey: the candidates tie.
      uint32_t rgb = seed >> 8 & 0xffffff;
      if (n % 4 == 0) rgb = (rgb & 0xff) * 0x010101u;
      const TBpp32 colour = Bpp32(0xff000000u | rgb);
      p.OnSpoit(colour);

      std::vector<int> rows;
      double hue = 0, s = 0, v = 0;
      RGB2HSV(colour, &hue, &s, &v);
      if (type == 0) {
        const int start = hue >= 0 ? H - int(H * hue / 360.0) - 1 : 0;
        for (int k = -2; k <= 2; ++k) rows.push_back(((start + k) % H + H) % H);
      } else {
        rows.push_back(0);
      }
      int best = 1 << 30, bestRow = -1, bestX = -1, bestY = -1;
      CImage32 square(W, H);
      for (int row : rows) {
        CColorPalette::DrawGrad(type == 0 ? p.HueBar().PixelGet(1, row) : p.HueRadToHue(p.HueAngle(0)), square);
        for (int y = 0; y < H; ++y) {
          for (int x = 0; x < W; ++x) {
            const int d = Distance(square.PixelGet(x, y), colour);
            if (d >= best) continue;
            best = d;
            bestRow = row;
            bestX = x;
            bestY = y;
          }
        }
      }
      if (type == 0) {
        EXPECT_EQ(p.HueRow(0), bestRow) << std::hex << rgb;
      }
      EXPECT_EQ(p.MarkerX(0), bestX) << type << " " << std::hex << rgb;
      EXPECT_EQ(p.MarkerY(0), bestY) << type << " " << std::hex << rgb;
    }
  }
}

TEST(ColourPicker, SpoitBeforeLayoutDoesNothingButMarkTheColourSet) {
  for (int type : {0, 1}) {
    CColorPalette p;
    p.SetType(type);
    p.Initialize();
    p.OnSpoit(Bpp32(0xff808080));  // no square, no hue bar yet
    EXPECT_TRUE(p.ColourSet()) << type;
    EXPECT_EQ(p.HueRow(0), 0);
    EXPECT_EQ(p.MarkerX(0), 0);

    CColorPalette narrow;
    narrow.SetType(type);
    narrow.Initialize();
    narrow.OnResize(20, 100);  // too narrow to lay out: only the view
    EXPECT_EQ(narrow.View().Width(), 20);
    EXPECT_EQ(narrow.Gradient().Width(), 0);
    narrow.OnSpoit(Bpp32(0xff123456));
    narrow.OnMouseDown(5, 5, btnLeft);
    narrow.OnMouseMove(6, 6, btnLeft);
    narrow.UpdateView(Bpp32(kWhite));
    EXPECT_TRUE(narrow.ColourSet());
    EXPECT_EQ(narrow.GetColor().a, 255);
  }
}

TEST(ColourPicker, ResizeKeepsMarkersOnlyOnceAColourIsSet) {
  CColorPalette p;
  Lay(p, 0, 200, 100);
  p.OnResize(300, 200);
  EXPECT_EQ(p.MarkerY(0), 199);  // reset: black at the new bottom
  EXPECT_EQ(p.GetColor().Value(), kBlack);

  p.OnMouseDown(150, 150, btnLeft);
  p.OnMouseUp(150, 150, btnLeft);
  p.OnResize(200, 100);  // kept, limited to the smaller square
  EXPECT_EQ(p.MarkerX(0), 150);
  EXPECT_EQ(p.MarkerY(0), 99);
  p.OnResize(400, 300);
  EXPECT_EQ(p.MarkerY(0), 99);
}

// Re-syncing the picker to the colour it already shows (a swap, a resize,
// another window's refresh) leaves its markers alone: a grey or black keeps
// the hue the user chose, and a dark shade stays on its own pixel.
TEST(ColourPicker, SpoitOfTheShownColourKeepsTheMarkers) {
  for (int type : {0, 1}) {
    CColorPalette p;
    Lay(p, type, 200, 150);
    const NRECT square = p.GradientRect();
    const int c = p.RingMask().Width() / 2, ring = c - p.CHW() / 2;
    for (double turn : {0.1, 0.4, 0.7}) {
      // A press on the hue bar or ring, then on the square.
      const int hx = type == 0 ? p.HueBarRect().x + 5 : c + int(ring * std::cos(turn * 2 * kPi));
      const int hy = type == 0 ? int(turn * square.h) : c + int(ring * std::sin(turn * 2 * kPi));
      p.OnMouseDown(hx, hy, btnLeft);
      p.OnMouseUp(hx, hy, btnLeft);
      for (auto [fx, fy] : {std::pair{0.0, 0.5}, {0.5, 1.0}, {0.3, 0.9}, {0.05, 0.97}, {1.0, 0.0}, {0.6, 0.4}}) {
        const int mx = std::min(int(fx * square.w), square.w - 1), my = std::min(int(fy * square.h), square.h - 1);
        p.OnMouseDown(square.x + mx, square.y + my, btnLeft);
        p.OnMouseUp(square.x + mx, square.y + my, btnLeft);
        const int row = p.HueRow(0);
        const double angle = p.HueAngle(0);
        const TBpp32 shown = p.GetColor();
        p.OnSpoit(shown);
        SCOPED_TRACE(testing::Message() << "type " << type << " hue " << turn << " at " << mx << ", " << my);
        EXPECT_EQ(p.HueRow(0), row);
        EXPECT_EQ(p.HueAngle(0), angle);
        EXPECT_EQ(p.MarkerX(0), mx);
        EXPECT_EQ(p.MarkerY(0), my);
        EXPECT_EQ(p.GetColor(), shown);
      }
    }
  }
}

TEST(ColourPicker, RingLayoutAndPresses) {
  CColorPalette p;
  Lay(p, 1, 300, 200);
  EXPECT_EQ(p.RingMask().Width(), 200);
  EXPECT_EQ(p.CHW(), 20);
  EXPECT_TRUE(p.GradientRect().Same(NRECT(45, 45, 111, 111)));
  EXPECT_EQ(p.Gradient().Width(), 111);
  // The mask: full inside the ring, empty at the centre and outside.
  EXPECT_EQ(p.RingMask().PixelGet(190, 100), 255);
  EXPECT_EQ(p.RingMask().PixelGet(100, 100), 0);
  EXPECT_EQ(p.RingMask().PixelGet(2, 2), 0);

  // Between the ring (inner radius 80) and the square: no drag.
  p.OnMouseDown(100, 30, btnLeft);
  EXPECT_FALSE(p.DraggingHue());
  EXPECT_FALSE(p.DraggingSquare());
  p.OnMouseUp(100, 30, btnLeft);

  // On the ring below the centre: a quarter turn clockwise, blue-violet.
  p.OnMouseDown(100, 190, btnLeft);
  EXPECT_TRUE(p.DraggingHue());
  EXPECT_NEAR(p.HueAngle(0), kPi / 2, 1e-9);
  EXPECT_EQ(p.Gradient().PixelGet(110, 0), p.HueRadToHue(kPi / 2));
  p.OnMouseUp(100, 190, btnLeft);

  p.OnMouseDown(150, 60, btnLeft);
  EXPECT_TRUE(p.DraggingSquare());
  EXPECT_EQ(p.MarkerX(0), 105);
  EXPECT_EQ(p.MarkerY(0), 15);
  TBpp32 at = p.Gradient().PixelGet(105, 15);
  at.a = 255;
  EXPECT_EQ(p.GetColor(), at);
}

// Shrinking the ring's square keeps the marker inside it: a hue change then
// reads the new square, not black from outside it.
TEST(ColourPicker, RingResizeKeepsTheMarkerInsideTheSquare) {
  CColorPalette p;
  Lay(p, 1, 300, 200);
  p.OnMouseDown(150, 60, btnLeft);  // marker (105, 15)
  p.OnMouseUp(150, 60, btnLeft);
  p.OnResize(120, 120);  // a square of 58
  EXPECT_EQ(p.Gradient().Width(), 58);
  EXPECT_EQ(p.MarkerX(0), 57);
  EXPECT_EQ(p.MarkerY(0), 15);
  p.OnMouseDown(60, 115, btnLeft);  // on the ring, below the centre
  ASSERT_TRUE(p.DraggingHue());
  TBpp32 at = p.Gradient().PixelGet(57, 15);
  at.a = 255;
  EXPECT_EQ(p.GetColor(), at);
  EXPECT_GT(p.GetColor().g, 100);  // the darkened yellow-green hue, not black
}

TEST(ColourPicker, RingHuesFollowTheOuterPixelGrid) {
  CColorPalette p;
  Lay(p, 1, 200, 200);
  // Angles that point at the same outer pixel give the same hue.
  EXPECT_EQ(p.HueRadToHue(0.0).Value(), 0xffff0000u);
  EXPECT_EQ(p.HueRadToHue(0.001), p.HueRadToHue(0.0));
  EXPECT_EQ(CColorPalette::PosToCircleHue(0, 10), p.HueRadToHue(kPi / 2));
  // A spoit of a ring colour comes back on the same hue.
  p.OnSpoit(Bpp32(0xff00ff00));
  EXPECT_NEAR(p.HueAngle(0), kPi * 2 / 3, 1e-9);
  EXPECT_LE(Distance(p.GetColor(), Bpp32(0xff00ff00)), 3 * 3 * 3);
}

TEST(ColourPicker, Swatches) {
  CImageViewWin32 v(40, 40);
  v.Fill(Bpp32(kWhite));
  CColorPalette::DrawForeBG(&v, Bpp32(0xffff0000), Bpp32(0xff0000ff), 35, 25, false);
  EXPECT_EQ(v.PixelGet(12, 12).Value(), 0xffff0000u);  // foreground
  EXPECT_EQ(v.PixelGet(30, 30).Value(), 0xff0000ffu);  // background below it
  EXPECT_EQ(v.PixelGet(34, 20).r, 0);                  // background frame: blue and black mixed
  EXPECT_EQ(v.PixelGet(0, 0).Value(), 0xff7f0000u);    // foreground frame: red half black
  CColorPalette::DrawForeBG(&v, Bpp32(0xffff0000), Bpp32(0xff0000ff), 35, 25, true);
  EXPECT_EQ(v.PixelGet(0, 0).Value(), 0xffff0000u);
  EXPECT_EQ(v.PixelGet(1, 12).Value(), 0xffff0000u);

  CImageViewWin32 t(20, 20);
  t.Fill(Bpp32(0xff123456));
  CColorPalette::DrawToumei(&t, 2, false);
  EXPECT_EQ(t.PixelGet(0, 0).Value(), 0xff123456u);  // margin untouched
  EXPECT_EQ(t.PixelGet(2, 2).Value(), 0xff808080u);  // frame
  EXPECT_EQ(t.PixelGet(3, 3).Value(), kWhite);       // checker
  CColorPalette::DrawToumei(&t, 2, true);
  EXPECT_EQ(t.PixelGet(0, 0).Value(), 0xffff0000u);
  EXPECT_EQ(t.PixelGet(1, 10).Value(), 0xffff0000u);
  EXPECT_EQ(t.PixelGet(19, 19).Value(), 0xffff0000u);
}

}  // namespace
}  // namespace neet
