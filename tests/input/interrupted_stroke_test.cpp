// Strokes crossed by something else while the button is down: the view
// zoomed by the wheel, the ruler's snap kind changed by its key. The stroke
// still lands where the pointer went, as one step.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/document/manga_layer.h"
#include "engine/input/manga_event_brush.h"
#include "engine/view/manga_view_info.h"
#include "tests/input/mouse_fixture.h"

namespace neet {
namespace {

using view_test::Pixels;

class InterruptedStrokeTest : public MouseTest {
 public:
  std::vector<uint32_t> Layer() { return Pixels(doc->LayerAt(layer32)->Image32()); }
  // The pointer at the client point of an image point.
  int MoveTo(double ix, double iy) {
    const CVector2<double> c = Client(ix, iy);
    return Move(c.x, c.y);
  }
  int DownAt(double ix, double iy) {
    const CVector2<double> c = Client(ix, iy);
    return Down(c.x, c.y);
  }
  int UpAt(double ix, double iy) {
    const CVector2<double> c = Client(ix, iy);
    return Up(c.x, c.y);
  }
  // Opaque pixels of the 32-bit layer in the image columns x0 .. x1 − 1.
  int PaintedColumns(int x0, int x1) {
    const CImageTile32& image = doc->LayerAt(layer32)->Image32();
    int n = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = x0; x < x1; ++x) n += image.PixelGet(x, y).a != 0;
    return n;
  }
};

// The curve ruler's subdivisions are laid out in client pixels, more of them
// the larger the curve shows: a wheel step under the stroke lays them out
// anew. The stroke goes on along the curve from where the pointer is, not
// from the place the old layout's index names in the new one.
TEST_F(InterruptedStrokeTest, ACurveStrokeZoomedMidwayGoesOnFromThePointer) {
  struct Case {
    const char* what;
    double zoomAtPress;
    std::function<void(InterruptedStrokeTest&)> wheel;
  } cases[] = {
      {"zoomed out", 2.0,
       [](InterruptedStrokeTest& t) {
         t.hub.OnWheelUp(&t.display);
         t.hub.OnWheelUp(&t.display);
       }},
      {"zoomed in", 1.0,
       [](InterruptedStrokeTest& t) {
         t.hub.OnWheelDown(&t.display);
         t.hub.OnWheelDown(&t.display);
       }},
      // The stroke keeps its ruler; the view no longer shows the curve.
      {"snapping switched off, then zoomed out", 2.0,
       [](InterruptedStrokeTest& t) {
         t.align.SetBrush(alignBrushNone);
         t.hub.OnWheelUp(&t.display);
         t.hub.OnWheelUp(&t.display);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc->LayerAt(layer32)->Image32().Clear();
    doc->LayerCopy32().Clear();
    align.SetBrush(alignBrushCurve);
    align.curve = {{60, 128}, {130, 128}, {200, 128}};
    align.ellipse = false;
    align.curveTick = 0;
    clock.Advance(1000);
    view.info->SetZoom(c.zoomAtPress);
    view.UpdateView(&display);  // lays the curve out
    const int steps = undo.EditCount();

    MoveTo(90, 131);
    DownAt(90, 131);
    for (int x = 91; x <= 140; ++x) MoveTo(x, 131);
    const double zoom = view.info->zoom;
    c.wheel(*this);
    ASSERT_NE(view.info->zoom, zoom);
    // Subdivisions lie at most a few image pixels apart at either zoom.
    for (int x = 141; x <= 146; ++x) {
      MoveTo(x, 131);
      EXPECT_NEAR(control.stroke.lastInput.x, x, 6.0) << x;
      EXPECT_NEAR(control.stroke.lastInput.y, 128, 0.5);
    }
    UpAt(146, 131);
    EXPECT_FALSE(hub.BrushEvent().running);
    EXPECT_EQ(undo.EditCount(), steps + 1);
    // Nothing of the curve beyond the pointer is painted (brush radius 10).
    EXPECT_EQ(PaintedColumns(146 + 10 + 6, kSide), 0);
    EXPECT_EQ(Pixels(doc->LayerCopy32()), Layer());
  }
}


// A snap kind chosen by its key under a stroke, or snapping switched off,
// takes effect at the next stroke, as a tool chosen under a drag does: the
// stroke lands as one drawn wholly under the kind it began with, without a
// jump from the ruler's line to the pointer, and the next stroke snaps by
// the new kind.
TEST_F(InterruptedStrokeTest, ASnapKindChangedUnderAStrokeTakesEffectAtTheNext) {
  align.angle = 0;
  align.centerX = 40;
  align.centerY = 228;
  // A stroke slanting down from image (40, 100); midway, `change` runs.
  const auto stroke = [this](const std::function<void()>& change) {
    doc->LayerAt(layer32)->Image32().Clear();
    doc->LayerCopy32().Clear();
    const int steps = undo.EditCount();
    MoveTo(40, 100);
    DownAt(40, 100);
    for (int x = 45; x <= 100; x += 5) MoveTo(x, 100 + (x - 40) / 4.0);
    change();
    for (int x = 105; x <= 160; x += 5) MoveTo(x, 100 + (x - 40) / 4.0);
    UpAt(160, 130);
    EXPECT_FALSE(hub.BrushEvent().running);
    EXPECT_EQ(undo.EditCount(), steps + 1);
    EXPECT_EQ(Pixels(doc->LayerCopy32()), Layer());
    return Layer();
  };
  const struct {
    const char* what;
    TMangaAlignBrush from, to;
  } cases[] = {
      {"parallel switched off", alignBrushParallel, alignBrushNone},
      {"parallel switched on", alignBrushNone, alignBrushParallel},
      {"parallel to radial", alignBrushParallel, alignBrushRadial},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    align.SetBrush(c.from);
    const std::vector<uint32_t> whole = stroke([] {});
    const std::vector<uint32_t> changed = stroke([&] { align.SetBrush(c.to); });
    EXPECT_EQ(changed, whole);
    const std::vector<uint32_t> next = stroke([] {});
    align.SetBrush(c.to);
    EXPECT_EQ(next, stroke([] {}));
  }
}

}  // namespace
}  // namespace neet
