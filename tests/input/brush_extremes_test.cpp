// Brushes pushed to their limits, as an artist pushes them: every kind at its
// smallest and largest size, at opacity 0 and 100, with pressure curves flat
// at 0 or 1 and its options at both ends, on every layer kind, on tiny pages,
// across and far outside the page edge, under a selection and an alpha lock.
// Every stroke ends; it changes only pixels within reach of its path, inside
// the selection and not through the alpha lock; it leaves one step that undo
// takes back exactly, or none when it changed nothing; and the layer's backup
// copy follows the layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/brush/stroke_material.h"
#include "engine/document/manga_select.h"
#include "engine/edit/undo_redo_act.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_event_mouse.h"
#include "tests/brush/brush_test_support.h"
#include "tests/input/hub_fixture.h"

namespace neet {
namespace {

// A brush as the user picks it: the tool, and for the brush tool the kind of
// the current brush.
struct ExtremeBrush {
  const char* name;
  int tool;  // 0 brush, 1 dot, 2 stamp, 3 eraser
  TBrushType kind = brushPen;
  int stampMode = 0;
};

const std::vector<ExtremeBrush>& Brushes() {
  static const std::vector<ExtremeBrush> brushes = {
      {"pen", 0, brushPen},
      {"list eraser", 0, brushErase},
      {"water colour", 0, brushWC},
      {"airbrush", 0, brushAir},
      {"edge pen", 0, brushEdge},
      {"blur", 0, brushBlur},
      {"pattern", 0, brushPattern},
      {"bitmap", 0, brushBitmap},
      {"scatter", 0, brushScatter},
      {"scatter water colour", 0, brushScatterWC},
      {"smudge", 0, brushFinger},
      {"bitmap water colour", 0, brushBitmapWC},
      {"dot pen", 1},
      {"clone stamp", 2, brushPattern, 0},
      {"pattern stamp", 2, brushPattern, 1},
      {"eraser tool", 3, brushErase},
  };
  return brushes;
}

// The limits of one brush: its size, opacity, pressure response, options
// and the pressure the pen gives.
struct Extreme {
  const char* name;
  double size;
  double alpha = 1.0;
  double minR = 0.0;
  double control = 1.0;
  bool pressTrans = false;
  bool slotsAtMax = true;
  double pressure = 1.0;
  bool soft = false;
  bool antiAlias = true;
};

const std::vector<Extreme>& Extremes() {
  static const std::vector<Extreme> extremes = {
      {"smallest", 1.0, 1.0, 0.0, 1.0, false, false},
      {"smallest, aliased", 1.0, 1.0, 1.0, 1.0, false, true, 1.0, false, false},
      {"largest", 2000.0},
      {"largest, options at their least, soft", 2000.0, 1.0, 0.0, 1.0, false, false, 1.0, true},
      {"transparent", 40.0, 0.0},
      {"pressure flat at 0", 40.0, 1.0, 0.0, 4.0, true, true, 0.0},
      {"pressure flat at 1, steepest curve", 40.0, 1.0, 1.0, 0.01, true, false, 1.0},
      {"largest, pressure 0, least width whole", 2000.0, 1.0, 1.0, 4.0, true, true, 0.0},
  };
  return extremes;
}

constexpr int kRich = 0, kGrey = 1, kMono = 2, kVectorKind = 3, kTextKind = 4;

class BrushExtremesTest : public HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    control.brushBezier = 0;
    small.Set(Tip(1).get(), 0);
    large.Set(Tip(256).get(), 0);
    large.Set(Tip(2048).get(), 1);
    pattern32 = *Tip(9);
  }

  // An opaque tip of the side: a dark square with a lighter cross.
  static std::unique_ptr<CImage32> Tip(int side) {
    auto tip = std::make_unique<CImage32>();
    EXPECT_TRUE(tip->Resize(side, side));
    tip->Fill(TBpp32{20, 30, 40, 255});
    for (int i = 0; i < side; ++i) {
      tip->PixelSet(i, side / 2, TBpp32{200, 200, 200, 255});
      tip->PixelSet(side / 2, i, TBpp32{200, 200, 200, 128});
    }
    return tip;
  }

  // A fresh document of the page size with one layer of each kind, the
  // view, the history and the hub bound to it.
  void NewPage(int w, int h) {
    undo.Clear();
    doc = std::make_unique<CMangaEngine>(&align, &system);
    ASSERT_TRUE(doc->Initialize(w, h, layerType32));
    layers[kRich] = 0;
    ASSERT_NE(doc->AddLayer8(&layers[kGrey], false), nullptr);
    ASSERT_NE(doc->AddLayer1(&layers[kMono], false), nullptr);
    ASSERT_NE(doc->AddLayerVector(&layers[kVectorKind], false), nullptr);
    ASSERT_NE(doc->AddLayerText(&layers[kTextKind], false), nullptr);
    view.Initialize(doc.get());
    view.ResizeView(200, 150);
    hub.Initialize(&view, &MangaTool(), &undo, &control, &tablet);
  }

  // Something on the layer for erasers, smudges and blurs to work on:
  // stripes over the left part of the page.
  void Paint(CMangaLayer& l) {
    const int w = std::min(l.Width(), 300), h = std::min(l.Height(), 300);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w / 2; x += 2) {
        if (l.Type() == layerType32) l.Image32().PixelSet(x, y, TBpp32{uint8_t(x), 90, 200, uint8_t(120 + x % 100)});
        if (l.Type() == layerType8) l.Image8().PixelSet(x, y, TBpp8(uint8_t(60 + x % 150)));
        if (l.Type() == layerType1) l.Image1().PixelSet(x, y, TBpp1(1));
      }
  }

  void Choose(const ExtremeBrush& b, const Extreme& e) {
    CMangaTool& tool = MangaTool();
    switch (b.tool) {
      case 1: tool.SetBrushDot(); break;
      case 2: tool.SetBrushStamp(); break;
      case 3: tool.SetBrushEraser(); break;
      default: tool.SetBrushNormal(); break;
    }
    control.stampMode = b.stampMode;
    control.texture32 = b.stampMode == 1 ? &pattern32 : nullptr;
    control.dotSize = e.size > 1.0 ? 3 : 1;
    control.brushAA = e.antiAlias;
    control.taperIn = control.taperOut = e.soft ? 1 : 0;
    CBrushInfo& brush = b.tool == 3 ? control.eraserBrush : b.tool == 2 ? control.patternBrush : control.normalBrush;
    brush.SetType(b.kind);
    brush.curR = brush.R = e.size;
    brush.alpha = e.alpha;
    brush.minR = e.minR;
    brush.control = e.control;
    brush.pressWidth = true;
    brush.pressTrans = e.pressTrans;
    brush.softEdge = e.soft;
    brush.iriNuki = e.soft;
    brush.stampOffsetX = e.slotsAtMax ? 2000 : -2000;
    brush.stampOffsetY = -37;
    brush.material = e.size > 100 ? &large : &small;
    for (int i = 0; i < CBrushProperty::kSlots; ++i)
      brush.prop.values[size_t(i)] = e.slotsAtMax ? brush.prop.maxs[size_t(i)] : brush.prop.mins[size_t(i)];
    brush.scatterCarry = 0.0;
    control.stroke.SetInfo(&control.normalBrush);
    reach = 0.5 * e.size * 1.4;
  }

  CMangaLayer& Layer() { return *doc->ActiveLayer(); }

  // The active layer's pixels over the page (its own pixels for layers
  // without any), as values.
  std::vector<uint32_t> Target() {
    CMangaLayer& l = Layer();
    std::vector<uint32_t> out;
    for (int y = 0; y < l.Height(); ++y)
      for (int x = 0; x < l.Width(); ++x) {
        if (l.Type() == layerType8)
          out.push_back(l.Image8().PixelGet(x, y).v);
        else if (l.Type() == layerType1)
          out.push_back(l.Image1().PixelGet(x, y).v);
        else
          out.push_back(l.Image32().PixelGet(x, y).Value());
      }
    return out;
  }
  std::vector<uint32_t> Backup() {
    CMangaLayer& l = Layer();
    std::vector<uint32_t> out;
    for (int y = 0; y < l.Height(); ++y)
      for (int x = 0; x < l.Width(); ++x) {
        if (l.Type() == layerType8)
          out.push_back(doc->LayerCopy8().PixelGet(x, y).v);
        else if (l.Type() == layerType1)
          out.push_back(doc->LayerCopy1().PixelGet(x, y).v);
        else if (l.Type() == layerType32)
          out.push_back(doc->LayerCopy32().PixelGet(x, y).Value());
        else
          out.push_back(l.Image32().PixelGet(x, y).Value());
      }
    return out;
  }

  // The distance from (x, y) to the stroke's path.
  static double FromPath(const std::vector<TStrokePoint>& path, double x, double y) {
    double best = 1e300;
    for (size_t i = 0; i < path.size(); ++i) {
      const TStrokePoint& a = path[i];
      const TStrokePoint& b = path[std::min(i + 1, path.size() - 1)];
      const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
      const double t = len2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
      best = std::min(best, std::hypot(x - a.x - t * dx, y - a.y - t * dy));
    }
    return best;
  }

  // One stroke along the path with the brush chosen: what it changed lies
  // within reach, inside the selection and not through the alpha lock; one
  // step or none; undo restores the layer exactly.
  void Stroke(const std::vector<TStrokePoint>& path) {
    const std::vector<uint32_t> before = Target();
    ASSERT_EQ(Backup(), before) << "the backup differs before the stroke";
    const int steps = undo.EditCount();
    hub.MouseEvent().pressed = true;
    hub.MouseEvent().button = buttonLeft;
    for (const TStrokePoint& p : path) {
      clock.Advance(10);
      hub.BrushEvent().BrushDraw(&display, p, false);
    }
    hub.BrushEvent().BrushClose(&display, path.back());
    hub.MouseEvent().pressed = false;
    EXPECT_FALSE(hub.BrushEvent().running);

    const std::vector<uint32_t> after = Target();
    EXPECT_EQ(Backup(), after) << "the backup does not follow the layer";
    const bool changed = after != before;
    EXPECT_EQ(undo.EditCount(), steps + (changed ? 1 : 0)) << "steps";
    CMangaLayer& l = Layer();
    const CImageTile8& mask = doc->ActiveSelect()->Mask();
    const bool selected = !mask.AllocatedRect().IsNull();
    int far = 0, outside = 0, throughLock = 0;
    // Transparent colour pixels count as one: the blur keeps the blurred
    // colour under a pixel that stays transparent, where nothing shows.
    const auto shown = [&l](uint32_t v) { return l.Type() == layerType32 && (v >> 24) == 0 ? 0u : v; };
    for (size_t i = 0; i < after.size(); ++i) {
      if (shown(after[i]) == shown(before[i])) continue;
      // Page coordinates of the layer's pixel.
      const int x = int(i % size_t(l.Width())) + l.OffsetX(), y = int(i / size_t(l.Width())) + l.OffsetY();
      // Scatter particles land up to the dab's radius out and reach half
      // their turned diagonal beyond: about 2.5 radii in all.
      if (FromPath(path, x + 0.5, y + 0.5) > 2.5 * reach + 4.0) ++far;
      if (selected && mask.PixelGet(x, y).v == 0) ++outside;
      if (l.Prop().protectAlpha && l.Type() == layerType32 && (before[i] >> 24) == 0 && (after[i] >> 24) != 0)
        ++throughLock;
    }
    EXPECT_EQ(far, 0) << "pixels changed out of the brush's reach";
    EXPECT_EQ(outside, 0) << "pixels changed outside the selection";
    EXPECT_EQ(throughLock, 0) << "pixels painted through the alpha lock";
    if (changed) {
      int kind = 0;
      UndoRedoAct(undoModeUndo, nullptr, doc.get(), &view, &undo, &kind);
      EXPECT_TRUE(Target() == before) << "undo";
      EXPECT_EQ(Backup(), before) << "the backup after undo";
    }
  }

  // A wavy stroke between two points, of n samples.
  static std::vector<TStrokePoint> Path(double x0, double y0, double x1, double y1, double pressure, int n = 9) {
    std::vector<TStrokePoint> path;
    for (int i = 0; i < n; ++i) {
      const double t = n > 1 ? double(i) / (n - 1) : 0.0;
      path.push_back(testing_brush::Sample(x0 + (x1 - x0) * t + 3.0 * std::sin(i), y0 + (y1 - y0) * t, pressure));
    }
    return path;
  }

  int layers[5] = {0, 1, 2, 3, 4};
  CStrokeMaterialMulti small, large;
  CImage32 pattern32;
  double reach = 0.0;
};

std::string Name(const ExtremeBrush& b, const Extreme& e, int kind) {
  return std::string(b.name) + ", " + e.name + ", layer kind " + std::to_string(kind);
}

// Every brush at every limit on every layer kind of a small page, along a
// stroke that crosses the page and runs past its edges.
TEST_F(BrushExtremesTest, EveryBrushAtItsLimitsOnEveryLayerKind) {
  for (const ExtremeBrush& b : Brushes())
    for (const Extreme& e : Extremes())
      for (int kind : {kRich, kGrey, kMono, kVectorKind, kTextKind}) {
        SCOPED_TRACE(Name(b, e, kind));
        NewPage(96, 64);
        Paint(*doc->LayerAt(layers[kind]));
        doc->SetActive(layers[kind]);
        Choose(b, e);
        Stroke(Path(-20, 10, 120, 50, e.pressure));
      }
}

// Tiny pages: 1 × 1 and 16 × 16, the stroke on the page, along its edge
// and far outside it.
TEST_F(BrushExtremesTest, TinyPagesAndStrokesFarOutside) {
  struct Place {
    const char* name;
    double x0, y0, x1, y1;
  };
  for (int side : {1, 16})
    for (const Place& at : {Place{"on the page", 0.2, 0.3, side - 0.2, side - 0.4},
                            Place{"along the edge", -3, -1, side + 3.0, -1},
                            Place{"far outside", -9000, -8000, -7000, 12000}})
      for (const ExtremeBrush& b : Brushes())
        for (const Extreme& e : {Extremes()[0], Extremes()[2]})
          for (int kind : {kRich, kGrey, kMono}) {
            SCOPED_TRACE(Name(b, e, kind) + ", page " + std::to_string(side) + ", " + at.name);
            NewPage(side, side);
            Paint(*doc->LayerAt(layers[kind]));
            doc->SetActive(layers[kind]);
            Choose(b, e);
            Stroke(Path(at.x0, at.y0, at.x1, at.y1, e.pressure));
          }
}

// A selection and an alpha lock hold against every brush at its limits,
// also on a layer moved off the page's origin.
TEST_F(BrushExtremesTest, SelectionAndAlphaLockHoldAtTheLimits) {
  for (bool lock : {false, true})
    for (bool moved : {false, true})
      for (const ExtremeBrush& b : Brushes())
        for (size_t row : {0, 2, 4, 7})
          for (int kind : {kRich, kGrey, kMono}) {
            const Extreme& e = Extremes()[row];
            SCOPED_TRACE(Name(b, e, kind) + (lock ? ", alpha lock" : ", selection") + (moved ? ", moved" : ""));
            NewPage(96, 64);
            CMangaLayer& l = *doc->LayerAt(layers[kind]);
            Paint(l);
            if (moved) {
              ASSERT_TRUE(l.Move(-7, 5));
            }
            doc->SetActive(layers[kind]);
            if (lock) {
              l.SetProtectAlpha(true);
            } else {
              for (int y = 20; y < 44; ++y) doc->ActiveSelect()->Mask().DrawXLine(30, 70, y, TBpp8(255), 255);
              doc->UpdateCopySelect();
            }
            Choose(b, e);
            Stroke(Path(-20, 10, 120, 50, e.pressure));
          }
}

}  // namespace
}  // namespace neet
